/*
 * Describes the light's editable fields to reflection and keeps active lights in a shared list,
 * from whose front Active picks.
 */
#include "engine/render/light.hpp"

#include "engine/core/transform.hpp"
#include "engine/reflect/type_builder.hpp"

PAWTRAIL_REFLECT(engine::Light, "Light") {
  t.Base<engine::Component>();
  t.Field("color", &engine::Light::color);
  t.Field("intensity", &engine::Light::intensity);
  t.Field("ambientColor", &engine::Light::ambientColor);
}

namespace engine {

// Depends on the object's rotation alone; moving the light changes nothing.
Vec3 Light::Direction() const { return transform().Forward(); }

Light* Light::Active() { return ActiveList<Light>::First(); }

void Light::OnActivate() { ActiveList<Light>::Add(this, _activeSlot); }
void Light::OnDeactivate() { ActiveList<Light>::Remove(this, _activeSlot); }

}  // namespace engine
