// The walker's chain operations on real links and dogs made from the shipped templates.
#include <gtest/gtest.h>

#include "tests/game/game_world_fixture.hpp"

using game_world::GameWorldTest;

namespace {

class ChainOperationsTest : public GameWorldTest {
 protected:
  void SetUp() override {
    GameWorldTest::SetUp();
    SpawnWalker();
    a = SpawnDog({0, 0, -2});
    b = SpawnDog({0, 0, -4});
    c = SpawnDog({0, 0, -6});
    StepFrames(1);
  }
  Dog *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(ChainOperationsTest, HeadInsertionPutsTheNewDogRightBehindTheWalker) {
  Chain(b);
  EXPECT_EQ(walker->DogsCount(), 1);
  EXPECT_EQ(Link(b)->parentObject.Get(), &walker->sceneObject());
  EXPECT_TRUE(b->IsFirst());
  Chain(a);  // chain: walker, A, B
  Chain(c);  // chain: walker, C, A, B
  EXPECT_EQ(ChainOrder(), (std::vector<Dog*>{c, a, b}));
  ExpectChainLinked();
  EXPECT_TRUE(c->IsFirst());
  EXPECT_FALSE(a->IsFirst());
  EXPECT_FALSE(b->IsFirst());
  // Joining order, not chain order.
  const auto& joined = walker->GetLinkedDogs();
  ASSERT_EQ(joined.size(), 3u);
  EXPECT_EQ(joined[0].Get(), b);
  EXPECT_EQ(joined[2].Get(), c);
  EXPECT_EQ(counter->added, 3);
  EXPECT_EQ(walker->GetFirstDogTransform(), &c->transform());
  // Chained dogs hide their link mark; in Leash mode they show their leash.
  EXPECT_FALSE(c->LinkMark()->ActiveSelf());
  EXPECT_TRUE(a->LinkMark() && !a->LinkMark()->ActiveSelf());
}

TEST_F(ChainOperationsTest, PickingUpANewHeadClearsTheWalkersTrail) {
  Chain(a);
  SteeringFollowPoint* own = walker->FollowPoints()[0].Get();
  own->AddBreadcrumb({0, 0, 1});
  own->AddBreadcrumb({0, 0, 2});
  Chain(b);
  EXPECT_EQ(own->BreadcrumbsCount(), 0);
  EXPECT_EQ(Link(a)->parentObject.Get(), &b->sceneObject());
}

TEST_F(ChainOperationsTest, RemovalClosesTheGap) {
  Chain(b);
  Chain(a);
  Chain(c);  // walker, C, A, B
  walker->RemoveDog(a);
  EXPECT_EQ(ChainOrder(), (std::vector<Dog*>{c, b}));
  ExpectChainLinked();
  EXPECT_TRUE(Link(a)->IsUnconnected());
  EXPECT_TRUE(a->LinkMark()->ActiveSelf());
  EXPECT_EQ(counter->removed, 1);
  EXPECT_EQ(walker->GetLinkedDogs().size(), 2u);

  // The first dog leaves: the next one follows the walker but is not flagged first.
  walker->RemoveDog(c);
  EXPECT_EQ(ChainOrder(), (std::vector<Dog*>{b}));
  EXPECT_EQ(Link(b)->parentObject.Get(), &walker->sceneObject());
  EXPECT_FALSE(b->IsFirst());
  EXPECT_EQ(counter->removed, 2);
}

TEST_F(ChainOperationsTest, RemovingADogOutsideTheChainChangesNothingAndAnnouncesNothing) {
  Chain(a);
  Chain(b);
  walker->RemoveDog(c);
  EXPECT_EQ(ChainOrder(), (std::vector<Dog*>{b, a}));
  ExpectChainLinked();
  EXPECT_EQ(counter->removed, 0);
  EXPECT_EQ(walker->DogsCount(), 2);
}

TEST_F(ChainOperationsTest, TailInsertionAppendsAndReportsAFullChain) {
  walker->AddDogAtTail(a);
  walker->AddDogAtTail(b);
  EXPECT_EQ(ChainOrder(), (std::vector<Dog*>{a, b}));
  ExpectChainLinked();
  EXPECT_EQ(counter->added, 2);
  EXPECT_FALSE(a->IsFirst());

  // Every link with a child: nowhere to add.
  Link(b)->childObject = &c->sceneObject();
  log->Clear();
  walker->AddDogAtTail(c);
  EXPECT_TRUE(log->Contains("There is no empty point to add another dog!"));
  EXPECT_EQ(walker->DogsCount(), 2);
  EXPECT_EQ(counter->added, 2);
}

}  // namespace
