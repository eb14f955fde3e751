#pragma once
// The records of entity state files and level files, and their JSON form:
//
//   {
//     "gameObjects": [
//       {
//         "id": "3f2b8c1e-9a4d-4e7f-b215-6c0d9e8a7b14",
//         "components": [
//           {
//             "$type": "Tessel.Entity+Data, Pawtrail",
//             "position": {"x": 1.0, "y": 0.0, "z": 2.0},      (one member per line in the file)
//             ...
//             "name": "Tessel.Entity"
//           }
//         ],
//         "prefab": null,
//         "objectName": null
//       }
//     ]
//   }
//
// Two spaces per level, a space after each colon, line feeds, UTF-8 without byte-order mark.
// A component record starts with "$type" when its class is a subclass of ComponentData: the
// registered class name (nested classes as "Outer+Nested"), a comma, a space and the code module.
// Its own fields follow, then those of its base classes, ending with "name". Reading creates each
// record as the class its tag names, through the type registry.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/field_codec.hpp"
#include "framework/core/component_data.hpp"

namespace Tessel {

// The module qualifier of "$type" tags: the one code module every record class belongs to.
inline constexpr const char* kCodeModule = "Pawtrail";

struct SceneObjectData {
  std::optional<std::string> id;  // the entity id
  std::vector<std::unique_ptr<ComponentData>> components;
  std::optional<std::string> prefab;      // level files: the template's resources identifier
  std::optional<std::string> objectName;  // level files: the name of the new instance
};

struct SceneData {
  std::vector<SceneObjectData> gameObjects;
};

// The file text of a SceneData, in the format above. Throws engine::ContentError when a record
// class is not registered or a value could not be read back (a number that is not finite, text
// that is not UTF-8), so that no file is written that the reader would call corrupt.
std::string WriteSceneData(const SceneData& data, const std::string& fileLabel = "");
// Parses file text; throws engine::ContentError naming `fileLabel` and the field on malformed
// JSON, a wrong shape, or a "$type" that is not a registered ComponentData class, and for any
// other failure while reading. Unknown members are ignored.
SceneData ReadSceneData(const std::string& text, const std::string& fileLabel);

}  // namespace Tessel

namespace engine {

// Component records are polymorphic: written with their "$type" tag, read as the class it names.
template <>
struct FieldCodec<std::unique_ptr<Tessel::ComponentData>> {
  static constexpr bool kIsReference = false;
  static void Write(const std::unique_ptr<Tessel::ComponentData>& v, Json& out, JsonWriteContext& ctx);
  static void Read(std::unique_ptr<Tessel::ComponentData>& v, const Json& in, JsonReadContext& c);
  static void Copy(const std::unique_ptr<Tessel::ComponentData>& s, std::unique_ptr<Tessel::ComponentData>& d,
                   const CopyContext& ctx);
};

}  // namespace engine
