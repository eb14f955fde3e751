/*
 * Registers the shadow's authored fields, works out its ground height and its strength from the
 * height above that ground, and keeps it in the active list between activation and deactivation.
 */
#include "engine/render/blob_shadow.hpp"

#include "engine/core/math.hpp"
#include "engine/core/transform.hpp"
#include "engine/reflect/type_builder.hpp"

PAWTRAIL_REFLECT(engine::BlobShadow, "BlobShadow") {
  t.Base<engine::Component>();
  t.Field("radius", &engine::BlobShadow::radius);
  t.Field("strength", &engine::BlobShadow::strength);
  t.Field("groundHeight", &engine::BlobShadow::groundHeight);
  t.Field("onFeet", &engine::BlobShadow::onFeet);
}

namespace engine {

float BlobShadow::CurrentGroundHeight() const { return onFeet ? transform().Position().y : groundHeight; }

float BlobShadow::CurrentStrength() const {
  // With onFeet the height is 0 and nothing fades. Otherwise radius 0.5 at height 1.5 gives about
  // 1.5 / 3, so half the strength remains.
  float height = transform().Position().y - CurrentGroundHeight();
  // Gone at six radii above the ground.
  float fade = 1 - Clamp01(height / (radius * 6 + 1e-4f));
  return Clamp01(strength) * fade;
}

void BlobShadow::OnActivate() { ActiveList<BlobShadow>::Add(this, _activeSlot); }
void BlobShadow::OnDeactivate() { ActiveList<BlobShadow>::Remove(this, _activeSlot); }

}  // namespace engine
