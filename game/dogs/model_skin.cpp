/*
 * At creation the index is settled first, by a draw or as it stands, and InstantiateSkin then
 * makes the model from it. A skin index set earlier wins over the draw, because setting it clears
 * the random flag.
 */
#include "game/dogs/model_skin.hpp"

#include <string>

#include "engine/reflect/type_builder.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/reflect/type_registry.hpp"
#include "game/rules/game_data.hpp"

void ModelSkin::SetSkinIndex(int index) {
  _index = index;
  _random = false;
}

void ModelSkin::OnCreate() {
  // Drawn before the placeholder check, so GetSkinIndex tells the chosen look even when no model
  // is made. Three prefabs give 0, 1 or 2.
  if (_random) _index = engine::Random::Range(0, static_cast<int32_t>(_prefabs.size()));
  const GameSettings* settings = GameData::Settings();
  if (_disabled && settings && settings->usePlaceholders) return;
  InstantiateSkin();
}

void ModelSkin::InstantiateSkin() {
  if (_index < 0 || _index >= static_cast<int32_t>(_prefabs.size()) || !_prefabs[_index]) {
    engine::Log::Error("ModelSkin: no model at index " + std::to_string(_index) + " on " + sceneObject().Name(), this);
    return;
  }
  engine::SceneObject* skin = engine::Instantiate(*_prefabs[_index], &transform());
  if (!skin) return;
  // The position authored in the prefab is dropped.
  skin->transform().SetLocalPosition({});
  _skin = skin;
}

void ModelSkin::Describe(engine::TypeBuilder<ModelSkin>& t) {
  t.Base<engine::Component>();
  t.Field("_prefabs", &ModelSkin::_prefabs);
  t.Field("_random", &ModelSkin::_random);
  t.Field("_disabled", &ModelSkin::_disabled);
  t.Field("_index", &ModelSkin::_index);
}

PAWTRAIL_REFLECT(ModelSkin, "ModelSkin") { ModelSkin::Describe(t); }
