#pragma once
// The browser build's side of the app (web/index.html is the page): the page's animation frames
// drive the loop, a hidden tab pauses the game, and the page calls in for the back gesture, for
// a touch device and to read the frame costs.
#include <functional>

#include "app/frame_stats.hpp"

namespace app {

// Runs `frame` once per animation frame until it returns false. Does not return: main's frame
// stays alive under the loop (Emscripten's simulated infinite loop).
void RunInBrowser(std::function<bool()> frame, const FrameStats& stats);

}  // namespace app
