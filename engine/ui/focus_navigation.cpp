/*
 * Moves a focus among the buttons that a hit test at their middle can find, and puts a ring around
 * the focused one. HandleKeys first drops a focus that has gone out of reach, then lets Step, Move
 * or PressFocused act on the key. _focused holds the button and _shown whether the ring is
 * visible; while it is hidden, the next key starts afresh instead of going on from the old button.
 */
#include "engine/ui/focus_navigation.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/input_module.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/draw_list.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/ui_module.hpp"

namespace engine {

namespace {

const Graphic* ShapeOf(const Button& b) {
  if (const Graphic* g = b.targetGraphic.Get()) return g;
  return b.GetComponent<Graphic>();
}

std::optional<Rect> ScreenRectOf(const Button& b) {
  const Graphic* g = ShapeOf(b);
  auto placement = UiLayout::PlacementOf(g ? g->sceneObject() : b.sceneObject());
  if (!placement) return std::nullopt;
  return placement->ScreenRect();
}

// The middle of a button a tap could press now, on a layout of this moment; nothing for one out
// of the keys' reach.
std::optional<Vec2> ReachableMiddle(const UiLayout& layout, const Button& b) {
  if (!b.focusable || !b.IsInteractable() || !b.IsActiveAndEnabled()) return std::nullopt;
  auto rect = ScreenRectOf(b);
  // The hit test must return this very button: one covered at its middle is out, even if its edges
  // could still be tapped.
  if (!rect || rect->Width() <= 0 || rect->Height() <= 0 || layout.ButtonAt(rect->Center()) != &b) return std::nullopt;
  return rect->Center();
}

}  // namespace

bool FocusNavigation::Reachable(UiModule& ui, const Button& b) { return ReachableMiddle(ui.Layout(), b).has_value(); }

std::vector<Button*> FocusNavigation::ReachableButtons(UiModule& ui) {
  struct Entry {
    Button* button;
    Vec2 middle;
  };
  std::vector<Entry> found;
  const UiLayout& layout = ui.Layout();  // one layout for every button asked about
  for (Button* b : Engine::Instance()->FindObjectsOfType<Button>())
    if (auto middle = ReachableMiddle(layout, *b)) found.push_back({b, *middle});
  // Reading order; rows within half a touch target of each other count as one row.
  constexpr float kRow = 24;
  std::stable_sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
    if (std::fabs(a.middle.y - b.middle.y) > kRow) return a.middle.y > b.middle.y;
    return a.middle.x < b.middle.x;
  });
  std::vector<Button*> out;
  for (const Entry& e : found) out.push_back(e.button);
  return out;
}

void FocusNavigation::HandleKeys(UiModule& ui, const InputModule& input) {
  const bool tab = input.GetKeyDown(Key::Tab);
  const bool press = input.GetKeyDown(Key::Return) || input.GetKeyDown(Key::Space);
  Vec2 arrow{};
  if (input.GetKeyDown(Key::LeftArrow)) arrow = {-1, 0};
  if (input.GetKeyDown(Key::RightArrow)) arrow = {1, 0};
  if (input.GetKeyDown(Key::UpArrow)) arrow = {0, 1};
  if (input.GetKeyDown(Key::DownArrow)) arrow = {0, -1};
  const bool arrowed = arrow != Vec2{};
  if (!tab && !press && !arrowed) {
    // Between keys only the focused button is looked at (one hit test, not one per button).
    if (Button* f = _focused.Get(); f && !Reachable(ui, *f)) {
      _focused.Reset();
      _shown = false;
    }
    return;
  }

  const std::vector<Button*> reachable = ReachableButtons(ui);
  if (Button* f = _focused.Get(); f && std::find(reachable.begin(), reachable.end(), f) == reachable.end()) {
    _focused.Reset();
    _shown = false;
  }
  if (tab) {
    const bool back = input.GetKey(Key::LeftShift) || input.GetKey(Key::RightShift);
    Step(ui, back ? -1 : 1);
  } else if (arrowed) {
    if (_shown && _focused)
      Move(ui, arrow);
    else
      Step(ui, 1);
  } else if (press) {
    // With no ring on screen the key only brings it up, so a press can't click a button that isn't
    // marked yet.
    if (RingShown())
      PressFocused(ui);
    else if (!reachable.empty()) {
      _focused = reachable.front();
      _shown = true;
    }
  }
}

void FocusNavigation::Step(UiModule& ui, int delta) {
  const std::vector<Button*> reachable = ReachableButtons(ui);
  if (reachable.empty()) {
    _focused.Reset();
    return;
  }
  const int n = static_cast<int>(reachable.size());
  auto at = std::find(reachable.begin(), reachable.end(), _focused.Get());
  int index = 0;
  // The remainder is taken twice because % keeps the sign: with four buttons, going back from
  // index 0 gives -1 % 4 = -1, then (-1 + 4) % 4 = 3, the last one.
  if (at == reachable.end() || !_shown)
    index = delta >= 0 ? 0 : n - 1;
  else
    index = ((static_cast<int>(at - reachable.begin()) + delta) % n + n) % n;
  _focused = reachable[static_cast<size_t>(index)];
  _shown = true;
}

void FocusNavigation::Move(UiModule& ui, Vec2 direction) {
  Button* from = _focused.Get();
  auto fromRect = from ? ScreenRectOf(*from) : std::nullopt;
  if (!fromRect) return Step(ui, 1);
  Button* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Button* b : ReachableButtons(ui)) {
    if (b == from) continue;
    auto r = ScreenRectOf(*b);
    if (!r) continue;
    const Vec2 d = r->Center() - fromRect->Center();
    // Splits the offset into a part along the arrow and a part across it. For the up arrow, a
    // button 300 straight above scores 300, while one 150 above and 100 to the side scores 150 + 2
    // * 100 = 350 and loses.
    const float along = d.x * direction.x + d.y * direction.y;
    if (along <= 1) continue;
    const float across = std::fabs(d.x * direction.y - d.y * direction.x);
    const float score = along + 2 * across;  // straight ahead beats nearer but off to a side
    if (score < bestScore) {
      bestScore = score;
      best = b;
    }
  }
  if (best) _focused = best;
  _shown = true;
}

bool FocusNavigation::PressFocused(UiModule& ui) {
  Button* b = _focused.Get();
  if (!b) return false;
  const std::vector<Button*> reachable = ReachableButtons(ui);
  // Checked here as well because Button::Click tests only for interactable and active, so it would
  // also click a button lying under a popup.
  if (std::find(reachable.begin(), reachable.end(), b) == reachable.end()) {
    _focused.Reset();
    _shown = false;
    return false;
  }
  b->Click();
  return true;
}

const Graphic* FocusNavigation::RingGraphic() const {
  const Button* b = _focused.Get();
  return b && _shown ? ShapeOf(*b) : nullptr;
}

void FocusNavigation::DrawRing(UiDrawList& list, size_t firstQuad, const Graphic&) const {
  if (firstQuad >= list.quads.size()) return;
  const UiQuad shape = list.quads[firstQuad];
  auto around = [&](float grow, Color color) {
    UiQuad q;
    q.rect = {shape.rect.min - Vec2{grow, grow}, shape.rect.max + Vec2{grow, grow}};
    // Growing the radius with the rectangle keeps the bands even round a corner: a radius of 20
    // becomes 27 for the gap and 36 for the dark band.
    q.cornerRadius = shape.cornerRadius > 0 ? shape.cornerRadius + grow : grow;
    q.color = color;
    return q;
  };
  const UiQuad outer = around(kRingGap + kRingWidth, Color{0x2D / 255.f, 0x2A / 255.f, 0x32 / 255.f, 1});
  const UiQuad gap = around(kRingGap, Color::White());
  // Both go before the shape, the dark band first, so each later quad covers the middle of the one
  // beneath and leaves rings of 7 and 9 pixels. Quads from firstQuad on move up by two places.
  list.quads.insert(list.quads.begin() + static_cast<std::ptrdiff_t>(firstQuad), {outer, gap});
}

}  // namespace engine
