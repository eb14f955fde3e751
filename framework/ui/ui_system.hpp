#pragma once
// The panel system: a registry of the game's panels by class, a stack of open panels, the blur
// layer beneath the top panel, and the full-screen transitions of the level loader.
//
//   auto* ui = ServiceLocator::GetSystem<UISystem>();
//   ui->Open<UI_GoalPopup>();                 // OnOpen hook and notification one frame later
//   ui->Close();                              // always the top panel
//   ui->FadeOut(0.25f, [] { ... });           // through the fade image's colour
//   ui->ShowScreenCapture();                  // the screen at the end of this frame, frozen
//   ui->HideScreenCapture(0.25f, [] { ... }); // dissolves it
//
// Sorting orders are authored on the panels' surfaces and never assigned here; the blur layer
// is always placed one below the top panel. Notifications run as routines on this system, so
// they arrive even when the panel's object is already inactive.
//
// The capture is read in the frame's end-of-frame phase, after rendering. Without a window
// (headless) it is a black image of the screen's size, so the timeline is the same. The capture
// is shared with the capture image and freed once both have let go of it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/render/texture.hpp"
#include "framework/core/multicast_callback.hpp"
#include "framework/core/system.hpp"
#include "framework/core/type_names.hpp"
#include "framework/ui/ui_panel.hpp"
#include "framework/ui/ui_root.hpp"

namespace Tessel {

class UISystem : public System {
 public:
  struct UIPanelData {
    engine::Ref<UIPanel> panel;
    uint64_t openedFrame = 0;
  };

  // One frame after a panel was opened or closed.
  MulticastCallback<UIPanel*> OnOpen;
  MulticastCallback<UIPanel*> OnClose;
  // When a close leaves no panel open (one frame after it).
  MulticastCallback<> OnCloseAll;

  void OnCreate() override;
  void OnSceneLoaded() override {}
  // Escape (a desktop's back key) goes to the top panel's OnBackButton, unless that panel was
  // opened in this very frame (by the same key press).
  void OnUpdate() override;
  // Whether a panel took this frame's back key, so that nothing else acts on it too.
  bool BackKeyTakenThisFrame() const;

  UiRoot* Root() const { return _uiRoot.Get(); }
  void SetRoot(UiRoot* root) { _uiRoot = root; }

  // One panel per concrete class; a second one of a class is refused with an error.
  void Register(UIPanel* panel);
  void Unregister(UIPanel* panel);

  template <class T>
  T* Open() {
    auto it = _uiPanels.find(typeid(T));
    if (it == _uiPanels.end() || !it->second) {
      engine::Log::Error("UI: Panel of type " + FullTypeName(typeid(T)) + " not found");
      return nullptr;
    }
    T* panel = static_cast<T*>(it->second.Get());
    Open(panel);
    return panel;
  }
  // Opens the panel on top of the stack; an open panel is pushed again.
  void Open(UIPanel* panel);
  // Closes the top panel, whichever panel asks.
  void Close();

  // The open panel of exactly class T nearest the top, or null.
  template <class T>
  T* Get() const {
    for (auto it = _openPanels.rbegin(); it != _openPanels.rend(); ++it)
      if (UIPanel* p = it->panel.Get(); p && typeid(*p) == typeid(T)) return static_cast<T*>(p);
    return nullptr;
  }
  template <class T>
  bool IsPanelOpened() const {
    return Get<T>() != nullptr;
  }
  // Whether any panel was ever opened since this system was created.
  bool IsAnyPanelOpened() const { return _panelsOpenedCount > 0; }
  int OpenPanelCount() const { return static_cast<int>(_openPanels.size()); }

  // The sorting order of the top panel's surface, 0 with no panel open.
  int GetSortOrder() const;
  void ShowBlur(bool visible);

  void FadeOut(float duration, std::function<void()> callback);
  void FadeIn(float duration, std::function<void()> callback);

  void ShowScreenCapture();
  void HideScreenCapture(float fadeDuration, std::function<void()> callback);
  void FreeScreenCapture();
  const std::shared_ptr<engine::Texture>& ScreenCapture() const { return _screenCapture; }

  bool IsPointerOverUIElement() const;

 private:
  engine::Routine NotifyOnOpen(engine::Ref<UIPanel> panel);
  engine::Routine NotifyOnClose(engine::Ref<UIPanel> panel);
  engine::Routine ShowScreenCapture_internal();

  std::unordered_map<std::type_index, engine::Ref<UIPanel>> _uiPanels;
  std::vector<UIPanelData> _openPanels;
  int _panelsOpenedCount = 0;
  engine::Ref<UiRoot> _uiRoot;
  std::shared_ptr<engine::Texture> _screenCapture;
  uint64_t _backKeyFrame = UINT64_MAX;
};

}  // namespace Tessel
