#pragma once
// A loader that keeps each level as a scene: it adds the level's scene to the running ones and
// removes the previous one. Level numbers beyond the list map onto it by loopType:
//
//   NONE       only the listed scenes; a number past the end is "Level not found"
//   LOOP       number mod count
//   LOOP_BAGS  the first pass in authored order; each later pass of `count` numbers plays every
//              scene once, in an order shuffled by the pass number alone
//
// One load raises OnLevelLoading at once, OnLevelUnloaded one frame after the previous scene's
// removal finished (only when there was one) and OnLevelLoaded two frames after the additive
// load was requested. It never raises OnLevelInstantiated.
#include <string>
#include <vector>

#include "framework/core/scene_field.hpp"
#include "framework/levels/level_loader_system_base.hpp"

namespace Tessel {

class SceneLevelLoaderSystem : public LevelLoaderSystemBase {
 public:
  // The level scenes in level order; only their scene names are used.
  std::vector<SceneField> scenes;

  int LevelCount() const override;
  void Load(int levelNumber) override;
  void UnloadCurrent() override;

  // The scene of a level number, or null.
  const SceneField* GetLevel(int levelNumber) const;
  const SceneField* GetLevelLoopModeNone(int levelNumber) const;
  const SceneField* GetLevelLoopModeLoop(int levelNumber) const;
  const SceneField* GetLevelLoopModeBag(int levelNumber) const;

  const std::string& LoadedLevel() const { return _loadedLevel; }
  bool IsLoading() const { return _loading; }
  bool IsUnloading() const { return _unloading; }

  // Authored fields, for the type registry.
  static void Describe(engine::TypeBuilder<SceneLevelLoaderSystem>& t);

 private:
  engine::Routine Load(std::string levelName);
  engine::Routine UnloadScene(std::string levelName);

  std::string _loadedLevel;
  bool _unloading = false;
  bool _loading = false;
};

}  // namespace Tessel
