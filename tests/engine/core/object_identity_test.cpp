// Object identity: ids that never repeat, and destruction that a reference can tell.
#include <gtest/gtest.h>

#include "tests/support/engine_fixture.hpp"

using engine::Ref;
using engine::SceneObject;

class ObjectIdentity : public testing_support::EngineTest {};

TEST_F(ObjectIdentity, AnObjectInAReusedSlotHasANewInstanceId) {
  SceneObject* first = MakeObject("first");
  const engine::ObjectHandle firstHandle = first->Handle();
  const uint64_t firstId = first->InstanceId();
  engine->DestroyImmediate(first);
  SceneObject* second = MakeObject("second");
  // Checked before the ids are compared: if the second object had landed in another slot,
  // differing ids would say nothing about reuse.
  ASSERT_EQ(second->Handle().index, firstHandle.index) << "the freed slot is reused";
  EXPECT_NE(second->InstanceId(), firstId);
  EXPECT_NE(second->InstanceId(), 0u);
}

TEST_F(ObjectIdentity, IsDestroyedTellsOnceTheObjectIsGone) {
  SceneObject* o = MakeObject();
  Ref<SceneObject> ref = o;
  // The handle is taken while the object lives, because `o` must not be dereferenced once the
  // frame has ended and the object is gone.
  const engine::ObjectHandle handle = o->Handle();
  EXPECT_FALSE(engine::IsDestroyed(ref));
  engine->Destroy(o);
  EXPECT_FALSE(engine::IsDestroyed(ref)) << "destruction waits for the end of the frame";
  StepFrames(1);
  EXPECT_TRUE(engine::IsDestroyed(ref));
  EXPECT_TRUE(engine::IsDestroyed(handle));
  // Gives the freed slot a live occupant, so a check of the slot index alone would wrongly answer
  // false.
  MakeObject("in the same slot");
  EXPECT_TRUE(engine::IsDestroyed(ref)) << "a new object in the slot is not the old one";
  // A reference that was never set counts as destroyed as well.
  EXPECT_TRUE(engine::IsDestroyed(Ref<SceneObject>()));
}
