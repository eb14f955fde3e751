/*
 * Turns hook calls into log entries and builds the small scenes the physics tests run on. An entry
 * is written before the callback runs, so a callback that removes the object finds it recorded.
 * Setup makes the frame time equal to the fixed step, so that a frame runs one step and
 * differences between logged frame numbers count steps.
 */
#include "tests/engine/physics/physics_fixture.hpp"

#include "engine/core/time.hpp"

namespace testing_support {

using engine::Vec3;

void ContactLog::Note(const char* hook, const engine::Contact& c) {
  entries.push_back({hook, c.otherObject->Name(), c.pointCount, c.normal, c.relativeVelocity, engine::Time::FrameCount()});
  // The callback may destroy this component, so nothing after it may touch a member.
  if (then) then(*this, hook);
}

void ContactLog::Note(const char* hook, engine::Collider& other) {
  entries.push_back({hook, other.sceneObject().Name(), 0, {}, {}, engine::Time::FrameCount()});
  if (then) then(*this, hook);
}

std::vector<std::string> ContactLog::Sequence() const {
  std::vector<std::string> out;
  for (const Entry& e : entries) {
    std::string h = e.hook == "Stay" ? "Stay*" : e.hook;
    // Begin, Stay, Stay, End gives Begin, Stay*, End. Stays on either side of another hook remain
    // two separate runs.
    if (h == "Stay*" && !out.empty() && out.back() == h) continue;
    out.push_back(h);
  }
  return out;
}

int ContactLog::Count(const std::string& hook) const {
  int n = 0;
  for (const Entry& e : entries) n += e.hook == hook;
  return n;
}

void PhysicsTest::SetUp() {
  EngineTest::SetUp();
  frameTime = 0.02f;
  engine::Time::SetFixedDeltaTime(0.02f);
}

engine::SceneObject* PhysicsTest::Ground(const std::string& layer) {
  auto* g = MakeObject("Ground");
  g->SetLayer(Layer(layer));
  // The plane measures 10 by 10 unscaled, so this gives 100 by 100.
  g->transform().SetLocalScale({10, 1, 10});
  g->AddComponent<engine::PlaneCollider>();
  return g;
}

engine::SceneObject* PhysicsTest::Cube(const std::string& name, const Vec3& position, bool kinematic) {
  auto* o = MakeObject(name);
  o->transform().SetPosition(position);
  o->AddComponent<engine::Rigidbody>()->isKinematic = kinematic;
  o->AddComponent<engine::BoxCollider>();
  return o;
}

engine::SceneObject* PhysicsTest::StaticBox(const std::string& name, const Vec3& position, const Vec3& size, bool trigger) {
  auto* o = MakeObject(name);
  o->transform().SetPosition(position);
  auto* box = o->AddComponent<engine::BoxCollider>();
  box->size = size;
  box->isTrigger = trigger;
  return o;
}

engine::SceneObject* PhysicsTest::SphereAt(const std::string& name, const Vec3& position, float radius, const std::string& layer) {
  auto* o = MakeObject(name);
  o->SetLayer(Layer(layer));
  o->transform().SetPosition(position);
  o->AddComponent<engine::SphereCollider>()->radius = radius;
  return o;
}

}  // namespace testing_support
