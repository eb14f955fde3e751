#pragma once
// Internal to engine/physics. Turns the touching collider pairs of each step into hooks: begin
// when a pair starts touching, stay at every further step while it touches, end when it stops
// or when one of its colliders leaves the world. Trigger pairs get enter and exit only.
//
// Hooks go to the enabled components of each collider's object and of the object of the body
// it moves with, pair by pair in the order the colliders joined the world. Delivery survives
// hooks that destroy, deactivate or create objects: everything is looked up again before each
// call; a collider leaving the world ends its pairs at once, so its partners get their end while
// it still exists; an object whose destruction is pending gets no further hooks; and a side gets
// an end only after it got the begin.
#include <array>
#include <compare>
#include <cstdint>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/physics/contact.hpp"

class btPersistentManifold;

namespace engine {

class Collider;
class Component;
class SceneObject;
enum class RepeatedHook : uint8_t;

class ContactTracker {
 public:
  // One touching pair of one step as the world found it. A pair may come in several pieces.
  struct Touch {
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool trigger = false;
    int pointCount = 0;
    std::array<ContactPoint, Contact::kMaxPoints> points{};  // normals from b toward a
    Vec3 relativeVelocity;                                   // b's velocity minus a's
    // Points not read yet: all of them are this manifold's touching points (its objects stand for
    // one collider each, a's first unless flipped). Most pairs' hooks need none, so they are read
    // only for the hooks delivered.
    const btPersistentManifold* manifold = nullptr;
    bool flipped = false;
  };

  // Whether a manifold point counts as touching (a trigger's only while the shapes overlap).
  static bool Touching(float separation, bool trigger) { return !(trigger ? separation >= 0 : separation > kContactOffset); }

  // Filled by the world after each step, then handed over with Update().
  std::vector<Touch>& Touches() { return _touches; }
  // Compares this step's touches with the last step's and delivers the hooks.
  void Update();
  // The collider leaves the world: its pairs end now, with hooks.
  void OnColliderRemoved(const Collider& collider);
  // The collider is being freed outside the lifecycle: its pairs are dropped without hooks.
  void Forget(const Collider& collider);
  size_t PairCount() const { return _pairs.size(); }

 private:
  struct Key {
    uint64_t a = 0, b = 0;  // registration numbers of the two colliders, a < b
    auto operator<=>(const Key&) const = default;
  };
  // A side of a pair where nothing may hear a stay, as of the component lists of the collider's
  // object and of its body's: its stays can be left out until one of the lists changes or the
  // collider moves to another body (a class without such a hook never gains one).
  struct Quiet {
    ObjectHandle body;
    uint32_t ownVersion = 0, bodyVersion = 0;
    bool known = false;
  };
  struct Pair {
    Key key;
    Ref<Collider> a, b;
    bool trigger = false;
    bool notifiedA = false, notifiedB = false;  // that side got its begin
    std::array<Quiet, 2> quiet{};
  };
  enum class Phase : uint8_t { Begin, Stay, End };
  struct Event {
    Phase phase;
    Pair pair;
    const Touch* touch;  // points of a begin or stay; null for an end
  };

  // Surfaces closer than this count as touching, so that a resting body does not flicker between
  // touching and not from one step to the next.
  static constexpr float kContactOffset = 0.01f;

  static Key KeyOf(const Touch& t);
  static void ReadPoints(Touch& t);
  static RepeatedHook HookOf(const Event& event);
  Pair* Find(const Key& key);
  bool HearsStay(Quiet& quiet, const Collider& self) const;
  bool LeavesOutStay(const Component& c) const;
  bool NoneMayHearStay(const SceneObject& o) const;
  void Deliver(const Event& event);
  void Notify(const Event& event, bool toA);
  bool CallOn(SceneObject& receiver, const Event& event, bool toA, Collider& self, Collider& other);
  template <class Fn>
  void RemovePairs(const Collider& collider, Fn&& onRemoved);

  std::vector<Touch> _touches;
  // This step's touches in key order, one per pair.
  struct Sorted {
    Key key;
    uint32_t touch;
  };
  std::vector<Sorted> _sorted;
  std::vector<Pair> _pairs;  // touching now, sorted by key
  std::vector<Pair> _nextPairs;
  std::vector<Event> _events;
  // Whether a class's stay hook is the default one, as registered or as found by calling one.
  mutable std::unordered_map<std::type_index, bool> _stayLeftOut;
};

}  // namespace engine
