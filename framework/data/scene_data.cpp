#include "framework/data/scene_data.hpp"

#include <nlohmann/json.hpp>

#include "engine/reflect/type_builder.hpp"

namespace Tessel {

std::string WriteSceneData(const SceneData& data) {
  engine::Json j = engine::Json::object();
  engine::JsonWriteContext ctx;
  engine::TypeRegistry::Of<SceneData>()->WriteJson(&data, j, ctx);
  return j.dump(2);
}

SceneData ReadSceneData(const std::string& text, const std::string& fileLabel) {
  engine::Json j;
  try {
    j = engine::Json::parse(text);
  } catch (const engine::Json::parse_error& e) {
    throw engine::ContentError(fileLabel, "", std::string("malformed JSON: ") + e.what());
  }
  SceneData data;
  engine::JsonReadContext ctx;
  ctx.file = fileLabel;
  ctx.allowUnknownFields = true;
  engine::TypeRegistry::Of<SceneData>()->ReadJson(&data, j, ctx);
  ctx.RunDeferred();
  return data;
}

}  // namespace Tessel

PAWTRAIL_REFLECT(Tessel::SceneObjectData, "Tessel.SceneObjectData") {
  t.Field("id", &Tessel::SceneObjectData::id);
  t.Field("components", &Tessel::SceneObjectData::components);
  t.Field("prefab", &Tessel::SceneObjectData::prefab);
  t.Field("objectName", &Tessel::SceneObjectData::objectName);
}
PAWTRAIL_REFLECT(Tessel::SceneData, "Tessel.SceneData") { t.Field("gameObjects", &Tessel::SceneData::gameObjects); }
