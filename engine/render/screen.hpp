#pragma once
// Size of the rendered screen in pixels. With a window it follows the window's drawable area;
// headless it is the size the renderer was given (540 x 960 unless a test sets another).
// Screen coordinates have their origin at the bottom-left corner, x to the right, y up.
namespace engine {

class Screen {
 public:
  static int Width();
  static int Height();
  // Width over height.
  static float Aspect();
};

}  // namespace engine
