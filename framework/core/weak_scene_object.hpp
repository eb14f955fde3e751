#pragma once
// An authored reference to a template by file rather than by direct link: the template object
// itself (when the author linked it), its file name and its path.
#include <string>

#include "engine/core/object.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/reflect/type_registry.hpp"

namespace Tessel {

class WeakSceneObject {
 public:
  const std::string& FileName() const { return _fileName; }
  const std::string& Path() const { return _path; }
  operator std::string() const { return _path; }

  // Authored fields, for the type registry.
  static void Describe(engine::TypeBuilder<WeakSceneObject>& t);

 private:
  engine::Ref<engine::SceneObject> _gameObject;
  std::string _fileName;
  std::string _path;
};

}  // namespace Tessel
