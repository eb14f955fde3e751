#pragma once
// The execution order of a component class for the UpdateSystem, 0 to 255, lower first. It is
// attached to a class in the class's .cpp, next to its registration:
//
//   PAWTRAIL_REFLECT(Radar, "Radar") { t.Base<Tessel::BaseComponent>(); }
//   TESSEL_EXECUTION_ORDER(Radar, 5);
//
// The lookup follows the registered base classes, so a subclass without its own order takes its
// nearest base's. A class with no order anywhere up its chain runs at order 0.
#include <cstdint>
#include <typeindex>

#include "engine/reflect/type_registry.hpp"

namespace Tessel {

class ScriptExecutionOrderAttribute {
 public:
  constexpr explicit ScriptExecutionOrderAttribute(uint8_t order_) : order(order_) {}
  constexpr uint8_t GetOrder() const { return order; }

  uint8_t order;

  // Attaches the attribute to a class; attaching again replaces it.
  static bool Attach(std::type_index type, ScriptExecutionOrderAttribute attribute);
  // The class's own attribute, else its nearest registered base's; null when there is none.
  static const ScriptExecutionOrderAttribute* Find(const engine::TypeInfo* type);
  static const ScriptExecutionOrderAttribute* Find(std::type_index type);
};

}  // namespace Tessel

#define TESSEL_EXECUTION_ORDER(Class, Order)                                                                     \
  [[maybe_unused]] static const bool PAWTRAIL_CONCAT(tesselExecutionOrder_, __LINE__) =                          \
      ::Tessel::ScriptExecutionOrderAttribute::Attach(typeid(Class), ::Tessel::ScriptExecutionOrderAttribute(Order))
