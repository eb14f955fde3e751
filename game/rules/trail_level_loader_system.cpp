/*
 * Chooses the template that the base loader will instantiate. Load stores the requested number and
 * hands over to the base class; LevelTemplate later turns the stored number into a list entry, so
 * the number must be stored before the base load starts.
 */
#include "game/rules/trail_level_loader_system.hpp"

#include "engine/reflect/type_builder.hpp"

#include <string>

#include "engine/core/content.hpp"
#include "engine/core/log.hpp"

void TrailLevelLoaderSystem::Load(int levelNumber) {
  _levelNumber = levelNumber;
  if (_predefinedLevelPrefabs.empty()) {
    // Checked before the screen is covered, so a bad list never leaves it dark.
    engine::Log::Error(engine::ContentFileOf(sceneObject()) +
                           ": TrailLevelLoaderSystem._predefinedLevelPrefabs: the list is empty, so there is no "
                           "level to load",
                       this);
    return;
  }
  PrefabLevelLoaderSystem::Load(levelNumber);
}

int TrailLevelLoaderSystem::TemplateIndexFor(int levelNumber) const {
  const int count = static_cast<int>(_predefinedLevelPrefabs.size());
  if (count == 0) return 0;
  // In C++ the remainder keeps the sign of the dividend, so count is added and the remainder taken
  // again. With 3 templates, -1 gives -1, then 2, then 2; 7 gives 1, then 4, then 1.
  return ((levelNumber % count) + count) % count;
}

engine::SceneObject* TrailLevelLoaderSystem::LevelTemplate() {
  if (_predefinedLevelPrefabs.empty()) return nullptr;
  const int index = TemplateIndexFor(_levelNumber);
  engine::SceneObject* level = _predefinedLevelPrefabs[static_cast<size_t>(index)].Get();
  // A slot can be in the list and still refer to nothing; the caller then gets null.
  if (!level)
    engine::Log::Error(engine::ContentFileOf(sceneObject()) + ": TrailLevelLoaderSystem._predefinedLevelPrefabs[" +
                           std::to_string(index) + "]: the entry is not a level template",
                       this);
  return level;
}

void TrailLevelLoaderSystem::Describe(engine::TypeBuilder<TrailLevelLoaderSystem>& t) {
  t.Base<Tessel::PrefabLevelLoaderSystem>();
  t.Field("_predefinedLevelPrefabs", &TrailLevelLoaderSystem::_predefinedLevelPrefabs);
}

PAWTRAIL_REFLECT(TrailLevelLoaderSystem, "TrailLevelLoaderSystem") { TrailLevelLoaderSystem::Describe(t); }
