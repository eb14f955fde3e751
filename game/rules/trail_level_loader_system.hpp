#pragma once
// The game's level loader: it instantiates one of an authored list of level templates,
// _predefinedLevelPrefabs[level number mod count] (floored, so negative numbers choose a valid
// template), behind the template loader's transition, raising the four notifications in the
// template loader's order:
//
//   Load               the screen is covered
//   next frame         OnLevelLoading; the old level root is destroyed
//   next frame         OnLevelUnloaded; the new level is instantiated (its LevelGenerator builds
//                      the course inside the instantiation); OnLevelInstantiated
//   next frame         the screen is uncovered
//   frame after that   OnLevelLoaded
//
// An empty template list is a content error of the scene that holds the loader: one error line
// naming the file and the field, and the load does nothing.
#include <cstdint>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "framework/levels/prefab_level_loader_system.hpp"

class TrailLevelLoaderSystem : public Tessel::PrefabLevelLoaderSystem {
 public:
  void Load(int levelNumber) override;
  // Index into _predefinedLevelPrefabs for a level number; 0 when the list is empty.
  int TemplateIndexFor(int levelNumber) const;

  static void Describe(engine::TypeBuilder<TrailLevelLoaderSystem>& t);

 protected:
  engine::SceneObject* LevelTemplate() override;

 private:
  std::vector<engine::Ref<engine::SceneObject>> _predefinedLevelPrefabs;
  // The level number of the last Load request; a field of its own beside the base's.
  int32_t _levelNumber = 0;
};
