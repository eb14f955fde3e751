#pragma once
// The directional light (the sun): it shines along its object's forward axis. It also carries
// the scene's ambient light. The first enabled light is used; without one, a default sun from
// above and in front lights the scene.
#include "engine/core/active_list.hpp"
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

class Light : public Component {
 public:
  Color color = Color::White();
  float intensity = 1;
  Color ambientColor{0.42f, 0.45f, 0.5f, 1};

  Vec3 Direction() const;  // the way the light travels

  static Light* Active();
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  ActiveSlot<Light> _activeSlot;
};

}  // namespace engine
