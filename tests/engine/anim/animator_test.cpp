// Animators running the shipped dog controller (content/Animation/Dog.json) on the real loop,
// broken controller files, and the procedural pose following the state.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/anim/animator.hpp"
#include "engine/anim/procedural_pose.hpp"
#include "tests/support/engine_fixture.hpp"

using engine::Animator;
using engine::AnimatorController;
using engine::AnimatorParameterType;
using engine::LogLevel;
using engine::Quat;
using engine::SceneObject;
using testing_support::EngineTest;

// Gives each test a model whose Animator runs the shipped controller. Where and Trace read the
// `animator` member, so a test that points it at another model makes them follow that one.
class DogAnimator : public EngineTest {
 protected:
  void SetUp() override {
    // The base goes first because the lines below already use its `engine` and MakeObject.
    EngineTest::SetUp();
    controller = engine->Content().LoadAsset<AnimatorController>("Animation/Dog");
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with a null
    // controller.
    ASSERT_NE(controller, nullptr);
    model = MakeObject("DogModel");
    animator = model->AddComponent<Animator>();
    animator->SetController(controller);
  }
  // The state, or "from>to" during a transition.
  std::string Where() const {
    return animator->IsInTransition() ? animator->CurrentStateName() + ">" + animator->DestinationStateName()
                                      : animator->CurrentStateName();
  }
  // Every distinct Where() seen while stepping.
  std::vector<std::string> Trace(int frames) {
    std::vector<std::string> seen;
    for (int i = 0; i < frames; ++i) {
      StepFrames(1);
      // Only repeats in a row are dropped: samples A, A, B, A give A, B, A. Sampling comes after
      // each step, so whatever was current before the first step is not listed.
      if (seen.empty() || seen.back() != Where()) seen.push_back(Where());
    }
    return seen;
  }

  AnimatorController* controller = nullptr;
  SceneObject* model = nullptr;
  Animator* animator = nullptr;
};

using V = std::vector<std::string>;

TEST_F(DogAnimator, TheShippedControllerHasWhatTheGameUses) {
  // The test steps no frame of its own before this, so the starting state must be current as soon
  // as the controller is set.
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  for (const char* state : {"Idle", "Walk"}) EXPECT_TRUE(controller->GetGraph()->stateIndex.count(state)) << state;
  std::map<std::string, AnimatorParameterType> types;
  for (const auto& p : controller->parameters) types[p.name] = p.type;
  EXPECT_EQ(types["Speed"], AnimatorParameterType::Float);
  EXPECT_EQ(types["Scare"], AnimatorParameterType::Trigger);
  EXPECT_EQ(types["die"], AnimatorParameterType::Trigger);
}

TEST_F(DogAnimator, SpeedWalksThroughATransitionThatNamesItsDestination) {
  animator->SetFloat("Speed", 1);
  StepFrames(1);
  EXPECT_TRUE(animator->IsInTransition());
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  EXPECT_EQ(animator->DestinationStateName(), "Walk");
  StepFrames(8);  // 0.15 s in all
  EXPECT_TRUE(animator->IsInTransition()) << "a transition lasts its duration";
  // Nine frames in, the transition was still running; this tenth one must end it, which pins its
  // length to within one frame.
  StepFrames(1);
  EXPECT_FALSE(animator->IsInTransition());
  EXPECT_EQ(animator->CurrentStateName(), "Walk");
  EXPECT_EQ(animator->DestinationStateName(), "");

  // The walk cycle follows "Speed".
  float before = animator->NormalizedTime();
  StepFrames(30);
  const float atOne = animator->NormalizedTime() - before;
  animator->SetFloat("Speed", 2);
  before = animator->NormalizedTime();
  StepFrames(30);
  // Both gains cover 30 frames, so they compare directly: if speed 1 gained 0.5, speed 2 must gain
  // 1.0, give or take 0.001.
  EXPECT_NEAR(animator->NormalizedTime() - before, 2 * atOne, 1e-3f);

  animator->SetFloat("Speed", 0);
  // No plain "Walk" comes first, because the transition must begin in the very first frame after
  // the speed drops.
  EXPECT_EQ(Trace(20), (V{"Walk>Idle", "Idle"}));
}

TEST_F(DogAnimator, ATriggerFiresOneTransitionAndIsConsumed) {
  // The trigger is set once. If it were not consumed, the return to Idle would start another scare
  // and lengthen the list.
  animator->SetTrigger("Scare");
  // Into the scare, its one play, back out through the transition the escaping dog waits for.
  EXPECT_EQ(Trace(180), (V{"Idle>Scare", "Scare", "Scare>Idle", "Idle"}));

  animator->SetFloat("Speed", 1);
  // Twenty frames outlast the transition into Walk, so the next trace starts from a settled
  // "Walk".
  StepFrames(20);
  animator->SetTrigger("Scare");
  // Both triggers are set before the next frame, and "die" wins although it was set last: the
  // order of the calls does not decide.
  animator->SetTrigger("die");
  EXPECT_EQ(Trace(120), (V{"Walk>Die", "Die"})) << "the first transition that holds wins";
  animator->SetTrigger("die");
  EXPECT_EQ(Trace(60), V{"Die"}) << "a state's own any-state transition does not re-enter it";
}

TEST_F(DogAnimator, AParameterTheControllerLacksIsAWarningOnceAndChangesNothing) {
  for (int i = 0; i < 3; ++i) animator->SetFloat("Sped", 3);
  animator->SetBool("Speed", true);
  animator->SetTrigger("Jump");
  EXPECT_EQ(animator->GetFloat("Nope"), 0);
  StepFrames(10);
  EXPECT_EQ(Where(), "Idle");
  // One warning each for "Sped" (set three times), the wrong type for "Speed", the unknown "Jump"
  // and the read of "Nope" makes four.
  EXPECT_EQ(log->Count(LogLevel::Warning), 4);
  EXPECT_TRUE(log->Contains("no parameter \"Sped\""));
  EXPECT_TRUE(log->Contains("\"Speed\" is a float, not a bool"));

  // An animator without a controller must still step and sample: it has an empty state name and a
  // null state, and the trigger adds the fifth warning.
  auto* bare = MakeObject("Bare")->AddComponent<Animator>();
  bare->SetTrigger("Scare");
  StepFrames(1);
  EXPECT_EQ(bare->CurrentStateName(), "");
  EXPECT_EQ(bare->Sample().state, nullptr);
  EXPECT_EQ(log->Count(LogLevel::Warning), 5);
}

TEST_F(DogAnimator, AParameterNamedOnceSetsAsItsNameDoesAndFollowsAChangeOfController) {
  engine::AnimatorParameterId speed("Speed");
  animator->SetFloat(speed, 1.25f);
  // Exact equality is fine here, since 1.25 has an exact binary form and is stored without
  // arithmetic.
  EXPECT_EQ(animator->GetFloat("Speed"), 1.25f);
  EXPECT_EQ(Trace(1), V{"Idle>Walk"});

  // Another controller, where "Speed" is the second parameter: found there anew.
  AnimatorController other;
  other.parameters = {{"Go", AnimatorParameterType::Trigger}, {"Speed", AnimatorParameterType::Float}};
  other.states = {{"Idle"}};
  animator->SetController(&other);
  animator->SetFloat(speed, 2);
  EXPECT_EQ(animator->GetFloat("Speed"), 2);

  // One the controller lacks warns once, as its name does.
  engine::AnimatorParameterId missing("Sped");
  for (int i = 0; i < 3; ++i) animator->SetFloat(missing, 3);
  // A count of one also shows that the valid id raised no warning under either controller.
  EXPECT_EQ(log->Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log->Contains("no parameter \"Sped\""));
  // `other` is a local, while the animator belongs to a model that outlives this body, so the
  // fixture's controller goes back before `other` is destroyed.
  animator->SetController(controller);
}

TEST_F(DogAnimator, TheProceduralPoseWalksJumpsAndFallsWithTheState) {
  auto made = engine->Content().ReadObject(engine::Json::parse(R"({
    "name": "PosedModel",
    "components": [{"type": "Animator", "fields": {"controller": {"asset": "Animation/Dog"}}},
                   {"type": "ProceduralPose", "fields": {"body": "body", "legs": ["left", "right"],
                    "arms": ["armL", "armR"], "armSwing": 40, "tail": "tail", "tailWag": 20, "tailWagRate": 2, "fallDrop": 0.3}}],
    "children": [{"name": "Body", "id": "body", "position": [0, 0.4, 0],
                  "children": [{"name": "ArmL", "id": "armL"}, {"name": "ArmR", "id": "armR"},
                               {"name": "Tail", "id": "tail"}, {"name": "Head"}]},
                 {"name": "LegL", "id": "left"}, {"name": "LegR", "id": "right"}]
  })"),
                                                  "test");
  ASSERT_NE(made, nullptr);
  model = engine->Instantiate(*made);
  // The fixture's pointer now leads to the posed copy, so the parameters set below drive this
  // model and not the one from SetUp.
  animator = model->GetComponent<Animator>();
  auto* pose = model->GetComponent<engine::ProceduralPose>();
  ASSERT_TRUE(animator && pose);
  // The bones are fetched by position, so these indices must match the order of "children" in the
  // JSON: Body, LegL, LegR, and within Body ArmL, ArmR, Tail, Head.
  SceneObject* body = model->Children()[0].get();
  std::vector<SceneObject*> legs{model->Children()[1].get(), model->Children()[2].get()};
  std::vector<SceneObject*> arms{body->Children()[0].get(), body->Children()[1].get()};
  SceneObject* tail = body->Children()[2].get();
  SceneObject* head = body->Children()[3].get();
  // Height relative to the body's authored 0.4: a body at 0.9 has a lift of 0.5, and one below its
  // rest height a negative lift.
  auto lift = [&] { return body->transform().LocalPosition().y - 0.4f; };
  // The angle in degrees away from rest, without a sign: it tells how far a bone swings but not
  // which way, hence `pitch` below.
  auto swing = [&](SceneObject* o) { return Quat::Angle(Quat::Identity(), o->transform().LocalRotation()); };
  // Positive when the bone's forward tips down (a limb swinging forward about x).
  auto pitch = [&](SceneObject* o) { return -(o->transform().LocalRotation() * engine::Vec3::Forward()).y; };

  // Idle: the tail wags, limbs stay still.
  float widestWag = 0;
  for (int i = 0; i < 30; ++i) {
    StepFrames(1);
    widestWag = std::max(widestWag, swing(tail));
    EXPECT_LT(swing(legs[0]), 1e-3f);
  }
  // One sample a frame can miss the exact peak of the wag, so the widest one seen has to pass 15
  // of the authored 20 degrees, while the next check holds it to that limit.
  EXPECT_GT(widestWag, 15.0f);
  EXPECT_LE(widestWag, 20 + 1e-3f);

  animator->SetFloat("Speed", 1.5f);
  float widest = 0, widestArm = 0;
  int against = 0, moving = 0;
  for (int i = 0; i < 60; ++i) {
    StepFrames(1);
    widest = std::max(widest, swing(legs[0]));
    widestArm = std::max(widestArm, swing(arms[0]));
    EXPECT_NEAR(swing(legs[0]), swing(legs[1]), 1e-3f) << "legs swing in opposite phase, equally far";
    EXPECT_NEAR(swing(arms[0]), swing(arms[1]), 1e-3f);
    // Near the middle of the swing the sign means little, so frames within 0.1 of level (about 6
    // degrees) are left out. Beyond that a leg at 0.3 and an arm at -0.4 multiply to -0.12, which
    // counts as opposed.
    if (std::fabs(pitch(legs[0])) > 0.1f) {
      ++moving;
      if (pitch(legs[0]) * pitch(arms[0]) < 0) ++against;
    }
  }
  EXPECT_GT(widest, 25.0f);
  EXPECT_LE(widest, pose->stride + 1e-3f);
  EXPECT_GT(widestArm, 30.0f);
  EXPECT_LE(widestArm, 40 + 1e-3f);
  // Without this, a model that never moved would pass the next check with 0 equal to 0.
  EXPECT_GT(moving, 10);
  EXPECT_EQ(against, moving) << "an arm swings against the leg of its side";
  // The head has no id and no field of the pose names it, so its rotation must be exactly as
  // authored.
  EXPECT_EQ(head->transform().LocalRotation(), Quat::Identity()) << "the head is left to whoever aims it";

  animator->SetFloat("Speed", 0);
  animator->SetTrigger("Scare");
  float highest = 0;
  for (int i = 0; i < 90; ++i) {
    StepFrames(1);
    highest = std::max(highest, lift());
  }
  // `highest` is the peak over all 90 frames, while the next check reads the lift after the last
  // of them, so the leap must be over by then.
  EXPECT_GT(highest, 0.4f) << "a scare is a leap";
  EXPECT_LT(lift(), 0.05f) << "and it lands";

  animator->SetTrigger("die");
  StepFrames(120);
  EXPECT_NEAR(Quat::Angle(Quat::Identity(), body->transform().LocalRotation()), 90, 0.5f);
  EXPECT_LT(swing(tail), 1.0f) << "a fallen dog does not wag";
  // This is the authored "fallDrop" of 0.3: the body sinks from 0.4 to 0.1.
  EXPECT_NEAR(lift(), -0.3f, 1e-3f) << "it lies on the ground";
  StepFrames(60);
  EXPECT_NEAR(Quat::Angle(Quat::Identity(), body->transform().LocalRotation()), 90, 0.5f) << "it stays down";
}

// Adds nothing to the content-folder fixture, whose `root` is where the test writes the files that
// the engine then loads.
class ControllerFiles : public testing_support::ContentFolderEngineTest {};

TEST_F(ControllerFiles, AControllerThatContradictsItselfFailsToLoadNamingTheField) {
  struct Case {
    const char* name;
    const char* transition;
    const char* field;
  };
  // Each file declares one trigger, "Go", and one state, "Idle", and each case breaks a single
  // rule against them. "WrongMode" also omits "from", and as one error is expected in all, that
  // omission must not be an error itself.
  const Case cases[] = {
      {"UnknownState", R"({"from": "Idle", "to": "Run", "conditions": [{"parameter": "Go", "mode": "If"}]})",
       "fields.transitions[0].to"},
      {"UnknownParameter", R"({"from": "Idle", "to": "Idle", "conditions": [{"parameter": "Stop", "mode": "If"}]})",
       "fields.transitions[0].conditions[0].parameter"},
      {"WrongMode", R"({"to": "Idle", "conditions": [{"parameter": "Go", "mode": "Greater"}]})",
       "fields.transitions[0].conditions[0].mode"},
      {"NoCondition", R"({"from": "Idle", "to": "Idle"})", "fields.transitions[0].conditions"},
  };
  // An output file stream does not create missing folders, so the folder has to exist before the
  // first file is written.
  std::filesystem::create_directories(root + "/Animation");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The stream is a temporary that closes at the end of this statement, so the whole file is on
    // disk before LoadAsset reads it.
    std::ofstream(root + "/Animation/" + c.name + ".json")
        << R"({"type": "AnimatorController", "fields": {"parameters": [{"name": "Go", "type": "Trigger"}],
               "states": [{"name": "Idle"}], "transitions": [)"
        << c.transition << "]}}";
    // Clearing the log makes the count and the first message below belong to this case alone.
    log->Clear();
    EXPECT_EQ(engine->Content().LoadAsset<AnimatorController>(std::string("Animation/") + c.name), nullptr);
    // This has to be a fatal check, since the next line reads the first message and there may be
    // none.
    ASSERT_EQ(log->Count(LogLevel::Error), 1);
    const std::string error = log->Messages(LogLevel::Error)[0];
    EXPECT_NE(error.find(std::string("Animation/") + c.name + ".json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
  }
}
