#include "game/rules/goal_zone.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/random.hpp"
#include "engine/reflect/type_builder.hpp"
#include "framework/core/service_locator.hpp"
#include "framework/levels/level_loader_system_base.hpp"
#include "game/dogs/dog.hpp"
#include "game/rules/game_data.hpp"

int GoalZone::DrawMinimumDogsToWin(int dogsInScene, int rangeMin, int rangeMaxExclusive) {
  const int percent = engine::Random::Range(rangeMin, rangeMaxExclusive);
  // In single precision, as authored percentages were tuned: 35 % of 10 dogs is 3.5, which
  // goes to 4, and 25 % is 2.5, which goes to 2.
  const float dogs = static_cast<float>(percent) / 100.0f * static_cast<float>(dogsInScene);
  return static_cast<int>(std::nearbyint(dogs));
}

void GoalZone::OnCreate() {
  _levelLoader = Tessel::ServiceLocator::GetSystem<Tessel::LevelLoaderSystemBase>();
  if (_levelLoader) _levelLoader->OnLevelLoaded.Add(this, [this] { OnLevelLoaded(); });
}

void GoalZone::OnDestroy() {
  if (_levelLoader) _levelLoader->OnLevelLoaded.Remove(this);
}

void GoalZone::OnLevelLoaded() {
  int dogs = 0;
  for (Dog* dog : engine::Engine::Instance()->FindObjectsOfType<Dog>())
    if (dog->Enabled()) ++dogs;
  const GameSettings* settings = GameData::Settings();
  const engine::Vec2Int range = settings ? settings->goalSaveDogsRange : engine::Vec2Int{};
  _minimumDogsToWin = DrawMinimumDogsToWin(dogs, range.x, range.y);
}

void GoalZone::Describe(engine::TypeBuilder<GoalZone>& t) {
  t.Base<engine::Component>();
  t.Field("_target", &GoalZone::_target);
  t.Field("_minimumDogsToWin", &GoalZone::_minimumDogsToWin);
}

PAWTRAIL_REFLECT(GoalZone, "GoalZone") { GoalZone::Describe(t); }
