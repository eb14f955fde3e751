/*
 * Runs the loaded and unloaded notifications as routines on this system, so each is raised a frame
 * after it is requested.
 */
#include "framework/levels/level_loader_system_base.hpp"
#include "engine/reflect/type_builder.hpp"

namespace Tessel {

void LevelLoaderSystemBase::NotifyLevelLoaded() { StartRoutine(NotifyLevelLoaded_internal()); }

void LevelLoaderSystemBase::NotifyLevelUnloaded() { StartRoutine(NotifyLevelUnloaded_internal()); }

// Derived loaders also start this routine directly. The callback is invoked only after the wait,
// so handlers added meanwhile are reached.
engine::Routine LevelLoaderSystemBase::NotifyLevelLoaded_internal() {
  co_await engine::NextFrame{};
  OnLevelLoaded.Invoke();
}

engine::Routine LevelLoaderSystemBase::NotifyLevelUnloaded_internal() {
  co_await engine::NextFrame{};
  OnLevelUnloaded.Invoke();
}

}  // namespace Tessel

PAWTRAIL_REFLECT(Tessel::LevelLoaderSystemBase, "Tessel.LevelLoaderSystemBase") {
  engine::RegisterEnum<Tessel::LoopType>({{"NONE", 0}, {"LOOP", 1}, {"LOOP_BAGS", 2}});
  t.Base<Tessel::System>();
  t.Field("loopType", &Tessel::LevelLoaderSystemBase::loopType);
}
