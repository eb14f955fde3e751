/*
 * Puts the yard's escaped-dog count into the notice each time the panel opens, and asks the UI
 * system to close when ClosePopup is called.
 */
#include "game/screens/ui_meta_dogs_escape.hpp"

#include <string>

#include "engine/reflect/type_builder.hpp"
#include "framework/ui/ui_system.hpp"
#include "game/meta/meta_home.hpp"

// With either reference unset the text stays as it was.
void UI_MetaDogsEscape::OnOpen() {
  if (_text && _metaHome) _text->SetText(kText, {std::to_string(_metaHome->EscapedDogs())});
}

void UI_MetaDogsEscape::ClosePopup() {
  if (_uiSystem) _uiSystem->Close();
}

void UI_MetaDogsEscape::Describe(engine::TypeBuilder<UI_MetaDogsEscape>& t) {
  t.Base<Tessel::UIPanel>();
  t.Field("_metaHome", &UI_MetaDogsEscape::_metaHome);
  t.Field("_text", &UI_MetaDogsEscape::_text);
  t.Method("ClosePopup", &UI_MetaDogsEscape::ClosePopup);
}

PAWTRAIL_REFLECT(UI_MetaDogsEscape, "UI_MetaDogsEscape") { UI_MetaDogsEscape::Describe(t); }
