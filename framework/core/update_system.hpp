#pragma once
// The ordered update dispatcher. At its place in the locator's list it calls the registered
// BaseComponents: bucket 0 to 255 by execution order, each bucket in registration order.
// A component is called when its flag for the pass is set, it is enabled on an object active in
// the hierarchy, its layer is in `layerMask` and that layer's play state is on. The frame pass
// hands it the frame time times its layer's scale.
//
// Registrations and unregistrations asked for while a pass runs (from inside a component's
// handler, directly or by creating and destroying objects) wait until the end of the late pass
// of that frame; `Count` changes only then. Dispatch walks the buckets by index and allocates
// nothing.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/layers.hpp"
#include "framework/core/base_component.hpp"
#include "framework/core/system.hpp"

namespace Tessel {

class UpdateSystem : public System {
 public:
  static constexpr int kOrderCount = 256;
  static constexpr int kLayerCount = engine::Layers::kCount;

  struct ComponentList {
    std::vector<engine::Ref<BaseComponent>> components;
  };

  // Every layer but layer 31 unless authored otherwise.
  engine::LayerMask layerMask = 0x7FFFFFFFu;

  void Register(BaseComponent* component);
  void Unregister(BaseComponent* component);

  float GetScaleTime(const std::string& layerName) const;
  bool GetPlayState(const std::string& layerName) const;
  // Set the scale or play state of every layer in the mask.
  void SetScaleTime(engine::LayerMask mask, float value);
  void SetPlayState(engine::LayerMask mask, bool value);

  // Registered components; pending requests do not count.
  int32_t Count() const { return _count; }

  UpdateSystem();
  void OnUpdate() override;
  void OnFixedUpdate() override;
  void OnLateUpdate() override;

 private:
  enum class Pass { Frame, Physics, Late };
  void Dispatch(Pass pass);
  bool IsUpdateable(const BaseComponent& component) const;
  void AddAndRemoveDelayedComponents();
  bool Contains(const ComponentList& list, engine::ObjectHandle component) const;
  static bool Erase(ComponentList& list, engine::ObjectHandle component);
  // A component destroyed outright while its removal was pending: only its handle is left.
  void ForgetDestroyed(engine::ObjectHandle component);

  std::array<ComponentList, kOrderCount> _componentList;
  ComponentList _componentsToAdd;
  ComponentList _componentsToRemove;
  std::array<float, kLayerCount> _scaleTimes{};
  std::array<bool, kLayerCount> _playStates{};
  int32_t _count = 0;
  bool _isIterating = false;
};

}  // namespace Tessel
