/*
 * Follows a moving obstacle as a single fraction of its path and forecasts from that where it will
 * be. See has to succeed first: it builds the world path, the sampled grid and the body sizes,
 * then lets Resync find the starting fraction. Update moves that fraction on through Advance,
 * taking the direction of a to-and-fro track from the movement it sees. At runs the same Advance
 * from the stored fraction and leaves it unchanged.
 */
#include "game/bot/hazard_track.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/collider.hpp"
#include "engine/tween/path_follower.hpp"
#include "game/world/obstacle.hpp"

namespace bot {
namespace {
constexpr int kResyncFrames = 20;
// A walker's girth, and how near a touch comes: contacts begin a little before bodies meet.
constexpr float kWalkerRadius = 0.3f;
constexpr float kTouchSlack = 0.1f;
}  // namespace

bool HazardTrack::See(Obstacle& obstacle) {
  engine::PathFollower* follower = obstacle.GetComponent<engine::PathFollower>();
  // Advance divides by the duration, so a follower without a positive one is turned down before
  // any field is set.
  if (!follower || follower->duration <= 0) return false;
  _obstacle = &obstacle;
  _follower = follower;
  const engine::Transform& t = obstacle.transform();
  const engine::Transform* parent = t.Parent();
  std::vector<engine::Vec3> points;
  points.push_back(t.Position());
  // Waypoints are in the parent's space while the obstacle's position is already in world space,
  // so only they are transformed.
  for (const engine::Vec3& p : follower->waypoints) points.push_back(parent ? parent->TransformPoint(p) : p);
  _path.emplace(points, follower->pathType, follower->pathMode, follower->resolution);
  _duration = follower->duration;
  _yoyo = follower->loopType == engine::LoopType::Yoyo;
  _nearZ = _farZ = points[0].z;
  _leftX = _rightX = points[0].x;
  for (int i = 0; i <= kSearchSteps; ++i) {
    const engine::Vec3 p = _grid[static_cast<size_t>(i)] = _path->PointAt(static_cast<float>(i) / kSearchSteps);
    _nearZ = std::min(_nearZ, p.z);
    _farZ = std::max(_farZ, p.z);
    _leftX = std::min(_leftX, p.x);
    _rightX = std::max(_rightX, p.x);
  }
  if (const engine::Collider* body = obstacle.GetComponentInChildren<engine::Collider>()) {
    const engine::Bounds b = body->WorldBounds();
    _halfX = b.extents.x;
    _halfZ = b.extents.z;
    // World bounds change with the facing, so they serve only as a fallback; a box gives its own
    // scaled size, which holds however it is turned.
    _bodyAcross = _bodyAlong = std::max(_halfX, _halfZ);
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(body)) {
      const engine::Vec3 scale = box->transform().LossyScale();
      _bodyAcross = 0.5f * std::fabs(box->size.x * scale.x);
      _bodyAlong = 0.5f * std::fabs(box->size.z * scale.z);
    }
    if (!_yoyo) _halfX = _halfZ = std::max(_halfX, _halfZ);
  }
  _position = t.Position();
  _fraction = 0;
  _direction = 1;
  // Searches with the grid, path and position, so it has to come after all three are set.
  Resync();
  return true;
}

bool HazardTrack::Stopped() const {
  const Obstacle* obstacle = _obstacle.Get();
  return obstacle && obstacle->IsPaused();
}

engine::Vec3 HazardTrack::Heading() const {
  const Obstacle* obstacle = _obstacle.Get();
  if (!obstacle) return {0, 0, 1};
  engine::Vec3 forward = obstacle->transform().Forward();
  forward.y = 0;
  const float length = forward.Length();
  return length < 1e-4f ? engine::Vec3{0, 0, 1} : forward / length;
}

bool HazardTrack::HeldBy(const engine::Vec3& walker) const {
  const Obstacle* obstacle = _obstacle.Get();
  if (!obstacle || !obstacle->IsPaused()) return false;
  engine::Vec3 to = walker - _position;
  to.y = 0;
  const engine::Vec3 heading = Heading();
  const float along = engine::Dot(to, heading);
  // The heading has unit length, so this cross product is the walker's distance to the side of the
  // line the obstacle faces along.
  const float across = std::fabs(to.x * heading.z - to.z * heading.x);
  const float distance = to.Length();
  return along <= _bodyAlong + kWalkerRadius + kTouchSlack && across <= _bodyAcross + kWalkerRadius + kTouchSlack &&
         distance > 1e-4f && along / distance >= Obstacle::kWalkerFacingCosine;
}

float HazardTrack::Advance(float fraction, float& direction, float seconds) const {
  float f = fraction + direction * seconds / _duration;
  if (_yoyo) {
    // Bounces at the ends.
    for (int guard = 0; guard < 8 && (f > 1 || f < 0); ++guard) {
      // From 0.9 with a duration of 10, going 3 seconds on gives 1.2, which folds back to 0.8 with
      // the direction now -1.
      if (f > 1) f = 2 - f;
      if (f < 0) f = -f;
      direction = -direction;
    }
    return std::clamp(f, 0.0f, 1.0f);
  }
  return f - std::floor(f);
}

engine::Vec3 HazardTrack::At(float seconds) const {
  if (!_path) return _position;
  // A copy, so that a bounce in the forecast does not turn the tracked direction.
  float direction = _direction;
  return _path->PointAt(Advance(_fraction, direction, seconds));
}

void HazardTrack::Resync() {
  // The nearest point of the track to where the hazard is seen.
  float best = _fraction, bestDistance = 1e30f;
  for (int i = 0; i <= kSearchSteps; ++i) {
    const float f = static_cast<float>(i) / kSearchSteps;
    const float d = (_grid[static_cast<size_t>(i)] - _position).SqrLength();
    if (d < bestDistance) {
      bestDistance = d;
      best = f;
    }
  }
  // Refined between its neighbours.
  float step = 1.0f / kSearchSteps;
  // Steps shrink from 1/128 to 1/4096 of the track, and a candidate replaces the best only when it
  // is nearer.
  for (int round = 0; round < 6; ++round) {
    step *= 0.5f;
    for (float f : {best - step, best + step}) {
      const float c = std::clamp(f, 0.0f, 1.0f);
      const float d = (_path->PointAt(c) - _position).SqrLength();
      if (d < bestDistance) {
        bestDistance = d;
        best = c;
      }
    }
  }
  _fraction = best;
  _framesToResync = kResyncFrames;
}

void HazardTrack::Update(float dt) {
  Obstacle* obstacle = _obstacle.Get();
  if (!obstacle || !_path) return;
  const engine::Vec3 seen = obstacle->transform().Position();
  const engine::Vec3 moved = seen - _position;
  _position = seen;
  const engine::PathFollower* follower = _follower.Get();
  _stoppedFor = obstacle->IsPaused() ? _stoppedFor + dt : 0;
  // A paused obstacle keeps its fraction, so forecasts start from where it stopped.
  if (obstacle->IsPaused() || !follower || !follower->IsPlaying()) return;
  // Which way it goes: along the track's own direction here, or against it.
  if (_yoyo && moved.SqrLength() > 1e-8f) {
    // The chord around the current fraction gives the track's local direction; movement with a
    // negative dot product against it runs backwards.
    const engine::Vec3 ahead = _path->PointAt(std::min(1.0f, _fraction + 0.01f)) - _path->PointAt(std::max(0.0f, _fraction - 0.01f));
    const float along = ahead.x * moved.x + ahead.y * moved.y + ahead.z * moved.z;
    if (std::fabs(along) > 1e-8f) _direction = along > 0 ? 1.0f : -1.0f;
  }
  _fraction = Advance(_fraction, _direction, dt);
  // Summed frame times can drift from the real position, so the fraction is searched anew after
  // every 20 moving frames.
  if (--_framesToResync <= 0) Resync();
}

}  // namespace bot
