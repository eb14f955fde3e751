/*
 * Shows one emoji at a time and hides it again through a delayed call.
 */
#include "game/dogs/emojis_controller.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/reflect/type_builder.hpp"

PAWTRAIL_REFLECT(EmojisController, "EmojisController") {
  t.Base<engine::Component>();
  t.Field("_emojis", &EmojisController::_emojis);
}

void EmojisController::OnCreate() {
  for (const auto& emoji : _emojis)
    if (emoji) emoji->sceneObject().SetActive(false);
}

// Hides the old bubble before the search, so an unknown id leaves none showing.
void EmojisController::Show(const std::string& id, int time) {
  Hide();
  _visibleEmoji = FindEmoji(id);
  if (!_visibleEmoji) {
    engine::Log::Error("Emoji '" + id + "' not found");
    return;
  }
  _visibleEmoji->sceneObject().SetActive(true);
  Invoke([this] { Hide(); }, static_cast<float>(time));
}

void EmojisController::Hide() {
  // Without this an old timer would cut a newer bubble short: "Alert" for 4 seconds, then "Happy"
  // for 3 two seconds later, would end at 4 instead of 5.
  CancelInvoke();
  if (Emoji* visible = _visibleEmoji.Get()) visible->sceneObject().SetActive(false);
}

Emoji* EmojisController::FindEmoji(const std::string& id) const {
  for (const auto& emoji : _emojis)
    if (emoji && emoji->Id() == id) return emoji.Get();
  return nullptr;
}
