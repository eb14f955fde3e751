#pragma once
// A component updated by the UpdateSystem instead of by the engine's frame hooks: in ascending
// execution order (see script_execution_order.hpp), within one order in registration order,
// filtered by layer. It registers in its creation hook and unregisters in its destruction hook;
// a subclass overriding either calls this base version. The three flags are read at dispatch.
//
// Which update path and which clock a game component uses (the engine's half of this rule, with
// the engine's clocks, is in engine/core/engine.hpp):
//   - The game's own components derive from engine::Component and do their per-frame work in the
//     engine's hooks (OnFrame, OnLateFrame, OnPhysicsStep). A component derives from
//     BaseComponent only for what the dispatcher adds: an execution order, and its layer's time
//     scale and play state. It then works in OnUpdate / OnLateUpdate / OnFixedUpdate and leaves
//     the engine's frame hooks alone; no component uses both paths.
//   - Three frame times exist, all made from the engine's:
//       engine::Time::DeltaTime()      in engine hooks: the default.
//       OnUpdate's deltaTime           in OnUpdate: the engine's times the layer's scale. Use the
//                                      argument, not engine::Time, or the layer's scale is lost.
//       Tessel::Time::GameDeltaTime()  the engine's times the global GameTimeScale, for code that
//                                      opts into that scale; neither the dispatcher nor the
//                                      engine's routines, tweens or physics follow it.
//     OnFixedUpdate and OnPhysicsStep read engine::Time::FixedDeltaTime().
#include <cstdint>

#include "engine/core/component.hpp"

namespace Tessel {

class BaseComponent : public engine::Component {
 public:
  bool updateable = false;
  bool fixedUpdateable = false;
  bool lateUpdateable = false;

  // deltaTime: the engine frame time times the scale of this object's layer.
  virtual void OnUpdate(float /*deltaTime*/) {}
  virtual void OnFixedUpdate() {}
  virtual void OnLateUpdate() {}

  uint8_t ExecutionOrder() const { return _executionOrder; }

  void OnCreate() override;
  void OnDestroy() override;

 private:
  uint8_t _executionOrder = 0;
};

}  // namespace Tessel
