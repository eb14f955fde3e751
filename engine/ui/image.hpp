#pragma once
// A filled rectangle in the element's colour: solid, or with rounded corners.
//
//   {"type": "Image", "fields": {"color": "#2d6cdfff", "shape": "RoundedRect", "cornerRadius": 40}}
#include "engine/ui/graphic.hpp"

namespace engine {

enum class ImageShape { Solid, RoundedRect };

class Image : public Graphic {
 public:
  ImageShape shape = ImageShape::Solid;
  float cornerRadius = 24;  // reference units; at most half the shorter side

  void AppendDraw(DrawListBuilder& out, const UiPlacement& placement) const override;
};

}  // namespace engine
