/*
 * Works out where an object sits in the world from the local values along its chain of parents.
 * World reads go through Cache(), which empties the stored values once something up the chain has
 * a newer change number, and then compute and keep just the value asked for. World setters do the
 * reverse: they express the wanted value in the parent's space, store it locally and call Touch(),
 * which makes the values cached by this object and its descendants stale without visiting them.
 * SetParent() hands ownership of the object from one list to another and can rebuild the local
 * values so that the world placement stays.
 */
#include "engine/core/transform.hpp"

#include <algorithm>

#include "engine/core/core_access.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace engine {

Transform* Transform::Parent() const { return _owner._parent ? &_owner._parent->_transform : nullptr; }

// Callers must test `known` after this call, since it may have just been cleared. `stamp` is the
// count when the cache was last empty, and values added later share it because the chain has not
// changed in between. Say `stamp` is 10 and an unrelated object moves, making the count 11: the
// walk finds no number above 10, the values stay, and `checked` becomes 11, so the next read skips
// the walk.
Transform::WorldCache& Transform::Cache() const {
  if (_cache.known && _cache.checked != s_stamp && ChangedSince(_cache.stamp)) _cache.known = 0;
  if (!_cache.known) _cache.stamp = s_stamp;
  _cache.checked = s_stamp;
  return _cache;
}

// Carries the local position up through each ancestor: scale first, then rotate, then move. A
// local (1,0,0) under an unrotated parent of scale 2 at (5,0,0) becomes (2,0,0), then (7,0,0). A
// root returns its local value without touching the cache.
Vec3 Transform::Position() const {
  if (!_owner._parent) return _localPosition;
  WorldCache& cache = Cache();
  if (cache.known & WorldCache::kPosition) return cache.position;
  Vec3 p = _localPosition;
  for (const SceneObject* o = _owner._parent; o; o = o->_parent) {
    const Transform& t = o->_transform;
    p = t._localRotation * Scale(t._localScale, p) + t._localPosition;
  }
  cache.position = p;
  cache.known |= WorldCache::kPosition;
  return p;
}

Quat Transform::Rotation() const {
  if (!_owner._parent) return _localRotation;
  WorldCache& cache = Cache();
  if (cache.known & WorldCache::kRotation) return cache.rotation;
  Quat r = _localRotation;
  // Ancestors multiply from the left, so the object's own rotation acts first and the root's last.
  for (const SceneObject* o = _owner._parent; o; o = o->_parent) r = o->_transform._localRotation * r;
  cache.rotation = r;
  cache.known |= WorldCache::kRotation;
  return r;
}

void Transform::GetPositionAndRotation(Vec3& position, Quat& rotation) const {
  if (!_owner._parent) {
    position = _localPosition;
    rotation = _localRotation;
    return;
  }
  WorldCache& cache = Cache();
  switch (cache.known & (WorldCache::kPosition | WorldCache::kRotation)) {
    case 0: {
      Vec3 p = _localPosition;
      Quat r = _localRotation;
      for (const SceneObject* o = _owner._parent; o; o = o->_parent) {
        const Transform& t = o->_transform;
        p = t._localRotation * Scale(t._localScale, p) + t._localPosition;
        r = t._localRotation * r;
      }
      cache.position = p;
      cache.rotation = r;
      cache.known |= WorldCache::kPosition | WorldCache::kRotation;
      break;
    }
    case WorldCache::kPosition:
      // The call fills the missing half into this same cache. The count has not moved since
      // Cache() ran above, so the half already known is not dropped.
      Rotation();
      break;
    case WorldCache::kRotation:
      Position();
      break;
    default:
      break;
  }
  position = cache.position;
  rotation = cache.rotation;
}

// A plain product per axis that leaves rotations out, so under a rotated parent with unequal
// scales it is an approximation of the real shape.
Vec3 Transform::LossyScale() const {
  if (!_owner._parent) return _localScale;
  WorldCache& cache = Cache();
  if (cache.known & WorldCache::kScale) return cache.scale;
  Vec3 s = _localScale;
  for (const SceneObject* o = _owner._parent; o; o = o->_parent) s = Scale(o->_transform._localScale, s);
  cache.scale = s;
  cache.known |= WorldCache::kScale;
  return s;
}

// The object's own number counts as well as its ancestors'. The test is strict because a change
// made after `stamp` was read takes a higher number.
bool Transform::ChangedSince(uint64_t stamp) const {
  for (const SceneObject* o = &_owner; o; o = o->_parent)
    if (o->_transform._changed > stamp) return true;
  return false;
}

// Uses the parent's cached inverse matrix, so placing many children under an unchanged parent
// inverts it once.
void Transform::SetPosition(const Vec3& world) {
  if (Transform* p = Parent())
    _localPosition = p->InverseTransformPoint(world);
  else
    _localPosition = world;
  // Must come after the local value is written in each setter, or cached world values here and
  // below would pass as current.
  Touch();
}

void Transform::SetRotation(const Quat& world) {
  if (Transform* p = Parent())
    _localRotation = (p->Rotation().Inverse() * world).Normalized();
  else
    _localRotation = world.Normalized();
  Touch();
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
  Vec3 d = target - Position();
  // Compares squared length, so a target nearer than about 1e-6 units gives no usable direction
  // and the rotation is left as it is.
  if (d.SqrLength() > 1e-12f) SetRotation(Quat::LookRotation(d, up));
}

Mat4 Transform::WorldToLocalMatrix() const {
  // Roots use the cache here too, unlike in Position(), because even a single matrix is costly to
  // invert.
  WorldCache& cache = Cache();
  if (!(cache.known & WorldCache::kWorldToLocal)) {
    cache.worldToLocal = LocalToWorldMatrix().Inverse();
    cache.known |= WorldCache::kWorldToLocal;
  }
  return cache.worldToLocal;
}

// Built anew on each call and not cached; callers that need many points converted do better to
// keep the result.
Mat4 Transform::LocalToWorldMatrix() const {
  Mat4 m = Mat4::TRS(_localPosition, _localRotation, _localScale);
  for (const SceneObject* o = _owner._parent; o; o = o->_parent) {
    const Transform& t = o->_transform;
    m = Mat4::TRS(t._localPosition, t._localRotation, t._localScale) * m;
  }
  return m;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  SceneObject* newParent = parent ? &parent->_owner : nullptr;
  if (newParent == _owner._parent) return;
  // Starting at the new parent itself also catches an attempt to parent an object to itself.
  for (const SceneObject* o = newParent; o; o = o->_parent)
    if (o == &_owner) return;  // would make a cycle
  if (_owner._destroying || (newParent && newParent->_destroying)) {
    // Moving an object out of a tree being destroyed would leave it half destroyed; moving one
    // in would free it without its hooks.
    Log::Error("SetParent: " + _owner.Name() + " or its new parent is being destroyed", &_owner);
    return;
  }
  Engine* engine = Engine::Instance();
  // The world values and the scene have to be read before detaching, while the old chain of
  // parents is still in place.
  Vec3 wp = Position();
  Quat wr = Rotation();
  Vec3 ws = LossyScale();
  Scene* scene = _owner.GetScene();
  // From here `self` owns the object, so each path below must hand it on: leaving early would
  // destroy the object along with this transform.
  std::unique_ptr<SceneObject> self = detail::CoreAccess::DetachObject(*engine, _owner);
  if (newParent) {
    _owner._parent = newParent;
    _owner._scene = nullptr;
    newParent->_children.push_back(std::move(self));
  } else {
    detail::CoreAccess::AttachRoot(*engine, std::move(self), scene ? scene : engine->ActiveScene());
  }
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vec3 ps = newParent ? newParent->_transform.LossyScale() : Vec3::One();
    // The world scale is divided by the new parent's, per axis: 6 under a parent of 2 gives 3.
    // Where the parent's scale is practically zero, the world value is taken as the local one to
    // avoid dividing by it.
    auto div = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
    _localScale = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
  }
  Touch();  // a new chain of parents
  detail::CoreAccess::UpdateActivation(*engine, _owner);
}

int Transform::ChildCount() const { return static_cast<int>(_owner._children.size()); }

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return &_owner._children[static_cast<size_t>(index)]->_transform;
}

// Takes the first child with a matching name at each step and does not go back to try a later one
// of the same name. For "A/B" it looks for "A" here, then for "B" below that. An empty path gives
// null, and a trailing slash as in "A/" still gives A.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (auto& c : cur->_owner._children)
      if (c->_name == part) {
        next = &c->_transform;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(cur == this ? nullptr : cur);
}

Transform* Transform::Root() const {
  const SceneObject* o = &_owner;
  while (o->_parent) o = o->_parent;
  return const_cast<Transform*>(&o->_transform);
}

// An object counts as a child of itself; null gives false.
bool Transform::IsChildOf(const Transform* other) const {
  for (const SceneObject* o = &_owner; o; o = o->_parent)
    if (&o->_transform == other) return true;
  return false;
}

int Transform::SiblingIndex() const {
  auto* sib = _owner._parent ? &_owner._parent->_children : nullptr;
  if (!sib) {
    // Roots have no parent list, so their place is looked up in the scene; without a scene the
    // answer is 0.
    if (Scene* s = _owner.GetScene())
      for (size_t i = 0; i < s->Roots().size(); ++i)
        if (s->Roots()[i].get() == &_owner) return static_cast<int>(i);
    return 0;
  }
  for (size_t i = 0; i < sib->size(); ++i)
    if ((*sib)[i].get() == &_owner) return static_cast<int>(i);
  return 0;
}

// Roots are left where they are. No Touch() is needed, since sibling order does not affect
// placement.
void Transform::SetSiblingIndex(int index) {
  auto* sib = _owner._parent ? &_owner._parent->_children : nullptr;
  if (!sib) return;
  int cur = SiblingIndex();
  index = std::clamp(index, 0, static_cast<int>(sib->size()) - 1);
  auto item = std::move((*sib)[static_cast<size_t>(cur)]);
  // Removing first makes `index` the final place: moving A to 2 in A B C D leaves B C D, then
  // gives B C A D. The clamp keeps the insertion point within the shortened list.
  sib->erase(sib->begin() + cur);
  sib->insert(sib->begin() + index, std::move(item));
}

}  // namespace engine
