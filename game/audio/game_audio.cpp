/*
 * Turns game events, panel notifications, button clicks and settings changes into sounds and
 * music. Recipes are rendered on creation, and listeners are added once the game has loaded.
 * Effects all pass through Play, which drops repeats that come too soon and chooses whether the
 * voice follows the game clock. Music is not driven by events: each update works out which tune
 * should play from the open panels and the game's state, then sets the ducking from the list of
 * open popups. Everything added while listening is taken away again on destruction.
 */
#include "game/audio/game_audio.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/audio/audio_module.hpp"
#include "engine/audio/sound_recipe.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/reflect/type_builder.hpp"
#include "engine/ui/ui_module.hpp"
#include "framework/core/messenger_system.hpp"
#include "framework/core/service_locator.hpp"
#include "framework/levels/level_loader_system_base.hpp"
#include "framework/ui/ui_system.hpp"
#include "game/rules/game_events.hpp"
#include "game/rules/game_system.hpp"
#include "game/screens/ui_goal_popup.hpp"
#include "game/screens/ui_main_menu.hpp"
#include "game/screens/ui_meta.hpp"
#include "game/settings/user_settings.hpp"

namespace {
// Looked up afresh at each use and null without an audio module, so every caller checks it.
engine::AudioModule* Audio() { return engine::AudioModule::Current(); }
}  // namespace

void GameAudio::OnCreate() {
  engine::AudioModule* audio = Audio();
  if (!audio) return;
  // Every sound is made now, so that none is synthesised in the middle of play (silent, without
  // anyone to hear it). The line leaves out the time it took and says the same heard or not: a
  // run's log is the same on every replay of it, in a window or headless (bench/audio_bench and
  // pawtrail-sounds measure the cost).
  const int soundsBefore = audio->SoundCount();
  for (const auto* r : {&dogPickedUp, &cookie, &carHonk, &dogScared, &dogRanAway, &dogSaved, &toyThrown, &toyCaught,
                        &buttonTap, &goalPopup, &win, &lose, &courseMusic, &yardMusic})
    audio->Sound(r->Get());
  char line[160];
  // Bytes are shown in units of 1024 * 1024: 3,145,728 bytes print as 3.0 MB.
  std::snprintf(line, sizeof line, "Audio: %d sounds ready (%.1f MB of samples)", audio->SoundCount() - soundsBefore,
                static_cast<double>(audio->SoundBytes()) / (1024.0 * 1024.0));
  engine::Log::Info(line);
  // The level is handed over once; OnUpdate afterwards only switches ducking on and off.
  audio->GetMixer().SetDuckLevel(duckLevel);
}

void GameAudio::OnGameLoaded() { Listen(); }

// The flag keeps a second call from adding every listener twice, which would also call each
// handler twice. It stays false without audio, and OnDestroy then has nothing to remove. Each
// system is optional: a missing one only leaves out its own sounds.
void GameAudio::Listen() {
  if (_listening || !Audio()) return;
  _listening = true;
  if (auto* messenger = Tessel::ServiceLocator::GetSystem<Tessel::MessengerSystem>()) {
    messenger->AddListener(Tessel::BindCallback<&GameAudio::OnDogAdded>(this));
    messenger->AddListener(Tessel::BindCallback<&GameAudio::OnCookie>(this));
    messenger->AddListener(Tessel::BindCallback<&GameAudio::OnCarBrake>(this));
    messenger->AddListener(Tessel::BindCallback<&GameAudio::OnDogScared>(this));
    messenger->AddListener(Tessel::BindCallback<&GameAudio::OnDogDied>(this));
    messenger->AddListener(Tessel::BindCallback<&GameAudio::OnDogSaved>(this));
    messenger->AddListener(Tessel::BindCallback<&GameAudio::OnToyThrown>(this));
    messenger->AddListener(Tessel::BindCallback<&GameAudio::OnToyCaught>(this));
    messenger->AddListener(Tessel::BindCallback<&GameAudio::OnWin>(this));
    messenger->AddListener(Tessel::BindCallback<&GameAudio::OnLose>(this));
  }
  if (auto* ui = Tessel::ServiceLocator::GetSystem<Tessel::UISystem>()) {
    ui->OnOpen.Add(this, [this](Tessel::UIPanel* panel) { OnPanelOpened(panel); });
    ui->OnClose.Add(this, [this](Tessel::UIPanel* panel) { OnPanelClosed(panel); });
  }
  if (auto* loader = Tessel::ServiceLocator::GetSystem<Tessel::LevelLoaderSystemBase>())
    loader->OnLevelUnloaded.Add(this, [] {
      // What the old level was saying goes with it, rather than holding to go on in the next.
      if (auto* audio = Audio()) audio->GetMixer().StopGameClockVoices();
    });
  if (UserSettings* settings = UserSettings::Get())
    settings->OnChanged.Add(this, [this](UserSetting s, bool on) { ApplySetting(s, on); });
  // OnChanged tells only of later changes, so the current choices are applied once here.
  ApplySetting(UserSetting::SoundEffects, UserSettings::IsOn(UserSetting::SoundEffects));
  ApplySetting(UserSetting::Music, UserSettings::IsOn(UserSetting::Music));
  // Clicks use false for the game clock, so buttons sound while the game is paused. The returned
  // id is kept, as it is the only way to remove the observer.
  _clickObserver = engine::UiModule::Get().AddClickObserver([this](engine::Button&) { Play(buttonTap, false); });
}

void GameAudio::OnDestroy() {
  // If Listen never got past its guard, no listener exists and _clickObserver is not a real id.
  if (!_listening) return;
  if (auto* messenger = Tessel::ServiceLocator::GetSystem<Tessel::MessengerSystem>()) messenger->RemoveListeners(this);
  if (auto* ui = Tessel::ServiceLocator::GetSystem<Tessel::UISystem>()) {
    ui->OnOpen.Remove(this);
    ui->OnClose.Remove(this);
  }
  if (auto* loader = Tessel::ServiceLocator::GetSystem<Tessel::LevelLoaderSystemBase>()) loader->OnLevelUnloaded.Remove(this);
  if (UserSettings* settings = UserSettings::Get()) settings->OnChanged.Remove(this);
  // The engine and its UI module are both checked, as either may already be gone at shutdown.
  if (engine::Engine* e = engine::Engine::Instance())
    if (auto* canvas = e->GetModule<engine::UiModule>()) canvas->RemoveClickObserver(_clickObserver);
}

void GameAudio::ApplySetting(UserSetting setting, bool on) {
  engine::AudioModule* audio = Audio();
  if (!audio) return;
  // The setting says on and the mixer wants muted, hence the negation. Any other setting passes
  // through without effect.
  if (setting == UserSetting::SoundEffects) audio->GetMixer().SetGroupMuted(engine::SoundGroup::Effects, !on);
  if (setting == UserSetting::Music) audio->GetMixer().SetGroupMuted(engine::SoundGroup::Music, !on);
}

// Plays one effect unless the same recipe played too recently. With world true the voice follows
// the game clock and holds during a pause; a missing recipe is silent.
void GameAudio::Play(const engine::Ref<engine::SoundRecipe>& recipe, bool world, float gap) {
  engine::AudioModule* audio = Audio();
  const engine::SoundRecipe* r = recipe.Get();
  if (!audio || !r) return;
  // Unscaled time keeps the gap in real seconds, whatever the game's time scale is.
  const double now = engine::Time::UnscaledTime();
  auto last = std::find_if(_lastPlayed.begin(), _lastPlayed.end(), [r](const LastPlayed& l) { return l.recipe == r; });
  // The longer gap wins, so a caller can lengthen repeatGap but not shorten it. A dropped request
  // does not move the stored time: with honkGap at 1.0, requests at 0, 0.6 and 1.1 seconds play at
  // 0 and 1.1, as the last is measured from the first.
  if (last != _lastPlayed.end() && now - last->at < std::max(gap, repeatGap)) return;
  if (last == _lastPlayed.end())
    _lastPlayed.push_back({r, now});
  else
    last->at = now;
  audio->Play(r, {.group = engine::SoundGroup::Effects, .volume = 1, .followsGameClock = world});
}

void GameAudio::OnPanelOpened(Tessel::UIPanel* panel) {
  if (!panel) return;
  if (dynamic_cast<UI_GoalPopup*>(panel)) Play(goalPopup, false);
  // Only panels that blur their background duck the music; the start menu is left out because it
  // has music of its own.
  if (panel->blurBackground && !dynamic_cast<UI_MainMenu*>(panel)) _popups.emplace_back(panel);
}

void GameAudio::OnPanelClosed(Tessel::UIPanel* panel) {
  // Removes every entry for this panel, as one opened twice is listed twice, and drops references
  // to destroyed panels along the way.
  std::erase_if(_popups, [panel](const engine::Ref<Tessel::UIPanel>& p) { return !p || p.Get() == panel; });
}

void GameAudio::OnUpdate() {
  engine::AudioModule* audio = Audio();
  if (!audio) return;
  UpdateMusic();
  // Close deactivates a panel at once but its notification comes a frame later; dropping inactive
  // panels here ends the ducking without waiting for it, and also covers panels hidden in some
  // other way.
  std::erase_if(_popups, [](const engine::Ref<Tessel::UIPanel>& p) { return !p || !p->sceneObject().ActiveInHierarchy(); });
  audio->GetMixer().SetMusicDucked(!_popups.empty());
}

// Runs every frame and compares the wanted state with the current one, so no panel or level change
// has to announce itself.
void GameAudio::UpdateMusic() {
  engine::AudioModule* audio = Audio();
  auto* ui = Tessel::ServiceLocator::GetSystem<Tessel::UISystem>();
  auto* game = Tessel::ServiceLocator::GetSystem<GameSystem>();
  const bool yard = ui && (ui->IsPanelOpened<UI_Meta>() || ui->IsPanelOpened<UI_MainMenu>());
  // The yard's dogs and toys play on while the game stands paused behind it.
  audio->SetGamePaused(game && game->IsPaused() && !yard);
  // The yard comes first, so its tune wins even while a level is in progress. With neither, tune
  // is null and whatever is playing goes on.
  const engine::SoundRecipe* tune = yard ? yardMusic.Get() : game && game->IsInGame() ? courseMusic.Get() : nullptr;
  // PlayMusic is called only when the tune differs from the current one; otherwise the crossfade
  // would start over in every frame.
  if (tune && audio->Sound(tune).get() != audio->GetMixer().CurrentMusic())
    audio->PlayMusic(tune, musicCrossfade, musicVolume);
}

void GameAudio::OnDogAdded(const DogAddedEvent&) { Play(dogPickedUp, true); }
void GameAudio::OnCookie(const CookiePickEvent&) { Play(cookie, true); }
// Cars share one recipe, so honkGap applies across all of them and not per car.
void GameAudio::OnCarBrake(const CarBrakeEvent&) { Play(carHonk, true, honkGap); }
void GameAudio::OnDogScared(const DogScaredEvent&) { Play(dogScared, true); }
void GameAudio::OnDogDied(const DogDiedEvent&) { Play(dogRanAway, true); }
void GameAudio::OnDogSaved(const DogSavedEvent&) { Play(dogSaved, true); }
void GameAudio::OnToyThrown(const ThrowToyEvent&) { Play(toyThrown, true); }
void GameAudio::OnToyCaught(const ToyCaughtEvent&) { Play(toyCaught, true); }
// Winning and losing do not follow the game clock, so they are heard even if the game pauses at
// that moment.
void GameAudio::OnWin(const LevelSuccessEvent&) { Play(win, false); }
void GameAudio::OnLose(const LevelFailEvent&) { Play(lose, false); }

// Makes the recipes and tuning values known to the type registry by name; a new authored field
// needs a line here as well as its declaration.
void GameAudio::Describe(engine::TypeBuilder<GameAudio>& t) {
  t.Base<Tessel::System>();
  t.Field("dogPickedUp", &GameAudio::dogPickedUp);
  t.Field("cookie", &GameAudio::cookie);
  t.Field("carHonk", &GameAudio::carHonk);
  t.Field("dogScared", &GameAudio::dogScared);
  t.Field("dogRanAway", &GameAudio::dogRanAway);
  t.Field("dogSaved", &GameAudio::dogSaved);
  t.Field("toyThrown", &GameAudio::toyThrown);
  t.Field("toyCaught", &GameAudio::toyCaught);
  t.Field("buttonTap", &GameAudio::buttonTap);
  t.Field("goalPopup", &GameAudio::goalPopup);
  t.Field("win", &GameAudio::win);
  t.Field("lose", &GameAudio::lose);
  t.Field("courseMusic", &GameAudio::courseMusic);
  t.Field("yardMusic", &GameAudio::yardMusic);
  t.Field("musicVolume", &GameAudio::musicVolume);
  t.Field("musicCrossfade", &GameAudio::musicCrossfade);
  t.Field("duckLevel", &GameAudio::duckLevel);
  t.Field("repeatGap", &GameAudio::repeatGap);
  t.Field("honkGap", &GameAudio::honkGap);
}

PAWTRAIL_REFLECT(GameAudio, "GameAudio") { GameAudio::Describe(t); }
