#pragma once
// A field naming a stored template (or its root's first component of type T), authored as any
// template reference, {"template": "Sections/Park/Pond"}, but loaded when first asked for rather
// than with the file that names it: a list of templates a run may never use (the sections of the
// difficulties a level does not have) costs nothing until one is drawn.
//
//   std::vector<engine::TemplateRef<LevelSection>> sections;
//   if (const LevelSection* s = sections[i].Get()) ...
//
// A path whose file does not exist is an error of the file that names it, as for any reference;
// a template that is there but does not load, or has no T, is one error line when it is first
// asked for, and the reference reads as null from then on.
#include <string>
#include <utility>

#include "engine/core/content.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/reflect/field_codec.hpp"

namespace engine {

template <class T>
class TemplateRef {
 public:
  TemplateRef() = default;
  explicit TemplateRef(std::string path) : _path(std::move(path)) {}

  const std::string& Path() const { return _path; }
  // The template's T, loading the template the first time; null when there is none.
  T* Get() const {
    if (!_looked) Look();
    return _target.Get();
  }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  void Look() const {
    _looked = true;
    Engine* engine = Engine::Instance();
    if (!engine || _path.empty()) return;
    SceneObject* root = engine->Content().LoadTemplate(_path);
    if (!root) return;
    if constexpr (std::is_same_v<T, SceneObject>) {
      _target.Reset(root);
    } else {
      T* typed = root->GetComponent<T>();
      if (!typed) Log::Error("Resources/" + _path + ".json: the template has no " + TypeRegistry::Of<T>()->Name());
      _target.Reset(typed);
    }
  }

  std::string _path;
  mutable Ref<T> _target;
  mutable bool _looked = false;
};

// The path a {"template": path} entry names ("" for null), checked as a reference's would be.
std::string ReadTemplatePath(const Json& in, JsonReadContext& c);
void WriteTemplatePath(const std::string& path, Json& out);

template <class T>
struct IsCodecContainer<TemplateRef<T>> : std::true_type {};

template <class T>
struct FieldCodec<TemplateRef<T>> {
  static constexpr bool kIsReference = true;
  static void Write(const TemplateRef<T>& v, Json& out, JsonWriteContext&) { WriteTemplatePath(v.Path(), out); }
  static void Read(TemplateRef<T>& v, const Json& in, JsonReadContext& c) { v = TemplateRef<T>(ReadTemplatePath(in, c)); }
  static void Copy(const TemplateRef<T>& s, TemplateRef<T>& d, const CopyContext&) { d = s; }
};

}  // namespace engine
