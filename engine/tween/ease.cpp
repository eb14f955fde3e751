/*
 * Computes easing curves from a small set of "in" shapes. The out form of a shape is its mirror
 * image and the in-out form joins both halves, so most cases in the switch only combine a shape
 * with a helper. The end points are settled before any formula runs. The curve names are
 * registered during static initialisation.
 */
#include "engine/tween/ease.hpp"

#include <cmath>

#include "engine/core/math.hpp"
#include "engine/reflect/type_builder.hpp"

namespace engine {
namespace {

constexpr float kBack = 1.70158f;          // about 10 % overshoot
// InOut halves the curve, so the dip must be twice as deep: this constant gives about 20 %, which
// halves to the same 10 %.
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas with the same curvature, each shifted so that neighbours meet at 1. At t = 1 / d
// the first gives 1, and the second gives 0.25 + 0.75, also 1. The added constants are the low
// points of the later bounces.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// In-out curves run the in curve over the first half and its mirror over the second.
template <class F>
float InOut(F in, float t) {
  // With the square curve, t = 0.75 runs in(0.5) = 0.25 and gives 1 - 0.125 = 0.875. Both halves
  // meet at 0.5 when in(1) is 1.
  return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

float InPow(float t, int n) {
  float r = 1;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  if (!(t > 0)) return 0;  // NaN included
  // Fixing the ends here makes them exact: the elastic formula, for one, is not quite 0 at 0. It
  // also keeps the square root in circ from a negative argument.
  if (t >= 1) return 1;
  auto in = [](int n) { return [n](float x) { return InPow(x, n); }; };
  // Turns the curve by half a circle about its middle: the square curve at 0.25 gives 1 - 0.75 *
  // 0.75 = 0.4375.
  auto out = [](auto f, float x) { return 1 - f(1 - x); };
  auto sine = [](float x) { return 1 - std::cos(x * kPi / 2); };
  auto expo = [](float x) { return x <= 0 ? 0.0f : std::pow(2.0f, 10 * x - 10); };
  auto circ = [](float x) { return 1 - std::sqrt(1 - x * x); };
  auto back = [](float x) { return (kBack + 1) * x * x * x - kBack * x * x; };
  auto backInOut = [](float x) { return x * x * ((kBackInOut + 1) * x - kBackInOut); };
  auto elastic = [](float x) { return -std::pow(2.0f, 10 * x - 10) * std::sin((10 * x - 10.75f) * (2 * kPi / 3)); };
  // A longer wave than in elastic, because InOut plays the curve at double speed. The phase
  // changes with the period so that the curve still reaches 1 at x = 1.
  auto elasticInOut = [](float x) { return -std::pow(2.0f, 10 * x - 10) * std::sin((10 * x - 11.125f) * (2 * kPi / 4.5f)); };
  auto bounce = [](float x) { return 1 - OutBounce(1 - x); };

  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return sine(t);
    case Ease::OutSine: return out(sine, t);
    case Ease::InOutSine: return InOut(sine, t);
    case Ease::InQuad: return in(2)(t);
    case Ease::OutQuad: return out(in(2), t);
    case Ease::InOutQuad: return InOut(in(2), t);
    case Ease::InCubic: return in(3)(t);
    case Ease::OutCubic: return out(in(3), t);
    case Ease::InOutCubic: return InOut(in(3), t);
    case Ease::InQuart: return in(4)(t);
    case Ease::OutQuart: return out(in(4), t);
    case Ease::InOutQuart: return InOut(in(4), t);
    case Ease::InQuint: return in(5)(t);
    case Ease::OutQuint: return out(in(5), t);
    case Ease::InOutQuint: return InOut(in(5), t);
    case Ease::InExpo: return expo(t);
    case Ease::OutExpo: return out(expo, t);
    case Ease::InOutExpo: return InOut(expo, t);
    case Ease::InCirc: return circ(t);
    case Ease::OutCirc: return out(circ, t);
    case Ease::InOutCirc: return InOut(circ, t);
    case Ease::InBack: return back(t);
    case Ease::OutBack: return out(back, t);
    case Ease::InOutBack: return InOut(backInOut, t);
    case Ease::InElastic: return elastic(t);
    case Ease::OutElastic: return out(elastic, t);
    case Ease::InOutElastic: return InOut(elasticInOut, t);
    case Ease::InBounce: return bounce(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return InOut(bounce, t);
  }
  // Reached only by a value that is not a listed enumerator; it then moves linearly.
  return t;
}

// The numbers must match the order of the enumerators in the header: inserting a curve in the
// middle there shifts every later number here.
[[maybe_unused]] static const bool kEaseNames = [] {
  RegisterEnum<Ease>({{"Linear", 0},      {"InSine", 1},     {"OutSine", 2},      {"InOutSine", 3},
                      {"InQuad", 4},      {"OutQuad", 5},    {"InOutQuad", 6},    {"InCubic", 7},
                      {"OutCubic", 8},    {"InOutCubic", 9}, {"InQuart", 10},     {"OutQuart", 11},
                      {"InOutQuart", 12}, {"InQuint", 13},   {"OutQuint", 14},    {"InOutQuint", 15},
                      {"InExpo", 16},     {"OutExpo", 17},   {"InOutExpo", 18},   {"InCirc", 19},
                      {"OutCirc", 20},    {"InOutCirc", 21}, {"InBack", 22},      {"OutBack", 23},
                      {"InOutBack", 24},  {"InElastic", 25}, {"OutElastic", 26},  {"InOutElastic", 27},
                      {"InBounce", 28},   {"OutBounce", 29}, {"InOutBounce", 30}});
  return true;
}();

}  // namespace engine
