// pawtrail-icon: draws the game's icon from its dog model and writes it as PNG files in the
// icon theme layout of the desktop, FOLDER/<N>x<N>/apps/pawtrail.png for each size N.
//
//   pawtrail-icon [--content DIR] FOLDER [SIZE ...]      (sizes: 256 128 64 48 by default)
//
// The scene "Icon" is drawn once at 1024 x 1024 and shrunk to each size, which smooths its edges;
// the corners are cut round, so the icon is a tile. Unless SDL_VIDEODRIVER says otherwise it draws
// through SDL's off-screen video driver (EGL), so a build on a machine without a display can make
// it. When no GL context can be had it exits 3, naming the reason; on other failures (bad
// content, a file that cannot be written) 1.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/platform/files.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/texture_scaling.hpp"

namespace {

constexpr const char* kUsage = "usage: pawtrail-icon [--content DIR] FOLDER [SIZE ...]";
constexpr int kDrawSize = 1024;
constexpr int kCannotDraw = 3;
// A few frames let the model settle into its idle pose.
constexpr int kFrames = 4;
// The tile leaves a thin margin, as theme icons do, and has softly rounded corners.
constexpr float kMargin = 0.03f;
constexpr float kCornerRadius = 0.2f;

// Clears what lies outside a rounded square, with a one-pixel soft edge.
void CutRoundCorners(engine::Texture& image) {
  const float size = static_cast<float>(image.Width());
  const float half = size * (0.5f - kMargin), radius = size * kCornerRadius, centre = size * 0.5f;
  std::vector<uint8_t>& px = image.EditPixels();
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      const float dx = std::max(0.0f, std::fabs(x + 0.5f - centre) - (half - radius));
      const float dy = std::max(0.0f, std::fabs(y + 0.5f - centre) - (half - radius));
      const float outside = std::sqrt(dx * dx + dy * dy) - radius;
      const float cover = std::clamp(0.5f - outside, 0.0f, 1.0f);
      uint8_t& alpha = px[(static_cast<size_t>(y) * image.Width() + x) * 4 + 3];
      alpha = static_cast<uint8_t>(std::lround(alpha * cover));
    }
}

}  // namespace

int main(int argc, char** argv) {
  std::string contentDir, folder;
  std::vector<int> sizes;
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help") {
      std::printf("%s\n", kUsage);
      return 0;
    }
    if (arg == "--content" && i + 1 < args.size()) {
      contentDir = args[++i];
    } else if (!arg.empty() && arg[0] != '-' && folder.empty()) {
      folder = arg;
    } else if (!folder.empty() && !arg.empty() && arg.find_first_not_of("0123456789") == std::string::npos &&
               arg.size() < 5 && std::stoi(arg) >= 16 && std::stoi(arg) <= kDrawSize) {
      sizes.push_back(std::stoi(arg));
    } else {
      std::fprintf(stderr, "pawtrail-icon: unexpected argument %s (sizes are 16 to %d)\n%s\n", arg.c_str(), kDrawSize,
                   kUsage);
      return 2;
    }
  }
  if (folder.empty()) {
    std::fprintf(stderr, "%s\n", kUsage);
    return 2;
  }
  if (sizes.empty()) sizes = {256, 128, 64, 48};
  setenv("SDL_VIDEODRIVER", "offscreen", /*overwrite=*/0);

  engine::EngineOptions eo;
  eo.contentDir = contentDir;
  engine::Engine engine(eo);
  engine::RendererOptions ro;
  ro.headless = false;
  ro.window.title = "Pawtrail icon";
  ro.window.width = ro.window.height = kDrawSize;
  ro.window.hidden = true;
  ro.window.resizable = false;
  ro.window.vsync = false;
  auto* renderer = engine.AddModule<engine::Renderer>(ro);
  if (!renderer->HasWindow()) {
    std::fprintf(stderr, "pawtrail-icon: cannot draw the icon: %s\n", renderer->WindowError().c_str());
    return kCannotDraw;
  }
  if (!engine.LoadSceneNow("Icon")) {
    std::fprintf(stderr, "pawtrail-icon: the scene Icon could not be loaded\n");
    return 1;
  }
  for (int i = 0; i < kFrames; ++i) engine.Step(1.0f / 60.0f);
  std::shared_ptr<engine::Texture> drawn = renderer->CaptureFrame();
  if (drawn->Width() != kDrawSize || drawn->Height() != kDrawSize) {
    std::fprintf(stderr, "pawtrail-icon: the frame is %d x %d, not %d x %d\n", drawn->Width(), drawn->Height(),
                 kDrawSize, kDrawSize);
    return 1;
  }
  CutRoundCorners(*drawn);
  for (int size : sizes) {
    const std::string dir = folder + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
    auto icon = engine::ScaledDown(*drawn, size, size);
    if (!engine::Files::CreateDirectories(dir) || !icon || !icon->SavePng(dir + "/pawtrail.png")) {
      std::fprintf(stderr, "pawtrail-icon: cannot write %s/pawtrail.png\n", dir.c_str());
      return 1;
    }
  }
  return 0;
}
