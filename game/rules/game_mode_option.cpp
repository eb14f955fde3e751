/*
 * Flips the shared settings between the two game modes and brings the scene into line: the new
 * mode is stored, the walker's linked dogs are told, then the label is rewritten. The label is
 * also rewritten on activation, so it picks up a mode that changed while the component was
 * inactive.
 */
#include "game/rules/game_mode_option.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/reflect/type_builder.hpp"
#include "engine/ui/text.hpp"
#include "game/dogs/dog.hpp"
#include "game/player/player_controller.hpp"
#include "game/rules/game_data.hpp"

void GameModeOption::Toggle() {
  GameSettings* settings = GameData::Settings();
  if (!settings) {
    engine::Log::Error("GameModeOption: no GameSettings to switch");
    return;
  }
  // Names the mode being switched to, not the current one: coming from Breadcrumbs it is true and
  // leashes appear.
  const bool leash = settings->gameMode != GameSettings::GameMode::Leash;
  settings->gameMode = leash ? GameSettings::GameMode::Leash : GameSettings::GameMode::Breadcrumbs;
  if (auto* walker = engine::Engine::Instance()->FindObjectOfType<PlayerController>())
    for (const auto& dog : walker->GetLinkedDogs())
      if (dog) dog->ShowLeash(leash);
  Refresh();
}

void GameModeOption::Refresh() {
  const GameSettings* settings = GameData::Settings();
  // Without settings the label shows a dash.
  if (engine::Text* value = _value.Get())
    value->text = !settings ? "-" : settings->gameMode == GameSettings::GameMode::Leash ? "Leash" : "Breadcrumbs";
}

void GameModeOption::OnActivate() { Refresh(); }

void GameModeOption::Describe(engine::TypeBuilder<GameModeOption>& t) {
  t.Base<engine::Component>();
  t.Field("_value", &GameModeOption::_value);
  t.Method("Toggle", &GameModeOption::Toggle);
}

PAWTRAIL_REFLECT(GameModeOption, "GameModeOption") { GameModeOption::Describe(t); }
