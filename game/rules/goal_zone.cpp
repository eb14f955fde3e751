/*
 * Sets the level's target of dogs to bring home and keeps the tally as the walker arrives. The
 * target is drawn once the loader reports the level loaded, since it depends on how many dogs are
 * present. Each entry of the walker adds its whole chain to the tally, checks it against the
 * target, and then releases the dogs one by one.
 */
#include "game/rules/goal_zone.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"
#include "engine/core/random.hpp"
#include "engine/reflect/type_builder.hpp"
#include "framework/core/service_locator.hpp"
#include "framework/levels/level_loader_system_base.hpp"
#include "game/dogs/dog.hpp"
#include "game/player/player_controller.hpp"
#include "game/rules/game_data.hpp"
#include "game/screens/ui_message.hpp"

int GoalZone::DrawMinimumDogsToWin(int dogsInScene, int rangeMin, int rangeMaxExclusive) {
  const int percent = engine::Random::Range(rangeMin, rangeMaxExclusive);
  // In single precision, as authored percentages were tuned: 35 % of 10 dogs is 3.5, which
  // goes to 4, and 25 % is 2.5, which goes to 2.
  const float dogs = static_cast<float>(percent) / 100.0f * static_cast<float>(dogsInScene);
  // Halves go to even under the default floating-point rounding mode; the cast alone would cut 3.9
  // to 3.
  return static_cast<int>(std::nearbyint(dogs));
}

void GoalZone::OnCreate() {
  if (engine::SceneObject* message = engine::SceneObject::FindWithTag("UIMessage"))
    _message = message->GetComponent<UI_Message>();
  _levelLoader = Tessel::ServiceLocator::GetSystem<Tessel::LevelLoaderSystemBase>();
  if (_levelLoader) _levelLoader->OnLevelLoaded.Add(this, [this] { OnLevelLoaded(); });
}

void GoalZone::OnDestroy() {
  if (_levelLoader) _levelLoader->OnLevelLoaded.Remove(this);
}

// Until this runs, MinimumDogsToWin() gives the authored value. Disabled dogs are left out of the
// number the percentage is taken of.
void GoalZone::OnLevelLoaded() {
  int dogs = 0;
  for (Dog* dog : engine::Engine::Instance()->FindObjectsOfType<Dog>())
    if (dog->Enabled()) ++dogs;
  const GameSettings* settings = GameData::Settings();
  const engine::Vec2Int range = settings ? settings->goalSaveDogsRange : engine::Vec2Int{};
  _minimumDogsToWin = DrawMinimumDogsToWin(dogs, range.x, range.y);
}

void GoalZone::OnTriggerEnter(engine::Collider& other) {
  if (!other.sceneObject().CompareTag("Player")) return;
  PlayerController* walker = other.GetComponentInParent<PlayerController>();
  if (!walker) return;
  // Counted before the loop below shortens the chain. The tally adds up over several visits, and
  // with a minimum of 0 arriving without dogs is enough.
  _savedDogs += walker->DogsCount();
  if (_savedDogs >= _minimumDogsToWin) _allAtHome = true;
  // Each saved dog leaves the chain at once, so the list shrinks as it is walked from its end.
  const std::vector<engine::Ref<Dog>>& chained = walker->GetLinkedDogs();
  for (int i = static_cast<int>(chained.size()) - 1; i >= 0; --i) {
    // `chained` refers to the live list; if one pass removed more than one entry, the next index
    // could lie past its end.
    if (i >= static_cast<int>(chained.size())) continue;
    if (Dog* dog = chained[static_cast<size_t>(i)].Get()) dog->SavedAtHome();
    const int still = static_cast<int>(chained.size());
    // The whole chain is already in _savedDogs, so the number is final only when the chain is
    // empty: with 5 needed and 3 arriving, the passes leave 0, 1 and 2 missing, and the last two
    // are shown.
    if (still + _savedDogs < _minimumDogsToWin && _message)
      _message->Show(engine::Format(kDogsLeft, {std::to_string(_minimumDogsToWin - still - _savedDogs)}),
                     kDogsLeftShownFor);
  }
}

void GoalZone::Describe(engine::TypeBuilder<GoalZone>& t) {
  t.Base<engine::Component>();
  t.Field("_target", &GoalZone::_target);
  t.Field("_minimumDogsToWin", &GoalZone::_minimumDogsToWin);
}

PAWTRAIL_REFLECT(GoalZone, "GoalZone") { GoalZone::Describe(t); }
