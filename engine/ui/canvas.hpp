#pragma once
// A user-interface surface. Everything below its scene object that has a graphic (image, raw
// image, text, blur layer) is drawn on it, after the 3D cameras; surfaces draw by sorting order,
// a higher order on top, and surfaces of equal order in hierarchy order.
//
// A surface at the root of the interface covers the whole screen and lays its children out in
// reference units: the reference resolution (portrait 1080 x 1920) is scaled by the largest
// factor at which it still fits the screen, and the extra room of a taller (or wider) screen
// goes to the longer axis, so anchored elements keep their distance from the edges they are
// anchored to. A surface inside another one is laid out like any element (with its
// RectTransform) but keeps its own sorting order; the panels' surfaces work that way.
#include "engine/core/active_list.hpp"
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

class Canvas : public Component {
 public:
  int sortingOrder = 0;
  Vec2 referenceResolution{1080, 1920};

  int SortingOrder() const { return sortingOrder; }
  void SetSortingOrder(int order) { sortingOrder = order; }

  // The surface that holds this one, or null when it is a root surface.
  Canvas* ParentCanvas() const;
  // Screen pixels per reference unit for a screen of the given size.
  float ScaleFactorFor(Vec2 screenSize) const;
  // Screen pixels per reference unit for the current screen (root surfaces; nested ones share
  // their root's factor).
  float ScaleFactor() const;
  // The size of a root surface in reference units for the current screen.
  Vec2 Size() const;

  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  ActiveSlot<Canvas> _activeSlot;  // the layout finds the surfaces without walking the scene
};

}  // namespace engine
