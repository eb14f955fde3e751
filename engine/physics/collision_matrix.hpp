#pragma once
// Which layer pairs collide. Read from the "collisionMatrix" section of the project settings
// content file:
//
//   "collisionMatrix": {"Boundary": ["Player", "Dog"]}
//
// A listed layer collides only with the layers in its list; a layer not listed collides with
// every layer. A pair collides when both of its layers allow it. The matrix covers contacts
// and triggers; ray casts and overlaps choose their layers with a LayerMask instead.
#include <array>
#include <string>

#include "engine/core/layers.hpp"
#include "engine/reflect/type_registry.hpp"

namespace engine {

class CollisionMatrix {
 public:
  CollisionMatrix();

  // A bad section is reported in one error line naming the file and the field; the matrix is
  // then left as it was (every layer colliding with every layer).
  void Load(const Json& projectSettings, const Layers& layers, const std::string& fileLabel);

  bool Collides(int layerA, int layerB) const;
  // The layers that `layer` collides with.
  LayerMask MaskFor(int layer) const;

 private:
  std::array<LayerMask, Layers::kCount> _rows;
};

}  // namespace engine
