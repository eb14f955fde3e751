#pragma once
// A real Bullet world through the engine loop, one fixed step (0.02 s) per frame, and a component
// that writes down the contact and trigger hooks it receives.
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/physics.hpp"
#include "tests/support/engine_fixture.hpp"

namespace testing_support {

class ContactLog : public engine::Component {
 public:
  struct Entry {
    std::string hook;   // Begin, Stay, End, Enter, Exit
    std::string other;  // the other collider's object
    int points = 0;
    engine::Vec3 normal;
    engine::Vec3 relativeVelocity;
    uint64_t frame = 0;
  };
  std::vector<Entry> entries;
  // Runs after an entry is written, with the hook's name.
  std::function<void(ContactLog&, const std::string& hook)> then;

  void OnContactBegin(const engine::Contact& c) override { Note("Begin", c); }
  void OnContactStay(const engine::Contact& c) override { Note("Stay", c); }
  void OnContactEnd(const engine::Contact& c) override { Note("End", c); }
  void OnTriggerEnter(engine::Collider& c) override { Note("Enter", c); }
  void OnTriggerExit(engine::Collider& c) override { Note("Exit", c); }

  // The hooks in order, runs of Stay folded into one "Stay*".
  std::vector<std::string> Sequence() const;
  int Count(const std::string& hook) const;

 private:
  void Note(const char* hook, const engine::Contact& c);
  void Note(const char* hook, engine::Collider& other);
};

class PhysicsTest : public EngineTest {
 protected:
  void SetUp() override;

  engine::PhysicsWorld& World() { return engine::PhysicsWorld::Get(); }
  // A 100 x 100 ground plane at y = 0.
  engine::SceneObject* Ground(const std::string& layer = "Ground");
  // A cube of side 1 with a rigid body (dynamic unless kinematic).
  engine::SceneObject* Cube(const std::string& name, const engine::Vec3& position, bool kinematic = false);
  // A static or trigger box without a body.
  engine::SceneObject* StaticBox(const std::string& name, const engine::Vec3& position, const engine::Vec3& size,
                                 bool trigger = false);
  engine::SceneObject* SphereAt(const std::string& name, const engine::Vec3& position, float radius,
                                const std::string& layer = "Default");
  int Layer(const std::string& name) { return engine::Layers::ToIndex(name); }
};

}  // namespace testing_support
