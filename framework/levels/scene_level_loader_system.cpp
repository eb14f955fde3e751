/*
 * Maps a level number to a listed scene by loopType and swaps that scene in for the previous one.
 * The public Load resolves the number and starts the private routine of the same name, which
 * unloads the old scene before requesting the new one. _loadedLevel ties the calls together: it
 * names the scene that the next load or UnloadCurrent removes.
 */
#include "framework/levels/scene_level_loader_system.hpp"

#include <algorithm>
#include <climits>
#include <numeric>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/reflect/type_builder.hpp"
#include "framework/core/app.hpp"

namespace Tessel {

int SceneLevelLoaderSystem::LevelCount() const {
  switch (loopType) {
    case LoopType::NONE:
      return static_cast<int>(scenes.size());
    case LoopType::LOOP:
    // The looping modes have no last level, so the count is the largest int.
    case LoopType::LOOP_BAGS:
      return INT_MAX;
  }
  return 0;
}

const SceneField* SceneLevelLoaderSystem::GetLevel(int levelNumber) const {
  switch (loopType) {
    case LoopType::NONE:
      return GetLevelLoopModeNone(levelNumber);
    case LoopType::LOOP:
      return GetLevelLoopModeLoop(levelNumber);
    case LoopType::LOOP_BAGS:
      return GetLevelLoopModeBag(levelNumber);
  }
  return nullptr;
}

// A negative level number, or an empty list in the looping modes, has no level either; they
// report it like a number past the end rather than index out of the list.
const SceneField* SceneLevelLoaderSystem::GetLevelLoopModeNone(int levelNumber) const {
  if (levelNumber >= 0 && levelNumber < static_cast<int>(scenes.size())) return &scenes[levelNumber];
  engine::Log::Error("Level not found");
  return nullptr;
}

const SceneField* SceneLevelLoaderSystem::GetLevelLoopModeLoop(int levelNumber) const {
  // The empty test also keeps the modulo below from dividing by zero. Passing -1 reaches the plain
  // mode's error message and null result.
  if (levelNumber < 0 || scenes.empty()) return GetLevelLoopModeNone(-1);
  // With 3 scenes, level 7 gives index 1.
  return &scenes[levelNumber % scenes.size()];
}

const SceneField* SceneLevelLoaderSystem::GetLevelLoopModeBag(int levelNumber) const {
  const int n = static_cast<int>(scenes.size());
  if (levelNumber < 0 || n == 0) return GetLevelLoopModeNone(-1);
  if (levelNumber < n) return &scenes[levelNumber];
  // Our own generator, seeded by the pass alone: the same number gives the same scene on every
  // platform and every run, whatever the shared generator has drawn.
  engine::RandomGenerator rng(levelNumber / n);
  std::vector<uint32_t> keys(n);
  for (uint32_t& key : keys) key = rng.NextUInt();
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  // Sorting the indices by their random keys makes the shuffle, and stability keeps equal keys in
  // list order. With 3 scenes, level 7 is in pass 2 at position 1; keys 50, 10, 30 would give the
  // order 1, 2, 0 and so scene index 2.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[a] < keys[b]; });
  return &scenes[order[levelNumber % n]];
}

void SceneLevelLoaderSystem::Load(int levelNumber) {
  const SceneField* scene = GetLevel(levelNumber);
  // A number without a scene leaves the current level in place and raises nothing.
  if (!scene) return;
  _loading = true;
  StartRoutine(Load(App::SceneNameOf(scene->SceneName())));
}

// The name is taken by value because the routine still needs it after the caller's temporary is
// gone.
engine::Routine SceneLevelLoaderSystem::Load(std::string levelName) {
  NotifyLevelLoading();
  if (!_loadedLevel.empty()) {
    co_await engine::WaitFor(engine::Engine::Instance()->UnloadSceneAsync(_loadedLevel));
    StartRoutine(NotifyLevelUnloaded_internal());
  }
  _loadedLevel = levelName;
  engine::Engine::Instance()->LoadSceneAdditive(levelName);
  co_await engine::NextFrame{};
  // OnLevelLoaded follows a frame after this start, so _loading is cleared before subscribers hear
  // of the level.
  StartRoutine(NotifyLevelLoaded_internal());
  _loading = false;
}

void SceneLevelLoaderSystem::UnloadCurrent() { StartRoutine(UnloadScene(_loadedLevel)); }

engine::Routine SceneLevelLoaderSystem::UnloadScene(std::string levelName) {
  // With no scene loaded, neither the flag nor the notification is touched.
  if (levelName.empty()) co_return;
  _unloading = true;
  co_await engine::WaitFor(engine::Engine::Instance()->UnloadSceneAsync(levelName));
  // Cleared so that a later Load does not unload the same scene again.
  _loadedLevel.clear();
  StartRoutine(NotifyLevelUnloaded_internal());
  _unloading = false;
}

void SceneLevelLoaderSystem::Describe(engine::TypeBuilder<SceneLevelLoaderSystem>& t) {
  t.Base<LevelLoaderSystemBase>();
  t.Field("scenes", &SceneLevelLoaderSystem::scenes);
}

}  // namespace Tessel

PAWTRAIL_REFLECT(Tessel::SceneLevelLoaderSystem, "Tessel.SceneLevelLoaderSystem") {
  Tessel::SceneLevelLoaderSystem::Describe(t);
}
