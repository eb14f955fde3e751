#pragma once
// Captures of the rendered screen. The frame is complete after the rendering phase, so capture
// from an end-of-frame routine (co_await WaitForEndOfFrame) to get this frame; earlier in a frame
// you get the previous one. Headless runs give a black image of the screen size.
#include <memory>
#include <string>

#include "engine/render/texture.hpp"

namespace engine {

class ScreenCapture {
 public:
  static std::shared_ptr<Texture> CaptureToTexture();
  // Writes the capture as a PNG file now; false (and an error line) on failure.
  static bool CaptureToPng(const std::string& path);
};

}  // namespace engine
