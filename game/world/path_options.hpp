#pragma once
// Follows the path of the PathFollower on the same object with a path tween of its own (same
// waypoints, duration, type, mode and resolution) and logs "Point <n>" as the object reaches each
// waypoint: a way to watch a path while authoring it. The PathFollower should not play as well
// (autoPlay off), or two tweens move the object.
#include "engine/core/component.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/tween/path_tween.hpp"

class PathOptions : public engine::Component {
 public:
  void OnCreate() override;
  void OnDestroy() override;
  void OnWaypointChange(int value);

 private:
  engine::Ref<engine::PathTween> _tween;
};
