#include "engine/physics/contact_tracker.hpp"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>

#include "engine/core/scene_object.hpp"
#include "engine/physics/bullet_math.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/reflect/type_registry.hpp"

namespace engine {

namespace {

void Flip(ContactTracker::Touch& t) {
  std::swap(t.a, t.b);
  for (int i = 0; i < t.pointCount; ++i) t.points[static_cast<size_t>(i)].normal = -t.points[static_cast<size_t>(i)].normal;
  t.relativeVelocity = -t.relativeVelocity;
  t.flipped = !t.flipped;
}

bool DestroyPending(const SceneObject& o) {
  for (const SceneObject* p = &o; p; p = p->Parent())
    if (p->IsDestroyQueued()) return true;
  return false;
}

bool Receives(const Component& c) { return c.IsActiveAndEnabled() && !DestroyPending(c.sceneObject()); }


}  // namespace

RepeatedHook ContactTracker::HookOf(const Event& ev) {
  if (ev.pair.trigger) return ev.phase == Phase::Begin ? RepeatedHook::TriggerEnter : RepeatedHook::TriggerExit;
  if (ev.phase == Phase::Begin) return RepeatedHook::ContactBegin;
  return ev.phase == Phase::Stay ? RepeatedHook::ContactStay : RepeatedHook::ContactEnd;
}

ContactTracker::Key ContactTracker::KeyOf(const Touch& t) { return {t.a->_sequence, t.b->_sequence}; }

void ContactTracker::ReadPoints(Touch& t) {
  const btPersistentManifold* m = t.manifold;
  if (!m) return;
  t.manifold = nullptr;
  const float sign = t.flipped ? -1.0f : 1.0f;
  const int n = m->getNumContacts();
  for (int k = 0; k < n && t.pointCount < Contact::kMaxPoints; ++k) {
    const btManifoldPoint& pt = m->getContactPoint(k);
    const float d = pt.getDistance();
    if (!Touching(d, t.trigger)) continue;
    t.points[static_cast<size_t>(t.pointCount++)] = {
        bullet::FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f), bullet::FromBt(pt.m_normalWorldOnB) * sign, d};
  }
}

bool ContactTracker::LeavesOutStay(const Component& c) const {
  if (!c.MayImplement(RepeatedHook::ContactStay)) return true;
  const std::type_index type = typeid(c);
  if (auto known = _stayLeftOut.find(type); known != _stayLeftOut.end()) return known->second;
  // A registered class is known without waiting for one of its components to be called (a
  // disabled one never is: waiting dogs carry their movers switched off).
  const TypeInfo* info = TypeRegistry::Find(type);
  const bool leftOut = info && (info->InheritedHooks() & static_cast<uint8_t>(RepeatedHook::ContactStay));
  _stayLeftOut.emplace(type, leftOut);
  return leftOut;
}

bool ContactTracker::NoneMayHearStay(const SceneObject& o) const {
  const auto& comps = o.Components();
  return std::all_of(comps.begin(), comps.end(), [&](const auto& c) { return LeavesOutStay(*c); });
}

// False when neither the collider's object nor its body's may answer a stay: delivering it
// would call nothing. `self` touches this step, so it is alive.
bool ContactTracker::HearsStay(Quiet& q, const Collider& self) const {
  const SceneObject& own = self.sceneObject();
  // A collider's body changes only by leaving the world, which empties the reference first: the
  // same handle is the same body, alive.
  const ObjectHandle body = self._attached.Handle();
  const Rigidbody* rigidbody = self._attached.Unchecked();
  const SceneObject* rider = rigidbody && &rigidbody->sceneObject() != &own ? &rigidbody->sceneObject() : nullptr;
  const uint32_t riderVersion = rider ? rider->ComponentsVersion() : 0;
  if (q.known && q.body == body && q.ownVersion == own.ComponentsVersion() && q.bodyVersion == riderVersion) return false;
  q.known = NoneMayHearStay(own) && (!rider || NoneMayHearStay(*rider));
  if (q.known) q = {body, own.ComponentsVersion(), riderVersion, true};
  return !q.known;
}

ContactTracker::Pair* ContactTracker::Find(const Key& key) {
  auto it = std::lower_bound(_pairs.begin(), _pairs.end(), key, [](const Pair& p, const Key& k) { return p.key < k; });
  return it != _pairs.end() && it->key == key ? &*it : nullptr;
}

void ContactTracker::Update() {
  // One touch per pair, the earlier-registered collider first. The touches stay where they are
  // (events point at them); their keys are sorted, which orders them as sorting them would.
  _sorted.clear();
  for (size_t i = 0; i < _touches.size(); ++i) {
    Touch& t = _touches[i];
    if (t.b->_sequence < t.a->_sequence) Flip(t);
    _sorted.push_back({KeyOf(t), static_cast<uint32_t>(i)});
  }
  std::sort(_sorted.begin(), _sorted.end(), [](const Sorted& x, const Sorted& y) { return x.key < y.key; });
  size_t kept = 0;
  for (size_t i = 0; i < _sorted.size(); ++i) {
    if (kept > 0 && _sorted[kept - 1].key == _sorted[i].key) {
      Touch& into = _touches[_sorted[kept - 1].touch];
      Touch& from = _touches[_sorted[i].touch];
      ReadPoints(into);
      ReadPoints(from);
      for (int p = 0; p < from.pointCount && into.pointCount < Contact::kMaxPoints; ++p)
        into.points[static_cast<size_t>(into.pointCount++)] = from.points[static_cast<size_t>(p)];
      into.trigger = into.trigger || from.trigger;
      continue;
    }
    _sorted[kept++] = _sorted[i];
  }
  _sorted.resize(kept);

  // Both lists are sorted by key: one merge finds what began, stayed and ended.
  _events.clear();
  _nextPairs.clear();
  size_t i = 0, j = 0;
  auto begin = [&](const Touch& t) {
    Pair p{KeyOf(t), t.a, t.b, t.trigger, false, false};
    _nextPairs.push_back(p);
    _events.push_back({Phase::Begin, p, &t});
  };
  while (i < _pairs.size() || j < _sorted.size()) {
    if (j == _sorted.size() || (i < _pairs.size() && _pairs[i].key < _sorted[j].key)) {
      _events.push_back({Phase::End, _pairs[i++], nullptr});
    } else if (i == _pairs.size() || _sorted[j].key < _pairs[i].key) {
      begin(_touches[_sorted[j++].touch]);
    } else {
      const Touch& t = _touches[_sorted[j++].touch];
      Pair& p = _pairs[i++];
      if (p.trigger == t.trigger) {
        // Both sides are asked, so that each keeps its answer for the next step.
        const bool heardByA = !t.trigger && HearsStay(p.quiet[0], *t.a);
        const bool heardByB = !t.trigger && HearsStay(p.quiet[1], *t.b);
        _nextPairs.push_back(p);
        if (heardByA || heardByB) _events.push_back({Phase::Stay, p, &t});
      } else {
        _events.push_back({Phase::End, p, nullptr});
        begin(t);
      }
    }
  }
  _pairs.swap(_nextPairs);
  // Before any hook runs: hooks may take bodies out of the world, and their manifolds with them.
  for (const Event& ev : _events)
    if (ev.touch) ReadPoints(const_cast<Touch&>(*ev.touch));
  // Hooks may end pairs (OnColliderRemoved) but never add events: `_events` stays put.
  for (size_t k = 0; k < _events.size(); ++k) Deliver(_events[k]);
  _touches.clear();
}

void ContactTracker::Deliver(const Event& ev) {
  if (ev.phase == Phase::End) {
    if (ev.pair.notifiedA) Notify(ev, true);
    if (ev.pair.notifiedB) Notify(ev, false);
    return;
  }
  // A hook may have ended the pair since it was found.
  Pair* p = Find(ev.pair.key);
  if (!p) return;
  if (ev.phase == Phase::Begin) p->notifiedA = true;
  Notify(ev, true);
  p = Find(ev.pair.key);
  if (!p) return;
  if (ev.phase == Phase::Begin) p->notifiedB = true;
  Notify(ev, false);
}

void ContactTracker::Notify(const Event& ev, bool toA) {
  Collider* self = (toA ? ev.pair.a : ev.pair.b).Get();
  Collider* other = (toA ? ev.pair.b : ev.pair.a).Get();
  if (!self || !other) return;
  const ObjectHandle selfHandle = self->Handle();
  SceneObject& own = self->sceneObject();
  if (!CallOn(own, ev, toA, *self, *other)) return;
  if (!Object::Resolve(selfHandle)) return;
  Rigidbody* body = self->_attached.Get();
  if (body && &body->sceneObject() != &own) CallOn(body->sceneObject(), ev, toA, *self, *other);
}

// False once either collider has gone.
bool ContactTracker::CallOn(SceneObject& receiver, const Event& ev, bool toA, Collider& self, Collider& other) {
  const ObjectHandle selfHandle = self.Handle(), otherHandle = other.Handle();
  const RepeatedHook hook = HookOf(ev);
  const auto& comps = receiver.Components();
  // Most objects have nothing that answers (a dog on the ground stays in touch every step). One
  // that is disabled or inactive gets no call, so it never finds out that it has no such hook.
  if (std::none_of(comps.begin(), comps.end(), [&](const auto& c) { return c->MayImplement(hook) && c->IsActiveAndEnabled(); }))
    return true;
  // Hooks may add or remove components: work from references taken now.
  constexpr size_t kLocal = 16;
  std::array<Ref<Component>, kLocal> local;
  std::vector<Ref<Component>> many;
  const size_t n = comps.size();
  if (n > kLocal) many.reserve(n);
  for (size_t i = 0; i < n; ++i) (n > kLocal ? many.emplace_back(comps[i].get()) : local[i] = comps[i].get());
  for (size_t i = 0; i < n; ++i) {
    Component* c = (n > kLocal ? many[i] : local[i]).Get();
    if (!c || !c->MayImplement(hook) || !Receives(*c)) continue;
    if (ev.pair.trigger) {
      if (ev.phase == Phase::Begin) c->OnTriggerEnter(other);
      if (ev.phase == Phase::End) c->OnTriggerExit(other);
    } else {
      Contact contact;
      contact.collider = &self;
      contact.otherCollider = &other;
      contact.otherObject = &other.sceneObject();
      contact.otherRigidbody = other._attached.Get();
      if (const Touch* t = ev.touch) {
        const float sign = toA ? 1.0f : -1.0f;
        contact.pointCount = t->pointCount;
        Vec3 sum;
        for (int k = 0; k < t->pointCount; ++k) {
          ContactPoint cp = t->points[static_cast<size_t>(k)];
          cp.normal = cp.normal * sign;
          sum += cp.normal;
          contact.points[static_cast<size_t>(k)] = cp;
        }
        contact.normal = sum.Normalized();
        contact.relativeVelocity = t->relativeVelocity * sign;
      }
      if (ev.phase == Phase::Begin) c->OnContactBegin(contact);
      if (ev.phase == Phase::Stay) {
        const std::type_index type = typeid(*c);
        c->OnContactStay(contact);
        if (Component* alive = (n > kLocal ? many[i] : local[i]).Get(); alive && !alive->MayImplement(hook))
          _stayLeftOut[type] = true;
      }
      if (ev.phase == Phase::End) c->OnContactEnd(contact);
    }
    if (!Object::Resolve(selfHandle) || !Object::Resolve(otherHandle)) return false;
  }
  return true;
}

template <class Fn>
void ContactTracker::RemovePairs(const Collider& c, Fn&& onRemoved) {
  auto involves = [&](const Pair& p) { return p.a.Unchecked() == &c || p.b.Unchecked() == &c; };
  if (std::none_of(_pairs.begin(), _pairs.end(), involves)) return;
  std::vector<Pair> ended;
  for (const Pair& p : _pairs)
    if (involves(p)) ended.push_back(p);
  std::erase_if(_pairs, involves);
  for (const Pair& p : ended) onRemoved(p);
}

void ContactTracker::OnColliderRemoved(const Collider& c) {
  RemovePairs(c, [&](const Pair& p) { Deliver({Phase::End, p, nullptr}); });
}

void ContactTracker::Forget(const Collider& c) {
  RemovePairs(c, [](const Pair&) {});
}

}  // namespace engine
