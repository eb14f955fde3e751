/*
 * Works out an element's rectangle from its parent's, and converts between position with size and
 * edge offsets. The parent-relative maths uses only the authored fields; the screen rectangle
 * comes from the layout's placement instead.
 */
#include "engine/ui/rect_transform.hpp"

#include "engine/reflect/type_builder.hpp"
#include "engine/ui/ui_layout.hpp"

namespace engine {

PAWTRAIL_REFLECT(engine::RectTransform, "RectTransform") {
  t.Base<Component>();
  t.Field("anchorMin", &RectTransform::anchorMin);
  t.Field("anchorMax", &RectTransform::anchorMax);
  t.Field("pivot", &RectTransform::pivot);
  t.Field("position", &RectTransform::position);
  t.Field("size", &RectTransform::size);
}

Rect RectTransform::LocalRectIn(const Rect& parent) const {
  Vec2 ps = parent.Size();
  Vec2 aMin{parent.min.x + ps.x * anchorMin.x, parent.min.y + ps.y * anchorMin.y};
  Vec2 aMax{parent.min.x + ps.x * anchorMax.x, parent.min.y + ps.y * anchorMax.y};
  Vec2 span = aMax - aMin;
  Vec2 own = span + size;
  Vec2 pivotAt{aMin.x + span.x * pivot.x + position.x, aMin.y + span.y * pivot.y + position.y};
  // With a parent from 0 to 1000, anchors 0 and 1, size -40 and pivot 0.5, the span is 1000, own
  // 960 and the pivot 500, so the element runs from 20 to 980.
  Vec2 min{pivotAt.x - own.x * pivot.x, pivotAt.y - own.y * pivot.y};
  return {min, min + own};
}

Vec2 RectTransform::OffsetMin() const {
  return {position.x - size.x * pivot.x, position.y - size.y * pivot.y};
}

Vec2 RectTransform::OffsetMax() const {
  return {position.x + size.x * (1 - pivot.x), position.y + size.y * (1 - pivot.y)};
}

void RectTransform::SetOffsets(Vec2 min, Vec2 max) {
  size = max - min;
  // Uses the size just set, so the order matters.
  position = {min.x + size.x * pivot.x, min.y + size.y * pivot.y};
}

void RectTransform::FillParent() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  size = {0, 0};
  position = {0, 0};
}

Rect RectTransform::ScreenRect() const {
  auto placement = UiLayout::PlacementOf(sceneObject());
  return placement ? placement->ScreenRect() : Rect{};
}

}  // namespace engine
