#pragma once
// Base of every screen and popup. A panel sits under the UiRoot with its own surface (Canvas),
// whose authored sorting order places it; the UISystem opens and closes it:
//
//   ui->Open<UI_WinPopup>();     // activates the panel's object; OnOpen follows one frame later
//   ui->Close();                 // closes the top panel; OnClose follows one frame later
//
// The panel component itself is enabled one frame after opening and disabled one frame after
// closing, together with those hooks.
#include <functional>

#include "engine/core/component.hpp"
#include "engine/ui/canvas.hpp"

namespace Tessel {

class UISystem;

class UIPanel : public engine::Component {
 public:
  // For subclasses; the panel system does not call it.
  std::function<void(UIPanel*)> callbackOnClose;
  bool detectClickOutside = false;
  bool blackCurtain = true;
  // Opens itself on its first frame.
  bool autoOpen = false;
  // Opening it shows the blur layer directly beneath it.
  bool blurBackground = false;

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

  // The sorting order of the panel's own surface.
  int GetSortOrder() const;
  void SetSortOrder(int order);

  // Waits one frame, then OnInAnimationFinished.
  engine::Routine PlayInAnimations();
  virtual void PlayIdleAnimation() {}
  // Waits one frame, then closes the top panel and deactivates this panel's object.
  engine::Routine PlayOutAnimation();

  // Called one frame after the panel was opened or closed.
  virtual void OnOpen() {}
  virtual void OnClose() {}
  virtual void OnInAnimationFinished() {}
  virtual void OnTapOutside() {}
  virtual void OnBackButton() {}

 protected:
  engine::Ref<UISystem> _uiSystem;
  engine::Ref<engine::Canvas> _canvas;
  bool _isHidding = false;
};

}  // namespace Tessel
