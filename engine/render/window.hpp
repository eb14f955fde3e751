#pragma once
// The desktop window: SDL2 with an OpenGL ES 3.0 context. Portrait 540 x 960 by default,
// resizable. Events are pumped by the input module (engine/input), which owns the SDL event queue.
#include <string>

struct SDL_Window;

namespace engine {

struct WindowOptions {
  std::string title = "Pawtrail";
  int width = 540;
  int height = 960;
  bool resizable = true;
  bool hidden = false;  // for tests: nothing on screen, rendering still works (it goes to a texture)
  bool vsync = true;
};

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Opens the window and makes its context current. False with the reason in `error`.
  bool Open(const WindowOptions& options, std::string& error);
  bool IsOpen() const { return _window != nullptr; }
  // Size of the drawable area in pixels (follows resizes).
  void DrawableSize(int& width, int& height) const;
  void Present();
  SDL_Window* Handle() const { return _window; }

 private:
  SDL_Window* _window = nullptr;
  void* _context = nullptr;
};

}  // namespace engine
