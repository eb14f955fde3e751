// Chain links: breadcrumbs are dropped only for a child and at least half a unit apart, and every
// unlink clears the right trail (with its marks in the breadcrumb mode). Booted on the real
// start-up scene, so the links read the authored tuning asset.
#include "game/dogs/steering_follow_point.hpp"

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "game/rules/game_data.hpp"
#include "tests/support/engine_fixture.hpp"

using engine::Vec3;

namespace {

// Drives real chain links in the booted scene and reads back their trails. The fixture places a
// walker at the origin and a dog 1.5 units behind it, unlinked until a test calls LinkTo. Links
// are moved by hand, one step per frame, and the trail sits on the link in front, whose child is
// to walk it. The settings asset is shared by all links, so a test that switches its mode relies
// on TearDown to put leash mode back.
class SteeringFollowPointTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_NE(engine->LoadSceneNow("Startup"), nullptr);
    StepFrames(2);
    settings = GameData::Settings();
    ASSERT_NE(settings, nullptr);
    walker = MakeLink("Walker", {0, 0, 0});
    dog = MakeLink("Dog", {0, 0, -1.5f});
  }
  void TearDown() override {
    // The pointer is still null when SetUp stopped at an earlier assertion, and gtest runs
    // TearDown even then.
    if (settings) settings->gameMode = GameSettings::GameMode::Leash;  // the asset outlives the engine's scenes
    EngineTest::TearDown();
  }
  SteeringFollowPoint* MakeLink(const std::string& name, Vec3 at) {
    engine::SceneObject* o = MakeObject(name);
    o->transform().SetPosition(at);
    return o->AddComponent<SteeringFollowPoint>();
  }
  // Moves the link by `step` each frame for `frames` frames.
  void Walk(SteeringFollowPoint* link, Vec3 step, int frames) {
    // One frame follows each step, so the link updates at every position on the way and not just
    // at the end of the walk.
    for (int i = 0; i < frames; ++i) {
      link->transform().Translate(step);
      StepFrames(1);
    }
  }
  // Counts across all loaded scenes by name prefix, so a suffix on the name does not matter. Marks
  // already queued for destruction are left out, which lets a test check right after an unlink
  // without stepping a frame.
  int LiveMarks() const {
    int n = 0;
    engine->ForEachLoadedRoot([&](engine::SceneObject& root) {
      if (root.Name().rfind("BreadcrumbMark", 0) == 0 && !root.IsDestroyQueued()) ++n;
    });
    return n;
  }

  GameSettings* settings = nullptr;
  SteeringFollowPoint* walker = nullptr;
  SteeringFollowPoint* dog = nullptr;
};

TEST_F(SteeringFollowPointTest, ALinkDropsBreadcrumbsOnlyForAChildAndHalfAUnitApart) {
  // 30 steps of 0.1 cover 3 units, six times the spacing.
  Walk(walker, {0, 0, 0.1f}, 30);
  EXPECT_EQ(walker->BreadcrumbsCount(), 0) << "no child: no crumbs however far it walks";
  EXPECT_TRUE(walker->IsUnconnected());

  dog->LinkTo(walker);
  EXPECT_EQ(dog->parentObject.Get(), &walker->sceneObject());
  EXPECT_EQ(walker->childObject.Get(), &dog->sceneObject());
  EXPECT_FALSE(walker->IsUnconnected());
  StepFrames(10);
  ASSERT_EQ(walker->BreadcrumbsCount(), 1) << "one crumb where it stands, then none while it stands still";
  EXPECT_EQ(walker->Breadcrumbs()[0], walker->transform().Position());

  // Each step is about 0.112 long, so the spacing of 0.5 is first exceeded on the fifth step
  // (0.56). 60 steps therefore leave about a dozen crumbs, well over the 5 asked for.
  Walk(walker, {0.05f, 0, 0.1f}, 60);
  const auto& crumbs = walker->Breadcrumbs();
  ASSERT_GT(crumbs.size(), 5u);
  for (size_t i = 1; i < crumbs.size(); ++i)
    EXPECT_GT(engine::Distance(crumbs[i - 1], crumbs[i]), SteeringFollowPoint::kBreadcrumbSpacing) << i;
  // A larger gap here would mean that a crumb was due and not dropped.
  EXPECT_LE(engine::Distance(crumbs.back(), walker->transform().Position()), SteeringFollowPoint::kBreadcrumbSpacing);

  // Copied by value, because the removal below changes the trail it came from.
  const Vec3 oldest = crumbs.front();
  const int count = walker->BreadcrumbsCount();
  EXPECT_EQ(walker->GetLastBreadcrumb(), oldest) << "the oldest is the next to walk";
  walker->RemoveLastBreadcrumb();
  EXPECT_EQ(walker->BreadcrumbsCount(), count - 1);
  EXPECT_NE(walker->GetLastBreadcrumb(), oldest);
}

TEST_F(SteeringFollowPointTest, AnEmptyTrailPointsAtTheLinkItself) {
  dog->transform().SetPosition({3, 0, 4});
  EXPECT_EQ(dog->GetLastBreadcrumb(), (Vec3{3, 0, 4}));
  // Neither the removal from an empty trail nor the index past its end may crash or push the count
  // below 0.
  dog->RemoveLastBreadcrumb();
  dog->RemoveBreadcrumb(5);
  EXPECT_EQ(dog->BreadcrumbsCount(), 0);
}

TEST_F(SteeringFollowPointTest, UnlinkingClearsTheTrailInFrontAndItsMarks) {
  ASSERT_NE(settings->breadcrumbPrefab.Get(), nullptr) << "the tuning asset names a mark template";
  // Both modes run on the same walker and dog, so each pass must leave them unlinked with empty
  // trails. Only the third link is made anew.
  for (auto mode : {GameSettings::GameMode::Leash, GameSettings::GameMode::Breadcrumbs}) {
    settings->gameMode = mode;
    const bool marked = mode == GameSettings::GameMode::Breadcrumbs;
    SCOPED_TRACE(marked ? "breadcrumbs mode" : "leash mode");
    SteeringFollowPoint* third = MakeLink("Third", {0, 0, -3});
    dog->LinkTo(walker);
    third->LinkTo(dog);
    // Every third step of 0.2 makes 0.6 and drops a crumb, so 4 units leave about seven on each
    // trail.
    Walk(walker, {0, 0, 0.2f}, 20);
    Walk(dog, {0, 0, 0.2f}, 20);
    ASSERT_GT(walker->BreadcrumbsCount(), 3);
    ASSERT_GT(dog->BreadcrumbsCount(), 3);
    EXPECT_EQ(walker->BreadcrumbMarks().size(), marked ? walker->Breadcrumbs().size() : 0u);
    if (marked) {
      for (size_t i = 0; i < walker->Breadcrumbs().size(); ++i)
        EXPECT_EQ(walker->BreadcrumbMarks()[i]->transform().Position(), walker->Breadcrumbs()[i]) << i;
      // The count covers the whole scene, so a mark left over from an earlier pass would show up
      // here as well.
      EXPECT_EQ(LiveMarks(), walker->BreadcrumbsCount() + dog->BreadcrumbsCount());
      const int before = walker->BreadcrumbsCount();
      walker->RemoveLastBreadcrumb();
      EXPECT_EQ(static_cast<int>(walker->BreadcrumbMarks().size()), before - 1) << "a mark goes with its crumb";
    }

    // The chain is undone from both sides: first a child leaves its parent, then a parent lets go
    // of its child. Either way the trail to clear is the one on the parent.
    third->UnlinkFromParent();
    EXPECT_EQ(dog->BreadcrumbsCount(), 0) << "the former parent's trail is cleared";
    EXPECT_FALSE(dog->childObject);
    EXPECT_FALSE(third->parentObject);
    EXPECT_GT(walker->BreadcrumbsCount(), 0) << "the walker's trail is not touched";

    walker->UnlinkChild();
    EXPECT_EQ(walker->BreadcrumbsCount(), 0) << "its own trail is cleared";
    EXPECT_FALSE(dog->parentObject);
    EXPECT_TRUE(walker->IsUnconnected());
    EXPECT_TRUE(walker->BreadcrumbMarks().empty());
    EXPECT_EQ(LiveMarks(), 0) << "every mark destroyed";
    walker->UnlinkChild();  // nothing left to undo
    engine->Destroy(&third->sceneObject());
    // Lets the queued destruction finish before the next pass makes another third link.
    StepFrames(1);
  }
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
}

}  // namespace
