// The template loader through the real start-up and game scenes: both transitions replayed
// frame by frame, the template numbering, and adopting a level already in the scene.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/ui/ui.hpp"
#include "tests/framework/levels/level_fixture.hpp"

using level_testing::RealContentTest;
using level_testing::SetField;
using V = std::vector<std::string>;

namespace {

// Drives the loader through the real screen images and turns what they show into journal lines,
// mixed in order with the loader's notifications. Each line is a frame number, a space and the
// text, a form that Relative and some tests depend on.
class TemplateLoader : public RealContentTest {
 protected:
  engine::Image& FadeImage() { return *ui->Root()->FadeImage(); }
  engine::RawImage& ShotImage() { return *ui->Root()->ScreenCaptureImage(); }

  std::string FadeState() {
    engine::Image& fade = FadeImage();
    // Activity is tested before alpha, since the alpha of an inactive image says nothing about
    // what is on screen.
    if (!fade.sceneObject().ActiveInHierarchy()) return "hidden";
    const float a = fade.GetColor().a;
    if (a >= 1) return "opaque";
    if (a <= 0) return "clear";
    // The direction comes from the alpha Replay stored a frame earlier: 0.2 then 0.3 is darkening,
    // 0.9 then 0.8 is lightening. An unchanged value between 0 and 1 counts as lightening.
    return a > lastFadeAlpha ? "darkening" : "lightening";
  }
  std::string ShotState() {
    engine::RawImage& shot = ShotImage();
    if (!shot.sceneObject().ActiveInHierarchy()) return "hidden";
    // Runs on every frame the image is shown, so one texture can be listed many times. The
    // pointers are weak so that this list does not itself keep a capture alive and hide a missing
    // release.
    if (shot.GetTexture()) captures.push_back(shot.GetTexture());
    std::string s = shot.GetTexture() ? "capture" : "no capture";
    return s + (shot.GetColor().a >= 1 ? ", opaque" : ", dissolving");
  }
  // Steps frame by frame, noting every change of the fade and capture images, until `frames`
  // have passed.
  void Replay(int frames) {
    // The last states are members, so a second call goes on from the end of the first and notes
    // only real changes. lastFadeAlpha is updated after FadeState has compared with it; the other
    // way round, darkening would never be seen.
    for (int i = 0; i < frames; ++i) {
      StepFrames(1);
      std::string fade = FadeState(), shot = ShotState();
      if (fade != lastFade) Note("fade " + fade);
      if (shot != lastShot) Note("shot " + shot);
      lastFade = fade;
      lastShot = shot;
      lastFadeAlpha = FadeImage().GetColor().a;
    }
  }
  // The journal with frames counted from `first`.
  V Relative(int first) const {
    V out;
    for (const auto& line : journal) {
      size_t space = line.find(' ');
      // With first at 5, "19 fade opaque" becomes "F+14 fade opaque". The rest of the line is
      // taken from the space on, so no separator has to be added.
      out.push_back("F+" + std::to_string(std::stoi(line.substr(0, space)) - first) + line.substr(space));
    }
    return out;
  }
  std::string CurrentLevelName() const {
    return loader->CurrentLevel() ? loader->CurrentLevel()->Name() : std::string("none");
  }

  std::string lastFade = "hidden", lastShot = "hidden";
  float lastFadeAlpha = 0;
  std::vector<std::weak_ptr<engine::Texture>> captures;  // every capture the image showed
};

// d = 0.25 s at 1/60 s frames: each fade takes 15 frames.
TEST_F(TemplateLoader, FadeTimelineFrameByFrame) {
  SetField(Loader(), "_transitionMode", "Fade");
  SetField(Loader(), "_fadeDuration", 0.25);
  int first = -1;
  // The start frame is read inside the hook, in the same frame as the load, so the expected times
  // hold whatever frame the test begins in. The hook captures locals by reference, which works
  // because Replay runs it before the test returns.
  InFrameHook([&] {
    first = Frame();
    Loader().Load(0);
    Note("Load(0)");
  });
  Replay(40);
  // Both fades count their first frame: F+0 to F+14 and F+17 to F+31 are 15 frames each. The level
  // is swapped between them, while the screen is opaque.
  EXPECT_EQ(Relative(first), (V{
                                 "F+0 Load(0)",
                                 "F+0 fade darkening",
                                 "F+14 fade opaque",  // fade-out complete: UnloadCurrentLevel waits a frame
                                 "F+15 OnLevelLoading",
                                 "F+16 OnLevelUnloaded",
                                 "F+16 OnLevelInstantiated",
                                 "F+17 fade lightening",  // LevelLoad: the fade in starts
                                 "F+31 fade hidden",      // fade-in complete, loaded notification started
                                 "F+32 OnLevelLoaded",
                             }));
  EXPECT_EQ(CurrentLevelName(), "TestLevel1(Clone)");
  EXPECT_EQ(log->Count(engine::LogLevel::Error) + log->Count(engine::LogLevel::Warning), 0);
}

TEST_F(TemplateLoader, ScreenShotTimelineFrameByFrame) {
  SetField(Loader(), "_transitionMode", "ScreenShot");
  SetField(Loader(), "_fadeDuration", 0.25);
  int first = -1;
  bool shotVisibleAtLoading = false, oldLevelGoneAtInstantiate = false;
  InFrameHook([&] { Loader().Load(0); });
  // Lets the first load run to its end before the journal is cleared, so that only the second load
  // is timed. Its textures stay in captures and are checked at the end too.
  Replay(40);
  journal.clear();

  // A second load replaces the first level under the frozen picture.
  engine::SceneObject* oldLevel = Loader().CurrentLevel();
  // The reference turns null once the object is destroyed, which the raw pointer could not show.
  engine::Ref<engine::SceneObject> oldRef = oldLevel;
  loader->OnLevelLoading.Add([&] { shotVisibleAtLoading = ShotImage().sceneObject().ActiveInHierarchy(); });
  // Checked inside the notification, since after the replay it could no longer be told whether the
  // old level went before or after the new one was made.
  loader->OnLevelInstantiated.Add([&] { oldLevelGoneAtInstantiate = !oldRef; });
  InFrameHook([&] {
    first = Frame();
    Loader().Load(1);
    Note("Load(1)");
  });
  Replay(40);
  // The dissolve from F+3 to F+17 again takes 15 frames. There is no covering phase before the
  // swap as with the fade, so loading starts at F+1 instead of F+15.
  EXPECT_EQ(Relative(first), (V{
                                 "F+0 Load(1)",
                                 "F+0 shot capture, opaque",  // captured at the end of frame F
                                 "F+1 OnLevelLoading",
                                 "F+2 OnLevelUnloaded",
                                 "F+2 OnLevelInstantiated",
                                 "F+3 shot capture, dissolving",
                                 "F+17 shot hidden",  // dissolved: loaded notification, capture released
                                 "F+18 OnLevelLoaded",
                             }));
  EXPECT_TRUE(shotVisibleAtLoading);
  EXPECT_TRUE(oldLevelGoneAtInstantiate);
  EXPECT_EQ(CurrentLevelName(), "TestLevel2(Clone)");
  ASSERT_FALSE(captures.empty());
  for (const auto& c : captures) EXPECT_TRUE(c.expired()) << "every capture released";
  EXPECT_FALSE(FadeImage().sceneObject().ActiveInHierarchy()) << "no fade in this mode";
  EXPECT_EQ(log->Count(engine::LogLevel::Error) + log->Count(engine::LogLevel::Warning), 0);
}

TEST_F(TemplateLoader, AZeroDissolveRemovesTheCaptureAtOnceAndOnLevelLoadedFollowsAFrameLater) {
  SetField(Loader(), "_transitionMode", "ScreenShot");
  SetField(Loader(), "_fadeDuration", 0);
  int first = -1;
  InFrameHook([&] {
    first = Frame();
    Loader().Load(2);
  });
  Replay(8);
  // The capture goes from opaque straight to hidden at F+3, with no dissolving state between. The
  // gap of one frame to OnLevelLoaded is the same as with a real duration.
  EXPECT_EQ(Relative(first), (V{
                                 "F+0 shot capture, opaque",
                                 "F+1 OnLevelLoading",
                                 "F+2 OnLevelUnloaded",
                                 "F+2 OnLevelInstantiated",
                                 "F+3 shot hidden",
                                 "F+4 OnLevelLoaded",
                             }));
  EXPECT_EQ(CurrentLevelName(), "TestLevel3(Clone)");
}

TEST_F(TemplateLoader, LevelNumbersCycleThroughTheTemplates) {
  SetField(Loader(), "_transitionMode", "ScreenShot");
  SetField(Loader(), "_fadeDuration", 0);
  // With three templates the number wraps: 3 gives Level1 again and 4 gives Level2. -1 gives
  // Level3, so negative numbers wrap upwards, which the plain C++ remainder (-1 % 3 is -1) would
  // not do.
  const struct {
    int levelNumber;
    const char* path;
    const char* root;
  } cases[] = {
      {0, "Levels/Test/Level1", "TestLevel1(Clone)"}, {1, "Levels/Test/Level2", "TestLevel2(Clone)"},
      {2, "Levels/Test/Level3", "TestLevel3(Clone)"}, {3, "Levels/Test/Level1", "TestLevel1(Clone)"},
      {4, "Levels/Test/Level2", "TestLevel2(Clone)"}, {-1, "Levels/Test/Level3", "TestLevel3(Clone)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Loader().TemplatePathFor(c.levelNumber), c.path) << c.levelNumber;
    Loader().Load(c.levelNumber);
    // A transition without duration is over four frames after the load, so six are enough before
    // the next number is tried.
    StepFrames(6);
    EXPECT_EQ(CurrentLevelName(), c.root) << c.levelNumber;
    EXPECT_EQ(engine->FindAllWithTag("Level").size(), 1u) << "the old level is gone";
  }
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
}

TEST_F(TemplateLoader, SimulateLoadLevelAdoptsALevelWithoutTransition) {
  engine::SceneObject* present = MakeObject("Present");
  present->SetTag("Level");
  present->AddComponent<level_testing::ProbeLevel>();
  InFrameHook([&] {
    Note("simulate");
    Loader().SimulateLoadLevel(present);
  });
  Replay(4);
  // No OnLevelUnloaded, as no level was replaced, and no fade or shot line, so the screen was not
  // covered in any frame.
  EXPECT_EQ(journal, (V{"3 simulate", "3 OnLevelLoading", "3 OnLevelInstantiated", "4 OnLevelLoaded"}));
  EXPECT_EQ(Loader().CurrentLevel(), present);
  EXPECT_FALSE(ShotImage().sceneObject().ActiveInHierarchy());
  EXPECT_FALSE(FadeImage().sceneObject().ActiveInHierarchy());
}

TEST_F(TemplateLoader, AMissingTemplateUncoversTheScreenButReportsNoLevel) {
  SetField(Loader(), "_transitionMode", "Fade");
  // Three frames per fade at 1/60 s, so 20 frames leave ample room for the whole transition.
  SetField(Loader(), "_fadeDuration", 0.05);
  SetField(Loader(), "_prefix", "NoSuchLevel");
  Loader().Load(0);
  Replay(20);
  EXPECT_EQ(journal.front().substr(journal.front().find(' ')), " fade darkening");
  V events;
  // Keeps only the notifications and cuts off the frame number, as just their order matters here.
  for (const auto& line : journal)
    if (line.find(" On") != std::string::npos) events.push_back(line.substr(line.find(' ') + 1));
  // The sequence stops after the unload: OnLevelInstantiated and OnLevelLoaded are not raised
  // without a new level.
  EXPECT_EQ(events, (V{"OnLevelLoading", "OnLevelUnloaded"}));
  EXPECT_FALSE(FadeImage().sceneObject().ActiveInHierarchy()) << "the screen is not left black";
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 1);
}

TEST_F(TemplateLoader, TooFewTemplatesIsRefusedBeforeTheScreenIsCovered) {
  SetField(Loader(), "_transitionMode", "Fade");
  SetField(Loader(), "_numberOfLevels", 0);
  Loader().Load(0);
  Replay(5);
  // An empty journal rules out both a notification and any change of the two images.
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 1);
  EXPECT_EQ(log->Entries().back().message, "PrefabLevelLoaderSystem: _numberOfLevels must be at least 1, not 0");
}

}  // namespace
