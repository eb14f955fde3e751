/*
 * Turns the active canvases into an ordered list of surfaces, each holding its enabled graphics
 * with their resolved placements. Build sorts the canvases by hierarchy, places each through
 * PlacementOf, gathers the graphics below it with Collect, then sorts the surfaces by sorting
 * order. Placements pass from parent to child through ChildPlacement, both there and in Collect.
 * HitTest and ButtonAt read the finished list backwards, so they answer for the latest Build and
 * the screen size it was given.
 */
#include "engine/ui/ui_layout.hpp"

#include <algorithm>

#include "engine/core/active_list.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_module.hpp"

namespace engine {

namespace {

UiPlacement RootPlacement(const Canvas& canvas, Vec2 screen) {
  UiPlacement p;
  float s = canvas.ScaleFactorFor(screen);
  if (s <= 0) s = 1;
  p.scale = {s, s};
  p.canvasScale = s;
  // The rect is in canvas units: a 1920x1080 screen at factor 2 gives 960x540, which the scale of
  // 2 takes back to pixels.
  p.rect = {{0, 0}, screen / s};
  return p;
}

int Depth(const SceneObject* o) {
  int depth = 0;
  while ((o = o->Parent())) ++depth;
  return depth;
}

// Scenes in load order, the surviving objects last.
int SceneIndexOf(const SceneObject& root) {
  const Engine* engine = Engine::Instance();
  const Scene* scene = root.GetScene();
  for (int i = 0; i < engine->SceneCount(); ++i)
    if (engine->GetSceneAt(i) == scene) return i;
  return engine->SceneCount();
}

// Whether `a` comes before `b` walking the loaded scenes depth first, a parent before its children.
bool HierarchyBefore(const SceneObject* a, const SceneObject* b) {
  int da = Depth(a), db = Depth(b);
  const SceneObject *ua = a, *ub = b;
  for (; da > db; --da) ua = ua->Parent();
  for (; db > da; --db) ub = ub->Parent();
  // If `b` holds `a`, both climbers end on `b` and this is false. It is also false for an object
  // against itself, as std::sort requires.
  if (ua == ub) return a != b && ub == a;  // one holds the other: the holder comes first
  while (ua->Parent() != ub->Parent()) {
    ua = ua->Parent();
    ub = ub->Parent();
  }
  // Both are roots here, possibly of different scenes, so the scene decides before the sibling
  // index.
  if (!ua->Parent()) {
    const int sa = SceneIndexOf(*ua), sb = SceneIndexOf(*ub);
    if (sa != sb) return sa < sb;
  }
  return ua->transform().SiblingIndex() < ub->transform().SiblingIndex();
}

// One disabled canvas anywhere up the chain hides the canvases nested in it.
bool IsVisibleSurface(const Canvas& canvas) {
  for (const Canvas* c = &canvas; c; c = c->ParentCanvas())
    if (!c->Enabled()) return false;
  return true;
}

}  // namespace

UiPlacement UiLayout::ChildPlacement(const UiPlacement& parent, const SceneObject& child) {
  UiPlacement p = parent;
  const RectTransform* rt = child.GetComponent<RectTransform>();
  p.rect = rt ? rt->LocalRectIn(parent.rect) : parent.rect;
  Vec2 pivotAt = rt ? Vec2{p.rect.min.x + p.rect.Width() * rt->pivot.x, p.rect.min.y + p.rect.Height() * rt->pivot.y}
                    : p.rect.Center();
  // The transform's scale works about the pivot: local point q lands on pivot + k (q - pivot).
  const Vec3& k = child.transform().LocalScale();
  p.scale = {parent.scale.x * k.x, parent.scale.y * k.y};
  // Keeps the pivot still. With a pivot at 50, k = 2 and an unscaled parent at offset 0, the
  // offset is 50 - 100 = -50: local 50 stays at 50, and local 60 lands on 70.
  p.offset = {parent.offset.x + parent.scale.x * (pivotAt.x - k.x * pivotAt.x),
              parent.offset.y + parent.scale.y * (pivotAt.y - k.y * pivotAt.y)};
  return p;
}

std::optional<UiPlacement> UiLayout::PlacementOf(const SceneObject& object, Vec2 screen) {
  const SceneObject* parent = object.Parent();
  // Only a canvas with no canvas above it starts from the screen; a nested one is placed in its
  // parent like any other child.
  if (const Canvas* c = object.GetComponent<Canvas>(); c && !(parent && parent->GetComponentInParent<Canvas>(true)))
    return RootPlacement(*c, screen);
  if (!parent) return std::nullopt;
  auto up = PlacementOf(*parent, screen);
  if (!up) return std::nullopt;
  return ChildPlacement(*up, object);
}

std::optional<UiPlacement> UiLayout::PlacementOf(const SceneObject& object) {
  return PlacementOf(object, UiModule::Get().ScreenSize());
}

void UiLayout::Build(Vec2 screen) {
  for (auto& s : _surfaces) s.elements.clear();
  _used = 0;
  Engine* engine = Engine::Instance();
  if (!engine) return;
  // The active surfaces, in hierarchy order; how many objects the scenes hold beside the
  // interface costs nothing here.
  _canvases.clear();
  for (Canvas* canvas : ActiveList<Canvas>::All()) _canvases.push_back(canvas);
  std::sort(_canvases.begin(), _canvases.end(),
            [](const Canvas* a, const Canvas* b) { return HierarchyBefore(&a->sceneObject(), &b->sceneObject()); });
  for (Canvas* canvas : _canvases) {
    if (!IsVisibleSurface(*canvas)) continue;
    auto placement = PlacementOf(canvas->sceneObject(), screen);
    if (!placement) continue;
    // Entries of the previous build are reused along with their element buffers. The reference
    // below stays valid during Collect, which adds only to the surface's elements.
    if (_used == _surfaces.size()) _surfaces.push_back({});
    UiSurface& surface = _surfaces[_used++];
    surface.canvas = canvas;
    surface.sortingOrder = canvas->sortingOrder;
    surface.hierarchyIndex = _used - 1;
    Collect(canvas->sceneObject(), *placement, surface);
  }
  // Entries left from a build with more canvases must go before the sort, or their old canvas
  // pointers would stay in the list.
  _surfaces.resize(_used);
  // Not stable_sort: it allocates a buffer every frame. The hierarchy index keeps ties in order.
  std::sort(_surfaces.begin(), _surfaces.end(), [](const UiSurface& a, const UiSurface& b) {
    return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.hierarchyIndex < b.hierarchyIndex;
  });
}

void UiLayout::Collect(const SceneObject& object, const UiPlacement& placement, UiSurface& surface) {
  // An object's own graphics go in before its children's, which puts the children on top.
  for (const auto& c : object.Components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsActiveAndEnabled()) surface.elements.push_back({g, placement});
  for (const auto& child : object.Children()) {
    if (!child->ActiveInHierarchy()) continue;
    // Build gives it its own entry; descending here would list its graphics twice.
    if (child->GetComponent<Canvas>()) continue;  // a surface of its own
    Collect(*child, ChildPlacement(placement, *child), surface);
  }
}

Graphic* UiLayout::HitTest(Vec2 point) const {
  for (auto s = _surfaces.rbegin(); s != _surfaces.rend(); ++s)
    for (auto e = s->elements.rbegin(); e != s->elements.rend(); ++e) {
      // A graphic that is no raycast target lets the pointer through to what lies beneath.
      if (!e->graphic->raycastTarget) continue;
      Rect r = e->placement.ScreenRect();
      if (r.Width() > 0 && r.Height() > 0 && r.Contains(point)) return e->graphic;
    }
  return nullptr;
}

// The topmost hit alone decides: a raycast target that covers a button without belonging to it
// blocks the press.
Button* UiLayout::ButtonAt(Vec2 point) const {
  Graphic* hit = HitTest(point);
  return hit ? hit->GetComponentInParent<Button>() : nullptr;
}

}  // namespace engine
