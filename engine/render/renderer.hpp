#pragma once
// The renderer, an engine module. Each frame, in the rendering phase, every enabled camera draws
// the scene (see SceneDrawer) in order of depth into an off-screen frame image, then the screen
// passes (user interface, on-screen controls) draw over it. At the end of the frame the image is
// written to any requested screenshot and shown in the window.
//
// Headless (the default; tests, bots, CI): no window opens and nothing is drawn, but the same
// components exist and keep their data, and the screen has a size (540 x 960 unless set).
//
//   engine::RendererOptions o;
//   o.headless = false;                          // open the 540 x 960 window
//   auto* r = engine.AddModule<engine::Renderer>(o);
//   if (!r->HasWindow()) ... r->WindowError() says why
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/render/frame_target.hpp"
#include "engine/render/scene_drawer.hpp"
#include "engine/render/screen_pass.hpp"
#include "engine/render/sprite_batch.hpp"
#include "engine/render/texture.hpp"
#include "engine/render/window.hpp"

namespace engine {

class Camera;

struct RendererOptions {
  bool headless = true;
  WindowOptions window;
  int headlessWidth = 540;
  int headlessHeight = 960;
  Color noCameraColor{0.1f, 0.1f, 0.12f, 1};  // what the screen shows when no camera draws
};

struct RenderStats {
  int drawCalls = 0;       // every glDraw* call of the frame, screen passes included
  int cameras = 0;
  int meshInstances = 0;   // mesh renderers drawn (summed over cameras)
  int meshBatches = 0;     // instanced draw calls for them
  int culled = 0;          // renderers outside a camera's view
};

class Renderer : public Module {
 public:
  static constexpr ModuleSlot kSlot = ModuleSlot::Renderer;
  explicit Renderer(RendererOptions options = {});
  ~Renderer() override;

  bool IsHeadless() const { return !_window.IsOpen(); }
  bool HasWindow() const { return _window.IsOpen(); }
  // Why the window could not be opened (empty when it opened or none was asked for).
  const std::string& WindowError() const { return _windowError; }

  int ScreenWidth() const { return _width; }
  int ScreenHeight() const { return _height; }
  // Headless only; a window's size is the window's.
  void SetScreenSize(int width, int height);

  void AddScreenPass(ScreenPass* pass, int order = 0);
  void RemoveScreenPass(ScreenPass* pass);

  // The image of the last rendered frame (call it at the end of a frame to get that frame).
  // Headless: a black image of the screen size.
  std::shared_ptr<Texture> CaptureFrame() const;
  // Writes the frame drawn in this frame as a PNG at its end. The result is in
  // LastScreenshotOk() from then on.
  void RequestScreenshot(const std::string& path);
  bool LastScreenshotOk() const { return _lastScreenshotOk; }

  const RenderStats& LastFrameStats() const { return _stats; }

  void OnPollEvents() override;
  void OnRender() override;
  void OnEndOfFrame() override;

 private:
  void FollowWindowSize();

  RendererOptions _options;
  Window _window;
  std::string _windowError;
  int _width, _height;
  FrameTarget _frame;
  bool _frameDrawn = false;
  std::unique_ptr<SceneDrawer> _scene;
  std::unique_ptr<SpriteBatch> _sprites;
  struct PassEntry {
    ScreenPass* pass;
    int order;
  };
  std::vector<PassEntry> _passes;
  // Reused every frame, so drawing allocates nothing once they have grown.
  std::vector<PassEntry> _passesThisFrame;
  std::vector<Camera*> _cameras;
  std::vector<std::string> _screenshotRequests;
  bool _lastScreenshotOk = false;
  RenderStats _stats;
};

}  // namespace engine
