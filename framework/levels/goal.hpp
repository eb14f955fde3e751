#pragma once
// What a level asks of the player, as a data asset referenced by the level's template. The
// level calls UpdateStatus each playing frame while Status is Playing; the goal moves Status
// to Success or Fail itself.
#include <cstdint>

#include "engine/core/content.hpp"

namespace Tessel {

enum class GoalStatus : int32_t { Playing = 0, Success = 1, Fail = 2 };

class Goal : public engine::Asset {
 public:
  GoalStatus Status() const { return _status; }

  virtual void Init() = 0;
  virtual void End() = 0;
  virtual void UpdateStatus() = 0;

 protected:
  void SetStatus(GoalStatus status) { _status = status; }

 private:
  GoalStatus _status = GoalStatus::Playing;
};

}  // namespace Tessel
