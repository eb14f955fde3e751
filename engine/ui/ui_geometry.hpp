#pragma once
// Rectangles and placements of the user interface. Screen positions are pixels with the origin
// at the bottom-left corner and y up, like the world's y; the input module converts window
// coordinates (top-left, y down) before it hands pointer positions to the canvas.
#include <algorithm>

#include "engine/core/math.hpp"

namespace engine {

struct Rect {
  Vec2 min, max;
  constexpr Rect() = default;
  constexpr Rect(Vec2 min_, Vec2 max_) : min(min_), max(max_) {}
  static constexpr Rect FromPositionSize(Vec2 position, Vec2 size) { return {position, position + size}; }

  constexpr Vec2 Size() const { return max - min; }
  constexpr float Width() const { return max.x - min.x; }
  constexpr float Height() const { return max.y - min.y; }
  constexpr Vec2 Center() const { return (min + max) * 0.5f; }
  // Edges included, so a point on the border of two touching rectangles hits both.
  constexpr bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  constexpr bool operator==(const Rect&) const = default;
  // The same area with min below and left of max (a negative scale flips a rectangle).
  Rect Normalized() const {
    return {{std::min(min.x, max.x), std::min(min.y, max.y)}, {std::max(min.x, max.x), std::max(min.y, max.y)}};
  }
};

// Where an element sits on the screen: its rectangle in its own local units, and the map from
// local units to screen pixels (a scale per axis and an offset: interface elements never rotate).
// Local units are the canvas's reference units, scaled further by the element's and its parents'
// transform scales.
struct UiPlacement {
  Rect rect;                // local units
  Vec2 scale{1, 1};         // screen pixels per local unit
  Vec2 offset{0, 0};        // screen position of local (0, 0)
  float canvasScale = 1;    // pixels per reference unit of the surface, without transform scales

  Vec2 ToScreen(Vec2 local) const { return {offset.x + scale.x * local.x, offset.y + scale.y * local.y}; }
  Vec2 ToLocal(Vec2 screen) const { return {(screen.x - offset.x) / scale.x, (screen.y - offset.y) / scale.y}; }
  Rect ScreenRect() const { return Rect{ToScreen(rect.min), ToScreen(rect.max)}.Normalized(); }
};

}  // namespace engine
