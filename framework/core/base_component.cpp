/*
 * Ties a component's lifetime to the UpdateSystem: creation settles its execution order and
 * registers it, destruction unregisters it.
 */
#include "framework/core/base_component.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/reflect/type_builder.hpp"
#include "framework/core/script_execution_order.hpp"
#include "framework/core/service_locator.hpp"
#include "framework/core/update_system.hpp"

namespace Tessel {

void BaseComponent::OnCreate() {
  // typeid of the object gives the concrete subclass, so each class can have its own order;
  // without an attribute it stays 0. This runs before Register so that the order is already set
  // when the system receives the component.
  if (const ScriptExecutionOrderAttribute* attribute = ScriptExecutionOrderAttribute::Find(typeid(*this)))
    _executionOrder = attribute->GetOrder();
  UpdateSystem* updateSystem = ServiceLocator::GetSystem<UpdateSystem>();
  if (!updateSystem) {
    engine::Log::Error("[Core] " + ToString() + " cannot register: no UpdateSystem is registered", &sceneObject());
    return;
  }
  updateSystem->Register(this);
}

void BaseComponent::OnDestroy() {
  // At shutdown the dispatcher may already be gone.
  if (UpdateSystem* updateSystem = ServiceLocator::GetSystem<UpdateSystem>()) updateSystem->Unregister(this);
}

}  // namespace Tessel

PAWTRAIL_REFLECT(Tessel::BaseComponent, "Tessel.BaseComponent") {
  t.Base<engine::Component>();
  t.Field("updateable", &Tessel::BaseComponent::updateable);
  t.Field("fixedUpdateable", &Tessel::BaseComponent::fixedUpdateable);
  t.Field("lateUpdateable", &Tessel::BaseComponent::lateUpdateable);
}
