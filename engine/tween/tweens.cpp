/*
 * Builds the concrete tweens and hands them to the module, which owns and advances them.
 * MoveTween, PunchScaleTween and FloatTween set up their start in Begin and write through Apply;
 * both FadeAlpha forms reduce to a FloatTween by way of To. Complete, Kill and IsTweening ask the
 * module for the running tweens whose target is the given object, and their Transform overloads
 * pass on the transform's scene object.
 */
#include "engine/tween/tweens.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/tween/tween_module.hpp"

namespace engine {
namespace {

// Exactly a at 0, exactly b at 1, and exactly a all along when a equals b.
Vec3 Mix(const Vec3& a, const Vec3& b, float t) { return t == 1 ? b : a + (b - a) * t; }

class MoveTween : public Tween {
 public:
  MoveTween(SceneObject& target, const Vec3& end, float duration) : Tween(target, duration), _object(&target), _end(end) {}

 protected:
  void Begin() override { _start = _object->transform().Position(); }
  void Apply(float eased, float) override { _object->transform().SetPosition(Mix(_start, _end, eased)); }

 private:
  Ref<SceneObject> _object;
  Vec3 _start, _end;
};

// Computes each step from a fixed rest scale and not from the current one, so errors do not build
// up over the swings.
class PunchScaleTween : public Tween {
 public:
  PunchScaleTween(SceneObject& target, const Vec3& punch, float duration, int vibrato, float elasticity)
      : Tween(target, duration, Ease::Linear),
        _object(&target),
        _punch(punch),
        _vibrato(vibrato < 0 ? 0 : vibrato),
        _elasticity(Clamp01(elasticity)) {}

  // Rest at the scale an earlier punch would have come back to.
  void TakeOver(const PunchScaleTween& earlier) {
    // An earlier punch that has not run yet and took over nothing has no rest to give; Begin then
    // reads the object's scale, which that punch never touched.
    if (!earlier._hasRest) return;
    _rest = earlier._rest;
    _hasRest = true;
  }

 protected:
  void Begin() override {
    if (!_hasRest) _rest = _object->transform().LocalScale();
    _hasRest = true;
  }
  void Apply(float eased, float) override {
    // 1 + 2 × vibrato half swings, the backward ones cut by the elasticity, all fading out
    // linearly so that the last one ends exactly at rest.
    const float t = Clamp01(eased);
    // With vibrato 2 there are five half swings: at t = 0.3 the sine is -1, an elasticity of 0.5
    // makes it -0.5, and the fade of 0.7 leaves -0.35 of the punch.
    float swing = std::sin(kPi * t * static_cast<float>(1 + 2 * _vibrato));
    if (swing < 0) swing *= _elasticity;
    const float amount = (1 - t) * swing;
    _object->transform().SetLocalScale(t >= 1 ? _rest : _rest + _punch * amount);
  }

 private:
  Ref<SceneObject> _object;
  Vec3 _punch;
  int _vibrato;
  float _elasticity;
  Vec3 _rest;
  bool _hasRest = false;
};

class FloatTween : public Tween {
 public:
  FloatTween(Object& owner, std::function<float()> get, std::function<void(float)> set, float end, float duration)
      : Tween(owner, duration), _get(std::move(get)), _set(std::move(set)), _end(end) {}

 protected:
  void Begin() override { _start = _get(); }
  // At 1 the end value is set as given, since start plus difference can miss it by rounding.
  void Apply(float eased, float) override { _set(eased == 1 ? _end : _start + (_end - _start) * eased); }

 private:
  std::function<float()> _get;
  std::function<void(float)> _set;
  float _start = 0, _end;
};

}  // namespace

TweenModule& Tweens::Module() { return *Engine::Instance()->GetOrAddModule<TweenModule>(); }

Tween& Tweens::MoveTo(Transform& transform, const Vec3& worldTarget, float duration) {
  return Module().Add<MoveTween>(transform.sceneObject(), worldTarget, duration);
}

Tween& Tweens::PunchScale(Transform& transform, const Vec3& punch, float duration, int vibrato, float elasticity) {
  TweenModule& module = Module();
  const Vec3 swing = module.ReducedMotion() ? Vec3{} : punch;
  auto& tween = module.Add<PunchScaleTween>(transform.sceneObject(), swing, duration, vibrato, elasticity);
  // Two punches at once would leave the object at a swollen scale: the later one would take a
  // mid-swing scale for its rest. It takes over the earlier one's rest instead.
  for (Tween* other : module.TweensOf(transform.sceneObject())) {
    auto* earlier = dynamic_cast<PunchScaleTween*>(other);
    // The new tween is already in the module's list, so it has to skip itself or it would be
    // killed here.
    if (!earlier || earlier == &tween) continue;
    tween.TakeOver(*earlier);
    // Kill also drops the earlier punch's OnComplete, so that callback does not run.
    earlier->Kill();
  }
  return tween;
}

Tween& Tweens::FadeAlpha(Object& owner, Color& color, float endAlpha, float duration) {
  // The lambdas hold this address, so the colour must stay in place for as long as the tween runs.
  Color* c = &color;
  return To(owner, [c] { return c->a; }, [c](float a) { c->a = a; }, endAlpha, duration);
}

Tween& Tweens::FadeAlpha(Object& owner, std::function<Color()> get, std::function<void(const Color&)> set,
                         float endAlpha, float duration) {
  auto alpha = [get] { return get().a; };
  auto setAlpha = [get, set](float a) {
    // Reads the whole colour again at each step, so changes made to its other channels during the
    // fade are kept.
    Color c = get();
    c.a = a;
    set(c);
  };
  return To(owner, alpha, setAlpha, endAlpha, duration);
}

Tween& Tweens::To(Object& owner, std::function<float()> get, std::function<void(float)> set, float endValue,
                  float duration) {
  return Module().Add<FloatTween>(owner, std::move(get), std::move(set), endValue, duration);
}

PathTween& Tweens::FollowPath(Transform& transform, std::vector<Vec3> waypoints, float duration, PathType type,
                              PathMode mode, int resolution) {
  return Module().Add<PathTween>(transform.sceneObject(), std::move(waypoints), duration, type, mode, resolution);
}

int Tweens::Complete(const Object& target, bool withCallbacks) {
  TweenModule& module = Module();
  // Listed before any callback runs, so tweens that a completion callback starts are neither ended
  // nor counted.
  auto tweens = module.TweensOf(target);
  for (Tween* t : tweens) t->Complete(withCallbacks);
  module.FreeEnded();
  return static_cast<int>(tweens.size());
}

int Tweens::Complete(const Transform& target, bool withCallbacks) { return Complete(target.sceneObject(), withCallbacks); }

int Tweens::Kill(const Object& target) {
  TweenModule& module = Module();
  auto tweens = module.TweensOf(target);
  for (Tween* t : tweens) t->Kill();
  module.FreeEnded();
  return static_cast<int>(tweens.size());
}

// A tween owned by a component, such as a fade, has that component as its target and is not
// matched through the transform.
int Tweens::Kill(const Transform& target) { return Kill(target.sceneObject()); }

bool Tweens::IsTweening(const Object& target) { return !Module().TweensOf(target).empty(); }

bool Tweens::IsTweening(const Transform& target) { return IsTweening(target.sceneObject()); }

}  // namespace engine
