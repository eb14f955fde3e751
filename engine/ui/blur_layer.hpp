#pragma once
// The blur layer look: a softened copy of everything drawn beneath it (the 3D view and the
// surfaces of lower sorting order), multiplied by the element's colour, so a grey colour also
// darkens it. Place it at any sort order by giving it its own surface. Where the drawing pass
// cannot blur, the layer is drawn as a translucent layer of its colour.
#include "engine/ui/raw_image.hpp"

namespace engine {

class BlurLayer : public RawImage {
 public:
  BlurLayer() { color = {0.55f, 0.55f, 0.55f, 1}; }
  float blurRadius = 12;  // reference units

  void AppendDraw(DrawListBuilder& out, const UiPlacement& placement) const override;
};

}  // namespace engine
