#pragma once
// Base of everything a surface draws: a colour (alpha fades it) and whether it catches the
// pointer. A graphic draws into the rectangle of its object's RectTransform, in hierarchy order
// (children over their parents), while it is enabled and its object active.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/ui_geometry.hpp"

namespace engine {

class DrawListBuilder;

class Graphic : public Component {
 public:
  Color color = Color::White();
  // Catches the pointer: blocks what lies beneath and counts for the pointer-over query.
  bool raycastTarget = true;

  const Color& GetColor() const { return color; }
  void SetColor(const Color& c) { color = c; }
  // A multiplier set by the element's button (pressed or disabled look); not authored.
  const Color& Tint() const { return _tint; }
  void SetTint(const Color& tint) { _tint = tint; }
  // The colour it is drawn with.
  Color DrawColor() const;

  // Appends its quads for the given placement.
  virtual void AppendDraw(DrawListBuilder& out, const UiPlacement& placement) const = 0;

  void OnCreate() override;

 private:
  Color _tint = Color::White();
};

}  // namespace engine
