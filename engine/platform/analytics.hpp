#pragma once
// The analytics client: progression and design events, each appended as one JSON line to
// "analytics.jsonl" in the data folder and written to the log at information level:
//
//   {"time":1700000000,"kind":"progression_start","labels":["0.1.0","0007"],"value":null}
//   {"time":1700000042,"kind":"design","labels":["Game_Time"],"value":41.5}
//
// "time" is wall-clock Unix seconds (WallClock, so replays with --now repeat it). Events sent
// while the client is not initialised are dropped with a warning, as a hosted client would.
//
// The file is appended to, not replaced: it only ever grows by whole lines, each written with one
// call. A line cut short by a crash stays on its own and the next event starts on a fresh line,
// so every complete line remains readable.
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Analytics {
 public:
  enum class ProgressionStatus { Start, Complete };

  static void Initialize();
  static void Shutdown();
  static bool IsInitialized();

  static void ProgressionEvent(ProgressionStatus status, const std::vector<std::string>& labels,
                               std::optional<int> score = std::nullopt);
  static void DesignEvent(const std::string& eventName, float value);

  static constexpr const char* kFileName = "analytics.jsonl";
};

}  // namespace engine
