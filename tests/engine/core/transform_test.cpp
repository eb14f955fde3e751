/*
 * Checks how world placement is derived from local values through a chain of parents, and how
 * rotations convert to and from angles and directions. Local position, rotation and scale combine
 * with those of each parent up to the root, and a re-parent either keeps the local values or
 * recomputes them to hold the world placement. Two tests apply a list of changes to a chain of
 * root, mid and leaf: one asks whether the change stamp notices, the other whether world values
 * read before the change are renewed after it. The lists depend on their order, since each change
 * starts from the state the last one left.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "tests/support/engine_fixture.hpp"

using engine::ApproxEqual;
using engine::Quat;
using engine::Vec3;
using testing_support::EngineTest;

TEST_F(EngineTest, WorldAndLocalPlacementThroughParents) {
  auto* p = MakeObject("p");
  auto* c = MakeObject("c");
  p->transform().SetPosition({10, 0, 0});
  p->transform().SetRotation(Quat::Euler(0, 90, 0));
  p->transform().SetLocalScale({2, 2, 2});
  // With false the local values are kept as they are and take effect under the new parent, so the
  // child may jump in the world.
  c->transform().SetParent(&p->transform(), false);
  c->transform().SetLocalPosition({0, 0, 1});
  // Forward of a parent turned 90 degrees about y is +x; scale 2 doubles the offset.
  EXPECT_TRUE(ApproxEqual(c->transform().Position(), {12, 0, 0}));
  EXPECT_TRUE(ApproxEqual(c->transform().Forward(), {1, 0, 0}));
  // The way back undoes each step in reverse: minus (10, 0, 0) leaves (2, 0, 0), turning back by
  // 90 degrees gives (0, 0, 2), and dividing by scale 2 gives (0, 0, 1).
  EXPECT_TRUE(ApproxEqual(p->transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1}));

  // Keeping the world placement on a re-parent recomputes the local values.
  auto* d = MakeObject("d");
  d->transform().SetPosition({10, 0, 4});
  d->transform().SetParent(&p->transform(), true);
  EXPECT_TRUE(ApproxEqual(d->transform().Position(), {10, 0, 4}));
  // World scale 1 under a parent of scale 2 needs a local scale of 0.5.
  EXPECT_TRUE(ApproxEqual(d->transform().LocalScale(), {0.5f, 0.5f, 0.5f}));
  // Detaching with the locals kept moves the object: its local position under p, about (-2, 0, 0),
  // now counts as its world position.
  d->transform().SetParent(nullptr, false);
  EXPECT_TRUE(ApproxEqual(d->transform().Position(), d->transform().LocalPosition()));
  EXPECT_EQ(p->transform().Find("c"), &c->transform());
}

TEST_F(EngineTest, ChangeStampsSeeEveryMoveUpTheChainOfParents) {
  auto* root = MakeObject("root");
  auto* mid = MakeObject("mid");
  auto* leaf = MakeObject("leaf");
  auto* other = MakeObject("other");
  mid->transform().SetParent(&root->transform());
  leaf->transform().SetParent(&mid->transform());
  // The leaf is the one watched throughout, even when the change is made to a parent.
  const engine::Transform& t = leaf->transform();
  using Change = std::function<void()>;
  const std::vector<std::pair<const char*, Change>> changes = {
      {"own local position", [&] { leaf->transform().SetLocalPosition({1, 0, 0}); }},
      {"own world rotation", [&] { leaf->transform().SetRotation(Quat::Euler(0, 30, 0)); }},
      {"parent's scale", [&] { mid->transform().SetLocalScale({2, 2, 2}); }},
      {"root's world position", [&] { root->transform().SetPosition({0, 0, 5}); }},
      {"root's local rotation", [&] { root->transform().SetLocalRotation(Quat::Euler(10, 0, 0)); }},
      {"a new parent, placement kept", [&] { leaf->transform().SetParent(&other->transform(), true); }},
      {"a new parent, locals kept", [&] { leaf->transform().SetParent(&mid->transform(), false); }},
  };
  for (const auto& [what, change] : changes) {
    // The stamp is taken anew for each change. The check before the change makes sure that earlier
    // entries do not count as news, so the check after it can only be met by this one.
    const uint64_t before = engine::Transform::Stamp();
    EXPECT_FALSE(t.ChangedSince(before)) << what;
    change();
    EXPECT_TRUE(t.ChangedSince(before)) << what;
  }
  // The last entry put the leaf back under mid, so `other` is no longer among its parents and
  // moving it must go unnoticed.
  const uint64_t before = engine::Transform::Stamp();
  other->transform().SetPosition({3, 0, 0});
  EXPECT_FALSE(t.ChangedSince(before)) << "a transform off its chain";
}

// World values are kept between reads; every change up the chain must show in the next read.
TEST_F(EngineTest, WorldValuesReadAgainFollowEveryChangeUpTheChain) {
  auto* root = MakeObject("root");
  auto* mid = MakeObject("mid");
  auto* leaf = MakeObject("leaf");
  auto* other = MakeObject("other");
  other->transform().SetPosition({-4, 1, 0});
  mid->transform().SetParent(&root->transform());
  leaf->transform().SetParent(&mid->transform());
  leaf->transform().SetLocalPosition({0, 0, 1});
  const engine::Transform& t = leaf->transform();
  // The same values derived from the local ones alone.
  auto expectFresh = [&](const char* what) {
    // Starts with the leaf's values in its parent's space and carries them up one parent at a
    // time.
    Vec3 p = t.LocalPosition(), s = t.LocalScale();
    Quat r = t.LocalRotation();
    for (const engine::Transform* up = t.Parent(); up; up = up->Parent()) {
      // Scale goes first, then rotation, then translation; another order would give a different
      // point. A local (0, 0, 1) under scale 2 and position (0, 0, 5) without rotation becomes (0,
      // 0, 7).
      p = up->LocalRotation() * engine::Scale(up->LocalScale(), p) + up->LocalPosition();
      r = up->LocalRotation() * r;
      // Scales are multiplied per axis without regard to rotation, which is what LossyScale is
      // expected to report.
      s = engine::Scale(up->LocalScale(), s);
    }
    EXPECT_EQ(t.Position(), p) << what;
    EXPECT_EQ(t.Rotation(), r) << what;
    EXPECT_EQ(t.LossyScale(), s) << what;
    // A transform's own world position is the origin of its local space.
    EXPECT_TRUE(ApproxEqual(t.InverseTransformPoint(p), {}, 1e-4f)) << what;
    // Skipped once the last change has left the leaf without a parent.
    if (const engine::Transform* parent = t.Parent()) {
      EXPECT_TRUE(ApproxEqual(parent->InverseTransformPoint(p), t.LocalPosition(), 1e-4f)) << what;
    }
  };
  using Change = std::function<void()>;
  const std::vector<std::pair<const char*, Change>> changes = {
      {"own local position", [&] { leaf->transform().SetLocalPosition({1, 0, 2}); }},
      {"own world rotation", [&] { leaf->transform().SetRotation(Quat::Euler(0, 30, 0)); }},
      {"parent's scale", [&] { mid->transform().SetLocalScale({2, 2, 2}); }},
      {"parent's world position", [&] { mid->transform().SetPosition({1, 2, 3}); }},
      {"root's world position", [&] { root->transform().SetPosition({0, 0, 5}); }},
      {"root's local rotation", [&] { root->transform().SetLocalRotation(Quat::Euler(10, 0, 0)); }},
      {"a new parent, placement kept", [&] { leaf->transform().SetParent(&other->transform(), true); }},
      {"the new parent moved", [&] { other->transform().SetLocalRotation(Quat::Euler(0, 0, 45)); }},
      {"back under the old one, locals kept", [&] { leaf->transform().SetParent(&mid->transform(), false); }},
      {"no parent", [&] { leaf->transform().SetParent(nullptr, true); }},
  };
  // Changes build on each other: "the new parent moved" only tests something because the entry
  // before it put the leaf under `other`.
  for (const auto& [what, change] : changes) {
    expectFresh(what);  // read (and kept) before the change
    change();
    expectFresh(what);
  }
}

TEST(Rotation, EulerAnglesAreDegreesInZeroTo360AndRoundTrip) {
  // Negative angles come back with 360 added, as -90 becomes 270, and a full turn comes back as 0.
  struct Case {
    Vec3 in, expected;
  } cases[] = {
      {{0, -90, 0}, {0, 270, 0}},
      {{30, 45, 60}, {30, 45, 60}},
      {{-10, 0, 0}, {350, 0, 0}},
      {{0, 360, 0}, {0, 0, 0}},
      {{10, 200, -30}, {10, 200, 330}},
  };
  for (const auto& c : cases) {
    Vec3 e = Quat::Euler(c.in).EulerAngles();
    EXPECT_TRUE(ApproxEqual(e, c.expected, 1e-2f)) << c.in.x << "," << c.in.y << "," << c.in.z << " -> " << e.x
                                                   << "," << e.y << "," << e.z;
    // Compares the rotations themselves, so the angles read back must describe the same turn as
    // those put in.
    EXPECT_TRUE(ApproxEqual(Quat::Euler(e), Quat::Euler(c.in)));
  }
}

TEST(Rotation, LookRotationFacesTheDirectionWithYUp) {
  // The direction has length √2, not 1; the result must not depend on that, hence the normalized
  // expectations below.
  Quat q = Quat::LookRotation({1, 0, 1});
  EXPECT_TRUE(ApproxEqual(q * Vec3::Forward(), Vec3(1, 0, 1).Normalized()));
  EXPECT_TRUE(ApproxEqual(q * Vec3::Up(), Vec3::Up()));
  // Right is the cross product of up and forward: (0, 1, 0) × (1, 0, 1) = (1, 0, -1).
  EXPECT_TRUE(ApproxEqual(q * Vec3::Right(), Vec3(1, 0, -1).Normalized()));
  // Here the direction is parallel to up and their cross product is zero, so up cannot settle the
  // roll. Only the forward axis is checked.
  EXPECT_TRUE(ApproxEqual(Quat::LookRotation({0, 1, 0}) * Vec3::Forward(), Vec3::Up())) << "straight up still works";
}
