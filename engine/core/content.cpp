/*
 * Turns JSON content files into object trees, data assets, scenes and a colour palette. Template
 * and asset loads look in a cache first, then parse the file and pass it to a ContentReader, which
 * builds objects recursively and calls back into the library when the file names another template
 * or asset. Ids are gathered while one file is read, so Finish has to come after the reading.
 * CloneTree copies a stored template wherever a file builds on it. Errors travel as ContentError,
 * and the entry points that do not throw turn them into a log line and a null or false result.
 */
#include "engine/core/content.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/content_path.hpp"
#include "engine/core/core_access.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/content_folder.hpp"
#include "engine/platform/files.hpp"
#include "engine/reflect/field_codec.hpp"
#include "engine/reflect/json_text.hpp"

namespace engine {

// Names the source of an object for messages. The walk starts at the object itself, so the nearest
// template path wins over the scene; an object with neither gets a label with its own name, such
// as object "Lamp", which is not a file path.
std::string ContentFileOf(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->Parent())
    if (!o->TemplatePath().empty()) return "Resources/" + o->TemplatePath() + ".json";
  if (const Scene* scene = object.GetScene()) return "scenes/" + scene->Name() + ".json";
  std::string label = "object \"";
  label += object.Name();
  label += '"';
  return label;
}

#ifndef PAWTRAIL_CONTENT_BESIDE_EXECUTABLE
// Applies only when the build has not defined its own path.
#define PAWTRAIL_CONTENT_BESIDE_EXECUTABLE "../share/pawtrail"
#endif

std::string DefaultContentDir() {
  ContentFolderCandidates c;
  // A variable that is set but empty counts as unset, so it cannot override the folder with an
  // empty path.
  if (const char* env = std::getenv("PAWTRAIL_CONTENT"); env && *env) c.override = env;
  c.executableFolder = ExecutableFolder();
  c.besideExecutable = PAWTRAIL_CONTENT_BESIDE_EXECUTABLE;
  c.builtIn = PAWTRAIL_CONTENT_DIR;
  return ChooseContentFolder(c);
}

namespace {
// While a component's fields are read, remembers which of its colours came from palette keys.
class FollowPaletteColours {
 public:
  // Installs a callback in the shared read context that holds a reference to this component's
  // bindings. The instance must therefore live only while that component's fields are read, and
  // two must not overlap on one context, since each sets and clears the same slot.
  FollowPaletteColours(JsonReadContext& ctx, Component& c) : _ctx(ctx) {
    const TypeInfo* type = c.Type();
    // Without type information the size is 0, and the range check below then turns away each
    // colour, so nothing is recorded.
    const size_t size = type ? type->Size() : 0;
    // Casting to void through dynamic_cast gives the start of the most derived object, which is
    // where the type's size is measured from. A plain Component pointer could point at a base part
    // further in and shift the offsets.
    const auto* start = static_cast<const unsigned char*>(dynamic_cast<const void*>(&c));
    PaletteBindings& bindings = detail::CoreAccess::PaletteColours(c);
    _ctx.onColourRead = [start, size, &bindings](const void* colour, const std::string& key) {
      const auto* at = static_cast<const unsigned char*>(colour);
      // Only colours inside the component itself have an offset that holds in its copies.
      if (at < start || at + sizeof(Color) > start + size) return;
      // Stored as a distance from the object's start: a colour 48 bytes in is recorded as 48,
      // whichever instance it was read into. CloneTree relies on this when it hands the bindings
      // to a copy.
      bindings.Record(static_cast<uint32_t>(at - start), key);
    };
  }
  // Cleared even when reading throws, as the callback would otherwise keep a reference to bindings
  // of a component that may be gone.
  ~FollowPaletteColours() { _ctx.onColourRead = nullptr; }
  FollowPaletteColours(const FollowPaletteColours&) = delete;
  FollowPaletteColours& operator=(const FollowPaletteColours&) = delete;

 private:
  JsonReadContext& _ctx;
};
}  // namespace

// A content file's parsed text, freed from its leaves up when it goes.
struct ParsedFile {
  Json json;
  ~ParsedFile() { FreeJson(json); }
};

// Reads one file's object trees; knows the file's ids for references.
class ContentReader {
 public:
  // The callback captures this reader's address, so a reader has to stay where it was built and
  // must not be copied or moved.
  ContentReader(ContentLibrary& lib, std::string file) : _lib(lib) {
    _ctx.file = std::move(file);
    _ctx.palette = &lib.Palette();
    _ctx.resolveRef = [this](const Json& v, const TypeInfo* wanted, const std::string&) {
      return Resolve(v, wanted);
    };
  }

  // `depth` counts the object itself: 1 for a file's root.
  std::unique_ptr<SceneObject> ReadObject(const Json& j, int depth = 1) {
    // Code after a failed check relies on Fail never returning; here the lookups below need an
    // object.
    if (!j.is_object()) _ctx.Fail("expected an object, found " + JsonTypeName(j));
    if (depth > ContentLibrary::kMaxObjectDepth) TooDeep();
    std::unique_ptr<SceneObject> obj;
    if (auto t = j.find("template"); t != j.end()) {
      JsonReadContext::Scope s(_ctx, "template");
      if (!t->is_string()) _ctx.Fail("expected a resource path");
      SceneObject& tmpl = Template(t->get<std::string>());
      // The template's root takes the level of this object, hence the minus one. A template of
      // height 3 placed at depth 4 reaches level 4 - 1 + 3 = 6. Checking before the clone matters
      // because CloneShape recurses once per level.
      if (depth - 1 + ContentLibrary::TreeHeight(tmpl) > ContentLibrary::kMaxObjectDepth) TooDeep();
      obj = ContentLibrary::CloneTree(tmpl);
    } else {
      obj = std::make_unique<SceneObject>();
    }
    // Runs after the clone, so the keys in this file override what the template gave and its lists
    // add to or edit the template's parts.
    ReadKeys(*obj, j, depth);
    return obj;
  }

  // Runs the work put off during reading. By now _ids holds the ids of the whole file, so a
  // reference may name an object that stands further down. Call it once the last ReadObject is
  // done and before the objects are handed on.
  void Finish() { _ctx.RunDeferred(); }
  JsonReadContext& Context() { return _ctx; }

 private:
  // Applies an object entry's keys to `obj`, a new object or one made from a template, which
  // lies `depth` levels deep in the file's tree.
  void ReadKeys(SceneObject& o, const Json& j, int depth) {
    SceneObject* obj = &o;
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      const Json& v = it.value();
      JsonReadContext::Scope s(_ctx, key);
      if (key == "name") {
        obj->SetName(String(v));
      } else if (key == "id") {
        std::string id = String(v);
        // emplace leaves the first owner in place and reports the clash, so a repeated id is an
        // error and never silently redirects references.
        if (!_ids.emplace(id, obj).second) _ctx.Fail("the id \"" + id + "\" is used twice");
      } else if (key == "tag") {
        obj->SetTag(String(v));
      } else if (key == "layer") {
        obj->SetLayer(ReadLayer(v));
      } else if (key == "active") {
        if (!v.is_boolean()) _ctx.Fail("expected true or false");
        detail::CoreAccess::SetActiveSelf(*obj, v.get<bool>());
      } else if (key == "position") {
        Vec3 p;
        FieldCodec<Vec3>::Read(p, v, _ctx);
        obj->transform().SetLocalPosition(p);
      } else if (key == "rotation") {
        Quat q;
        FieldCodec<Quat>::Read(q, v, _ctx);
        obj->transform().SetLocalRotation(q);
      } else if (key == "scale") {
        Vec3 sc;
        FieldCodec<Vec3>::Read(sc, v, _ctx);
        obj->transform().SetLocalScale(sc);
      } else if (key == "components") {
        if (!v.is_array()) _ctx.Fail("expected a list of components");
        for (size_t i = 0; i < v.size(); ++i) {
          JsonReadContext::Scope si(_ctx, JsonReadContext::IndexPart(i));
          ReadComponent(*obj, v[i]);
        }
      } else if (key == "children") {
        if (!v.is_array()) _ctx.Fail("expected a list of objects");
        for (size_t i = 0; i < v.size(); ++i) {
          JsonReadContext::Scope si(_ctx, JsonReadContext::IndexPart(i));
          // An entry with "edit" changes a descendant that must already be there, so an edit can
          // also reach a child added earlier in the same list, but not one that comes later.
          if (v[i].is_object() && v[i].contains("edit")) {
            EditDescendant(*obj, v[i], depth);
            continue;
          }
          // The child is complete, with its own components and children, before it is attached; if
          // reading it throws, the parent never sees it.
          detail::CoreAccess::AttachChild(*obj, ReadObject(v[i], depth + 1));
        }
      } else if (key == "template" || key == "edit") {
        // handled by the caller
      } else {
        _ctx.Fail("unknown key of an object");
      }
    }
  }

  // {"edit": "Body/Head", ...} changes the existing descendant at that name path (usually one
  // that came with a template) instead of adding a child: variants of a model recolour or
  // switch off parts of the shared one.
  void EditDescendant(SceneObject& root, const Json& j, int depth) {
    // The scope stays open through ReadKeys at the end, so the error path of a key inside the
    // edited entry also passes through "edit".
    JsonReadContext::Scope s(_ctx, "edit");
    const Json& path = j["edit"];
    if (!path.is_string() || path.get_ref<const std::string&>().empty()) _ctx.Fail("expected a path of child names");
    if (j.contains("template")) _ctx.Fail("an edited child cannot take a template");
    SceneObject* target = &root;
    const std::string& text = path.get_ref<const std::string&>();
    // Takes one name per round. For "Body/Head" the slash is at 4, giving "Body" and a new start
    // of 5; then no slash is found, the end is taken as 9, giving "Head", and the start becomes
    // 10, past the end. With a trailing slash the last round looks for a child with an empty name.
    for (size_t from = 0; from <= text.size();) {
      size_t slash = std::min(text.find('/', from), text.size());
      const std::string name = text.substr(from, slash - from);
      SceneObject* next = nullptr;
      for (auto& c : target->Children())
        if (c->Name() == name) {
          // Siblings may share a name; the first one in child order is taken.
          next = c.get();
          break;
        }
      if (!next) _ctx.Fail("\"" + root.Name() + "\" has no child \"" + text.substr(0, slash) + "\" to edit");
      target = next;
      // Keeps the depth true to the real position, so children added under the edited object still
      // count against the limit. Editing "Body/Head" from an object at depth 2 reads Head's keys
      // at depth 4.
      ++depth;
      from = slash + 1;
    }
    ReadKeys(*target, j, depth);
  }

  [[noreturn]] void TooDeep() {
    _ctx.Fail("objects nest deeper than " + std::to_string(ContentLibrary::kMaxObjectDepth) + " levels");
  }

  // A template or asset that this file builds on; its own failure becomes this file's error, on
  // the one line that names both files.
  SceneObject& Template(const std::string& path) {
    try {
      return _lib.TemplateOrThrow(path);
    } catch (const ContentError& e) {
      // The inner error's text is carried along, so a failure several templates down arrives as
      // one message that names each step. Only ContentError is rewrapped; other exceptions pass
      // through to the outer caller.
      _ctx.Fail("template \"" + path + "\" could not be loaded: " + e.what());
    }
  }
  Asset& AssetAt(const std::string& path) {
    try {
      return _lib.AssetOrThrow(path);
    } catch (const ContentError& e) {
      _ctx.Fail("asset \"" + path + "\" could not be loaded: " + e.what());
    }
  }

  std::string String(const Json& v) {
    if (!v.is_string()) _ctx.Fail("expected a string, found " + JsonTypeName(v));
    return v.get<std::string>();
  }

  // Takes a number from 0 to 31 or a layer name. Names are looked up in the running engine, so
  // without an Engine instance each name is reported as unknown while numbers still work.
  int ReadLayer(const Json& v) {
    if (v.is_number_integer()) {
      // Unsigned first: a huge value must not wrap into the range.
      if (v.is_number_unsigned() ? v.get<uint64_t>() > 31 : (v.get<int64_t>() < 0 || v.get<int64_t>() > 31))
        _ctx.Fail("layer must be 0 to 31");
      return v.get<int>();
    }
    std::string name = String(v);
    int l = Engine::Instance() ? Engine::Instance()->GetLayers().NameToLayer(name) : -1;
    if (l < 0) _ctx.Fail("unknown layer \"" + name + "\"");
    return l;
  }

  // Finds or creates the component named by "type", then applies "enabled" and "fields". The
  // component is attached before its fields are read, so an error in them leaves it on the object,
  // and the caller has to drop the whole tree.
  void ReadComponent(SceneObject& obj, const Json& j) {
    if (!j.is_object()) _ctx.Fail("expected a component object");
    auto t = j.find("type");
    if (t == j.end() || !t->is_string()) _ctx.Fail("a component needs a \"type\"");
    const std::string typeName = t->get<std::string>();
    const TypeInfo* info = TypeRegistry::FindByName(typeName);
    if (!info || !info->IsObject()) {
      JsonReadContext::Scope s(_ctx, "type");
      _ctx.Fail("unknown component class \"" + typeName + "\"");
    }
    // With a template underneath, a component of the same class is edited rather than added.
    Component* c = nullptr;
    for (auto& existing : obj.Components())
      if (existing->Type() == info) {
        c = existing.get();
        break;
      }
    if (!c) {
      std::unique_ptr<Object> made = info->CreateObject();
      auto* comp = dynamic_cast<Component*>(made.get());
      if (!comp) {
        JsonReadContext::Scope s(_ctx, "type");
        _ctx.Fail("\"" + typeName + "\" is not a component class that can be created");
      }
      // Ownership moves only after the cast has succeeded; until then `made` still deletes an
      // object of the wrong class when Fail throws.
      made.release();
      detail::CoreAccess::AttachComponent(obj, std::unique_ptr<Component>(comp), comp->Enabled());
      c = comp;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
      JsonReadContext::Scope s(_ctx, it.key());
      if (it.key() == "type") continue;
      if (it.key() == "enabled") {
        if (!it->is_boolean()) _ctx.Fail("expected true or false");
        detail::CoreAccess::SetEnabled(*c, it->get<bool>());
      } else if (it.key() == "fields") {
        // Lives for the "fields" key alone, so colours are tied to this component and to no other.
        FollowPaletteColours follow(_ctx, *c);
        info->ReadJson(c, *it, _ctx);
      } else {
        _ctx.Fail("unknown key of a component");
      }
    }
  }

  // Turns a reference into a pointer. The "asset" and "template" forms may load another file on
  // the way and give the library's shared instance, not a copy. The string form looks only among
  // this file's ids.
  Object* Resolve(const Json& v, const TypeInfo* wanted) {
    if (v.is_object()) {
      if (auto a = v.find("asset"); a != v.end() && a->is_string()) return &AssetAt(a->get<std::string>());
      if (auto a = v.find("template"); a != v.end() && a->is_string())
        return PickFrom(Template(a->get<std::string>()), wanted, "");
      _ctx.Fail("a reference is \"id\", \"id/Type\", {\"asset\": path} or {\"template\": path}");
    }
    if (!v.is_string()) _ctx.Fail("expected a reference, found " + JsonTypeName(v));
    std::string text = v.get<std::string>();
    std::string id = text, typeName;
    // Splits at the first slash: "door/Light" gives the id "door" and the class "Light". An id
    // that itself contains a slash can therefore not be reached. "door/" leaves the class empty
    // and acts like "door".
    if (size_t slash = text.find('/'); slash != std::string::npos) {
      id = text.substr(0, slash);
      typeName = text.substr(slash + 1);
    }
    auto it = _ids.find(id);
    if (it == _ids.end()) _ctx.Fail("no object with the id \"" + id + "\" in this file");
    return PickFrom(*it->second, wanted, typeName);
  }

  // Chooses what a reference to an object means. With no class named and none or SceneObject
  // wanted, it is the object itself; otherwise it is the first component that is of the class or
  // derived from it. A class named in the text takes precedence over the wanted one.
  Object* PickFrom(SceneObject& o, const TypeInfo* wanted, const std::string& typeName) {
    static const TypeInfo* sceneObjectType = TypeRegistry::Of<SceneObject>();
    if (typeName.empty() && (!wanted || wanted == sceneObjectType)) return &o;
    const TypeInfo* want = wanted;
    if (!typeName.empty()) {
      want = TypeRegistry::FindByName(typeName);
      if (!want) _ctx.Fail("unknown component class \"" + typeName + "\"");
    }
    for (auto& c : o.Components()) {
      const TypeInfo* t = c->Type();
      if (t && t->IsA(want)) return c.get();
    }
    _ctx.Fail("object \"" + o.Name() + "\" has no " + want->Name());
  }

  ContentLibrary& _lib;
  JsonReadContext _ctx;
  // Covers one file only. A template is read by a reader of its own, so its ids are not visible to
  // files that build on it and cannot clash with theirs. The pointers stay valid while the trees
  // live, since moving a unique_ptr does not move its object.
  std::unordered_map<std::string, SceneObject*> _ids;
};

ContentLibrary::ContentLibrary(std::string root) : _root(std::move(root)) {
  try {
    _settings = std::make_unique<Json>(ReadJsonFile("ProjectSettings.json"));
  } catch (const ContentError& e) {
    Log::Error(e.what());
    // A missing or broken settings file leaves an empty object, so _settings is never null after
    // construction.
    _settings = std::make_unique<Json>(Json::object());
  }
  ReadPalette();
}

// The palette is optional: no file means no entries and no error. A file that is present must be
// right throughout, as the first mistake discards everything read from it.
void ContentLibrary::ReadPalette() {
  const std::string file = "Palette.json";
  if (!std::filesystem::exists(PathOf(file))) return;
  try {
    Json j = ReadJsonFile(file);
    JsonReadContext ctx;
    ctx.file = file;
    auto colours = j.is_object() ? j.find("colours") : j.end();
    if (colours == j.end() || !colours->is_object()) ctx.Fail("a palette is {\"colours\": {\"key\": \"#rrggbb\", ...}}");
    {
      JsonReadContext::Scope s(ctx, "colours");
      for (auto it = colours->begin(); it != colours->end(); ++it) {
        JsonReadContext::Scope k(ctx, it.key());
        auto c = it->is_string() ? ParseHexColour(it->get_ref<const std::string&>()) : std::nullopt;
        if (!c) ctx.Fail("expected a colour as \"#rrggbb\" or \"#rrggbbaa\"");
        if (it.key().empty() || it.key()[0] == '#' || it.key().find('@') != std::string::npos)
          ctx.Fail("a palette key is a plain name");
        _palette.Set(it.key(), *c);
      }
    }
    // Has to follow "colours", because each key in a set is checked against the base colours
    // already stored. A key found only in a set is refused.
    if (auto sets = j.find("sets"); sets != j.end()) {
      JsonReadContext::Scope ss(ctx, "sets");
      if (!sets->is_object()) ctx.Fail("expected {\"SetName\": {\"key\": \"#rrggbb\", ...}, ...}");
      for (auto set = sets->begin(); set != sets->end(); ++set) {
        JsonReadContext::Scope sn(ctx, set.key());
        if (set.key().empty()) ctx.Fail("a palette set needs a name");
        if (!set->is_object()) ctx.Fail("expected {\"key\": \"#rrggbb\", ...}");
        for (auto it = set->begin(); it != set->end(); ++it) {
          JsonReadContext::Scope k(ctx, it.key());
          if (!_palette.FindIn("", it.key()) || it.key().find('@') != std::string::npos)
            ctx.Fail("a set only gives other colours for keys of \"colours\"");
          auto c = it->is_string() ? ParseHexColour(it->get_ref<const std::string&>()) : std::nullopt;
          if (!c) ctx.Fail("expected a colour as \"#rrggbb\" or \"#rrggbbaa\"");
          _palette.SetInSet(set.key(), it.key(), *c);
        }
      }
    }
  } catch (const ContentError& e) {
    Log::Error(e.what());
    // Drops the entries set before the error, so a broken file gives an empty palette and not half
    // of one.
    _palette = {};
  }
}

ContentLibrary::~ContentLibrary() = default;

// Returns false for an unknown set and changes nothing. Choosing the set already active succeeds
// without walking the templates. Only the stored templates are recoloured here; trees cloned from
// them earlier are separate objects that this loop does not visit.
bool ContentLibrary::UsePaletteSet(const std::string& set) {
  if (!_palette.HasSet(set)) return false;
  // Copied before the switch, since RecolourTree needs the old set's name and ActiveSet gives the
  // new one afterwards.
  const std::string from = _palette.ActiveSet();
  _palette.UseSet(set);
  if (from != set)
    for (auto& [path, root] : _templates) RecolourTree(*root, _palette, from);
  return true;
}

Json ContentLibrary::ReadJsonFile(const std::string& relativePath) const {
  const std::string full = PathOf(relativePath);
  std::string problem;
  std::optional<std::string> text = Files::ReadAll(full, &problem);
  // Tells a file that exists but could not be read, which reports the system's problem, from one
  // that is not there, which reports the folder searched.
  if (!text) throw ContentError(relativePath, "", Files::Exists(full) ? problem : "file not found in " + _root);
  return ParseJson(*text, relativePath);
}

// Counts levels including the root, so a lone object has height 1 and a root with one child has
// height 2, matching how ReadObject counts depth.
int ContentLibrary::TreeHeight(const SceneObject& root) {
  // Without recursion: this is the check that keeps deep trees off the stack.
  int height = 0;
  std::vector<std::pair<const SceneObject*, int>> open{{&root, 1}};
  while (!open.empty()) {
    auto [o, depth] = open.back();
    open.pop_back();
    height = std::max(height, depth);
    for (const auto& child : o->Children()) open.push_back({child.get(), depth + 1});
  }
  return height;
}

// Marks a file as being loaded for as long as it is, so that one that contains or refers to
// itself, directly or through others, is refused instead of loading itself until the stack runs out.
class ContentLibrary::LoadingScope {
 public:
  LoadingScope(ContentLibrary& lib, const std::string& key, const std::string& file) : _lib(lib) {
    auto& chain = lib._loading;
    // If template A builds on B and B on A, the chain holds Resources/A and Resources/B when A
    // comes up again, and the message reads "Resources/A -> Resources/B -> Resources/A".
    if (std::find(chain.begin(), chain.end(), key) != chain.end()) {
      std::string path;
      for (const auto& k : chain) path += k + " -> ";
      throw ContentError(file, "", "it contains or refers to itself (" + path + key + ")");
    }
    if (static_cast<int>(chain.size()) >= kMaxLoadNesting)
      throw ContentError(file, "", "templates and assets build on each other more than " +
                                       std::to_string(kMaxLoadNesting) + " deep");
    // The last step of the constructor: when a check above throws, nothing has been pushed, and
    // the destructor, which then does not run, has nothing to remove.
    chain.push_back(key);
  }
  // Removes the last entry without looking at it, which is right only while scopes end in the
  // reverse order of their start, as local variables do.
  ~LoadingScope() { _lib._loading.pop_back(); }
  LoadingScope(const LoadingScope&) = delete;
  LoadingScope& operator=(const LoadingScope&) = delete;

 private:
  ContentLibrary& _lib;
};

namespace {
// Anything other than a ContentError (an exception of the JSON library, a class that throws while
// it is made) still becomes the file's one error line.
template <class F>
auto Reporting(const std::string& file, F&& load) -> decltype(load()) {
  try {
    return load();
  } catch (const ContentError& e) {
    Log::Error(e.what());
  } catch (const std::exception& e) {
    Log::Error(ContentError(file, "", e.what()).what());
  }
  // Reached after an error; for the pointer results used here it is null. The callers' lambdas
  // spell out a pointer return type for this reason.
  return {};
}
}  // namespace

// Failures are not remembered, so asking again for a broken template reads the file and logs the
// error again.
SceneObject* ContentLibrary::LoadTemplate(const std::string& resourcePath) {
  if (auto it = _templates.find(resourcePath); it != _templates.end()) return it->second.get();
  if (auto problem = ContentPathProblem(resourcePath)) {
    Log::Error("Template \"" + resourcePath + "\" is refused: " + *problem);
    return nullptr;
  }
  return Reporting("Resources/" + resourcePath + ".json",
                   [&]() -> SceneObject* { return &TemplateOrThrow(resourcePath); });
}

// Checks only that the file is there, not that it can be loaded. Only a positive answer is kept,
// so a file that appears later is still found, while one that is deleted after being seen still
// counts as present.
bool ContentLibrary::HasTemplateFile(const std::string& resourcePath) {
  if (_templates.count(resourcePath) || _templateFilesFound.count(resourcePath)) return true;
  if (!Files::Exists(PathOf("Resources/" + resourcePath + ".json"))) return false;
  _templateFilesFound.insert(resourcePath);
  return true;
}

// Loads a template once and gives the stored tree itself, not a copy. It can be entered again
// through the reader for nested templates, each of which is stored before the outer one is
// finished.
SceneObject& ContentLibrary::TemplateOrThrow(const std::string& resourcePath) {
  if (auto it = _templates.find(resourcePath); it != _templates.end()) return *it->second;
  const std::string file = "Resources/" + resourcePath + ".json";
  if (auto problem = ContentPathProblem(resourcePath)) throw ContentError(file, "", "refused: " + *problem);
  LoadingScope loading(*this, "Resources/" + resourcePath, file);
  // Declared before the reader, so the parsed text outlives the reader and any work deferred in
  // its context.
  ParsedFile parsed{ReadJsonFile(file)};
  const Json& j = parsed.json;
  ContentReader reader(*this, file);
  auto root = reader.ReadObject(j);
  reader.Finish();
  std::vector<SceneObject*> open{root.get()};
  while (!open.empty()) {
    SceneObject* o = open.back();
    open.pop_back();
    detail::CoreAccess::MarkTemplate(*o);
    for (auto& c : o->Children()) open.push_back(c.get());
  }
  // Only the root carries the path, while each object in the tree gets the mark. ContentFileOf
  // finds the path from a descendant by climbing its parents.
  detail::CoreAccess::SetTemplatePath(*root, resourcePath);
  SceneObject& stored = *root;
  // Stored as the last step, so a template that fails partway never enters the cache. The
  // reference taken above stays good because the map owns the object through a pointer.
  _templates[resourcePath] = std::move(root);
  return stored;
}

Asset* ContentLibrary::LoadAsset(const std::string& path) {
  if (auto it = _assets.find(path); it != _assets.end()) return it->second.get();
  if (auto problem = ContentPathProblem(path)) {
    Log::Error("Data asset \"" + path + "\" is refused: " + *problem);
    return nullptr;
  }
  return Reporting(path + ".json", [&]() -> Asset* { return &AssetOrThrow(path); });
}

Asset& ContentLibrary::AssetOrThrow(const std::string& path) {
  if (auto it = _assets.find(path); it != _assets.end()) return *it->second;
  const std::string file = path + ".json";
  if (auto problem = ContentPathProblem(path)) throw ContentError(file, "", "refused: " + *problem);
  LoadingScope loading(*this, path, file);
  ParsedFile parsed{ReadJsonFile(file)};
  const Json& j = parsed.json;
  ContentReader reader(*this, file);
  JsonReadContext& ctx = reader.Context();
  if (!j.is_object()) ctx.Fail("a data asset is an object with \"type\" and \"fields\"");
  auto t = j.find("type");
  if (t == j.end() || !t->is_string()) ctx.Fail("a data asset needs a \"type\"");
  const TypeInfo* info = TypeRegistry::FindByName(t->get<std::string>());
  if (!info || !info->IsObject()) {
    JsonReadContext::Scope s(ctx, "type");
    ctx.Fail("unknown data asset class \"" + t->get<std::string>() + "\"");
  }
  // Created through the base class and then checked, since the registry also holds classes that
  // are not assets, such as components.
  std::unique_ptr<Object> made = info->CreateObject();
  auto* asset = dynamic_cast<Asset*>(made.get());
  if (!asset) {
    JsonReadContext::Scope s(ctx, "type");
    ctx.Fail("\"" + t->get<std::string>() + "\" is not a data asset class");
  }
  made.release();
  std::unique_ptr<Asset> owned(asset);
  owned->_path = path;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "type") continue;
    JsonReadContext::Scope s(ctx, it.key());
    if (it.key() != "fields") ctx.Fail("unknown key of a data asset");
    info->ReadJson(owned.get(), *it, ctx);
  }
  reader.Finish();
  // Called after the deferred work has run and before the asset is cached. If it throws, the asset
  // is destroyed and a later load starts afresh.
  owned->OnLoaded(ctx);
  Asset& stored = *owned;
  _assets[path] = std::move(owned);
  return stored;
}

void ContentLibrary::WrongAssetType(const std::string& path) const {
  Log::Error(path + ".json: the data asset is not of the expected class");
}

// Builds all roots aside and attaches them only when the whole file has been read, so a read error
// leaves the scene as it was. One reader serves the whole list, which lets objects under different
// roots refer to each other by id. An empty JSON object is a valid scene that adds nothing.
bool ContentLibrary::ReadScene(const std::string& name, Scene& scene) {
  std::string file = "scenes/" + name + ".json";
  if (auto problem = ContentPathProblem(name)) {
    Log::Error("Scene \"" + name + "\" is refused: " + *problem);
    return false;
  }
  try {
    ParsedFile parsed{ReadJsonFile(file)};
    const Json& j = parsed.json;
    ContentReader reader(*this, file);
    JsonReadContext& ctx = reader.Context();
    if (!j.is_object()) ctx.Fail("a scene file is an object with \"objects\"");
    std::vector<std::unique_ptr<SceneObject>> roots;
    for (auto it = j.begin(); it != j.end(); ++it) {
      JsonReadContext::Scope s(ctx, it.key());
      if (it.key() != "objects") ctx.Fail("unknown key of a scene file");
      if (!it->is_array()) ctx.Fail("expected a list of objects");
      for (size_t i = 0; i < it->size(); ++i) {
        JsonReadContext::Scope si(ctx, JsonReadContext::IndexPart(i));
        roots.push_back(reader.ReadObject((*it)[i]));
      }
    }
    reader.Finish();
    for (auto& r : roots) detail::CoreAccess::AttachRoot(scene, std::move(r));
    return true;
  } catch (const ContentError& e) {
    Log::Error(e.what());
  } catch (const std::exception& e) {
    Log::Error(ContentError(file, "", e.what()).what());
  }
  return false;
}

// Builds a tree from JSON already in memory. The label only stands in for a file name in errors;
// nothing is cached, and the caller owns the result, which is null on failure.
std::unique_ptr<SceneObject> ContentLibrary::ReadObject(const Json& object, const std::string& fileLabel) {
  try {
    ContentReader reader(*this, fileLabel);
    auto root = reader.ReadObject(object);
    reader.Finish();
    return root;
  } catch (const ContentError& e) {
    Log::Error(e.what());
  } catch (const std::exception& e) {
    Log::Error(ContentError(fileLabel, "", e.what()).what());
  }
  return nullptr;
}

// First pass of a clone: makes the objects and components and notes each original with its copy,
// but leaves component fields alone. The template mark and template path are not among the things
// copied.
void ContentLibrary::CloneShape(const SceneObject& src, SceneObject& dst,
                                ObjectRemap& map,
                                std::vector<std::pair<const Component*, Component*>>& pairs) {
  map.Add(&src, &dst);
  dst.SetName(src.Name());
  dst.SetTag(src.Tag());
  dst.SetLayer(src.Layer());
  detail::CoreAccess::SetActiveSelf(dst, src.ActiveSelf());
  dst.transform().SetLocalPosition(src.transform().LocalPosition());
  dst.transform().SetLocalRotation(src.transform().LocalRotation());
  dst.transform().SetLocalScale(src.transform().LocalScale());
  detail::CoreAccess::Reserve(dst, src.Components().size(), src.Children().size());
  for (auto& c : src.Components()) {
    // Destroyed components get no copy and no map entry, so the totals counted by CloneTree are
    // upper limits.
    if (c->State() == ComponentState::Destroyed) continue;
    const TypeInfo* t = c->Type();
    std::unique_ptr<Object> made = t ? t->CreateObject() : nullptr;
    // `t` is the class of `c` itself (Object::Type), so what it makes is a component as `c` is.
    auto* copy = static_cast<Component*>(made.get());
    if (!copy)
      throw ContentError(src.Name(), "", "component class " + (t ? t->Name() : std::string("(unregistered)")) +
                                            " cannot be copied");
    made.release();
    detail::CoreAccess::AttachComponent(dst, std::unique_ptr<Component>(copy), c->Enabled());
    map.Add(c.get(), copy);
    pairs.push_back({c.get(), copy});
  }
  for (auto& ch : src.Children()) {
    auto owned = std::make_unique<SceneObject>(ch->Name());
    SceneObject& child = *owned;
    detail::CoreAccess::AttachChild(dst, std::move(owned));
    CloneShape(*ch, child, map, pairs);
  }
}

// Copies in two passes. CloneShape first creates the whole tree and fills the map; only then are
// fields copied, because a field may refer to an object or component that comes later in the tree
// and needs its copy to exist.
std::unique_ptr<SceneObject> ContentLibrary::CloneTree(const SceneObject& original) {
  // Sized for the whole tree at once: grown an entry at a time, the map rehashed over and over.
  size_t objects = 0, components = 0;
  std::vector<const SceneObject*> open{&original};
  while (!open.empty()) {
    const SceneObject* o = open.back();
    open.pop_back();
    ++objects;
    components += o->Components().size();
    for (const auto& child : o->Children()) open.push_back(child.get());
  }
  // Objects and components both get entries, hence the sum: 3 objects with 5 components make room
  // for 8.
  ObjectRemap map(objects + components);
  std::vector<std::pair<const Component*, Component*>> pairs;
  pairs.reserve(components);
  auto root = std::make_unique<SceneObject>(original.Name());
  CloneShape(original, *root, map, pairs);
  CopyContext ctx{&map};
  for (auto& [s, d] : pairs) {
    if (const TypeInfo* t = s->Type()) t->CopyFields(s, d, ctx);
    // The bindings are offsets within the component, and both sides are of the same class, so they
    // can be taken over unchanged.
    detail::CoreAccess::PaletteColours(*d) = s->PaletteColours();
  }
  return root;
}

}  // namespace engine
