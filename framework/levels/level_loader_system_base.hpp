#pragma once
// The one interface through which the game asks for a level and learns when it changes. Callers
// fetch the registered loader as this base and call Load with a level number. One load raises:
//
//   OnLevelLoading       the load has begun; the old level may still be there
//   OnLevelUnloaded      one frame after the old level was removed
//   OnLevelInstantiated  the new level's root exists (template loaders only)
//   OnLevelLoaded        one frame after the loader declared the level ready
//
// The callbacks are public: subscribers add and remove themselves.
#include <cstdint>

#include "engine/core/routine.hpp"
#include "framework/core/multicast_callback.hpp"
#include "framework/core/system.hpp"

namespace Tessel {

// How level numbers beyond the authored list map onto levels (the scene loader reads it).
enum class LoopType : int32_t { NONE = 0, LOOP = 1, LOOP_BAGS = 2 };

class LevelLoaderSystemBase : public System {
 public:
  MulticastCallback<> OnLevelInstantiated;
  MulticastCallback<> OnLevelLoaded;
  MulticastCallback<> OnLevelUnloaded;
  MulticastCallback<> OnLevelLoading;
  LoopType loopType = LoopType::NONE;

  virtual int LevelCount() const { return 0; }
  virtual void Load(int /*levelNumber*/) {}
  virtual void UnloadCurrent() {}

  void NotifyLevelLoading() { OnLevelLoading.Invoke(); }
  void NotifyLevelInstantiated() { OnLevelInstantiated.Invoke(); }
  // Raise their notification in the next frame, to whoever subscribed by then.
  void NotifyLevelLoaded();
  void NotifyLevelUnloaded();
  engine::Routine NotifyLevelLoaded_internal();
  engine::Routine NotifyLevelUnloaded_internal();
};

}  // namespace Tessel
