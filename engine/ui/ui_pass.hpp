#pragma once
// Draws the canvas's draw list over the 3D image, as one of the renderer's screen passes: plain
// and textured quads through the sprite batch, rounded rectangles as four quarter discs and three
// bands of one texture (so they share the draw call of their neighbours), blur layers through
// FrameBlur. Only exists when the renderer has a window.
#include <memory>

#include "engine/render/screen_pass.hpp"
#include "engine/ui/frame_blur.hpp"

namespace engine {

class Texture;
class UiModule;
struct UiQuad;

class UiPass : public ScreenPass {
 public:
  static constexpr int kDrawOrder = 0;  // the on-screen joystick draws over it (1000)

  explicit UiPass(UiModule& module);
  ~UiPass() override;
  void DrawScreen(ScreenDrawContext& context) override;

 private:
  void DrawRounded(SpriteBatch& sprites, const UiQuad& quad);

  UiModule& _module;
  std::shared_ptr<Texture> _disc;
  FrameBlur _blur;
};

}  // namespace engine
