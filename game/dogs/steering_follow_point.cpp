/*
 * Links pair up through parentObject and childObject, and a link with a child lays a trail from
 * its own positions as it moves. The child reads the trail from the front and removes what it has
 * reached, while new crumbs go on at the back. Breaking a relation from either end clears the
 * trail of the member in front, since nobody is left to walk it.
 */
#include "game/dogs/steering_follow_point.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/reflect/type_builder.hpp"
#include "game/rules/game_data.hpp"

PAWTRAIL_REFLECT(SteeringFollowPoint, "SteeringFollowPoint") {
  t.Base<engine::Component>();
  t.Field("parentObject", &SteeringFollowPoint::parentObject);
  t.Field("childObject", &SteeringFollowPoint::childObject);
  t.Field("offset", &SteeringFollowPoint::offset);
}

namespace {
SteeringFollowPoint* LinkOf(engine::SceneObject* object) {
  return object ? object->GetComponent<SteeringFollowPoint>() : nullptr;
}
}  // namespace

bool SteeringFollowPoint::MarksBreadcrumbs() {
  const GameSettings* settings = GameData::Settings();
  return settings && settings->gameMode == GameSettings::GameMode::Breadcrumbs;
}

void SteeringFollowPoint::AddBreadcrumb(const engine::Vec3& position) {
  _breadcrumbs.push_back(position);
  if (!MarksBreadcrumbs()) return;
  // Settings() needs no null check here, because MarksBreadcrumbs has just made it.
  engine::SceneObject* prefab = GameData::Settings()->breadcrumbPrefab.Get();
  if (!prefab) {
    // An empty entry keeps the marks index for index with the breadcrumbs.
    if (!_reportedMissingMark) engine::Log::Error("GameSettings.breadcrumbPrefab is not set: breadcrumbs go unmarked");
    _reportedMissingMark = true;
    _breadcrumbMarks.emplace_back();
    return;
  }
  _breadcrumbMarks.emplace_back(engine::Instantiate(*prefab, position, engine::Quat::Identity()));
}

void SteeringFollowPoint::RemoveBreadcrumb(int index) {
  if (index < 0 || index >= BreadcrumbsCount()) return;
  _breadcrumbs.erase(_breadcrumbs.begin() + index);
  // Crumbs added outside GameMode::Breadcrumbs get no mark, so the mark list can be shorter than
  // the trail.
  if (index < static_cast<int>(_breadcrumbMarks.size())) {
    if (engine::SceneObject* mark = _breadcrumbMarks[index].Get()) engine::Destroy(mark);
    _breadcrumbMarks.erase(_breadcrumbMarks.begin() + index);
  }
}

// "Last" is the front of the list, the crumb laid longest ago; the newest is at the back.
engine::Vec3 SteeringFollowPoint::GetLastBreadcrumb() const {
  return _breadcrumbs.empty() ? transform().Position() : _breadcrumbs.front();
}

void SteeringFollowPoint::RemoveLastBreadcrumb() {
  if (!_breadcrumbs.empty()) RemoveBreadcrumb(0);
}

void SteeringFollowPoint::ClearBreadcrumbs() {
  _breadcrumbs.clear();
  DestroyMarks();
}

void SteeringFollowPoint::DestroyMarks() {
  for (auto& mark : _breadcrumbMarks)
    if (engine::SceneObject* m = mark.Get()) engine::Destroy(m);
  _breadcrumbMarks.clear();
}

// Both sides are needed: the child finds whom to follow through parentObject, and the parent lays
// crumbs only while childObject is set.
void SteeringFollowPoint::LinkTo(SteeringFollowPoint* parent) {
  if (!parent) return;
  parentObject = &parent->sceneObject();
  parent->childObject = &sceneObject();
}

void SteeringFollowPoint::UnlinkFromParent() {
  if (!parentObject) return;
  // If the parent's link can't be found, this side is still cleared below.
  if (SteeringFollowPoint* parent = LinkOf(parentObject.Get())) {
    parent->childObject.Reset();
    parent->ClearBreadcrumbs();
  }
  parentObject.Reset();
}

void SteeringFollowPoint::UnlinkChild() {
  if (!childObject) return;
  if (SteeringFollowPoint* child = LinkOf(childObject.Get())) child->parentObject.Reset();
  // Cleared even when the child's link can't be found, as the trail belongs to this link.
  ClearBreadcrumbs();
  childObject.Reset();
}

void SteeringFollowPoint::OnFrame() {
  if (!childObject) return;
  const engine::Vec3 p = transform().Position();
  // An empty trail gets a crumb at once. With the newest at x = 0, a link at 0.4 adds nothing and
  // at 0.6 adds one. A standing link adds no more until its child has used up the trail.
  if (_breadcrumbs.empty() || engine::Distance(_breadcrumbs.back(), p) > kBreadcrumbSpacing) AddBreadcrumb(p);
}

// The marks stand in the level, not under the link; they go with it.
void SteeringFollowPoint::OnDestroy() { DestroyMarks(); }
