#pragma once
// The notice the yard opens when dogs ran away at a settlement: "{0} dogs ran away." with the
// last settlement's count. Its button (ClosePopup) closes it.
#include "engine/reflect/type_registry.hpp"
#include "engine/ui/text.hpp"
#include "framework/ui/ui_panel.hpp"

class MetaHome;

class UI_MetaDogsEscape : public Tessel::UIPanel {
 public:
  static constexpr const char* kText = "{0} dogs ran away.";

  void OnOpen() override;
  void ClosePopup();

  static void Describe(engine::TypeBuilder<UI_MetaDogsEscape>& t);

 private:
  engine::Ref<MetaHome> _metaHome;
  engine::Ref<engine::Text> _text;
};
