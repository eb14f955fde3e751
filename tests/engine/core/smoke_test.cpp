/*
 * Starts the engine fixture, steps three frames and checks that an object stays active.
 */
#include "tests/support/engine_fixture.hpp"

using testing_support::EngineTest;

TEST_F(EngineTest, BootsAndSteps) {
  auto* o = MakeObject("A");
  StepFrames(3);
  EXPECT_TRUE(o->ActiveInHierarchy());
}
