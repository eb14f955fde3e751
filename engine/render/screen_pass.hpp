#pragma once
// A 2D pass drawn over the 3D image, after every camera has drawn: the user-interface canvas and
// on-screen controls plug in here. Passes draw in order of `order` (low first; equal orders in the
// order they were added). The sprite batch is flushed after each pass; a pass may also issue its
// own GL calls (the frame's framebuffer is bound and the viewport covers the screen).
//
//   class CanvasPass : public engine::ScreenPass {
//     void DrawScreen(engine::ScreenDrawContext& c) override { c.sprites.Draw(...); }
//   };
//   renderer->AddScreenPass(&pass, 100);   ... renderer->RemoveScreenPass(&pass);
//
// Passes are only called when there is a window; headless runs draw nothing.
#include "engine/render/sprite_batch.hpp"

namespace engine {

struct ScreenDrawContext {
  SpriteBatch& sprites;  // begun for this screen size
  int width;
  int height;
};

class ScreenPass {
 public:
  virtual ~ScreenPass() = default;
  virtual void DrawScreen(ScreenDrawContext& context) = 0;
};

}  // namespace engine
