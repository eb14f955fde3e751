#include "engine/anim/procedural_pose.hpp"

#include <cmath>

#include "engine/reflect/type_builder.hpp"

namespace engine {
namespace {

struct Pose {
  float lift = 0;   // body height over its rest
  float roll = 0;   // body roll, degrees
  float swing = 0;  // leg swing, degrees
};

Pose PoseOf(const AnimatorState* state, float t, const ProceduralPose& p) {
  Pose pose;
  if (!state) return pose;
  const float cycle = 2 * kPi * t;
  switch (state->motion) {
    case PoseMotion::None: break;
    case PoseMotion::Idle: pose.lift = p.bob * 0.3f * (0.5f - 0.5f * std::cos(cycle)); break;
    case PoseMotion::Walk:
      pose.lift = p.bob * std::fabs(std::sin(cycle));
      pose.swing = p.stride * std::sin(cycle);
      break;
    case PoseMotion::Jump: pose.lift = p.jumpHeight * 4 * t * (1 - t); break;
    case PoseMotion::Fall: pose.roll = p.fallAngle * t * t * (3 - 2 * t); break;
  }
  return pose;
}

}  // namespace

void ProceduralPose::OnFirstFrame() {
  if (SceneObject* b = body.Get()) _bodyRest = {b->transform().LocalPosition(), b->transform().LocalRotation()};
  _legRest.clear();
  for (auto& leg : legs) _legRest.push_back(leg ? leg->transform().LocalRotation() : Quat::Identity());
}

void ProceduralPose::OnLateFrame() {
  Animator* a = animator.Get();
  if (!a) a = GetComponent<Animator>();
  if (!a) return;
  const AnimatorSample s = a->Sample();
  if (!s.state) return;
  const Pose from = PoseOf(s.state, s.time, *this), to = PoseOf(s.next, s.nextTime, *this);
  const float w = s.next ? s.blend : 0;
  const Pose pose{LerpF(from.lift, to.lift, w), LerpF(from.roll, to.roll, w), LerpF(from.swing, to.swing, w)};

  if (SceneObject* b = body.Get()) {
    b->transform().SetLocalPosition(_bodyRest.position + Vec3{0, pose.lift, 0});
    b->transform().SetLocalRotation(_bodyRest.rotation * Quat::Euler(0, 0, pose.roll));
  }
  for (size_t i = 0; i < legs.size() && i < _legRest.size(); ++i)
    if (SceneObject* leg = legs[i].Get())
      leg->transform().SetLocalRotation(_legRest[i] * Quat::Euler(i % 2 == 0 ? pose.swing : -pose.swing, 0, 0));
}

}  // namespace engine

PAWTRAIL_REFLECT(engine::ProceduralPose, "ProceduralPose") {
  t.Base<engine::Component>();
  t.Field("animator", &engine::ProceduralPose::animator);
  t.Field("body", &engine::ProceduralPose::body);
  t.Field("legs", &engine::ProceduralPose::legs);
  t.Field("stride", &engine::ProceduralPose::stride);
  t.Field("bob", &engine::ProceduralPose::bob);
  t.Field("jumpHeight", &engine::ProceduralPose::jumpHeight);
  t.Field("fallAngle", &engine::ProceduralPose::fallAngle);
}
