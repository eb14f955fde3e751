/*
 * Answers size queries from the current engine's renderer, or with the default headless size when
 * there is no engine or renderer.
 */
#include "engine/render/screen.hpp"

#include "engine/core/engine.hpp"
#include "engine/render/renderer.hpp"

namespace engine {
namespace {
const Renderer* Current() {
  Engine* e = Engine::Instance();
  return e ? e->GetModule<Renderer>() : nullptr;
}
}  // namespace

int Screen::Width() {
  const Renderer* r = Current();
  return r ? r->ScreenWidth() : RendererOptions{}.headlessWidth;
}

int Screen::Height() {
  const Renderer* r = Current();
  return r ? r->ScreenHeight() : RendererOptions{}.headlessHeight;
}

float Screen::Aspect() {
  int h = Height();
  // A height of zero gives 1 instead of a division by zero.
  return h > 0 ? static_cast<float>(Width()) / static_cast<float>(h) : 1.0f;
}

}  // namespace engine
