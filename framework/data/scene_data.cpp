/*
 * Converts scene records to JSON text and back through the type registry. Both functions work on a
 * whole SceneData and report problems as ContentError, so a caller gets either a complete result
 * or an exception. The registrations at the end define which members are written.
 */
#include "framework/data/scene_data.hpp"

#include <exception>
#include <nlohmann/json.hpp>

#include "engine/reflect/json_text.hpp"
#include "engine/reflect/type_builder.hpp"

namespace Tessel {

std::string WriteSceneData(const SceneData& data, const std::string& fileLabel) {
  engine::Json j = engine::Json::object();
  engine::JsonWriteContext ctx;
  engine::TypeRegistry::Of<SceneData>()->WriteJson(&data, j, ctx);
  return engine::WriteJson(j, fileLabel, 2);
}

SceneData ReadSceneData(const std::string& text, const std::string& fileLabel) {
  const engine::Json j = engine::ParseJson(text, fileLabel);
  SceneData data;
  engine::JsonReadContext ctx;
  ctx.file = fileLabel;
  ctx.allowUnknownFields = true;
  try {
    engine::TypeRegistry::Of<SceneData>()->ReadJson(&data, j, ctx);
    // Must run before `data` is returned, and inside the try so that its failures are reported
    // like those of the reading itself.
    ctx.RunDeferred();
  } catch (const engine::ContentError&) {
    // Passed on unchanged, since it already names the file and the field; the handler below would
    // wrap it a second time.
    throw;
  } catch (const std::exception& e) {
    // Whatever else goes wrong in a record is still this file's error.
    throw engine::ContentError(fileLabel, ctx.PathText(), e.what());
  }
  return data;
}

}  // namespace Tessel

// The order of these lines is the order of the members in the file.
PAWTRAIL_REFLECT(Tessel::SceneObjectData, "Tessel.SceneObjectData") {
  t.Field("id", &Tessel::SceneObjectData::id);
  t.Field("components", &Tessel::SceneObjectData::components);
  t.Field("prefab", &Tessel::SceneObjectData::prefab);
  t.Field("objectName", &Tessel::SceneObjectData::objectName);
}
PAWTRAIL_REFLECT(Tessel::SceneData, "Tessel.SceneData") { t.Field("gameObjects", &Tessel::SceneData::gameObjects); }
