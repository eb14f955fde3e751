#pragma once
// Making and ending tweens. Each function starts a tween on the current engine and returns it
// for further settings:
//
//   Tweens::MoveTo(camera.transform(), goal, 2.0f).SetEase(Ease::InOutCubic).OnComplete([this] { Done(); });
//   Tweens::PunchScale(label.transform(), {0.5f, 0.5f, 0.5f}, 0.2f, 10, 1);
//   Tweens::FadeAlpha(image, image.color, 0, 0.5f);                   // a Color field of a component
//   Tweens::FadeAlpha(image, [&] { return image.Color(); }, [&](const Color& c) { image.SetColor(c); }, 1, 0.5f);
//
// Keep a Ref<Tween> to pause, play, complete or kill one later. Tween behaviour and lifetime:
// tween.hpp; paths: path_tween.hpp.
#include <functional>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/tween/path_tween.hpp"
#include "engine/tween/tween.hpp"

namespace engine {

class Transform;
class TweenModule;

class Tweens {
 public:
  // Moves the world position to `worldTarget`.
  static Tween& MoveTo(Transform& transform, const Vec3& worldTarget, float duration);
  // Swings the local scale towards start + punch and back, `vibrato` times, shrinking to rest at
  // the start scale. `elasticity` (0 to 1) is how far the swings go past the start the other way.
  // A punch on an object still punching takes over from it, so the object comes to rest at the
  // scale it had before either punch. With reduced motion (TweenModule::SetReducedMotion) the
  // punch keeps its duration and callbacks but does not move.
  static Tween& PunchScale(Transform& transform, const Vec3& punch, float duration, int vibrato = 10,
                           float elasticity = 1);
  // Fades the alpha of a colour that belongs to `owner` (the tween ends with it).
  static Tween& FadeAlpha(Object& owner, Color& color, float endAlpha, float duration);
  static Tween& FadeAlpha(Object& owner, std::function<Color()> get, std::function<void(const Color&)> set,
                          float endAlpha, float duration);
  // Any float that belongs to `owner`.
  static Tween& To(Object& owner, std::function<float()> get, std::function<void(float)> set, float endValue,
                   float duration);
  static PathTween& FollowPath(Transform& transform, std::vector<Vec3> waypoints, float duration,
                               PathType type = PathType::Linear, PathMode mode = PathMode::Open, int resolution = 10);

  // End every running tween on a target (for a transform: on its scene object). They return how
  // many were ended.
  static int Complete(const Object& target, bool withCallbacks = false);
  static int Complete(const Transform& target, bool withCallbacks = false);
  static int Kill(const Object& target);
  static int Kill(const Transform& target);
  static bool IsTweening(const Object& target);
  static bool IsTweening(const Transform& target);

  static TweenModule& Module();
};

}  // namespace engine
