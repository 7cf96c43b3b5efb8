// Checks both queries among many turned, scaled, overlapping boxes against slow references: a
// brute-force ray test done with the engine's own transform maths, and a plain Bullet world
// (with its default, general sphere-box algorithm) for spheres.

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"

namespace engine {
namespace {

btVector3 bt(const Vec3& v) { return {v.x, v.y, v.z}; }

// The same boxes in an untouched Bullet world, queried the usual way.
class ReferenceWorld {
 public:
  ReferenceWorld() : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &config_) {}
  ReferenceWorld(const ReferenceWorld&) = delete;
  ReferenceWorld& operator=(const ReferenceWorld&) = delete;
  ~ReferenceWorld() {
    for (auto& o : objects_) world_.removeCollisionObject(o.get());
  }

  void add(const BoxCollider& c) {
    const Transform& t = c.object().transform();
    const Vec3 half = c.size.scaled(t.lossyScale()) * 0.5f;
    shapes_.push_back(std::make_unique<btBoxShape>(bt(half)));
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shapes_.back().get());
    const Quat q = t.rotation();
    o->setWorldTransform(
        btTransform(btQuaternion(q.x, q.y, q.z, q.w), bt(t.transformPoint(c.center))));
    o->setUserPointer(const_cast<BoxCollider*>(&c));
    world_.addCollisionObject(o.get());
    objects_.push_back(std::move(o));
  }

  [[nodiscard]] std::vector<BoxCollider*> sphere(Vec3 center, float radius) {
    struct Collect final : btCollisionWorld::ContactResultCallback {
      btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                               const btCollisionObjectWrapper* b, int, int) override {
        if (cp.getDistance() > 0) return 0;
        // Either side may be the box; the query object carries no user pointer.
        void* box = a->getCollisionObject()->getUserPointer();
        if (!box) box = b->getCollisionObject()->getUserPointer();
        found.push_back(static_cast<BoxCollider*>(box));
        return 0;
      }
      std::vector<BoxCollider*> found;
    } cb;
    btSphereShape shape(radius);
    btCollisionObject q;
    q.setCollisionShape(&shape);
    q.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(center)));
    world_.contactTest(&q, cb);
    return cb.found;
  }

 private:
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btCollisionWorld world_;
  std::vector<std::unique_ptr<btBoxShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
};

struct RefHit {
  const BoxCollider* collider = nullptr;
  float distance = std::numeric_limits<float>::infinity();
};

// Every box, the ray taken into the box's own space through Transform; entries from inside do
// not count.
RefHit bruteForceRay(const std::vector<BoxCollider*>& colliders, Vec3 from, Vec3 dir) {
  RefHit best;
  for (const BoxCollider* c : colliders) {
    const Transform& t = c->object().transform();
    const Vec3 p = t.inverseTransformPoint(from) - c->center;
    const Vec3 d = t.inverseTransformPoint(from + dir) - c->center - p;  // unit length in world
    const std::array<float, 3> h{c->size.x / 2, c->size.y / 2, c->size.z / 2};
    const std::array<float, 3> pp{p.x, p.y, p.z};
    const std::array<float, 3> dd{d.x, d.y, d.z};
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < 3; ++i) {
      const float t0 = (-h[i] - pp[i]) / dd[i];
      const float t1 = (h[i] - pp[i]) / dd[i];
      enter = std::max(enter, std::min(t0, t1));
      exit = std::min(exit, std::max(t0, t1));
    }
    if (enter >= 0 && enter <= exit && enter < best.distance) best = {c, enter};
  }
  return best;
}

class Field : public ::testing::Test {
 protected:
  Field() {
    for (int i = 0; i < 400; ++i) {
      Object& o = e.createObject("b" + std::to_string(i));
      o.transform().setPosition({uniform(-15, 15), uniform(-15, 15), uniform(-1, 1)});
      o.transform().setRotation(Quat::euler({uniform(0, 360), uniform(0, 360), uniform(0, 360)}));
      o.transform().setLocalScale({uniform(0.3f, 2), uniform(0.3f, 2), uniform(0.3f, 2)});
      auto& c = o.addComponent<BoxCollider>();
      c.size = {uniform(0.5f, 1.5f), uniform(0.5f, 1.5f), 1};
      c.center = {uniform(-0.3f, 0.3f), 0, 0};
      e.finishCreation(o);
      colliders.push_back(&c);
    }
  }

  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

  std::mt19937 rng{7};
  Engine e;
  Physics& physics = e.addModule(std::make_unique<Physics>(e));
  std::vector<BoxCollider*> colliders;  // creation order
};

TEST_F(Field, RaysMeetTheNearestBoxExactly) {
  int hits = 0;
  for (int i = 0; i < 1000; ++i) {
    // Some rays start inside boxes: those boxes must not count.
    const Vec3 from{uniform(-20, 20), uniform(-20, 20), uniform(-1, 1)};
    const float angle = uniform(0, 2 * kPi);
    const Vec3 dir = Vec3{std::cos(angle), std::sin(angle), uniform(-0.05f, 0.05f)}.normalized();
    const auto got = physics.raycast(from, dir);
    const RefHit want = bruteForceRay(colliders, from, dir);
    if (!want.collider) {
      EXPECT_FALSE(got) << "ray " << i;
      continue;
    }
    ASSERT_TRUE(got) << "ray " << i;
    ++hits;
    // Two boxes may be entered within rounding of each other; then either will do.
    if (got->collider != want.collider) {
      EXPECT_NEAR(got->distance, want.distance, 1e-4f) << "ray " << i;
    }
    EXPECT_NEAR(got->distance, want.distance, 1e-3f) << "ray " << i;
    const Vec3 expectedPoint = from + dir * want.distance;
    EXPECT_NEAR((got->point - expectedPoint).length(), 0, 2e-3f) << "ray " << i;
  }
  EXPECT_GT(hits, 300);  // the rays must mostly meet something for this to mean anything
}

TEST_F(Field, SpheresFindWhatAPlainBulletWorldFinds) {
  ReferenceWorld ref;
  for (BoxCollider* c : colliders) ref.add(*c);
  std::size_t touched = 0;
  for (int i = 0; i < 200; ++i) {
    const Vec3 c{uniform(-16, 16), uniform(-16, 16), uniform(-1.5f, 1.5f)};
    const float r = uniform(0, 3);
    auto want = ref.sphere(c, r);
    std::sort(want.begin(), want.end(), [&](BoxCollider* a, BoxCollider* b) {
      return std::find(colliders.begin(), colliders.end(), a) <
             std::find(colliders.begin(), colliders.end(), b);
    });
    want.erase(std::unique(want.begin(), want.end()), want.end());
    EXPECT_EQ(physics.overlapSphere(c, r), want) << "sphere " << i;
    touched += want.size();
  }
  EXPECT_GT(touched, 200u);
}

}  // namespace
}  // namespace engine
