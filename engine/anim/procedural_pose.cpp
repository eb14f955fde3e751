/*
 * Turns the Animator's current sample into bone transforms. OnFirstFrame records the rest pose,
 * and OnLateFrame computes one Pose for the current state and one for the next, blends them and
 * applies the result on top of the rest pose. Since nothing is added to last frame's transforms,
 * errors do not build up, but the rest pose must be recorded first.
 */
#include "engine/anim/procedural_pose.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/reflect/type_builder.hpp"

namespace engine {
namespace {

struct Pose {
  float lift = 0;   // body height over its rest
  float roll = 0;   // body roll, degrees
  float swing = 0;  // limb swing, -1 to 1 of the full swing
  float walk = 0;   // share of the walking lean
  float wag = 0;    // share of the full tail wag
};

// Takes t as the share of one play, 0 to 1. A null state gives the all-zero pose, which is what
// the caller gets for the next state when no transition is running.
Pose PoseOf(const AnimatorState* state, float t, const ProceduralPose& p) {
  Pose pose;
  if (!state) return pose;
  const float cycle = 2 * kPi * t;
  switch (state->motion) {
    case PoseMotion::None: break;
    case PoseMotion::Idle:
      // Rises from 0 to 0.3 of bob at mid-play and back; with the default bob of 0.05 the peak is
      // 0.015.
      pose.lift = p.bob * 0.3f * (0.5f - 0.5f * std::cos(cycle));
      pose.wag = 1;
      break;
    case PoseMotion::Walk:
      // The absolute value gives two rises per cycle, one for each swing of the legs.
      pose.lift = p.bob * std::fabs(std::sin(cycle));
      pose.swing = std::sin(cycle);
      pose.walk = 1;
      pose.wag = 0.5f;
      break;
    case PoseMotion::Jump:
      // A parabola that is 0 at both ends and reaches jumpHeight at t = 0.5; at t = 0.25 it is at
      // 0.75 of it.
      pose.lift = p.jumpHeight * 4 * t * (1 - t);
      pose.wag = 1;
      break;
    case PoseMotion::Fall: {
      // Smoothstep, so the fall starts and ends gently: t = 0.25 gives about 0.16, t = 0.5 gives
      // 0.5.
      const float s = t * t * (3 - 2 * t);
      pose.roll = p.fallAngle * s;
      pose.lift = -p.fallDrop * s;
      break;
    }
  }
  return pose;
}

}  // namespace

void ProceduralPose::OnFirstFrame() {
  if (SceneObject* b = body.Get()) _bodyRest = {b->transform().LocalPosition(), b->transform().LocalRotation()};
  auto restOf = [](const std::vector<Ref<SceneObject>>& bones, std::vector<Quat>& out) {
    out.clear();
    // An empty slot still gets an entry, which keeps the rest rotations aligned with the bone
    // indices.
    for (auto& bone : bones) out.push_back(bone ? bone->transform().LocalRotation() : Quat::Identity());
  };
  restOf(legs, _legRest);
  restOf(arms, _armRest);
  if (SceneObject* t = tail.Get()) _tailRest = t->transform().LocalRotation();
}

void ProceduralPose::OnLateFrame() {
  // Only the look changes: a run that shows nothing leaves the hook out from now on.
  if (!Engine::Instance()->Presents()) return Component::OnLateFrame();
  Animator* a = animator.Get();
  if (!a) a = GetComponent<Animator>();
  if (!a) return;
  const AnimatorSample s = a->Sample();
  if (!s.state) return;
  const Pose from = PoseOf(s.state, s.time, *this), to = PoseOf(s.next, s.nextTime, *this);
  // Without a next state the weight is 0, so the zero pose does not dilute the current one.
  const float w = s.next ? s.blend : 0;
  const Pose pose{LerpF(from.lift, to.lift, w), LerpF(from.roll, to.roll, w), LerpF(from.swing, to.swing, w),
                  LerpF(from.walk, to.walk, w), LerpF(from.wag, to.wag, w)};

  if (SceneObject* b = body.Get()) {
    b->transform().SetLocalPosition(_bodyRest.position + Vec3{0, pose.lift, 0});
    b->transform().SetLocalRotation(_bodyRest.rotation * Quat::Euler(walkLean * pose.walk, 0, pose.roll));
  }
  const float legAngle = stride * pose.swing, armAngle = armSwing * pose.swing;
  // The second bound leaves alone any leg added to the list after the rest pose was recorded.
  for (size_t i = 0; i < legs.size() && i < _legRest.size(); ++i)
    if (SceneObject* leg = legs[i].Get())
      leg->transform().SetLocalRotation(_legRest[i] * Quat::Euler(i % 2 == 0 ? legAngle : -legAngle, 0, 0));
  for (size_t i = 0; i < arms.size() && i < _armRest.size(); ++i)
    if (SceneObject* arm = arms[i].Get())
      arm->transform().SetLocalRotation(_armRest[i] * Quat::Euler(i % 2 == 0 ? -armAngle : armAngle, 0, 0));
  if (SceneObject* t = tail.Get()) {
    // Separate from the state's time, so the wag keeps its rhythm when the state changes.
    _wagClock += Time::DeltaTime();
    const float wag = tailWag * pose.wag * std::sin(static_cast<float>(2 * kPi * tailWagRate * _wagClock));
    t->transform().SetLocalRotation(_tailRest * Quat::Euler(0, wag, 0));
  }
}

}  // namespace engine

PAWTRAIL_REFLECT(engine::ProceduralPose, "ProceduralPose") {
  t.Base<engine::Component>();
  t.Field("animator", &engine::ProceduralPose::animator);
  t.Field("body", &engine::ProceduralPose::body);
  t.Field("legs", &engine::ProceduralPose::legs);
  t.Field("arms", &engine::ProceduralPose::arms);
  t.Field("tail", &engine::ProceduralPose::tail);
  t.Field("stride", &engine::ProceduralPose::stride);
  t.Field("armSwing", &engine::ProceduralPose::armSwing);
  t.Field("walkLean", &engine::ProceduralPose::walkLean);
  t.Field("tailWag", &engine::ProceduralPose::tailWag);
  t.Field("tailWagRate", &engine::ProceduralPose::tailWagRate);
  t.Field("bob", &engine::ProceduralPose::bob);
  t.Field("jumpHeight", &engine::ProceduralPose::jumpHeight);
  t.Field("fallAngle", &engine::ProceduralPose::fallAngle);
  t.Field("fallDrop", &engine::ProceduralPose::fallDrop);
}
