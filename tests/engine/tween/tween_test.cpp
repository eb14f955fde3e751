// Move, punch and fade tweens on the real loop: timing, ends, callbacks, kill and destruction.
#include <gtest/gtest.h>

#include <functional>

#include "engine/reflect/type_registry.hpp"
#include "engine/tween/tween_module.hpp"
#include "engine/tween/tweens.hpp"
#include "tests/support/engine_fixture.hpp"

using engine::Color;
using engine::Ease;
using engine::Ref;
using engine::SceneObject;
using engine::Tween;
using engine::Tweens;
using engine::Vec3;
using testing_support::EngineTest;

namespace {

// A component owning a colour, reached both as a field and through accessors.
struct Swatch : engine::Component {
  Color color{0.2f, 0.4f, 0.6f, 1};
  Color Get() const { return color; }
  void Set(const Color& c) {
    // Only writes through the accessor are counted; a tween on the field itself leaves writes at
    // 0.
    color = c;
    ++writes;
  }
  int writes = 0;
};

}  // namespace

class Tweening : public EngineTest {
 protected:
  SceneObject* object = nullptr;
  int completions = 0;
  // Makes a completion callback that adds to the fixture's counter, so several tweens can share
  // one count. It holds a pointer to the fixture.
  std::function<void()> Count() {
    return [this] { ++completions; };
  }
  void SetUp() override {
    // The base set-up comes first, because MakeObject needs a running engine.
    EngineTest::SetUp();
    object = MakeObject("Tweened");
  }
};

TEST_F(Tweening, MoveReachesItsWorldTargetExactlyAtItsEndAndCallsBackOnce) {
  SceneObject* parent = MakeObject("Parent");
  // The parent is both moved and turned, so a goal mistaken for a local position would land
  // somewhere else.
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetEulerAngles({0, 90, 0});
  object->transform().SetParent(&parent->transform());
  object->transform().SetPosition({10, 0, 0});
  const Vec3 goal{3.25f, -1.5f, 7.125f};
  Tweens::MoveTo(object->transform(), goal, 1.0f).SetEase(Ease::InOutCubic).OnComplete(Count());

  StepFrames(30);
  EXPECT_TRUE(engine::ApproxEqual(object->transform().Position(), (Vec3{10, 0, 0} + goal) * 0.5f, 1e-3f))
      << "half way in time is half way in place for a symmetric ease";
  StepFrames(29);
  EXPECT_EQ(completions, 0);
  // One frame early the ease lacks 4 * (1 / 60)^3, about 0.0000185 of a way nearly 10 units long.
  // That is roughly 0.00018 units, hence the fine tolerance.
  EXPECT_FALSE(engine::ApproxEqual(object->transform().Position(), goal, 1e-4f));
  StepFrames(1);
  EXPECT_TRUE(engine::ApproxEqual(object->transform().Position(), goal, 1e-5f));
  EXPECT_EQ(completions, 1);
  StepFrames(30);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(Tweens::IsTweening(object->transform()));
}

TEST_F(Tweening, AMoveToWhereTheObjectStandsNeverStirsIt) {
  const Vec3 here{0.1f, 0.7f, -3.3f};
  object->transform().SetPosition(here);
  // OutElastic overshoots 1, which would show up if the tween blended start and end with rounding.
  // A difference of zero must add exactly nothing.
  Tweens::MoveTo(object->transform(), here, 0.5f).SetEase(Ease::OutElastic);
  // The tween lasts 30 frames, so 40 cover its final write and some frames after it.
  for (int i = 0; i < 40; ++i) {
    StepFrames(1);
    ASSERT_EQ(object->transform().Position(), here) << "frame " << i;
  }
}

TEST_F(Tweening, RunsOnTheGameClockAndHoldsWhilePaused) {
  Tween& tween = Tweens::MoveTo(object->transform(), {1, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete(Count());
  // The Ref turns false once the tween is freed, while the plain reference would dangle; later
  // calls therefore go through the Ref.
  Ref<Tween> ref = &tween;
  engine::Time::SetTimeScale(0);
  StepFrames(60);
  EXPECT_EQ(object->transform().Position(), Vec3::Zero());
  engine::Time::SetTimeScale(0.5f);
  // 30 frames are 0.5 s of real time, halved by the time scale: half of the 0.5 s tween, so x is
  // 0.5.
  StepFrames(30);  // 0.25 s of game time
  EXPECT_NEAR(object->transform().Position().x, 0.5f, 1e-4f);
  ref->Pause();
  StepFrames(100);
  EXPECT_NEAR(object->transform().Position().x, 0.5f, 1e-4f);
  ref->Play();
  // The remaining 0.25 s of game time takes another 30 frames at half speed.
  StepFrames(30);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(object->transform().Position(), (Vec3{1, 0, 0}));
  EXPECT_FALSE(ref) << "an ended tween is freed";
}

TEST_F(Tweening, PunchScaleSwingsBothWaysAndComesToRestAtTheStartScale) {
  const Vec3 start{2, 2, 2};
  for (float elasticity : {1.0f, 0.0f}) {
    SCOPED_TRACE(elasticity);
    object->transform().SetLocalScale(start);
    Tweens::PunchScale(object->transform(), {0.5f, 0.5f, 0.5f}, 0.5f, 3, elasticity).OnComplete(Count());
    float highest = 2, lowest = 2;
    // Stops one frame short of the 30-frame punch; the last frame is stepped separately because it
    // has to restore the start scale exactly.
    for (int i = 0; i < 29; ++i) {
      StepFrames(1);
      highest = std::max(highest, object->transform().LocalScale().x);
      lowest = std::min(lowest, object->transform().LocalScale().x);
    }
    EXPECT_GT(highest, 2.2f);
    if (elasticity > 0)
      EXPECT_LT(lowest, 1.9f) << "full elasticity swings past the start";
    else
      EXPECT_EQ(lowest, 2.0f) << "no elasticity never goes below the start";
    StepFrames(1);
    EXPECT_EQ(object->transform().LocalScale(), start);
  }
  EXPECT_EQ(completions, 2);
}

TEST_F(Tweening, APunchOverARunningPunchStillRestsAtTheOriginalScale) {
  object->transform().SetLocalScale(Vec3::One());
  Tweens::PunchScale(object->transform(), {1, 1, 1}, 1.0f, 1, 1);
  StepFrames(10);  // mid swing
  ASSERT_NE(object->transform().LocalScale(), Vec3::One());
  // The object is off its rest scale at this moment. A second punch that took the current scale as
  // its start would come to rest there instead of at one.
  Tweens::PunchScale(object->transform(), {1, 1, 1}, 1.0f, 1, 1);
  StepFrames(120);
  EXPECT_EQ(object->transform().LocalScale(), Vec3::One());
}

TEST_F(Tweening, CompleteNowSetsTheEndAndCallsBackOnlyWhenAsked) {
  Tweens::MoveTo(object->transform(), {4, 0, 0}, 1.0f).OnComplete(Count());
  object->transform().SetLocalScale(Vec3::One());
  Tweens::PunchScale(object->transform(), {1, 1, 1}, 1.0f);
  StepFrames(10);
  // Returns how many tweens were ended, here the move and the punch. The end values are checked
  // before another frame runs, so the call itself must write them.
  EXPECT_EQ(Tweens::Complete(object->transform()), 2);
  EXPECT_EQ(object->transform().Position(), (Vec3{4, 0, 0}));
  EXPECT_EQ(object->transform().LocalScale(), Vec3::One());
  EXPECT_EQ(completions, 0);
  // Outlasts the original second, so a callback that was merely delayed would be noticed.
  StepFrames(60);
  EXPECT_EQ(completions, 0);

  Tweens::MoveTo(object->transform(), {0, 0, 0}, 1.0f).OnComplete(Count());
  Tweens::Complete(object->transform(), true);
  EXPECT_EQ(object->transform().Position(), Vec3::Zero());
  EXPECT_EQ(completions, 1);
}

TEST_F(Tweening, FadeAlphaWorksOnAColourFieldAndThroughAccessorsLeavingTheHueAlone) {
  auto* field = object->AddComponent<Swatch>();
  auto* accessed = object->AddComponent<Swatch>();
  Tweens::FadeAlpha(*field, field->color, 0, 0.5f).SetEase(Ease::Linear).OnComplete(Count());
  // The owner is passed besides the two accessors, which capture it by pointer and must not run
  // after it is gone.
  Tweens::FadeAlpha(*accessed, [accessed] { return accessed->Get(); }, [accessed](const Color& c) { accessed->Set(c); }, 0,
                    0.5f)
      .SetEase(Ease::Linear);
  StepFrames(15);
  EXPECT_NEAR(field->color.a, 0.5f, 1e-4f);
  EXPECT_NEAR(accessed->color.a, 0.5f, 1e-4f);
  // One write per frame, and none when the tween is created.
  EXPECT_EQ(accessed->writes, 15);
  StepFrames(15);
  // Compared exactly: red, green and blue keep their values and alpha lands on 0.
  EXPECT_EQ(field->color, (Color{0.2f, 0.4f, 0.6f, 0}));
  EXPECT_EQ(accessed->color, (Color{0.2f, 0.4f, 0.6f, 0}));
  EXPECT_EQ(completions, 1);
}

TEST_F(Tweening, AKilledTweenOrOneWhoseTargetDiesNeverCallsBack) {
  struct Way {
    const char* name;
    // Each way of ending gets the same four arguments and uses the ones it needs.
    std::function<void(SceneObject&, Swatch&, Tween& move, Tween& fade)> end;
  };
  const Way ways[] = {
      {"kill the tweens",
       [](SceneObject&, Swatch&, Tween& move, Tween& fade) {
         move.Kill();
         fade.Kill();
       }},
      {"kill by target", [](SceneObject& o, Swatch& s, Tween&, Tween&) {
         Tweens::Kill(o.transform());
         Tweens::Kill(s);
       }},
      {"destroy the object", [](SceneObject& o, Swatch&, Tween&, Tween&) { engine::Destroy(&o); }},
      {"destroy it at once", [](SceneObject& o, Swatch&, Tween&, Tween&) { engine::Engine::Instance()->DestroyImmediate(&o); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    SceneObject* o = MakeObject("Doomed");
    auto* swatch = o->AddComponent<Swatch>();
    Tween& move = Tweens::MoveTo(o->transform(), {1, 1, 1}, 0.5f).OnComplete(Count());
    Tween& fade = Tweens::FadeAlpha(*swatch, swatch->color, 0, 0.5f).OnComplete(Count());
    // Taken while the tween is alive; after it ends, the Ref can still be asked whether it was
    // freed, unlike the reference move.
    Ref<Tween> ref = &move;
    StepFrames(5);
    way.end(*o, *swatch, move, fade);
    // Runs well past the 30-frame duration, so a tween that survived would have called back by
    // now.
    StepFrames(60);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(ref);
  }
  // Counts what is left after the four ways together, fades included, which the Ref to the move
  // does not cover.
  EXPECT_EQ(Tweens::Module().RunningCount(), 0);
}

TEST_F(Tweening, DestroyingTheColourOwnerAloneEndsItsFade) {
  auto* swatch = object->AddComponent<Swatch>();
  Tweens::FadeAlpha(*swatch, swatch->color, 0, 0.5f).OnComplete(Count());
  StepFrames(5);
  // The object lives on and only the component goes, so the fade has to be tied to the component
  // it was given.
  engine->DestroyImmediate(swatch);
  StepFrames(60);  // would write through a dead pointer if it ran on
  EXPECT_EQ(completions, 0);
}

TEST_F(Tweening, ACompletionCallbackMayStartTheNextTween) {
  // The next move is started from inside the callback of the one just ending, so the module has to
  // cope with a new tween at that moment. Each move takes 6 frames, and each adds one completion.
  Tweens::MoveTo(object->transform(), {1, 0, 0}, 0.1f).OnComplete([this] {
    ++completions;
    Tweens::MoveTo(object->transform(), {1, 2, 0}, 0.1f).OnComplete(Count());
  });
  StepFrames(30);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(object->transform().Position(), (Vec3{1, 2, 0}));
}
