#pragma once
// Lays the surfaces out for the current screen: which graphics are drawn, where, and in which
// order (surfaces by sorting order; inside a surface, hierarchy order, children over parents).
// Hit-testing walks the same list from the top down, so what is drawn on top takes the pointer.
// Built from the active surfaces each time it is asked for, since tweens move the elements every
// frame; nothing is kept between frames but the buffers' memory. What the scenes hold beside the
// interface costs nothing: the surfaces are found without walking the scene.
#include <optional>
#include <vector>

#include "engine/ui/ui_geometry.hpp"

namespace engine {

class Button;
class Canvas;
class Graphic;
class SceneObject;

struct UiElement {
  Graphic* graphic;
  UiPlacement placement;
};

struct UiSurface {
  Canvas* canvas;
  int sortingOrder;
  size_t hierarchyIndex;            // among the surfaces; breaks ties of sorting order
  std::vector<UiElement> elements;  // drawing order
};

class UiLayout {
 public:
  // Where an object under a surface is on a screen of `screenSize`; nothing when it is not under
  // a surface.
  static std::optional<UiPlacement> PlacementOf(const SceneObject& object, Vec2 screenSize);
  static std::optional<UiPlacement> PlacementOf(const SceneObject& object);  // the current screen
  // A child's placement from its parent's.
  static UiPlacement ChildPlacement(const UiPlacement& parent, const SceneObject& child);

  // Collects the visible surfaces of the loaded scenes.
  void Build(Vec2 screenSize);
  const std::vector<UiSurface>& Surfaces() const { return _surfaces; }

  // The topmost graphic that catches the pointer at a screen position, or null.
  Graphic* HitTest(Vec2 screenPosition) const;
  // The button that a press there would press, or null.
  Button* ButtonAt(Vec2 screenPosition) const;

 private:
  void Collect(const SceneObject& object, const UiPlacement& placement, UiSurface& surface);
  std::vector<UiSurface> _surfaces;
  std::vector<Canvas*> _canvases;
  size_t _used = 0;
};

}  // namespace engine
