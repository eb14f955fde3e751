#pragma once
// The yard's toy-throwing lesson, opened by the yard at level index 1. It hides the yard's play
// button and closes itself once more than `_toysCount` toys were thrown while it is open (the
// fourth throw with 3), or on its button; closing shows the play button again.
#include <cstdint>

#include "engine/core/scene_object.hpp"
#include "engine/reflect/type_registry.hpp"
#include "framework/ui/ui_panel.hpp"

class ThrowToyEvent;

class UI_LaunchToyTutorial : public Tessel::UIPanel {
 public:
  void OnCreate() override;
  void OnDestroy() override;
  void OnOpen() override;
  void ClosePopup();

  bool IsOpen() const { return _isOpen; }
  int ThrowToysCount() const { return _throwToysCount; }

  static void Describe(engine::TypeBuilder<UI_LaunchToyTutorial>& t);

 private:
  void OnThrowToy(const ThrowToyEvent& e);

  engine::Ref<engine::SceneObject> _playButton;
  int32_t _toysCount = 3;
  bool _isOpen = false;
  int32_t _throwToysCount = 0;
};
