// Routines and delayed calls on the engine clock.
#include <gtest/gtest.h>

#include "tests/engine/core/hook_recorder.hpp"
#include "tests/support/engine_fixture.hpp"

using engine::Routine;
using testing_support::EngineTest;
using testing_support::HookRecorder;
using V = std::vector<std::string>;

namespace {
// Shared by the routines below, which append to it as they finish or pass a wait, so its order is
// the order of resumption. SetUp clears it because it outlives each test.
std::vector<std::string> trace;

// The name is taken by value: the coroutine keeps its own copy, which stays valid across waits
// after the caller's temporary is gone.
Routine WaitFrames(std::string name, int frames) {
  for (int i = 0; i < frames; ++i) co_await engine::NextFrame{};
  trace.push_back(name);
}
// The frame number in the entry shows when the wait ended, as in "half@5".
Routine WaitTime(std::string name, float s) {
  co_await engine::WaitSeconds{s};
  trace.push_back(name + "@" + std::to_string(engine::Time::FrameCount()));
}
Routine Outer(HookRecorder* self) {
  trace.push_back("outer-start");
  co_await self->StartRoutine(WaitFrames("inner", 2));
  trace.push_back("outer-end@" + std::to_string(engine::Time::FrameCount()));
}
}  // namespace

class Routines : public EngineTest {
 protected:
  // The base SetUp comes first, since MakeObject needs the engine to be there.
  void SetUp() override {
    EngineTest::SetUp();
    trace.clear();
    owner = MakeObject()->AddComponent<HookRecorder>("o");
  }
  HookRecorder* owner = nullptr;
};

TEST_F(Routines, SameFrameWaitersResumeInTheOrderTheyBeganWaiting) {
  owner->StartRoutine(WaitFrames("a", 1));
  owner->StartRoutine(WaitFrames("b", 1));
  owner->StartRoutine(WaitFrames("c", 2));
  owner->StartRoutine(WaitFrames("d", 1));
  StepFrames(1);
  EXPECT_EQ(trace, (V{"a", "b", "d"}));
  StepFrames(1);
  EXPECT_EQ(trace, (V{"a", "b", "d", "c"}));
}

TEST_F(Routines, SecondsFollowTheGameClockAndTheTimeScale) {
  frameTime = 0.1f;
  owner->StartRoutine(WaitTime("half", 0.5f));
  // Four frames of 0.1 s make 0.4 s, short of the 0.5 s asked for; the fifth reaches it.
  StepFrames(4);
  EXPECT_TRUE(trace.empty());
  StepFrames(1);
  EXPECT_EQ(trace, V{"half@5"});
  engine::Time::SetTimeScale(0.5f);
  // At half scale a frame of 0.1 s advances the game clock by 0.05 s, so 0.5 s take ten frames: 5
  // + 10 gives frame 15.
  owner->StartRoutine(WaitTime("slow", 0.5f));
  StepFrames(9);
  EXPECT_EQ(trace.size(), 1u);
  StepFrames(1);
  EXPECT_EQ(trace.back(), "slow@15");
}

TEST_F(Routines, AwaitingAnotherRoutineResumesWhenItFinishes) {
  owner->StartRoutine(Outer(owner));
  EXPECT_EQ(trace, V{"outer-start"}) << "a routine runs at once up to its first wait";
  StepFrames(2);
  EXPECT_EQ(trace, (V{"outer-start", "inner", "outer-end@2"}));
}

TEST_F(Routines, StopAndOwnerDestructionEndRoutinesForGood) {
  auto h = owner->StartRoutine(WaitFrames("stopped", 1));
  owner->StopRoutine(h);
  EXPECT_FALSE(h.IsRunning());
  auto* other = MakeObject()->AddComponent<HookRecorder>("x");
  // Waits two frames, so it is still suspended when its owner is destroyed after the first.
  other->StartRoutine(WaitFrames("orphan", 2));
  StepFrames(1);
  engine->DestroyImmediate(&other->sceneObject());
  StepFrames(3);
  EXPECT_TRUE(trace.empty());
  // Ended routines must leave the scheduler's count, not merely stay silent.
  EXPECT_EQ(engine->Routines().Count(), 0u);
}

TEST_F(Routines, DelayedCallsRunOnceAndCancelAllOfAComponent) {
  frameTime = 0.1f;
  // With frames of 0.1 s, a delay of 0.25 s falls due in the third frame, at 0.3 s.
  owner->Invoke("Bump", 0.25f);
  owner->Invoke([&] { trace.push_back("lambda"); }, 0.0f);
  StepFrames(1);
  EXPECT_EQ(trace, V{"lambda"}) << "a zero delay runs in the next frame, not inside Invoke";
  StepFrames(2);
  EXPECT_EQ(owner->counter, 1);
  StepFrames(5);
  EXPECT_EQ(owner->counter, 1);
  // Two calls of the same name are pending at once. The five frames after the cancel cover 0.5 s,
  // past both delays, so a survivor would raise the counter.
  owner->Invoke("Bump", 0.1f);
  owner->Invoke("Bump", 0.3f);
  EXPECT_TRUE(owner->IsInvoking());
  owner->CancelInvoke();
  StepFrames(5);
  EXPECT_EQ(owner->counter, 1);
  // The name is looked up inside Invoke: the error is there before any frame is stepped.
  owner->Invoke("NoSuchOperation", 0.1f);
  EXPECT_TRUE(log->Contains("has no operation named NoSuchOperation"));
}

TEST_F(Routines, EndOfFrameWaitsResumeAfterRenderingEachFrame) {
  // The lambda must stay free of captures. Its closure is a temporary that dies at the end of this
  // statement, while the coroutine goes on to resume in later frames.
  owner->StartRoutine([]() -> Routine {
    co_await engine::EndOfFrame{};
    trace.push_back("end@" + std::to_string(engine::Time::FrameCount()));
    co_await engine::EndOfFrame{};
    trace.push_back("end@" + std::to_string(engine::Time::FrameCount()));
  }());
  StepFrames(3);
  EXPECT_EQ(trace, (V{"end@1", "end@2"}));
}
