#pragma once
// A run that names a level (--level), prints a course or opens a screen begins by loading the
// level to play once the game has been announced: the progression's current level, or the one
// the command line names (for this run only; the progression stores it with the next win). Any
// other run begins at the start menu, whose button loads the level.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

class LevelStart {
 public:
  LevelStart(std::optional<int> level, bool loadAtStart) : _level(level), _requested(!loadAtStart) {}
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
