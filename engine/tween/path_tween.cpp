/*
 * Drives an object along a Path and reports the points it passes. Begin builds the path, Apply
 * places the object for each step and compares the fraction with _lastFraction to find the stops
 * crossed, and OnLoopStart rewinds that fraction when a lap restarts.
 */
#include "engine/tween/path_tween.hpp"

namespace engine {

PathTween::PathTween(SceneObject& target, std::vector<Vec3> waypoints, float duration, PathType type, PathMode mode,
                     int resolution)
    : Tween(target, duration, Ease::Linear),
      _object(&target),
      _waypoints(std::move(waypoints)),
      _type(type),
      _mode(mode),
      _resolution(resolution) {}

PathTween& PathTween::OnWaypointChange(std::function<void(int)> callback) {
  _onWaypoint = std::move(callback);
  return *this;
}

PathTween& PathTween::SetOrientToPath(bool orient) {
  _orient = orient;
  return *this;
}

void PathTween::Begin() {
  std::vector<Vec3> points;
  points.reserve(_waypoints.size() + 1);
  points.push_back(_object->transform().LocalPosition());
  points.insert(points.end(), _waypoints.begin(), _waypoints.end());
  _path.emplace(std::move(points), _type, _mode, _resolution);
  _lastFraction = 0;
  Notify(0);
}

void PathTween::Apply(float eased, float /*progress*/) {
  // Back and elastic eases leave 0 to 1, and the path has nothing beyond its ends.
  const float f = Clamp01(eased);
  Transform& t = _object->transform();
  t.SetLocalPosition(_path->PointAt(f));
  if (_orient && f != _lastFraction) {
    // Look along the way the object is going, which is backwards on the way back of a yoyo.
    constexpr float kAhead = 0.01f;
    Vec3 a = _path->PointAt(f - kAhead), b = _path->PointAt(f + kAhead);
    Vec3 along = f > _lastFraction ? b - a : a - b;
    if (along.SqrLength() > 1e-10f) t.SetLocalRotation(Quat::LookRotation(along.Normalized()));
  }
  const auto& stops = _path->Stops();
  const float last = _lastFraction;
  // Stored before any callback runs: one that calls Complete() re-enters Apply, which must compare
  // with this step's fraction.
  _lastFraction = f;
  if (f > last) {
    // The range leaves out last and includes f, so a stop landed on exactly is reported once:
    // going from 0.25 to 0.5 reports a stop at 0.5, and the next step skips it.
    for (size_t i = 0; i < stops.size(); ++i)
      if (stops[i].fraction > last && stops[i].fraction <= f) Notify(stops[i].point);
  } else if (f < last) {
    for (size_t i = stops.size(); i-- > 0;)
      if (stops[i].fraction >= f && stops[i].fraction < last) Notify(stops[i].point);
  }
}

void PathTween::OnLoopStart(bool /*backwards*/) {
  if (GetLoopType() != LoopType::Restart) return;
  // Back to the start for the next lap; a closed path is already there and has said so.
  _lastFraction = 0;
  if (_mode == PathMode::Open) Notify(0);
}

void PathTween::Notify(int point) {
  // Checked for each point, since the callback for one stop may end the tween or its object before
  // the next.
  if (!_onWaypoint || !NotificationsOn() || HasEnded() || !_object) return;
  _onWaypoint(point);
}

}  // namespace engine
