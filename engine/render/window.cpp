#include "engine/render/window.hpp"

#include <SDL.h>

#include "engine/render/gl.hpp"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {

Window::~Window() {
  if (_context) {
    gl::SetHasContext(false);
    SDL_GL_DeleteContext(_context);
  }
  if (_window) SDL_DestroyWindow(_window);
  // The video system stays up for the rest of the process: shutting it down unloads the GL
  // driver, and the next window (tests open many) would load it all again.
}

bool Window::Open(const WindowOptions& o, std::string& error) {
  if (_window) return true;
#if defined(__SANITIZE_ADDRESS__)
  // The desktop bus library that the video system starts keeps allocations it never frees; they
  // are not ours to report.
  __lsan::ScopedDisabler systemLibrariesMayKeepMemory;
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start the video system: ") + SDL_GetError();
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  _window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  if (!_window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  _context = SDL_GL_CreateContext(_window);
  if (!_context) {
    error = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
    SDL_DestroyWindow(_window);
    _window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SDL_GL_MakeCurrent(_window, _context);
  SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
  gl::SetHasContext(true);
  return true;
}

void Window::DrawableSize(int& width, int& height) const {
  width = height = 0;
  if (_window) SDL_GL_GetDrawableSize(_window, &width, &height);
}

void Window::Present() {
  if (_window) SDL_GL_SwapWindow(_window);
}

}  // namespace engine
