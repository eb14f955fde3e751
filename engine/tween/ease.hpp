#pragma once
// Easing curves: map the linear progress of a tween (0 to 1) to the progress of its value.
// Every curve gives exactly 0 at 0 and exactly 1 at 1, so a tween always lands on its end value;
// back and elastic overshoot in between. Content names them as written here ("InOutCubic").
namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

// The curve a tween gets unless it asks for another.
constexpr Ease kDefaultEase = Ease::OutQuad;

// Progress t is clamped to [0, 1].
float Evaluate(Ease ease, float t);

}  // namespace engine
