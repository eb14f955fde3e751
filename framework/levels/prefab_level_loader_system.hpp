#pragma once
// A loader that keeps each level as a template in the built-in resources, at
// _path + _prefix + number (1 to _numberOfLevels; level numbers cycle through them), and hides
// the swap behind a transition of the panel system.
//
// Fade (d = _fadeDuration):
//   Load               the fade image turns opaque over d
//   fade-out complete  UnloadCurrentLevel starts, waits a frame
//   next frame         OnLevelLoading; the old root is destroyed; unloaded notification started
//   next frame         OnLevelUnloaded, then the new template is instantiated, OnLevelInstantiated;
//                      LevelLoad waits a frame
//   next frame         the fade image turns transparent over d
//   fade-in complete   loaded notification started; the fade image is hidden
//   next frame         OnLevelLoaded
//
// ScreenShot (Load in frame F):
//   F            the previous capture is released; UnloadCurrentLevel starts
//   end of F     the rendered screen is captured and shown over the game
//   F+1          OnLevelLoading; old root destroyed; unloaded notification started
//   F+2          OnLevelUnloaded, instantiation, OnLevelInstantiated
//   F+3          the capture dissolves over d (at once when d is 0)
//   dissolved    loaded notification started; capture released and hidden
//   next frame   OnLevelLoaded
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/scene_object.hpp"
#include "engine/reflect/type_registry.hpp"
#include "framework/levels/level_loader_system_base.hpp"

namespace Tessel {

class PrefabLevelLoaderSystem : public LevelLoaderSystemBase {
 public:
  enum class TransitionMode : int32_t { ScreenShot = 0, Fade = 1 };

  void Load(int levelNumber) override;
  // Instantiates the template of _levelNumber and raises OnLevelInstantiated.
  void LoadLevel();
  engine::Routine UnloadCurrentLevel();
  engine::Routine LevelLoad();
  // Adopts a level root already in the scene as if it had just been loaded, without transition.
  void SimulateLoadLevel(engine::SceneObject* level);

  // The resource path of the template that a level number loads.
  std::string TemplatePathFor(int levelNumber) const;
  engine::SceneObject* CurrentLevel() const { return _currentLevel.Get(); }

  // Authored fields, for the type registry.
  static void Describe(engine::TypeBuilder<PrefabLevelLoaderSystem>& t);

 protected:
  // The template LoadLevel instantiates for _levelNumber: the one at TemplatePathFor. Null (its
  // error logged) when there is none. Loaders that keep their templates elsewhere replace it.
  virtual engine::SceneObject* LevelTemplate();

  std::string _path;
  std::string _prefix;
  int32_t _numberOfLevels = 1;
  TransitionMode _transitionMode = TransitionMode::ScreenShot;
  float _fadeDuration = 0.25f;
  engine::Ref<engine::SceneObject> _currentLevel;
  int32_t _levelNumber = 0;

 private:
  // NotifyLevelLoaded for as long as this loader lives.
  std::function<void()> LoadedCallback();
};

}  // namespace Tessel
