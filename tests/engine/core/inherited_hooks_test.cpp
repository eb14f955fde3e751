// Which repeated hooks a class leaves to Component's own versions, known from the class alone.
#include <gtest/gtest.h>

#include "engine/core/component.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/steering/rigid_body_mover.hpp"

namespace {
using engine::Component;
using engine::InheritedRepeatedHooks;
using H = engine::RepeatedHook;

constexpr uint8_t Bits(std::initializer_list<H> hooks) {
  uint8_t b = 0;
  for (H h : hooks) b |= static_cast<uint8_t>(h);
  return b;
}
constexpr uint8_t kAll = 0xff;

struct Plain : Component {};
struct Walks : Component {
  void OnFrame() override {}
  void OnContactStay(const engine::Contact&) override {}
};
struct WalksOn : Walks {};  // inherits the overrides of its base
struct Hidden : Component {
 private:
  void OnContactStay(const engine::Contact&) override {}  // others cannot name it: it counts
};

static_assert(InheritedRepeatedHooks<Plain>() == kAll);
static_assert(InheritedRepeatedHooks<Walks>() == (kAll & ~Bits({H::Frame, H::ContactStay})));
static_assert(InheritedRepeatedHooks<WalksOn>() == InheritedRepeatedHooks<Walks>());
static_assert(InheritedRepeatedHooks<Hidden>() == (kAll & ~Bits({H::ContactStay})));
}  // namespace

// The registry holds it for every registered component class.
TEST(InheritedHooks, RegisteredClassesCarryThem) {
  const engine::TypeInfo* mover = engine::TypeRegistry::Of<engine::RigidBodyMover>();
  ASSERT_NE(mover, nullptr);
  EXPECT_TRUE(mover->InheritedHooks() & Bits({H::ContactStay}));
  EXPECT_FALSE(mover->InheritedHooks() & Bits({H::PhysicsStep})) << "it steers in the physics step";
}
