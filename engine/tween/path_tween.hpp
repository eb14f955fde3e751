#pragma once
// Moves an object along a path of waypoints. The path starts where the object stands when the
// tween first runs (point 0) and goes through the waypoints (points 1 to n); a closed path runs
// back to point 0. Points are in the parent's space (world space for a root object), so a path
// authored in a template moves with the template. Linear ease unless told otherwise.
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/tween/path.hpp"
#include "engine/tween/tween.hpp"

namespace engine {

class PathTween : public Tween {
 public:
  PathTween(SceneObject& target, std::vector<Vec3> waypoints, float duration, PathType type, PathMode mode,
            int resolution);

  // Called with the index of each point the object reaches, in the order it reaches them:
  // 0 as it sets off, then 1, 2, ...; a closed path reports 0 again at the end of each lap, a
  // restarting open path as it jumps back to the start.
  PathTween& OnWaypointChange(std::function<void(int)> callback);
  // Turns the object to face along the path as it moves.
  PathTween& SetOrientToPath(bool orient);

  const std::vector<Vec3>& Waypoints() const { return _waypoints; }
  PathType Type() const { return _type; }
  PathMode Mode() const { return _mode; }
  int Resolution() const { return _resolution; }

 protected:
  void Begin() override;
  void Apply(float eased, float progress) override;
  void OnLoopStart(bool backwards) override;

 private:
  void Notify(int point);

  Ref<SceneObject> _object;
  std::vector<Vec3> _waypoints;
  PathType _type;
  PathMode _mode;
  int _resolution;
  bool _orient = false;
  std::optional<Path> _path;
  float _lastFraction = 0;
  std::function<void(int)> _onWaypoint;
};

}  // namespace engine
