#pragma once
// A component updated by the UpdateSystem instead of by the engine's frame hooks: in ascending
// execution order (see script_execution_order.hpp), within one order in registration order,
// filtered by layer. It registers in its creation hook and unregisters in its destruction hook;
// a subclass overriding either calls this base version. The three flags are read at dispatch.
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
