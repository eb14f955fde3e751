#pragma once
// Running totals of what the frames cost, split into simulation and drawing (engine::FrameCost):
// the desktop run logs the means when it stops, the browser page reads them while it runs.
#include <cstdint>

#include "engine/core/engine.hpp"

namespace app {

struct FrameStats {
  uint64_t frames = 0;
  double simulationSeconds = 0;
  double drawingSeconds = 0;
  engine::FrameCost last;

  void Add(const engine::FrameCost& cost) {
    ++frames;
    simulationSeconds += cost.simulationSeconds;
    drawingSeconds += cost.drawingSeconds;
    last = cost;
  }
  double MeanSimulationMs() const { return frames ? simulationSeconds * 1000.0 / static_cast<double>(frames) : 0; }
  double MeanDrawingMs() const { return frames ? drawingSeconds * 1000.0 / static_cast<double>(frames) : 0; }
};

}  // namespace app
