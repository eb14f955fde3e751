#pragma once
// The rectangle of an interface element inside its parent's rectangle, authored in content:
//
//   {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
//     "pivot": [0.5, 0], "position": [0, 120], "size": [600, 180]}}
//
// Anchors are fractions of the parent's rectangle (0 left/bottom, 1 right/top). With both anchors
// equal the element keeps `size`; with anchors apart it stretches with its parent and `size` is
// added to the anchors' span (0 fills the span exactly, -40 leaves 20 units each side). `pivot` is
// the point of the element (as fractions of its own size) that `position` places, relative to the
// anchors' reference point; it is also the centre of the transform's scale. Units are the
// surface's reference units (see Canvas).
//
// Objects under a surface without a RectTransform take their parent's rectangle whole, so
// grouping objects need none.
#include "engine/core/component.hpp"
#include "engine/ui/ui_geometry.hpp"

namespace engine {

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position{0, 0};
  Vec2 size{100, 100};

  // The rectangle in the parent's local units, before this object's scale.
  Rect LocalRectIn(const Rect& parent) const;

  // Edge offsets from the anchors, the other way to say position and size: `min` is the offset
  // of the bottom-left corner from the lower anchor, `max` of the top-right corner from the upper.
  Vec2 OffsetMin() const;
  Vec2 OffsetMax() const;
  void SetOffsets(Vec2 min, Vec2 max);
  // Anchors at the parent's corners and no offsets: the element covers its parent.
  void FillParent();

  // Where the element is now on the screen (screen pixels); an empty rectangle when the object
  // is not under a surface.
  Rect ScreenRect() const;
};

}  // namespace engine
