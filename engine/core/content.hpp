#pragma once
// Content files: scenes (content/scenes/<name>.json), templates (content/Resources/<path>.json,
// addressed by the path below Resources without extension) and data assets (content/<path>.json).
//
// An object is written as
//   {"name": "Walker", "id": "walker", "tag": "Player", "layer": "Default", "active": true,
//    "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//    "template": "Dogs/Beagle",                       (optional: start from a copy of a template)
//    "components": [{"type": "Rigidbody", "enabled": true, "fields": {"mass": 2}}],
//    "children": [ ... ]}
// In an object made from a template, a child entry {"edit": "Body/Head", ...} changes the
// descendant at that path of child names (its keys as above, components edited by class)
// instead of adding a child; an unknown path is an error naming it.
// A scene file is {"objects": [ ... ]}; a template file is one object; a data asset is
// {"type": "GameSettings", "fields": { ... }}.
// Colours are "#rrggbb[aa]", a list of 3 or 4 numbers, or a key of content/Palette.json
// ({"colours": {"lawn": "#9CCC65", ...}, "sets": {"ColourBlindSafe": {"lawn": "#..."}}}),
// optionally "key@alpha"; fields read from a key follow a switch of set (palette_bindings.hpp).
// References in fields: "id" (an object of the same file, or its first component of the wanted
// type), "id/TypeName" (that component), {"asset": "path"}, {"template": "resource path"}; a
// field of type TemplateRef (template_ref.hpp) names a template the same way but reads it only
// when first asked for.
// A bad file gives one error line naming the file and the field, and loads nothing. Files nest
// at most kMaxJsonDepth deep (json_text.hpp), object trees kMaxObjectDepth deep (templates
// included), and a file may not contain or refer to itself.
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/palette.hpp"
#include "engine/core/scene.hpp"
#include "engine/reflect/type_registry.hpp"

namespace engine {

// A data asset: a configuration object read from content, shared and read-only at run time.
class Asset : public Object {
 public:
  const std::string& Path() const { return _path; }
  // The asset's name: its file name without folders ("aspects/Hunter" gives "Hunter").
  std::string Name() const { return _path.substr(_path.find_last_of('/') + 1); }
  std::string ToString() const override { return _path; }
  // Runs once the fields are read from the file, before the asset is handed out. An asset whose
  // fields contradict each other reports it with ctx.Fail, so the load names file and field.
  virtual void OnLoaded(JsonReadContext& /*ctx*/) {}

 private:
  friend class ContentLibrary;
  std::string _path;
};

class ContentLibrary {
 public:
  explicit ContentLibrary(std::string root);
  ~ContentLibrary();

  const std::string& Root() const { return _root; }
  std::string PathOf(const std::string& relative) const { return _root + "/" + relative; }
  // content/ProjectSettings.json (layers, physics matrix, ...); an empty object when missing.
  const Json& ProjectSettings() const { return *_settings; }
  // content/Palette.json: the game's colours by key, used by every content file; empty when missing.
  const engine::Palette& Palette() const { return _palette; }
  // Switches the palette to a named set ("" for the base colours) and recolours the stored
  // templates; Engine::UsePaletteSet also recolours the loaded scenes. False for an unknown set.
  bool UsePaletteSet(const std::string& set);

  // Stored template by resource path; null and an error line when missing or bad.
  SceneObject* LoadTemplate(const std::string& resourcePath);
  // Whether the template's file is there (it need not be read yet). A file found once, or a
  // template loaded, counts as there for the rest of the run: the difficulties' lists name each
  // section many times over.
  bool HasTemplateFile(const std::string& resourcePath);
  // Data asset by path below content/ without extension; null and an error line when bad.
  Asset* LoadAsset(const std::string& path);
  template <class T>
  T* LoadAsset(const std::string& path) {
    Asset* a = LoadAsset(path);
    T* t = dynamic_cast<T*>(a);
    if (a && !t) WrongAssetType(path);
    return t;
  }
  // Reads a scene file's objects into `scene` without running hooks. False (and an error line)
  // when the file is missing or bad; the scene is then left empty.
  bool ReadScene(const std::string& name, Scene& scene);
  // Builds an object tree from JSON text in a file's format; null and an error line when bad.
  std::unique_ptr<SceneObject> ReadObject(const Json& object, const std::string& fileLabel);
  // Reads the JSON of a content file (relative path); throws ContentError.
  Json ReadJsonFile(const std::string& relativePath) const;

  // Deepest object tree a content file may build, counting the objects its templates add.
  static constexpr int kMaxObjectDepth = 64;
  // Longest chain of templates and assets loading one another.
  static constexpr int kMaxLoadNesting = 32;
  // Levels of objects in the tree below and including `root`.
  static int TreeHeight(const SceneObject& root);

  // Copies an object tree without hooks: new objects, components with copied fields, references
  // inside the tree remapped. Throws ContentError for a component class that cannot be created.
  static std::unique_ptr<SceneObject> CloneTree(const SceneObject& original);

 private:
  friend class ContentReader;
  class LoadingScope;
  // The loads behind LoadTemplate and LoadAsset, for files that build on other files: they throw
  // ContentError instead of writing the line, so the outer file reports it.
  SceneObject& TemplateOrThrow(const std::string& resourcePath);
  Asset& AssetOrThrow(const std::string& path);
  void WrongAssetType(const std::string& path) const;
  static void CloneShape(const SceneObject& src, SceneObject& dst, ObjectRemap& map,
                         std::vector<std::pair<const Component*, Component*>>& pairs);
  void ReadPalette();
  std::string _root;
  std::unique_ptr<Json> _settings;  // held by pointer: this header does not define Json
  engine::Palette _palette;
  std::unordered_map<std::string, std::unique_ptr<SceneObject>> _templates;
  std::unordered_map<std::string, std::unique_ptr<Asset>> _assets;
  std::unordered_set<std::string> _templateFilesFound;
  std::vector<std::string> _loading;  // files being loaded, outermost first
};

// The content file an object was authored in, for error lines: "Resources/<path>.json" of the
// nearest template it is (or was instantiated from) among itself and its parents, else
// "scenes/<scene>.json" of its scene.
std::string ContentFileOf(const SceneObject& object);

// The content folder: PAWTRAIL_CONTENT if set, else the installed one beside the executable,
// else the build's (engine/platform/content_folder.hpp).
std::string DefaultContentDir();

}  // namespace engine
