#pragma once
// A cookie lying on the course. The walker running into its trigger volume takes it: the bus
// hears CookiePickEvent (the walker and the heads-up display count it), a pick-up effect is
// left where it lay, a light haptic tap plays and the cookie is gone. Nothing else takes it.
#include "engine/core/component.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/reflect/type_registry.hpp"
#include "framework/core/messenger_system.hpp"

namespace engine {
class Collider;
}

class Cookie : public engine::Component {
 public:
  void OnFirstFrame() override;
  void OnTriggerEnter(engine::Collider& other) override;
  // Leaves the pick-up effect (under the level root), taps and removes the cookie.
  void Die();

  static void Describe(engine::TypeBuilder<Cookie>& t);

 private:
  engine::Ref<engine::SceneObject> _pickupEffect;
  engine::Ref<Tessel::MessengerSystem> _messengerSystem;
};
