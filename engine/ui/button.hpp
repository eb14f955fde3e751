#pragma once
// A button: pressing it shows the pressed look on its graphic, and releasing the pointer over it
// clicks it, which tells the canvas' click observers (UiModule::AddClickObserver), then calls the
// operations bound in content and then the listeners added in code.
//
//   {"type": "Button", "fields": {"onClick": [{"target": "winPopup", "operation": "UI_WinPopup.NextLevel"}]}}
//
// The button is hit through the graphics of its object and its children (a label on the button
// presses it too); whatever lies above it in sorting order or hierarchy order takes the pointer.
#include <functional>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/bound_operation.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

class Button : public Component {
 public:
  std::vector<BoundOperation> onClick;
  bool interactable = true;
  // Whether the keys of the focus (focus_navigation.hpp) reach it. Off for a button over play, a
  // HUD's, whose keys are the game's: its screen gives it a key of its own (the HUD's Escape).
  bool focusable = true;
  // The graphic showing the look; the object's own graphic when not set.
  Ref<Graphic> targetGraphic;
  Color normalTint = Color::White();
  Color pressedTint{0.72f, 0.72f, 0.72f, 1};
  Color disabledTint{0.7f, 0.7f, 0.7f, 0.5f};

  bool IsInteractable() const { return interactable; }
  void SetInteractable(bool value);
  bool IsPressed() const { return _pressed; }

  // Calls the bound operations, then the code listeners; nothing when not interactable.
  void Click();
  void AddListener(std::function<void()> listener) { _listeners.push_back(std::move(listener)); }
  void RemoveAllListeners() { _listeners.clear(); }

  // From the canvas' pointer handling.
  void SetPressed(bool pressed);

  void OnCreate() override;
  void OnDeactivate() override;

 private:
  void ApplyLook();
  bool _pressed = false;
  std::vector<std::function<void()>> _listeners;
};

}  // namespace engine
