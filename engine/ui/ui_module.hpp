#pragma once
// The user-interface canvas in the loop: the screen size, the pointer, fonts, textures, and the
// drawing of the surfaces after the 3D cameras (phase 7 of the frame).
//
// Pointer events come in through PointerDown / PointerMove / PointerUp with screen positions
// (pixels, origin bottom-left, y up; see ui_geometry.hpp); the input module feeds them, tests
// call them directly. A click runs inside PointerUp, when the pointer is released over the
// button it was pressed on.
//
// Headless (no drawing backend installed) everything but the pixels works: layout, hit-testing,
// text measurement, the draw list, and screen captures, which are then blank textures with an
// id and the screen's size.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/core/engine.hpp"
#include "engine/ui/draw_list.hpp"
#include "engine/ui/font.hpp"
#include "engine/ui/texture.hpp"
#include "engine/ui/ui_layout.hpp"

namespace engine {

class Button;
class Graphic;

// Draws the list with a graphics API; the GL pass implements it.
class UiBackend {
 public:
  virtual ~UiBackend() = default;
  // Draws over the frame rendered so far (phase 7, after the 3D cameras).
  virtual void Draw(const UiDrawList& list, TextureTable& textures) = 0;
  // Copies the rendered frame into a new texture of the table (phase 8, after rendering).
  virtual TextureId CaptureScreen(TextureTable& textures) = 0;
  // The table freed a texture; drop the graphics-side copy.
  virtual void OnTextureReleased(TextureId id) = 0;
};

class UiModule : public Module {
 public:
  static constexpr Vec2 kDefaultScreenSize{1080, 1920};

  UiModule();
  ~UiModule() override;

  // The current engine's canvas, added to its loop on first use.
  static UiModule& Get();

  Vec2 ScreenSize() const { return _screenSize; }
  void SetScreenSize(Vec2 pixels) { _screenSize = pixels; }

  // ---- pointer (the default pointer: mouse or first touch) ----
  // True when the press landed on the interface.
  bool PointerDown(Vec2 screenPosition);
  void PointerMove(Vec2 screenPosition);
  void PointerUp(Vec2 screenPosition);
  // Whether the default pointer is over an element that catches it (false before any pointer
  // event).
  bool IsPointerOverUi();
  bool IsOverUi(Vec2 screenPosition);
  // The topmost graphic that catches the pointer there, or null.
  Graphic* HitTest(Vec2 screenPosition);
  // The button that a press there would press, or null.
  Button* ButtonAt(Vec2 screenPosition);

  // ---- layout and drawing ----
  // Laid out for the current screen, now.
  const UiLayout& Layout();
  // The quads of all visible surfaces, now, in drawing order.
  const UiDrawList& BuildDrawList();
  void SetBackend(std::unique_ptr<UiBackend> backend);
  UiBackend* Backend() const { return _backend.get(); }

  // ---- textures and fonts ----
  TextureTable& Textures() { return _textures; }
  // Copies the rendered frame into a new texture; call it after rendering (an end-of-frame
  // routine). Release it with ReleaseTexture.
  TextureId CaptureScreen();
  void ReleaseTexture(TextureId id) { _textures.Release(id); }
  // A font file below content/, loaded once; null, with one error line, when it cannot be read.
  Font* GetFont(const std::string& path);

  void OnRender() override;

 private:
  Vec2 _screenSize = kDefaultScreenSize;
  std::optional<Vec2> _pointer;
  Ref<Button> _pressed;
  UiLayout _layout;
  UiDrawList _drawList;
  TextureTable _textures;
  std::unordered_map<std::string, std::unique_ptr<Font>> _fonts;  // null: failed to load
  std::unique_ptr<UiBackend> _backend;
};

}  // namespace engine
