#pragma once
// Poses a model built from primitives after the state of its Animator, in the late-frame phase:
// each state names a motion (PoseMotion) and the pose blends the motions of the state and of
// the state a transition leads to.
//   Idle  the body breathes a little.
//   Walk  the legs swing and the body bobs, one cycle per play of the state, so a walk state
//         with a speed parameter ("Speed") steps faster as the parameter grows.
//   Jump  the body leaps up and lands over one play (a scare).
//   Fall  the body rolls over onto its side and stays there (dying).
// Bones are moved relative to the rest pose they had at the pose's first frame. The body
// should be a child of the moving object, so the pose never fights physics over the root.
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
  float stride = 30;                  // degrees of leg swing either way
  float bob = 0.05f;                  // height of the walking bob
  float jumpHeight = 0.5f;
  float fallAngle = 90;               // degrees rolled when fallen

  void OnFirstFrame() override;
  void OnLateFrame() override;

 private:
  struct Rest {
    Vec3 position;
    Quat rotation;
  };
  Rest _bodyRest;
  std::vector<Quat> _legRest;
};

}  // namespace engine
