/*
 * Shows the yard between levels and swaps it with the HUD. OnOpen either shows the yard or, at
 * level 0, goes straight into play. Play only requests a load; the yard stays up until the loader
 * reports the old level unloaded, and OnLevelUnloaded then takes it down. _isVisible tells that
 * handler whether there is a yard to take down.
 */
#include "game/screens/ui_meta.hpp"

#include <string>

#include "engine/reflect/type_builder.hpp"
#include "framework/core/messenger_system.hpp"
#include "framework/core/service_locator.hpp"
#include "framework/data/linear_progression_system.hpp"
#include "framework/levels/level_loader_system_base.hpp"
#include "framework/ui/ui_system.hpp"
#include "game/meta/meta_home.hpp"
#include "game/rules/game_data.hpp"
#include "game/rules/game_events.hpp"
#include "game/rules/game_system.hpp"
#include "game/screens/level_end.hpp"
#include "game/screens/ui_hud.hpp"
#include "game/screens/ui_settings.hpp"

// The panel's object is inactive until first opened, so the listeners that must hear the
// level unload are registered at creation, not at its first frame.
void UI_Meta::OnCreate() {
  UIPanel::OnCreate();
  if (auto* messenger = Tessel::ServiceLocator::GetSystem<Tessel::MessengerSystem>())
    messenger->AddListener(Tessel::BindCallback<&UI_Meta::OnMetaChange>(this));
  if (auto* loader = Tessel::ServiceLocator::GetSystem<Tessel::LevelLoaderSystemBase>())
    loader->OnLevelUnloaded.Add(this, [this] { OnLevelUnloaded(); });
}

void UI_Meta::OnDestroy() {
  if (auto* messenger = Tessel::ServiceLocator::GetSystem<Tessel::MessengerSystem>()) messenger->RemoveListeners(this);
  if (auto* loader = Tessel::ServiceLocator::GetSystem<Tessel::LevelLoaderSystemBase>()) loader->OnLevelUnloaded.Remove(this);
  UIPanel::OnDestroy();
}

void UI_Meta::OnOpen() {
  _isVisible = true;
  auto* progression = Tessel::ServiceLocator::GetSystem<Tessel::LinearProgressionSystem>();
  const int level = progression ? progression->GetCurrentLevel() : 0;
  // Index 0 is the first level, which is played without a yard before it.
  if (level != 0) {
    ShowHud(false);
    if (_metaHome) _metaHome->Show(true);
    if (auto* game = Tessel::ServiceLocator::GetSystem<GameSystem>())
      if (engine::Transform* root = game->GetLevelRoot()) root->sceneObject().SetActive(false);
    Refresh();
    return;
  }
  if (_uiSystem) _uiSystem->Close();
  // Cleared before Play, so the unload that the new load reports finds no visible yard and does
  // not call Close a second time.
  _isVisible = false;
  if (_metaHome) _metaHome->Show(false);
  ShowHud(true);
  Play();
}

// This also runs while the yard is hidden, which keeps its texts up to date.
void UI_Meta::OnMetaChange(const MetaChangeEvent&) { Refresh(); }

void UI_Meta::Refresh() {
  const Tessel::PlayerDataBase* data = GameData::PlayerData();
  if (!data) return;
  if (_savedDogs) _savedDogs->SetText(std::to_string(data->savedDogs.size()));
  if (_cookies) _cookies->SetText(std::to_string(data->cookies));
  // The cast drops the fraction, so a rate of 12.9 is shown as 12.
  if (_consumedCookiesPerHour && _metaHome)
    _consumedCookiesPerHour->SetText(std::to_string(static_cast<int>(_metaHome->ConsumedCookiesPerHour())));
}

void UI_Meta::OnLevelUnloaded() {
  // Levels also unload when the yard is not up, for example on a retry after a loss; closing then
  // could hit another panel.
  if (!_isVisible) return;
  if (_uiSystem) _uiSystem->Close();
  _isVisible = false;
  if (_metaHome) _metaHome->Show(false);
  ShowHud(true);
}

void UI_Meta::Play() { level_end::LoadCurrentLevel(); }

void UI_Meta::ShowPlayButton(bool value) {
  if (_playButton) _playButton->SetActive(value);
}

void UI_Meta::ShowHud(bool show) {
  // The HUD's whole object is switched, so showing it again runs UI_Hud::OnActivate, which hides
  // the back button.
  if (_hud) _hud->sceneObject().SetActive(show);
}

void UI_Meta::OpenSettings() { UI_Settings::Show(); }

void UI_Meta::Describe(engine::TypeBuilder<UI_Meta>& t) {
  t.Base<Tessel::UIPanel>();
  t.Field("_metaHome", &UI_Meta::_metaHome);
  t.Field("_savedDogs", &UI_Meta::_savedDogs);
  t.Field("_cookies", &UI_Meta::_cookies);
  t.Field("_consumedCookiesPerHour", &UI_Meta::_consumedCookiesPerHour);
  t.Field("_hud", &UI_Meta::_hud);
  t.Field("_playButton", &UI_Meta::_playButton);
  t.Method("Play", &UI_Meta::Play);
  t.Method("OpenSettings", &UI_Meta::OpenSettings);
}

PAWTRAIL_REFLECT(UI_Meta, "UI_Meta") { UI_Meta::Describe(t); }
