// "The first active one" lookups read each engine's own list in activation order.
#include <gtest/gtest.h>

#include "engine/input/virtual_joystick.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "tests/support/engine_fixture.hpp"

using engine::SceneObject;

namespace {

// Declared without a body: each kind needs its own specialisation, as each class names its lookup
// differently, and a kind without one does not link.
template <class T>
T* FirstActive();
template <>
engine::Light* FirstActive<engine::Light>() {
  return engine::Light::Active();
}
template <>
engine::VirtualJoystick* FirstActive<engine::VirtualJoystick>() {
  return engine::VirtualJoystick::Instance();
}
template <>
engine::Camera* FirstActive<engine::Camera>() {
  return engine::Camera::Main();
}

template <class T>
class FirstActiveLookup : public testing_support::EngineTest {
 protected:
  // The tag has to be set before the component is added, so a camera already has it when it
  // becomes active.
  T* Make(const std::string& name) {
    SceneObject* o = MakeObject(name);
    o->SetTag("MainCamera");  // only cameras care
    return o->AddComponent<T>();
  }
};
using Kinds = ::testing::Types<engine::Light, engine::VirtualJoystick, engine::Camera>;
TYPED_TEST_SUITE(FirstActiveLookup, Kinds);

// The list is followed by hand. From a, b, c, switching a off and on gives b, c, a; doing the same
// with c gives b, a, c.
TYPED_TEST(FirstActiveLookup, StaysPutWhenOthersComeAndGo) {
  TypeParam* a = this->Make("a");
  TypeParam* b = this->Make("b");
  TypeParam* c = this->Make("c");
  EXPECT_EQ(FirstActive<TypeParam>(), a);
  a->sceneObject().SetActive(false);
  EXPECT_EQ(FirstActive<TypeParam>(), b) << "the next in activation order, not the last one";
  a->sceneObject().SetActive(true);
  EXPECT_EQ(FirstActive<TypeParam>(), b) << "a reactivated one goes to the back";
  this->StepFrames(1);  // the list closes its gaps at the end of the frame
  // Switching the component off must count just like switching off its object.
  c->SetEnabled(false);
  c->SetEnabled(true);
  this->StepFrames(1);
  EXPECT_EQ(FirstActive<TypeParam>(), b);
  std::vector<TypeParam*> order;
  for (TypeParam* t : engine::ActiveList<TypeParam>::All()) order.push_back(t);
  EXPECT_EQ(order, (std::vector<TypeParam*>{b, a, c}));
  // Destroying the first one hands the lookup on to a, the next in that order.
  this->engine->DestroyImmediate(&b->sceneObject());
  EXPECT_EQ(FirstActive<TypeParam>(), a);
}

TYPED_TEST(FirstActiveLookup, EachEngineHasItsOwn) {
  TypeParam* outer = this->Make("outer");
  {
    // The newest engine is the current one while it lives; the end of this block destroys it, and
    // the lookups must then return to the outer engine.
    engine::Engine inner;
    EXPECT_EQ(FirstActive<TypeParam>(), nullptr) << "the other engine's components are not this one's";
    SceneObject* o = inner.CreateObject("inner");
    o->SetTag("MainCamera");
    auto* mine = o->AddComponent<TypeParam>();
    EXPECT_EQ(FirstActive<TypeParam>(), mine);
  }
  EXPECT_EQ(FirstActive<TypeParam>(), outer);
}

}  // namespace
