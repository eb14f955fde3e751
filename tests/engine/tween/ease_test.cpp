// Ease curves at fixed points, against the closed forms of the standard set.
#include <gtest/gtest.h>

#include <limits>

#include "engine/tween/ease.hpp"

using engine::Ease;

namespace {

// One curve with its expected values at a quarter, half and three quarters of the way; the ends
// are the same for each curve, so they are not stored.
struct EaseCase {
  Ease ease;
  const char* name;
  float at25, at50, at75;
};

const EaseCase kCases[] = {
    {Ease::Linear, "Linear", 0.25f, 0.5f, 0.75f},
    {Ease::InSine, "InSine", 0.076120f, 0.292893f, 0.617317f},
    {Ease::OutSine, "OutSine", 0.382683f, 0.707107f, 0.923880f},
    {Ease::InOutSine, "InOutSine", 0.146447f, 0.5f, 0.853553f},
    {Ease::InQuad, "InQuad", 0.0625f, 0.25f, 0.5625f},
    {Ease::OutQuad, "OutQuad", 0.4375f, 0.75f, 0.9375f},
    {Ease::InOutQuad, "InOutQuad", 0.125f, 0.5f, 0.875f},
    {Ease::InCubic, "InCubic", 0.015625f, 0.125f, 0.421875f},
    {Ease::OutCubic, "OutCubic", 0.578125f, 0.875f, 0.984375f},
    {Ease::InOutCubic, "InOutCubic", 0.0625f, 0.5f, 0.9375f},
    {Ease::InQuart, "InQuart", 0.003906f, 0.0625f, 0.316406f},
    {Ease::OutQuart, "OutQuart", 0.683594f, 0.9375f, 0.996094f},
    {Ease::InOutQuart, "InOutQuart", 0.03125f, 0.5f, 0.96875f},
    {Ease::InQuint, "InQuint", 0.000977f, 0.03125f, 0.237305f},
    {Ease::OutQuint, "OutQuint", 0.762695f, 0.96875f, 0.999023f},
    {Ease::InOutQuint, "InOutQuint", 0.015625f, 0.5f, 0.984375f},
    {Ease::InExpo, "InExpo", 0.005524f, 0.03125f, 0.176777f},
    {Ease::OutExpo, "OutExpo", 0.823223f, 0.96875f, 0.994476f},
    {Ease::InOutExpo, "InOutExpo", 0.015625f, 0.5f, 0.984375f},
    {Ease::InCirc, "InCirc", 0.031754f, 0.133975f, 0.338562f},
    {Ease::OutCirc, "OutCirc", 0.661438f, 0.866025f, 0.968246f},
    {Ease::InOutCirc, "InOutCirc", 0.066987f, 0.5f, 0.933013f},
    {Ease::InBack, "InBack", -0.064137f, -0.087698f, 0.182590f},
    {Ease::OutBack, "OutBack", 0.817410f, 1.087697f, 1.064137f},
    {Ease::InOutBack, "InOutBack", -0.099682f, 0.5f, 1.099682f},
    {Ease::InElastic, "InElastic", -0.005524f, -0.015625f, 0.088388f},
    {Ease::OutElastic, "OutElastic", 0.911612f, 1.015625f, 1.005524f},
    {Ease::InOutElastic, "InOutElastic", 0.011969f, 0.5f, 0.988031f},
    {Ease::InBounce, "InBounce", 0.027344f, 0.234375f, 0.527344f},
    {Ease::OutBounce, "OutBounce", 0.472656f, 0.765625f, 0.972656f},
    {Ease::InOutBounce, "InOutBounce", 0.117188f, 0.5f, 0.882812f},
};

}  // namespace

TEST(Ease, EveryCurveMatchesItsClosedFormAndLandsExactlyOnItsEnds) {
  for (const EaseCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // The ends are compared exactly, since a tween must land on its target. A bare formula can
    // miss: 2^(10t - 10) for InExpo is still about 0.001 at t = 0.
    EXPECT_EQ(engine::Evaluate(c.ease, 0), 0.0f);
    EXPECT_EQ(engine::Evaluate(c.ease, 1), 1.0f);
    // The tolerance covers the six decimals of the table and float rounding.
    EXPECT_NEAR(engine::Evaluate(c.ease, 0.25f), c.at25, 2e-6f);
    EXPECT_NEAR(engine::Evaluate(c.ease, 0.5f), c.at50, 2e-6f);
    EXPECT_NEAR(engine::Evaluate(c.ease, 0.75f), c.at75, 2e-6f);
  }
}

TEST(Ease, ProgressOutsideTheTweenIsClamped) {
  // Without the clamp, the cubic of OutBack would give about -4.3 here.
  EXPECT_EQ(engine::Evaluate(Ease::OutBack, -0.5f), 0.0f);
  EXPECT_EQ(engine::Evaluate(Ease::InElastic, 1.5f), 1.0f);
  // NaN fails each ordered comparison, so a clamp that tests only for below 0 and above 1 would
  // let it through; it has to count as the start.
  EXPECT_EQ(engine::Evaluate(Ease::InQuad, std::numeric_limits<float>::quiet_NaN()), 0.0f);
}
