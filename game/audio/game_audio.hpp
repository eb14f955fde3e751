#pragma once
// Which moment of the game plays which sound, and which tune plays where. A system of the start-up
// scene; every sound is a recipe (content/Audio) named in its fields, rendered when the system is
// created, so nothing is synthesised during play:
//
//   a dog joins the chain          dogPickedUp    DogAddedEvent
//   a cookie                       cookie         CookiePickEvent
//   a car stops for a dog          carHonk        CarBrakeEvent
//   a dog is hit and scared        dogScared      DogScaredEvent
//   a dog runs away for good       dogRanAway     DogDiedEvent
//   a dog is saved at home         dogSaved       DogSavedEvent
//   a toy is thrown, and caught    toyThrown, toyCaught   ThrowToyEvent, ToyCaughtEvent
//   a button is tapped             buttonTap      any button's click
//   the goal popup opens           goalPopup      the panel system's OnOpen
//   the level is won, or lost      win, lose      LevelSuccessEvent, LevelFailEvent
//
// The sounds of the world follow the game clock: they hold while the game is paused (a popup, the
// level's opening) unless the yard is shown, whose dogs and toys play on; those of the interface
// never hold. The yard and the start menu play yardMusic, a level courseMusic, crossfading over
// musicCrossfade seconds; the music ducks to duckLevel while a popup (a panel that blurs what is
// behind it, the start menu aside) is open. The player's "SoundEffects" and "Music" choices mute
// the two groups, at once when they change. Without an audio module (tests, tools) it does nothing.
#include <vector>

#include "engine/core/object.hpp"
#include "engine/reflect/type_registry.hpp"
#include "framework/core/system.hpp"
#include "framework/ui/ui_panel.hpp"

namespace engine {
class AudioModule;
class SoundRecipe;
struct PlayOptions;
}  // namespace engine

class CarBrakeEvent;
class CookiePickEvent;
class DogAddedEvent;
class DogDiedEvent;
class DogSavedEvent;
class DogScaredEvent;
class LevelFailEvent;
class LevelSuccessEvent;
class ThrowToyEvent;
class ToyCaughtEvent;
enum class UserSetting : int32_t;

class GameAudio : public Tessel::System {
 public:
  engine::Ref<engine::SoundRecipe> dogPickedUp;
  engine::Ref<engine::SoundRecipe> cookie;
  engine::Ref<engine::SoundRecipe> carHonk;
  engine::Ref<engine::SoundRecipe> dogScared;
  engine::Ref<engine::SoundRecipe> dogRanAway;
  engine::Ref<engine::SoundRecipe> dogSaved;
  engine::Ref<engine::SoundRecipe> toyThrown;
  engine::Ref<engine::SoundRecipe> toyCaught;
  engine::Ref<engine::SoundRecipe> buttonTap;
  engine::Ref<engine::SoundRecipe> goalPopup;
  engine::Ref<engine::SoundRecipe> win;
  engine::Ref<engine::SoundRecipe> lose;
  engine::Ref<engine::SoundRecipe> courseMusic;
  engine::Ref<engine::SoundRecipe> yardMusic;
  float musicVolume = 0.7f;
  float musicCrossfade = 1.5f;
  float duckLevel = 0.35f;
  // The same sound again sooner than this (seconds) is left out: a jam of cars honks once.
  float repeatGap = 0.12f;
  float honkGap = 1.0f;

  void OnCreate() override;
  void OnDestroy() override;
  void OnGameLoaded() override;
  void OnUpdate() override;

  static void Describe(engine::TypeBuilder<GameAudio>& t);

 private:
  void Listen();
  void Play(const engine::Ref<engine::SoundRecipe>& recipe, bool world, float gap = 0);
  void ApplySetting(UserSetting setting, bool on);
  void OnPanelOpened(Tessel::UIPanel* panel);
  void OnPanelClosed(Tessel::UIPanel* panel);
  void UpdateMusic();

  void OnDogAdded(const DogAddedEvent&);
  void OnCookie(const CookiePickEvent&);
  void OnCarBrake(const CarBrakeEvent&);
  void OnDogScared(const DogScaredEvent&);
  void OnDogDied(const DogDiedEvent&);
  void OnDogSaved(const DogSavedEvent&);
  void OnToyThrown(const ThrowToyEvent&);
  void OnToyCaught(const ToyCaughtEvent&);
  void OnWin(const LevelSuccessEvent&);
  void OnLose(const LevelFailEvent&);

  struct LastPlayed {
    const engine::SoundRecipe* recipe;
    double at;
  };
  std::vector<LastPlayed> _lastPlayed;
  std::vector<engine::Ref<Tessel::UIPanel>> _popups;  // open panels the music ducks under
  int _clickObserver = 0;
  bool _listening = false;
};
