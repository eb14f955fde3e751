// SDL2 opened on first use. The desktop build does not link SDL: these definitions of the SDL
// functions the engine calls look each one up in the library the first time it is called, and
// the library is opened then, when a window, a sound device or a game pad is first asked for. A
// headless run never opens it, and so never loads the forty-odd libraries SDL brings with it
// (sound servers, display protocols, codecs): loading and linking those took about a sixth of a
// headless start-up. The browser build links SDL and compiles none of this.
//
// Only functions the engine calls are here; calling another is a link error, the sign to add it.
// When the library cannot be opened, initialising a subsystem fails and SDL_GetError says why.
#if !defined(__EMSCRIPTEN__)
#include <SDL.h>
#include <dlfcn.h>

#include <atomic>
#include <string>

namespace {

std::atomic<void*> g_library{nullptr};
std::string g_openError;

void* Library() {
  static void* const library = [] {
    void* handle = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = dlerror();
      g_openError = std::string("SDL2 could not be opened: ") + (why ? why : "unknown reason");
    }
    g_library.store(handle);
    return handle;
  }();
  return library;
}

template <class F>
F Find(const char* name) {
  void* library = Library();
  return library ? reinterpret_cast<F>(dlsym(library, name)) : nullptr;
}

}  // namespace

// The real function of this name, looked up once; null when SDL is not there.
#define PAWTRAIL_SDL_REAL(name) static const auto real = Find<decltype(&name)>(#name)

extern "C" {

Uint32 SDL_WasInit(Uint32 flags) {
  // Nothing is initialised before the library is opened; asking must not open it.
  if (!g_library.load()) return 0;
  PAWTRAIL_SDL_REAL(SDL_WasInit);
  return real ? real(flags) : 0;
}

int SDL_InitSubSystem(Uint32 flags) {
  PAWTRAIL_SDL_REAL(SDL_InitSubSystem);
  return real ? real(flags) : -1;
}

void SDL_QuitSubSystem(Uint32 flags) {
  if (!g_library.load()) return;
  PAWTRAIL_SDL_REAL(SDL_QuitSubSystem);
  if (real) real(flags);
}

const char* SDL_GetError(void) {
  PAWTRAIL_SDL_REAL(SDL_GetError);
  if (!real) return g_openError.empty() ? "SDL2 lacks SDL_GetError" : g_openError.c_str();
  return real();
}

SDL_bool SDL_SetHint(const char* name, const char* value) {
  PAWTRAIL_SDL_REAL(SDL_SetHint);
  return real ? real(name, value) : SDL_FALSE;
}

int SDL_PollEvent(SDL_Event* event) {
  PAWTRAIL_SDL_REAL(SDL_PollEvent);
  return real ? real(event) : 0;
}

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
  PAWTRAIL_SDL_REAL(SDL_CreateWindow);
  return real ? real(title, x, y, w, h, flags) : nullptr;
}

void SDL_DestroyWindow(SDL_Window* window) {
  PAWTRAIL_SDL_REAL(SDL_DestroyWindow);
  if (real) real(window);
}

SDL_Window* SDL_GetWindowFromID(Uint32 id) {
  PAWTRAIL_SDL_REAL(SDL_GetWindowFromID);
  return real ? real(id) : nullptr;
}

void SDL_GetWindowSize(SDL_Window* window, int* w, int* h) {
  PAWTRAIL_SDL_REAL(SDL_GetWindowSize);
  if (real) real(window, w, h);
}

int SDL_GL_SetAttribute(SDL_GLattr attr, int value) {
  PAWTRAIL_SDL_REAL(SDL_GL_SetAttribute);
  return real ? real(attr, value) : -1;
}

SDL_GLContext SDL_GL_CreateContext(SDL_Window* window) {
  PAWTRAIL_SDL_REAL(SDL_GL_CreateContext);
  return real ? real(window) : nullptr;
}

void SDL_GL_DeleteContext(SDL_GLContext context) {
  PAWTRAIL_SDL_REAL(SDL_GL_DeleteContext);
  if (real) real(context);
}

int SDL_GL_MakeCurrent(SDL_Window* window, SDL_GLContext context) {
  PAWTRAIL_SDL_REAL(SDL_GL_MakeCurrent);
  return real ? real(window, context) : -1;
}

SDL_Window* SDL_GL_GetCurrentWindow(void) {
  PAWTRAIL_SDL_REAL(SDL_GL_GetCurrentWindow);
  return real ? real() : nullptr;
}

void SDL_GL_GetDrawableSize(SDL_Window* window, int* w, int* h) {
  PAWTRAIL_SDL_REAL(SDL_GL_GetDrawableSize);
  if (real) real(window, w, h);
}

int SDL_GL_SetSwapInterval(int interval) {
  PAWTRAIL_SDL_REAL(SDL_GL_SetSwapInterval);
  return real ? real(interval) : -1;
}

void SDL_GL_SwapWindow(SDL_Window* window) {
  PAWTRAIL_SDL_REAL(SDL_GL_SwapWindow);
  if (real) real(window);
}

SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int iscapture, const SDL_AudioSpec* desired,
                                      SDL_AudioSpec* obtained, int allowed_changes) {
  PAWTRAIL_SDL_REAL(SDL_OpenAudioDevice);
  return real ? real(device, iscapture, desired, obtained, allowed_changes) : 0;
}

void SDL_PauseAudioDevice(SDL_AudioDeviceID dev, int pause_on) {
  PAWTRAIL_SDL_REAL(SDL_PauseAudioDevice);
  if (real) real(dev, pause_on);
}

void SDL_CloseAudioDevice(SDL_AudioDeviceID dev) {
  PAWTRAIL_SDL_REAL(SDL_CloseAudioDevice);
  if (real) real(dev);
}

SDL_GameController* SDL_GameControllerOpen(int joystick_index) {
  PAWTRAIL_SDL_REAL(SDL_GameControllerOpen);
  return real ? real(joystick_index) : nullptr;
}

void SDL_GameControllerClose(SDL_GameController* gamecontroller) {
  PAWTRAIL_SDL_REAL(SDL_GameControllerClose);
  if (real) real(gamecontroller);
}

SDL_Joystick* SDL_GameControllerGetJoystick(SDL_GameController* gamecontroller) {
  PAWTRAIL_SDL_REAL(SDL_GameControllerGetJoystick);
  return real ? real(gamecontroller) : nullptr;
}

Sint16 SDL_GameControllerGetAxis(SDL_GameController* gamecontroller, SDL_GameControllerAxis axis) {
  PAWTRAIL_SDL_REAL(SDL_GameControllerGetAxis);
  return real ? real(gamecontroller, axis) : 0;
}

SDL_bool SDL_GameControllerHasRumble(SDL_GameController* gamecontroller) {
  PAWTRAIL_SDL_REAL(SDL_GameControllerHasRumble);
  return real ? real(gamecontroller) : SDL_FALSE;
}

int SDL_GameControllerRumble(SDL_GameController* gamecontroller, Uint16 low_frequency_rumble,
                             Uint16 high_frequency_rumble, Uint32 duration_ms) {
  PAWTRAIL_SDL_REAL(SDL_GameControllerRumble);
  return real ? real(gamecontroller, low_frequency_rumble, high_frequency_rumble, duration_ms) : -1;
}

SDL_JoystickID SDL_JoystickInstanceID(SDL_Joystick* joystick) {
  PAWTRAIL_SDL_REAL(SDL_JoystickInstanceID);
  return real ? real(joystick) : -1;
}

}  // extern "C"

#endif
