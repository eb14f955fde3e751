/*
 * Captures the screen through the renderer's last frame; with no engine or renderer it builds a
 * black image of the fallback screen size instead.
 */
#include "engine/render/screen_capture.hpp"

#include "engine/core/engine.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen.hpp"

namespace engine {

std::shared_ptr<Texture> ScreenCapture::CaptureToTexture() {
  Engine* e = Engine::Instance();
  if (const Renderer* r = e ? e->GetModule<Renderer>() : nullptr) return r->CaptureFrame();
  std::vector<uint8_t> black(static_cast<size_t>(Screen::Width()) * static_cast<size_t>(Screen::Height()) * 4, 0);
  // Every fourth byte is alpha, so the image is opaque black.
  for (size_t i = 3; i < black.size(); i += 4) black[i] = 255;
  return Texture::Create(Screen::Width(), Screen::Height(), std::move(black));
}

bool ScreenCapture::CaptureToPng(const std::string& path) { return CaptureToTexture()->SavePng(path); }

}  // namespace engine
