#pragma once
// Until the start menu exists, a run begins by loading the level to play once the game has been
// announced: the progression's current level, or the one the command line names (for this run
// only; the progression stores it with the next win).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

class LevelStart {
 public:
  explicit LevelStart(std::optional<int> level) : _level(level) {}
  ~LevelStart();
  LevelStart(const LevelStart&) = delete;
  LevelStart& operator=(const LevelStart&) = delete;

  // Call between frames; asks for the level once, as soon as the game has been announced.
  void AfterFrame();
  bool Requested() const { return _requested; }
  // The loader has instantiated the level.
  bool Instantiated() const { return _instantiated; }
  // The course of the instantiated level: "<section template> <centre z>" per section, in
  // course order.
  std::vector<std::string> CourseLines() const;

 private:
  std::optional<int> _level;
  bool _requested = false;
  bool _instantiated = false;
  uint64_t _subscription = 0;  // on the loader's OnLevelInstantiated
};

}  // namespace app
