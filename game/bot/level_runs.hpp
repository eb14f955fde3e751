#pragma once
// The report of a run over a range of levels (`pawtrail --levels A..B`): it watches each level
// from the moment it comes in to its end and prints one line for it, then the summary:
//
//   level 12 won 41.3s saved 5 needed 4 lost 1 cookies 7
//   level 13 lost 60.0s saved 1 needed 4 lost 3 cookies 2 reason: <short reason>
//   summary levels 0..19 won 20 lost 0
//
// Seconds are game time from the level's coming in. The game has no clock, so a level is only
// lost when too few dogs are left; a level not won within kLevelCap seconds (ten minutes, far
// beyond any level's length) counts as lost ("time out"): whoever plays is stuck. A lost level is not played again: the run goes on with the next
// level of the range (the progression is set to it, so the lose popup's retry button starts it,
// and a level that timed out is loaded straight away). The range ends after level B's line.
// When no level is in play for kWaitCap seconds (the game scene or a level failed to load, a
// popup never opened), the run stops with "stopped before level N: ..." in place of the summary,
// so that a content error ends the run instead of keeping it waiting for ever.
// It reads the game's state only; whoever plays (the bot, a replayed recording) is not its
// business, except that a reason for a loss may be asked of a `reasons` callback.
#include <cstdio>
#include <functional>
#include <string>

#include <vector>

#include "engine/core/object.hpp"

namespace engine {
class SceneObject;
}
class Dog;

namespace bot {

class LevelRuns {
 public:
  static constexpr double kLevelCap = 600;
  static constexpr double kWaitCap = 60;  // unscaled seconds without a level in play

  LevelRuns(int first, int last, std::FILE* out) : _first(first), _last(last), _out(out) {}

  // Why the level went wrong, as far as the player knows (may be empty).
  std::function<std::string()> reasons;

  void AfterFrame();
  // Ends the run before the next level with "stopped before level N: <why>" in place of the summary.
  void Stop(const std::string& why);
  bool Finished() const { return _finished; }
  // A level that ran out of time is being replaced: whoever plays keeps still meanwhile, or it
  // might still win the old level under the new level's number.
  bool Replacing() const { return _replacing; }
  bool AllWon() const { return _won == _last - _first + 1; }
  int Won() const { return _won; }
  int Lost() const { return _lost; }

 private:
  void Begin(engine::SceneObject& root);
  void End(bool won, const std::string& reason);
  void GoOnAfterLoss();

  int _first, _last;
  std::FILE* _out;
  engine::Ref<engine::SceneObject> _level;
  std::vector<engine::Ref<Dog>> _dogs;  // the level's, as it came in
  int _number = -1;
  double _startedAt = 0;
  bool _ended = true;
  double _waitingSince = -1;  // unscaled time at which the run began to wait for a level
  bool _finished = false;
  bool _replacing = false;
  int _won = 0, _lost = 0;
};

}  // namespace bot
