#pragma once
// Base of the collision shapes. A collider moves with the nearest rigid body on its object or a
// parent (colliders on child objects join their parent's body); without one it is static world
// geometry that still follows its transform when code moves it. A trigger collider pushes
// nothing: it reports colliders entering and leaving it (OnTriggerEnter / OnTriggerExit).
// Colliders collide by the layers of their own objects (see CollisionMatrix).
#include <array>
#include <cstdint>
#include <cstring>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/bounds.hpp"

namespace engine {

class Rigidbody;
class PhysicsBody;
class PhysicsWorld;
class ContactTracker;

// A collider's solid, already scaled, in the collider's frame (the object's frame moved to `center`).
struct ColliderShape {
  enum class Kind : uint8_t { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  Vec3 halfExtents;       // box
  float radius = 0;       // sphere, capsule
  float halfHeight = 0;   // capsule: half the distance between the centres of its caps
  int axis = 1;           // capsule: 0 x, 1 y, 2 z
  Vec3 offset;            // a further shift in the collider's frame, in world units
  bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
 public:
  ~Collider() override;

  // Authored.
  Vec3 center;          // in the object's local space
  bool isTrigger = false;

  // The solid for the given world scale of the object.
  virtual ColliderShape Shape(const Vec3& lossyScale) const = 0;
  // World-space box around the collider as its object stands now.
  virtual Bounds WorldBounds() const;
  // The body this collider moves with; null for static geometry or while it is not in the world.
  Rigidbody* AttachedRigidbody() const;
  // Part of the physics world (enabled on an active object).
  bool InWorld() const { return _pending || _body; }

  void OnActivate() override;
  void OnDeactivate() override;

  // World placement of the solid: the frame `Shape` is given in, including its offset.
  void SolidFrame(const ColliderShape& shape, Vec3& position, Quat& rotation) const;

 protected:
  // Subclasses name, once, the authored fields their Shape reads (floats and enumerations, four
  // bytes a word): while none of them, `center` nor the object's scale changed, the world knows
  // the collider is as built without making its shape again. One that names none has its shape
  // made and compared at every step.
  template <class... F>
  void ShapeReads(const F&... fields) {
    static_assert(((sizeof(F) % sizeof(uint32_t) == 0) && ...) && (sizeof(F) + ...) <= kShapeWords * sizeof(uint32_t));
    (AddShapeWords(&fields, sizeof(F)), ...);
  }

 private:
  friend class PhysicsWorld;
  friend class PhysicsBody;
  friend class ContactTracker;

  PhysicsWorld* _world = nullptr;
  PhysicsBody* _body = nullptr;    // the world object it is part of
  Ref<Rigidbody> _attached;        // the body it moves with
  uint64_t _sequence = 0;          // registration order; orders contact reports
  bool _pending = false;           // waits to be built into the world
  // What the world object was built from, to notice changes.
  ColliderShape _builtShape;
  Vec3 _builtLocalPosition;
  Quat _builtLocalRotation;
  int _builtLayer = 0;
  // The object's world scale as last read, and the transform stamp it was read at.
  Vec3 _scale;
  uint64_t _scaleStamp = 0;
  bool _scaleKnown = false;

  // The bits of `center` and of the fields named by ShapeReads when the collider was last found
  // as built at this scale (its shape, and on its body's own object its place on the body too).
  static constexpr size_t kShapeWords = 4;
  void AddShapeWords(const void* field, size_t bytes);
  bool AsChecked() const {
    if (!_checked) return false;
    std::array<uint32_t, 3> centre;
    std::memcpy(centre.data(), &center, sizeof center);
    uint32_t differ = (centre[0] ^ _checkedBits[0]) | (centre[1] ^ _checkedBits[1]) | (centre[2] ^ _checkedBits[2]);
    for (size_t i = 0; i < _shapeWordCount; ++i) {
      uint32_t word;
      std::memcpy(&word, _shapeWords[i], sizeof word);
      differ |= word ^ _checkedBits[3 + i];
    }
    return differ == 0;
  }
  void NoteChecked() {
    if (_shapeWordCount == 0) return;
    ReadCheckedWords(_checkedBits);
    _checked = true;
  }
  // Words past the named ones read as zero.
  void ReadCheckedWords(std::array<uint32_t, 3 + kShapeWords>& words) const {
    words = {};
    std::memcpy(words.data(), &center, sizeof center);
    for (size_t i = 0; i < _shapeWordCount; ++i) std::memcpy(&words[3 + i], _shapeWords[i], sizeof(uint32_t));
  }
  std::array<const void*, kShapeWords> _shapeWords{};
  std::array<uint32_t, 3 + kShapeWords> _checkedBits{};
  uint8_t _shapeWordCount = 0;
  bool _checked = false;
};

}  // namespace engine
