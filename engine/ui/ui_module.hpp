#pragma once
// The user-interface canvas in the loop: the pointer, fonts, and the drawing of the surfaces
// after the 3D cameras (a screen pass of the renderer, phase 7 of the frame).
//
// The pointer: each frame, in phase 1 after the input module, mouse button 0 (which a phone's
// first finger also drives) goes to PointerDown / PointerMove / PointerUp with its position. Tests
// and tools may call those directly; positions are screen pixels, origin bottom-left, y up (see
// ui_geometry.hpp). A click runs inside PointerUp, when the pointer is released over the button
// it was pressed on. Keys move a focus among the buttons and press them (focus_navigation.hpp);
// a press with the pointer hides the focus ring.
//
// Headless everything but the pixels works: layout, hit-testing, text measurement and the draw
// list. Screen captures for a raw image come from ScreenCapture (engine/render/screen_capture.hpp).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/ui/draw_list.hpp"
#include "engine/ui/focus_navigation.hpp"
#include "engine/ui/font.hpp"
#include "engine/ui/ui_layout.hpp"

namespace engine {

class Button;
class Graphic;
class UiPass;

class UiModule : public Module {
 public:
  static constexpr ModuleSlot kSlot = ModuleSlot::Canvas;
  UiModule();
  ~UiModule() override;

  // The current engine's canvas, added to its loop on first use.
  static UiModule& Get();

  // The screen's size in pixels (the renderer's; see engine/render/screen.hpp).
  Vec2 ScreenSize() const;

  // ---- pointer (the default pointer: mouse or first touch) ----
  // True when the press landed on the interface.
  bool PointerDown(Vec2 screenPosition);
  void PointerMove(Vec2 screenPosition);
  void PointerUp(Vec2 screenPosition);
  // Whether the default pointer is over an element that catches it (false before the pointer has
  // been seen).
  bool IsPointerOverUi();
  bool IsOverUi(Vec2 screenPosition);
  // The topmost graphic that catches the pointer there, or null.
  Graphic* HitTest(Vec2 screenPosition);
  // The button that a press there would press, or null.
  Button* ButtonAt(Vec2 screenPosition);
  // A press on a button is the interface's: the touch joystick does not start there.
  bool ClaimsPress(Vec2 screenPosition) override { return ButtonAt(screenPosition) != nullptr; }

  // ---- keyboard focus (focus_navigation.hpp) ----
  FocusNavigation& Focus() { return _focus; }

  // ---- clicks ----
  // Called for every button's click, before the button's own operations (a tap sound, say);
  // returns an id for RemoveClickObserver.
  using ClickObserver = std::function<void(Button&)>;
  int AddClickObserver(ClickObserver observer);
  void RemoveClickObserver(int id);
  // From Button::Click.
  void NotifyClick(Button& button);

  // ---- layout and drawing ----
  // Laid out for the current screen, now.
  const UiLayout& Layout();
  // The quads of all visible surfaces, now, in drawing order.
  const UiDrawList& BuildDrawList();
  // Drops the list's quads and the textures they hold.
  void ReleaseDrawList() { _drawList.quads.clear(); }

  // ---- larger text ----
  // Every text is drawn up to this many times its authored size (1: as authored), as large as
  // still fits its rectangle and never smaller than authored (Text::DrawnFontSize).
  float TextScale() const { return _textScale; }
  void SetTextScale(float scale) { _textScale = scale > 1 ? scale : 1; }

  // ---- fonts ----
  // A font file below content/, loaded once; null, with one error line, when it cannot be read.
  Font* GetFont(const std::string& path);

  void OnPollEvents() override;

 private:
  void AttachToRenderer();
  void ReadPointerFromInput();

  std::optional<Vec2> _pointer;
  Ref<Button> _pressed;
  UiLayout _layout;
  UiDrawList _drawList;
  std::unordered_map<std::string, std::unique_ptr<Font>> _fonts;  // null: failed to load
  std::unique_ptr<UiPass> _pass;
  float _textScale = 1;
  FocusNavigation _focus;
  std::vector<std::pair<int, ClickObserver>> _clickObservers;
  int _nextClickObserver = 1;
};

}  // namespace engine
