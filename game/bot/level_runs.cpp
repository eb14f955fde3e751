/*
 * Polls the level loader once a frame and runs a two-state cycle: a new root opens a level in
 * Begin, the goal's status or the time cap closes it in End, and between levels the frames only
 * count against the waiting cap. _ended tells the two states apart and starts out true, so the run
 * begins by waiting. After a loss short of the last level, GoOnAfterLoss moves the progression on;
 * after a win nothing is set here and the next root is awaited. Once _finished is set, AfterFrame
 * and Stop do nothing more.
 */
#include "game/bot/level_runs.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/time.hpp"
#include "framework/core/service_locator.hpp"
#include "framework/data/linear_progression_system.hpp"
#include "framework/levels/goal.hpp"
#include "framework/levels/level.hpp"
#include "framework/levels/prefab_level_loader_system.hpp"
#include "game/dogs/dog.hpp"
#include "game/player/player_controller.hpp"
#include "game/rules/goal_zone.hpp"

namespace bot {

void LevelRuns::AfterFrame() {
  if (_finished) return;
  auto* loader = Tessel::ServiceLocator::GetSystem<Tessel::PrefabLevelLoaderSystem>();
  engine::SceneObject* root = loader ? loader->CurrentLevel() : nullptr;
  if (root && root != _level.Get()) Begin(*root);
  if (_ended || !root) {
    // Unscaled time goes on while the game is paused or slowed, so a popup that holds game time
    // still cannot hold off the cap.
    const double now = engine::Time::UnscaledTime();
    if (_waitingSince < 0) _waitingSince = now;
    if (now - _waitingSince > kWaitCap) {
      char why[64];
      std::snprintf(why, sizeof why, "no level came in for %.0f s (see the log for why)", kWaitCap);
      Stop(why);
    }
    return;
  }
  _waitingSince = -1;
  const Tessel::Level* level = root->GetComponent<Tessel::Level>();
  const Tessel::Goal* goal = level ? level->goal.Get() : nullptr;
  // Success is asked first, so a level won in the very frame it reaches the time cap still counts
  // as won.
  if (goal && goal->Status() == Tessel::GoalStatus::Success) return End(true, "");
  if (goal && goal->Status() == Tessel::GoalStatus::Fail) {
    const std::string why = reasons ? reasons() : "";
    return End(false, why.empty() ? "too few dogs left" : why);
  }
  if (engine::Time::TimeSinceStart() - _startedAt > kLevelCap) {
    const std::string why = reasons ? reasons() : "";
    End(false, why.empty() ? "time out" : "time out: " + why);
  }
}

void LevelRuns::Stop(const std::string& why) {
  if (_finished) return;
  _finished = true;
  // _number stays -1 until a first level has begun, so the start of the range is named then; after
  // level 12 this reads 13.
  std::fprintf(_out, "stopped before level %d: %s\n", _number < 0 ? _first : _number + 1, why.c_str());
  std::fflush(_out);
}

void LevelRuns::Begin(engine::SceneObject& root) {
  _level = &root;
  auto* progression = Tessel::ServiceLocator::GetSystem<Tessel::LinearProgressionSystem>();
  const int number = progression ? progression->GetCurrentLevel() : 0;
  // The level that ran out of time can still be won in the frames it is being replaced, which
  // moves the progression past the level meant to replace it: that one is loaded once more.
  auto* loader = Tessel::ServiceLocator::GetSystem<Tessel::PrefabLevelLoaderSystem>();
  // Say level 13 timed out and a late win moved the progression from 14 to 15: 15 is not 13 + 1,
  // so 14 is set and loaded again. _number, _ended and _replacing stay as they are, so the next
  // root goes through the same check.
  if (_replacing && number != _number + 1 && progression && loader) {
    progression->SetCurrentLevel(_number + 1);
    loader->Load(_number + 1);
    return;
  }
  _number = number;
  _startedAt = engine::Time::TimeSinceStart();
  _ended = false;
  _replacing = false;
  _dogs.clear();
  for (Dog* dog : root.GetComponentsInChildren<Dog>()) _dogs.emplace_back(dog);
}

void LevelRuns::End(bool won, const std::string& reason) {
  _ended = true;
  engine::SceneObject* root = _level.Get();
  int saved = 0, needed = 0, lost = 0, cookies = 0;
  if (root) {
    if (engine::SceneObject* zone = engine::SceneObject::FindWithTag("GoalZone"))
      if (const GoalZone* home = zone->GetComponent<GoalZone>()) {
        saved = home->SavedDogs();
        needed = home->MinimumDogsToWin();
      }
    // A reference that no longer resolves counts as a lost dog, just like one in the Death state.
    for (const auto& ref : _dogs)
      if (!ref || ref->State() == Dog::DogState::Death) ++lost;
    if (const PlayerController* walker = root->GetComponentInChildren<PlayerController>()) cookies = walker->Cookies();
  }
  const double seconds = engine::Time::TimeSinceStart() - _startedAt;
  std::fprintf(_out, "level %d %s %.1fs saved %d needed %d lost %d cookies %d", _number, won ? "won" : "lost", seconds,
               saved, needed, lost, cookies);
  if (!won) std::fprintf(_out, " reason: %s", reason.c_str());
  std::fprintf(_out, "\n");
  (won ? _won : _lost) += 1;
  // Tested before going on, so a loss on the last level loads nothing further.
  if (_number >= _last) {
    _finished = true;
    std::fprintf(_out, "summary levels %d..%d won %d lost %d\n", _first, _last, _won, _lost);
  } else if (!won) {
    GoOnAfterLoss();
  }
  std::fflush(_out);
}

void LevelRuns::GoOnAfterLoss() {
  auto* progression = Tessel::ServiceLocator::GetSystem<Tessel::LinearProgressionSystem>();
  auto* loader = Tessel::ServiceLocator::GetSystem<Tessel::PrefabLevelLoaderSystem>();
  if (!progression || !loader) return;
  progression->SetCurrentLevel(_number + 1);
  const Tessel::Level* level = _level ? _level->GetComponent<Tessel::Level>() : nullptr;
  const Tessel::Goal* goal = level ? level->goal.Get() : nullptr;
  // A lost level has its lose popup, whose retry now starts the next level; one that ran out of
  // time is still in play and is replaced at once.
  if (!goal || goal->Status() != Tessel::GoalStatus::Fail) {
    _replacing = true;
    loader->Load(_number + 1);
  }
}

}  // namespace bot
