// The narrowphase shortcut against Bullet's own collision algorithms: a pair it calls apart must
// be one where Bullet's algorithm adds no contact point to an empty manifold.
#include "engine/physics/apart_pairs.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::bullet::ClearlyApart;

struct ShapeCase {
  std::string name;
  std::function<std::unique_ptr<btCollisionShape>()> make;
};

std::unique_ptr<btCollisionShape> Box(btScalar x, btScalar y, btScalar z) {
  auto box = std::make_unique<btBoxShape>(btVector3(x, y, z));
  box->setMargin(0.04f);
  return box;
}

// The shapes the world builds: a dog's box, a slanted screen wall's long slab, a car, a pickup
// sphere, the walker's capsule (and its sideways kinds).
std::vector<ShapeCase> Shapes() {
  return {
      {"dog box", [] { return Box(0.25f, 0.275f, 0.45f); }},
      {"wall slab", [] { return Box(4, 0.25f, 30); }},
      {"car box", [] { return Box(1, 0.8f, 2.2f); }},
      {"sphere", [] { return std::make_unique<btSphereShape>(0.9f); }},
      {"capsule", [] { return std::make_unique<btCapsuleShape>(0.3f, 1.0f); }},
      {"capsule x", [] { return std::make_unique<btCapsuleShapeX>(0.2f, 0.6f); }},
      {"capsule z", [] { return std::make_unique<btCapsuleShapeZ>(0.4f, 0.2f); }},
  };
}

class Pair {
 public:
  Pair(btCollisionShape& a, btCollisionShape& b) : _dispatcher(&_config) {
    _a.setCollisionShape(&a);
    _b.setCollisionShape(&b);
  }
  void Place(const btTransform& a, const btTransform& b) {
    _a.setWorldTransform(a);
    _b.setWorldTransform(b);
  }
  // The points Bullet's own algorithm for the pair puts into a new, empty manifold.
  int BulletPoints(btScalar& breakingThreshold) {
    btCollisionObjectWrapper wa(nullptr, _a.getCollisionShape(), &_a, _a.getWorldTransform(), -1, -1);
    btCollisionObjectWrapper wb(nullptr, _b.getCollisionShape(), &_b, _b.getWorldTransform(), -1, -1);
    btCollisionAlgorithm* algorithm = _dispatcher.findAlgorithm(&wa, &wb, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    btManifoldResult result(&wa, &wb);
    btDispatcherInfo info;
    algorithm->processCollision(&wa, &wb, info, &result);
    btManifoldArray manifolds;
    algorithm->getAllContactManifolds(manifolds);
    int points = 0;
    breakingThreshold = 0;
    for (int i = 0; i < manifolds.size(); ++i) {
      points += manifolds[i]->getNumContacts();
      breakingThreshold = manifolds[i]->getContactBreakingThreshold();
    }
    algorithm->~btCollisionAlgorithm();
    _dispatcher.freeCollisionAlgorithm(algorithm);
    return points;
  }
  const btCollisionObject& A() const { return _a; }
  const btCollisionObject& B() const { return _b; }

 private:
  btDefaultCollisionConfiguration _config;
  btCollisionDispatcher _dispatcher;
  btCollisionObject _a, _b;
};

btTransform RandomPose(std::mt19937& random, btScalar spread) {
  std::uniform_real_distribution<btScalar> unit(-1, 1);
  btQuaternion q(unit(random), unit(random), unit(random), unit(random));
  if (q.length2() < 1e-6f) q = btQuaternion::getIdentity();
  q.normalize();
  // Far out in the world, where floats are coarsest on the course.
  const btVector3 origin(200, 0, 300);
  return btTransform(q, origin + btVector3(unit(random), unit(random), unit(random)) * spread);
}

}  // namespace

TEST(ApartPairs, NeverCallsApartWhatBulletWouldTouch) {
  std::mt19937 random(7);
  for (const ShapeCase& first : Shapes())
    for (const ShapeCase& second : Shapes()) {
      auto a = first.make();
      auto b = second.make();
      Pair pair(*a, *b);
      int apart = 0, touching = 0;
      for (int i = 0; i < 3000; ++i) {
        // Mostly near misses: within a few sizes of each other.
        pair.Place(RandomPose(random, 0.5f), RandomPose(random, i % 3 == 0 ? 40.0f : 1.5f));
        btScalar threshold = 0;
        const int points = pair.BulletPoints(threshold);
        if (points > 0) ++touching;
        if (ClearlyApart(pair.A(), pair.B(), threshold)) {
          ++apart;
          ASSERT_EQ(points, 0) << first.name << " with " << second.name << " at try " << i;
        }
      }
      // The test saw both sides, and the shortcut is taken for most pairs that are apart.
      EXPECT_GT(touching, 50) << first.name << " with " << second.name;
      EXPECT_GT(apart, 800) << first.name << " with " << second.name;
    }
}

TEST(ApartPairs, OnlyBoxesSpheresAndCapsulesAreJudged) {
  btBoxShape box(btVector3(1, 1, 1));
  btCylinderShape cylinder(btVector3(1, 1, 1));
  btCollisionObject a, b;
  a.setCollisionShape(&box);
  b.setCollisionShape(&cylinder);
  b.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(100, 0, 0)));
  EXPECT_FALSE(ClearlyApart(a, b, 0.1f)) << "a shape it does not know is never called apart";
  b.setCollisionShape(&box);
  EXPECT_TRUE(ClearlyApart(a, b, 0.1f));
}
