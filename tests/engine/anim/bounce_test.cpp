// The bouncing marker on the real loop: height, landing squash, spin, and the phase offset.
#include "engine/anim/bounce.hpp"

#include <gtest/gtest.h>

#include "tests/support/engine_fixture.hpp"

using engine::Vec3;
using testing_support::EngineTest;

using BounceTest = EngineTest;

// The start values of lowest and highest lie outside the path, which runs from 2 to 2 + 0.5, so
// the first frame replaces both.
TEST_F(BounceTest, BouncesFromItsRestUpByItsHeightSquashedOnlyNearTheGround) {
  auto* marker = MakeObject("Marker");
  marker->transform().SetLocalPosition({1, 2, 3});
  auto* b = marker->AddComponent<engine::Bounce>();
  b->height = 0.5f;
  b->period = 1;
  b->squash = 0.2f;
  b->spin = 90;
  float lowest = 10, highest = -10, flattest = 1;
  // 1/60 s frames over two periods.
  for (int i = 0; i < 120; ++i) {
    // 120 frames of 1/60 s make 2 s, which is two whole bounces at a period of 1.
    StepFrames(1);
    const Vec3 p = marker->transform().LocalPosition();
    EXPECT_FLOAT_EQ(p.x, 1);
    EXPECT_FLOAT_EQ(p.z, 3);
    lowest = std::min(lowest, p.y);
    highest = std::max(highest, p.y);
    const Vec3 s = marker->transform().LocalScale();
    flattest = std::min(flattest, s.y);
    // 2.25 is the rest height 2 plus half of the 0.5 bounce: the upper half must keep its full
    // scale.
    if (p.y > 2.25f) {
      EXPECT_GT(s.y, 0.99f) << "no squash high up";
    }
    // Half of what the height loses goes into the width: at a y scale of 0.9 the x scale is 1.05.
    EXPECT_NEAR(s.x, 1 + (1 - s.y) * 0.5f, 1e-5f) << "it widens as it flattens";
  }
  EXPECT_NEAR(lowest, 2, 0.01f);
  EXPECT_NEAR(highest, 2.5f, 0.01f);
  EXPECT_LT(flattest, 0.85f);
  // Two seconds at 90 degrees a second: turned by 180.
  EXPECT_NEAR(engine::Quat::Angle(engine::Quat::Identity(), marker->transform().LocalRotation()), 180, 2);
}

TEST_F(BounceTest, APhaseOffsetKeepsNeighboursApart) {
  auto* a = MakeObject("A");
  auto* b = MakeObject("B");
  a->AddComponent<engine::Bounce>()->period = 1;
  auto* second = b->AddComponent<engine::Bounce>();
  second->period = 1;
  second->phase = 0.5f;
  // One frame of 1/60 s brings a to 0.017 of its period, hardly off the ground, and b to 0.517,
  // just past its top.
  StepFrames(1);
  EXPECT_LT(a->transform().LocalPosition().y, 0.02f);
  EXPECT_GT(b->transform().LocalPosition().y, 0.14f) << "half a period ahead: at the top";
}
