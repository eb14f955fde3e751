/*
 * Starts a path tween from the settings of a PathFollower beside it at creation, logs through the
 * tween's waypoint callback, and kills the tween on destruction.
 */
#include "game/world/path_options.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/reflect/type_builder.hpp"
#include "engine/tween/path_follower.hpp"
#include "engine/tween/tweens.hpp"

void PathOptions::OnCreate() {
  const engine::PathFollower* path = GetComponent<engine::PathFollower>();
  if (!path) return;
  engine::PathTween& tween =
      engine::Tweens::FollowPath(transform(), path->waypoints, path->duration, path->pathType, path->pathMode, path->resolution);
  tween.OnWaypointChange([this](int value) { OnWaypointChange(value); });
  _tween.Reset(&tween);
}

void PathOptions::OnDestroy() {
  // The waypoint callback holds a plain `this`, so a tween that ran on after this component was
  // gone would call into freed memory. `_tween` is still empty if OnCreate found no PathFollower.
  if (engine::PathTween* tween = _tween.Get()) tween->Kill();
}

void PathOptions::OnWaypointChange(int value) { engine::Log::Info("Point " + std::to_string(value)); }

PAWTRAIL_REFLECT(PathOptions, "PathOptions") { t.Base<engine::Component>(); }
