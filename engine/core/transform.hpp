#pragma once
// Placement of a scene object: local position, rotation and scale relative to the parent.
// World values are derived on demand by walking up the parents (hierarchies here are shallow)
// and kept until something up the chain changes (see the change stamps below), so that reading
// them again, or placing children by world values, costs a walk of stamps, not of matrices.
#include <cstdint>
#include <string_view>

#include "engine/core/math.hpp"

namespace engine {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : _owner(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& sceneObject() const { return _owner; }

  // Local placement.
  const Vec3& LocalPosition() const { return _localPosition; }
  const Quat& LocalRotation() const { return _localRotation; }
  const Vec3& LocalScale() const { return _localScale; }
  void SetLocalPosition(const Vec3& p) {
    _localPosition = p;
    Touch();
  }
  void SetLocalRotation(const Quat& r) {
    _localRotation = r.Normalized();
    Touch();
  }
  void SetLocalScale(const Vec3& s) {
    _localScale = s;
    Touch();
  }
  Vec3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
  void SetLocalEulerAngles(const Vec3& deg) { SetLocalRotation(Quat::Euler(deg)); }

  // World placement.
  Vec3 Position() const;
  Quat Rotation() const;
  // Both at once, in one walk up the parents (the same values as the two calls).
  void GetPositionAndRotation(Vec3& position, Quat& rotation) const;
  Vec3 LossyScale() const;
  void SetPosition(const Vec3& world);
  void SetRotation(const Quat& world);
  void SetPositionAndRotation(const Vec3& p, const Quat& r) {
    SetPosition(p);
    SetRotation(r);
  }
  Vec3 EulerAngles() const { return Rotation().EulerAngles(); }  // degrees, each in [0, 360)
  void SetEulerAngles(const Vec3& deg) { SetRotation(Quat::Euler(deg)); }

  Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
  Vec3 Right() const { return Rotation() * Vec3::Right(); }
  Vec3 Up() const { return Rotation() * Vec3::Up(); }
  void SetForward(const Vec3& f) { SetRotation(Quat::LookRotation(f)); }
  void LookAt(const Vec3& worldTarget, const Vec3& up = Vec3::Up());

  void Translate(const Vec3& worldDelta) { SetPosition(Position() + worldDelta); }
  void Rotate(const Vec3& eulerDeg) { SetLocalRotation(_localRotation * Quat::Euler(eulerDeg)); }

  Mat4 LocalToWorldMatrix() const;
  Mat4 WorldToLocalMatrix() const;
  Vec3 TransformPoint(const Vec3& local) const { return LocalToWorldMatrix().MultiplyPoint(local); }
  Vec3 InverseTransformPoint(const Vec3& world) const { return WorldToLocalMatrix().MultiplyPoint(world); }
  Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const { return Rotation().Inverse() * world; }

  // Change stamps: every change to a local placement or a parent takes the next number of one
  // process-wide count. A transform whose own and ancestors' numbers are all at most a stamp
  // read earlier (Stamp()) has the same world placement as then, so what was derived from it
  // (physics takes static colliders over every step) need not be derived again.
  static uint64_t Stamp() { return s_stamp; }
  bool ChangedSince(uint64_t stamp) const;

  // Hierarchy.
  Transform* Parent() const;
  // Keeping the world placement (the default) recomputes the local values under the new parent.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int ChildCount() const;
  Transform* GetChild(int index) const;
  // A child by name, or a path of names "A/B/C" below this transform.
  Transform* Find(std::string_view path) const;
  Transform* Root() const;
  bool IsChildOf(const Transform* other) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);

 private:
  void Touch() { _changed = ++s_stamp; }
  // The world values derived so far, emptied when something up the chain changed since.
  struct WorldCache {
    enum : uint8_t { kPosition = 1, kRotation = 2, kScale = 4, kWorldToLocal = 8 };
    uint64_t stamp = 0;
    // The count when the chain was last found unchanged: while nothing anywhere has changed
    // since, the next read (position, rotation and scale are often read together) need not walk
    // the chain again.
    uint64_t checked = 0;
    uint8_t known = 0;
    Vec3 position, scale;
    Quat rotation;
    Mat4 worldToLocal;
  };
  WorldCache& Cache() const;

  inline static uint64_t s_stamp = 0;
  SceneObject& _owner;
  uint64_t _changed = 0;
  Vec3 _localPosition{};
  Quat _localRotation{};
  Vec3 _localScale{1, 1, 1};
  mutable WorldCache _cache;
};

}  // namespace engine
