#include "app/browser.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_module.hpp"
#include "game/player/player_controller.hpp"

namespace {

std::function<bool()> g_frame;
const app::FrameStats* g_stats = nullptr;
double g_firstFrameMs = 0;
// What window.pawtrailStats shows (web/index.html reads it through pawtrail_stats).
double g_statsOut[10] = {};

void OneFrame(void*) {
  if (!g_frame()) {
    emscripten_cancel_main_loop();
    return;
  }
  if (g_firstFrameMs == 0) g_firstFrameMs = emscripten_get_now();
}

EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  if (engine::Engine* engine = engine::Engine::Instance()) engine->SetApplicationPaused(e->hidden != 0);
  return EM_FALSE;
}

}  // namespace

extern "C" {

// The browser's back gesture: a tap of Escape, the desktop's key for the exit confirmation, at
// the start of the next frame.
EMSCRIPTEN_KEEPALIVE void pawtrail_back() {
  engine::Engine* engine = engine::Engine::Instance();
  engine::InputModule* input = engine::Input::Module();
  if (!engine || !input) return;
  engine::InputEvent e;
  e.kind = engine::InputEventKind::Key;
  e.key = engine::Key::Escape;
  e.tap = true;
  e.frame = engine->Timing().frameCount + 1;
  input->AddScript({e});
}

// Frames so far, mean simulation and drawing milliseconds, the last frame's two, the page time
// of the first frame (milliseconds since the page started loading) and the frames whose game
// clock ran; then 1 and the walker's x and z where a level is in, else 0.
EMSCRIPTEN_KEEPALIVE const double* pawtrail_stats() {
  if (g_stats) {
    g_statsOut[0] = static_cast<double>(g_stats->frames);
    g_statsOut[1] = g_stats->MeanSimulationMs();
    g_statsOut[2] = g_stats->MeanDrawingMs();
    g_statsOut[3] = g_stats->last.simulationSeconds * 1000.0;
    g_statsOut[4] = g_stats->last.drawingSeconds * 1000.0;
    g_statsOut[5] = g_firstFrameMs;
  }
  g_statsOut[7] = 0;
  if (engine::Engine* engine = engine::Engine::Instance()) {
    g_statsOut[6] = engine->Timing().time;
    if (const PlayerController* walker = engine->FindObjectOfType<PlayerController>()) {
      const engine::Vec3 at = walker->transform().Position();
      g_statsOut[7] = 1;
      g_statsOut[8] = at.x;
      g_statsOut[9] = at.z;
    }
  }
  return g_statsOut;
}

}  // extern "C"

namespace app {

void RunInBrowser(std::function<bool()> frame, const FrameStats& stats) {
  g_frame = std::move(frame);
  g_stats = &stats;
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibilityChange);
  // A phone or tablet (a coarse pointer) has no keyboard, so the game shows no key hints.
  const bool touchDevice = EM_ASM_INT({ return window.matchMedia && matchMedia('(pointer: coarse)').matches ? 1 : 0; });
  if (engine::InputModule* input = engine::Input::Module()) input->SetHasKeyboard(!touchDevice);
  emscripten_set_main_loop_arg(OneFrame, nullptr, 0, EM_TRUE);
}

}  // namespace app
