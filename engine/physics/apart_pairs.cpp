#include "engine/physics/apart_pairs.hpp"

#include <cmath>

namespace engine::bullet {

namespace {

// Float slack on top of the manifold's reach: world coordinates of a few hundred units round to
// about 1e-4, so a centimetre leaves no doubt.
constexpr btScalar kSlack = 0.01f;

// Half extents of a box around the whole solid in its object's frame.
inline bool EnclosingBox(const btCollisionShape& shape, btVector3& half) {
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      return true;
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar r = static_cast<const btSphereShape&>(shape).getRadius();
      half.setValue(r, r, r);
      return true;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      const btScalar r = capsule.getRadius();
      half.setValue(r, r, r);
      half[capsule.getUpAxis()] += capsule.getHalfHeight();
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

bool ClearlyApart(const btCollisionObject& a, const btCollisionObject& b, btScalar gap) {
  btVector3 ha, hb;
  if (!EnclosingBox(*a.getCollisionShape(), ha) || !EnclosingBox(*b.getCollisionShape(), hb)) return false;
  const btMatrix3x3& ra = a.getWorldTransform().getBasis();
  const btMatrix3x3& rb = b.getWorldTransform().getBasis();
  const btVector3 d = b.getWorldTransform().getOrigin() - a.getWorldTransform().getOrigin();
  // c[i][j]: |a's axis i . b's axis j| (the bases' columns are the boxes' axes).
  btScalar c[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) c[i][j] = std::fabs(ra[0][i] * rb[0][j] + ra[1][i] * rb[1][j] + ra[2][i] * rb[2][j]);
  for (int i = 0; i < 3; ++i) {
    const btScalar along = std::fabs(ra[0][i] * d.x() + ra[1][i] * d.y() + ra[2][i] * d.z());
    if (along - ha[i] - (c[i][0] * hb[0] + c[i][1] * hb[1] + c[i][2] * hb[2]) > gap) return true;
  }
  for (int j = 0; j < 3; ++j) {
    const btScalar along = std::fabs(rb[0][j] * d.x() + rb[1][j] * d.y() + rb[2][j] * d.z());
    if (along - hb[j] - (c[0][j] * ha[0] + c[1][j] * ha[1] + c[2][j] * ha[2]) > gap) return true;
  }
  return false;
}

void NearCallbackSkippingApartPairs(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                    const btDispatcherInfo& info) {
  // A pair without its algorithm yet goes through as it is: making it makes the manifold, and
  // the order manifolds are made in is the order the solver takes them.
  if (btCollisionAlgorithm* algorithm = pair.m_algorithm) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (a->isActive() || b->isActive()) {
      static thread_local btManifoldArray manifolds;
      manifolds.resize(0);
      algorithm->getAllContactManifolds(manifolds);
      if (manifolds.size() == 1 && manifolds[0]->getNumContacts() == 0 &&
          ClearlyApart(*a, *b, manifolds[0]->getContactBreakingThreshold() + kSlack))
        return;
    }
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace engine::bullet
