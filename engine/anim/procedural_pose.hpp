#pragma once
// Poses a model built from primitives after the state of its Animator, in the late-frame phase:
// each state names a motion (PoseMotion) and the pose blends the motions of the state and of
// the state a transition leads to.
//   Idle  the body breathes a little.
//   Walk  the legs swing and the body bobs, one cycle per play of the state, so a walk state
//         with a speed parameter ("Speed") steps faster as the parameter grows. Arms swing
//         against the legs (arm i with leg i's opposite), the body leans into the walk.
//   Jump  the body leaps up and lands over one play (a scare).
//   Fall  the body rolls over onto its side, sinking by `fallDrop`, and stays there (dying).
// A tail wags about its own up axis on a clock of its own (`tailWagRate` wags a second), fully
// while idle or leaping, half while walking, not at all once fallen.
// Bones are moved relative to the rest pose they had at the pose's first frame. The body
// should be a child of the moving object, so the pose never fights physics over the root, and
// the pose leaves every other bone (a head that looks around) alone.
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/core/component.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {

class ProceduralPose : public Component {
 public:
  Ref<Animator> animator;             // empty: the Animator on this object
  Ref<SceneObject> body;              // bobs, jumps and falls
  std::vector<Ref<SceneObject>> legs;  // swing about their x axis, neighbours in opposite phase
  std::vector<Ref<SceneObject>> arms;  // swing about their x axis against the legs
  Ref<SceneObject> tail;
  float stride = 30;                  // degrees of leg swing either way
  float armSwing = 0;                 // degrees of arm swing either way
  float walkLean = 0;                 // degrees the body pitches forward while walking
  float tailWag = 0;                  // degrees of tail wag either way
  float tailWagRate = 2.5f;           // wags a second
  float bob = 0.05f;                  // height of the walking bob
  float jumpHeight = 0.5f;
  float fallAngle = 90;               // degrees rolled when fallen
  float fallDrop = 0;                 // how far the body sinks as it falls, so it lies on the ground

  void OnFirstFrame() override;
  void OnLateFrame() override;

 private:
  struct Rest {
    Vec3 position;
    Quat rotation;
  };
  Rest _bodyRest;
  std::vector<Quat> _legRest, _armRest;
  Quat _tailRest;
  double _wagClock = 0;
};

}  // namespace engine
