#pragma once
// The yard's toy thrower: a tap on the ground (not on the interface) throws a toy from its list
// onto the tapped spot: it appears `_height` above the point the tap's ray hits on "Ground" or
// "UI" (within 200 units) and gets `_force` as an impulse; the bus hears ThrowToyEvent. The yard
// enables it only while the yard is shown.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/render/camera.hpp"
#include "framework/core/messenger_system.hpp"
#include "framework/ui/ui_system.hpp"

class ThrowToy : public engine::Component {
 public:
  static constexpr float kMaxDistance = 200;

  // Throws a toy at the pointer; the toy made, or null when the ray hits nothing.
  engine::SceneObject* Throw();

  void OnCreate() override;
  void OnFrame() override;

  static void Describe(engine::TypeBuilder<ThrowToy>& t);

 private:
  std::vector<engine::Ref<engine::SceneObject>> _toys;
  engine::Ref<engine::Camera> _camera;
  engine::Vec3 _force;
  float _height = 1;
  engine::Ref<Tessel::MessengerSystem> _messenger;
  engine::Ref<Tessel::UISystem> _uiSystem;
};
