#pragma once
// Placement of a scene object: local position, rotation and scale relative to the parent.
// World values are derived on demand by walking up the parents (hierarchies here are shallow).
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
  void SetLocalPosition(const Vec3& p) { _localPosition = p; }
  void SetLocalRotation(const Quat& r) { _localRotation = r.Normalized(); }
  void SetLocalScale(const Vec3& s) { _localScale = s; }
  Vec3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
  void SetLocalEulerAngles(const Vec3& deg) { SetLocalRotation(Quat::Euler(deg)); }

  // World placement.
  Vec3 Position() const;
  Quat Rotation() const;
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
  Mat4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
  Vec3 TransformPoint(const Vec3& local) const { return LocalToWorldMatrix().MultiplyPoint(local); }
  Vec3 InverseTransformPoint(const Vec3& world) const { return WorldToLocalMatrix().MultiplyPoint(world); }
  Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const { return Rotation().Inverse() * world; }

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
  SceneObject& _owner;
  Vec3 _localPosition{};
  Quat _localRotation{};
  Vec3 _localScale{1, 1, 1};
};

}  // namespace engine
