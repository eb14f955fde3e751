/*
 * Replaces the current level instance with one built from another template, behind a screen
 * transition. Load stores the number and covers the screen, UnloadCurrentLevel destroys the old
 * root and a frame later calls LoadLevel, and LevelLoad uncovers the screen and has the level
 * reported. The steps pass their state through _levelNumber and _currentLevel rather than through
 * arguments.
 */
#include "framework/levels/prefab_level_loader_system.hpp"

#include "engine/core/content.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/reflect/type_builder.hpp"
#include "framework/core/service_locator.hpp"
#include "framework/ui/ui_system.hpp"

namespace Tessel {

void PrefabLevelLoaderSystem::Load(int levelNumber) {
  if (_numberOfLevels < 1) {
    // Checked before the screen is covered, so a bad loader never leaves it black.
    engine::Log::Error("PrefabLevelLoaderSystem: _numberOfLevels must be at least 1, not " +
                       std::to_string(_numberOfLevels));
    return;
  }
  _levelNumber = levelNumber;
  UISystem* ui = ServiceLocator::GetSystem<UISystem>();
  if (!ui) {
    StartRoutine(UnloadCurrentLevel());
    return;
  }
  if (_transitionMode == TransitionMode::Fade) {
    // The fade ends after this call has returned, so the callback holds a Ref and does nothing if
    // the loader is gone by then.
    engine::Ref<PrefabLevelLoaderSystem> self = this;
    ui->FadeOut(_fadeDuration, [self] {
      if (self) self->StartRoutine(self->UnloadCurrentLevel());
    });
  } else {
    ui->ShowScreenCapture();
    StartRoutine(UnloadCurrentLevel());
  }
}

engine::Routine PrefabLevelLoaderSystem::UnloadCurrentLevel() {
  // In ScreenShot mode this wait lets the capture at the end of the frame still show the old
  // level.
  co_await engine::NextFrame{};
  NotifyLevelLoading();
  if (_currentLevel) {
    engine::Destroy(_currentLevel.Get());
    _currentLevel = nullptr;
  }
  // Started before this routine's own wait, so OnLevelUnloaded comes ahead of the new level's
  // instantiation. It is started even when there was no level to destroy.
  StartRoutine(NotifyLevelUnloaded_internal());
  co_await engine::NextFrame{};
  LoadLevel();
}

std::string PrefabLevelLoaderSystem::TemplatePathFor(int levelNumber) const {
  const int count = _numberOfLevels < 1 ? 1 : _numberOfLevels;
  // Floored, so that a negative level number still names an existing template.
  const int index = ((levelNumber % count) + count) % count;
  return _path + _prefix + std::to_string(index + 1);
}

engine::SceneObject* PrefabLevelLoaderSystem::LevelTemplate() {
  return engine::Engine::Instance()->Content().LoadTemplate(TemplatePathFor(_levelNumber));
}

void PrefabLevelLoaderSystem::LoadLevel() {
  if (engine::SceneObject* original = LevelTemplate()) {
    _currentLevel = engine::Instantiate(*original);
    NotifyLevelInstantiated();
  }
  // Without a template (its error is logged) the screen is still uncovered, but no level is
  // reported as loaded.
  StartRoutine(LevelLoad());
}

std::function<void()> PrefabLevelLoaderSystem::LoadedCallback() {
  // An empty function stands for "no level to report"; LevelLoad tests for it before calling it
  // directly.
  if (!_currentLevel) return nullptr;
  engine::Ref<PrefabLevelLoaderSystem> self = this;
  return [self] {
    if (self) self->NotifyLevelLoaded();
  };
}

engine::Routine PrefabLevelLoaderSystem::LevelLoad() {
  co_await engine::NextFrame{};
  UISystem* ui = ServiceLocator::GetSystem<UISystem>();
  std::function<void()> loaded = LoadedCallback();
  if (!ui) {
    if (loaded) loaded();
  } else if (_transitionMode == TransitionMode::ScreenShot) {
    ui->HideScreenCapture(_fadeDuration, std::move(loaded));
  } else {
    ui->FadeIn(_fadeDuration, std::move(loaded));
  }
}

// The adopted root becomes _currentLevel, so the next swap destroys it like one built here.
// _levelNumber keeps its value.
void PrefabLevelLoaderSystem::SimulateLoadLevel(engine::SceneObject* level) {
  NotifyLevelLoading();
  _currentLevel = level;
  NotifyLevelInstantiated();
  StartRoutine(NotifyLevelLoaded_internal());
}

// Being a member, this can name the protected fields it registers.
void PrefabLevelLoaderSystem::Describe(engine::TypeBuilder<PrefabLevelLoaderSystem>& t) {
  engine::RegisterEnum<TransitionMode>({{"ScreenShot", 0}, {"Fade", 1}});
  t.Base<LevelLoaderSystemBase>();
  t.Field("_path", &PrefabLevelLoaderSystem::_path);
  t.Field("_prefix", &PrefabLevelLoaderSystem::_prefix);
  t.Field("_numberOfLevels", &PrefabLevelLoaderSystem::_numberOfLevels);
  t.Field("_transitionMode", &PrefabLevelLoaderSystem::_transitionMode);
  t.Field("_fadeDuration", &PrefabLevelLoaderSystem::_fadeDuration);
}

}  // namespace Tessel

PAWTRAIL_REFLECT(Tessel::PrefabLevelLoaderSystem, "Tessel.PrefabLevelLoaderSystem") {
  Tessel::PrefabLevelLoaderSystem::Describe(t);
}
