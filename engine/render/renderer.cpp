/*
 * Takes a frame from the cameras to the window. OnRender draws the cameras and then the screen
 * passes into an off-screen frame, and OnEndOfFrame writes requested screenshots from that frame
 * before copying it to the window. _frameDrawn links the two: it tells OnEndOfFrame whether there
 * is an image to read and present. Without a window nothing is drawn, and the screen size is what
 * the options or SetScreenSize gave.
 */
#include "engine/render/renderer.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/png.hpp"

namespace engine {

Renderer::Renderer(RendererOptions options)
    : _options(std::move(options)), _width(_options.headlessWidth), _height(_options.headlessHeight) {
  if (_options.headless) return;
  if (!_window.Open(_options.window, _windowError)) {
    Log::Error("Renderer: " + _windowError);
    return;
  }
  // These need a GL context, so they are made only once the window is open; OnRender returns
  // before using them when there is no window.
  _scene = std::make_unique<SceneDrawer>();
  _sprites = std::make_unique<SpriteBatch>();
  FollowWindowSize();
}

// Members after the window go first, so GL objects are deleted while their context exists.
Renderer::~Renderer() = default;

void Renderer::SetScreenSize(int width, int height) {
  if (HasWindow()) return;
  _width = std::max(1, width);
  _height = std::max(1, height);
}

void Renderer::FollowWindowSize() {
  int w = 0, h = 0;
  _window.DrawableSize(w, h);
  // A minimised window can report 0, and the last usable size is kept then.
  if (w > 0 && h > 0) {
    _width = w;
    _height = h;
  }
}

void Renderer::AddScreenPass(ScreenPass* pass, int order) {
  if (!pass) return;
  RemoveScreenPass(pass);
  // upper_bound places the pass after those of equal order, so ties draw in the order they were
  // added: a new 10 among 0, 10, 20 goes just before 20.
  auto at = std::upper_bound(_passes.begin(), _passes.end(), order,
                             [](int o, const PassEntry& e) { return o < e.order; });
  _passes.insert(at, {pass, order});
}

void Renderer::RemoveScreenPass(ScreenPass* pass) {
  std::erase_if(_passes, [&](const PassEntry& e) { return e.pass == pass; });
}

void Renderer::OnPollEvents() {
  if (HasWindow()) FollowWindowSize();
}

void Renderer::OnRender() {
  _stats = {};
  _frameDrawn = false;
  if (!HasWindow()) return;
  FollowWindowSize();
  gl::ResetDrawCalls();
  if (!_frame.Begin(_width, _height)) return;
  // glClear obeys the depth mask and the scissor rectangle, so state left over from earlier
  // drawing could keep parts from being cleared.
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);

  Camera::AllCameras(_cameras);
  const std::vector<Camera*>& cameras = _cameras;
  // With no camera, or a first one that does not clear colour, old contents of the frame could
  // otherwise show through.
  if (cameras.empty() || cameras.front()->clearMode != CameraClear::Color) {
    const Color& c = _options.noCameraColor;
    glClearColor(c.r, c.g, c.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  _scene->BeginFrame();
  DrawCounts counts;
  for (Camera* cam : cameras) {
    if (cam->clearMode == CameraClear::Color) {
      glClearColor(cam->backgroundColor.r, cam->backgroundColor.g, cam->backgroundColor.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (cam->clearMode == CameraClear::DepthOnly) {
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    _scene->DrawCamera(*cam, counts);
  }

  // Copy first: a pass may add or remove passes while it draws.
  _passesThisFrame = _passes;
  for (const PassEntry& e : _passesThisFrame) {
    // A pass removed by an earlier one in this frame is skipped, as its pointer may no longer be
    // valid; one added now first draws in the next frame.
    if (std::none_of(_passes.begin(), _passes.end(), [&](const PassEntry& p) { return p.pass == e.pass; })) continue;
    _sprites->Begin(_width, _height);
    ScreenDrawContext ctx{*_sprites, _width, _height};
    e.pass->DrawScreen(ctx);
    _sprites->Flush();
  }
  gl::CheckErrors("end of rendering");
  _frameDrawn = true;
  _stats.drawCalls = gl::DrawCalls();
  _stats.cameras = static_cast<int>(cameras.size());
  _stats.meshInstances = counts.meshInstances;
  _stats.meshBatches = counts.meshBatches;
  _stats.culled = counts.culled;
}

std::shared_ptr<Texture> Renderer::CaptureFrame() const {
  if (!HasWindow() || _frame.Width() == 0) {
    std::vector<uint8_t> black(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4, 0);
    for (size_t i = 3; i < black.size(); i += 4) black[i] = 255;
    return Texture::Create(_width, _height, std::move(black));
  }
  return Texture::Create(_frame.Width(), _frame.Height(), _frame.ReadPixels());
}

void Renderer::RequestScreenshot(const std::string& path) { _screenshotRequests.push_back(path); }

void Renderer::OnEndOfFrame() {
  if (!_screenshotRequests.empty()) {
    auto requests = std::move(_screenshotRequests);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    _screenshotRequests.clear();
    if (!_frameDrawn) {
      Log::Error("Renderer: no frame was drawn, so there is no screenshot to write" +
                 std::string(HasWindow() ? "" : " (headless)"));
      _lastScreenshotOk = false;
    } else {
      std::vector<uint8_t> pixels = _frame.ReadPixels();
      _lastScreenshotOk = true;
      // The pixels are read once for all paths. WritePng stands before the && so that one failed
      // file does not stop the others, while the result stays false.
      for (const std::string& path : requests)
        _lastScreenshotOk = WritePng(path, _frame.Width(), _frame.Height(), pixels) && _lastScreenshotOk;
    }
  }
  if (HasWindow() && _frameDrawn) {
    int w = 0, h = 0;
    _window.DrawableSize(w, h);
    _frame.BlitToWindow(w, h);
    _window.Present();
  }
}

}  // namespace engine
