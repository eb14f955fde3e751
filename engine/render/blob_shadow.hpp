#pragma once
// A soft round shadow on the ground under its object: cheap, one instanced draw for all of them,
// and enough for small figures on a flat course. It fades as the object rises above the ground.
// A figure whose origin is at its feet sets `onFeet`: its shadow then lies at the object's own
// height, on whatever floor it stands (a raised pavement as well as the road), and never fades.
#include "engine/core/active_list.hpp"
#include "engine/core/component.hpp"

namespace engine {

class BlobShadow : public Component {
 public:
  float radius = 0.5f;
  float strength = 0.45f;     // darkness at the centre, 0 to 1
  float groundHeight = 0;     // world y of the ground it lies on
  bool onFeet = false;        // lie at the object's own height instead of at groundHeight

  // World y the shadow lies at.
  float CurrentGroundHeight() const;
  // Darkness for the object's current height (0 when it is far above the ground).
  float CurrentStrength() const;

  void OnActivate() override;
  void OnDeactivate() override;

 private:
  ActiveSlot<BlobShadow> _activeSlot;
};

}  // namespace engine
