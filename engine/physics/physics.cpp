#include "engine/physics/physics.h"

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider.h"

namespace engine {
namespace {

// Colliders answer only to queries, and a query only looks for colliders, so a query object
// can never report another query object even if one were in the world.
constexpr int kColliderGroup = 1 << 6;
constexpr int kQueryGroup = 1 << 7;

// A flat box stays a (thin) box: Bullet's box shape misbehaves with zero half extents.
constexpr btScalar kMinHalfExtent = 1e-4f;

// Enough for one query at a time; Bullet's default pools (4096 each) cost megabytes per world.
constexpr int kPoolSize = 64;

constexpr std::size_t kNotJoining = static_cast<std::size_t>(-1);

// Bodies joining together past this many (a scene loading) go in as one batch: scattered, then
// the tree is rebuilt once.
constexpr std::size_t kBatchJoin = 256;

btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }

bool finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

btDefaultCollisionConstructionInfo smallPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = kPoolSize;
  info.m_defaultMaxCollisionAlgorithmPoolSize = kPoolSize;
  return info;
}

// One collider's presence in Bullet's world. Never moves in memory: Bullet and the collision
// object's user pointer refer to it.
struct Body {
  BoxCollider* collider = nullptr;
  std::uint64_t serial = 0;  // creation order, for deterministic query results
  btCollisionObject object;
  std::optional<btBoxShape> shape;  // kept inside the body: one cache miss less per move
  btVector3 halfExtents{0, 0, 0};
  bool inWorld = false;
  // The room Bullet's tree leaf keeps around the box, as the last bounds update left it (only
  // those change it): read here, it spares a visit to the proxy when the box stays inside.
  bool roomKnown = false;
  btDbvtVolume room;
  std::size_t joiningAt = kNotJoining;  // place in the list of bodies waiting to join
};

Body& bodyOf(const btCollisionObject& o) { return *static_cast<Body*>(o.getUserPointer()); }

// Inactive objects and objects on their way out keep their place in the world (activation
// does not count as a move) but are filtered out here.
bool visible(const Body& b) {
  const Object& o = b.collider->object();
  return o.activeInHierarchy() && !o.destroying();
}

// Finds the nearest box along a ray among those whose broadphase bounds the ray crosses.
// Bullet's own ray test runs an iterative convex cast on each of them (about 1.5 µs a box, and
// off by up to a hundredth of a unit, more when the ray grazes a box); an exact slab test in
// the box's own axes is both cheaper and right. Like Bullet, a ray that starts inside a box
// does not hit it.
class NearestBox final : public btBroadphaseRayCallback {
 public:
  NearestBox(const btVector3& from, const btVector3& unitDir, btScalar length)
      : from_(from), dir_(unitDir), best_(length) {
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] =
          unitDir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / unitDir[i];
      m_signs[i] = m_rayDirectionInverse[i] < btScalar(0) ? 1u : 0u;
    }
    m_lambda_max = length;
  }

  bool process(const btBroadphaseProxy* proxy) override {
    const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    Body& body = bodyOf(*co);
    if (!visible(body)) return true;
    const btTransform& xf = co->getWorldTransform();
    const btVector3 p = xf.invXform(from_);
    const btVector3 d = dir_ * xf.getBasis();  // the direction in the box's own axes
    const btVector3& h = body.halfExtents;
    btScalar enter = -BT_LARGE_FLOAT;
    btScalar exit = BT_LARGE_FLOAT;
    for (int i = 0; i < 3; ++i) {
      if (d[i] == btScalar(0)) {
        if (std::abs(p[i]) > h[i]) return true;
        continue;
      }
      const btScalar inv = btScalar(1) / d[i];
      btScalar t0 = (-h[i] - p[i]) * inv;
      btScalar t1 = (h[i] - p[i]) * inv;
      if (t0 > t1) std::swap(t0, t1);
      enter = std::max(enter, t0);
      exit = std::min(exit, t1);
    }
    // An entry behind the origin: the ray starts inside the box, or the box is behind it.
    if (enter < 0 || enter > exit || enter > best_) return true;
    // Equal distances go to the older collider, so the answer does not hang on tree order.
    if (enter == best_ && hit_ && hit_->serial < body.serial) return true;
    best_ = enter;
    hit_ = &body;
    return true;
  }

  [[nodiscard]] Body* hit() const { return hit_; }
  [[nodiscard]] btScalar distance() const { return best_; }

 private:
  btVector3 from_;
  btVector3 dir_;
  btScalar best_;
  Body* hit_ = nullptr;
};

class SphereContacts final : public btCollisionWorld::ContactResultCallback {
 public:
  SphereContacts(const btCollisionObject& query, std::vector<Body*>& out)
      : query_(query), out_(out) {
    m_collisionFilterGroup = kQueryGroup;
    m_collisionFilterMask = kColliderGroup;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ContactResultCallback::needsCollision(proxy) &&
           visible(bodyOf(*static_cast<const btCollisionObject*>(proxy->m_clientObject)));
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    // Bullet also reports near misses, with a positive distance.
    if (cp.getDistance() > btScalar(0)) return 0;
    const btCollisionObject* other =
        a->getCollisionObject() == &query_ ? b->getCollisionObject() : a->getCollisionObject();
    out_.push_back(&bodyOf(*other));
    return 0;
  }

 private:
  const btCollisionObject& query_;
  std::vector<Body*>& out_;
};

}  // namespace

struct Physics::Impl {
  Impl()
      : config(smallPools()),
        dispatcher(&config),
        broadphase(&pairs),
        world(&dispatcher, &broadphase, &config) {
    // Bullet's default sphere-box path is the general convex one, many times slower.
    boxSphere.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
    dispatcher.registerClosestPointsCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                               &sphereBox);
    dispatcher.registerClosestPointsCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                               &boxSphere);
    // Only queries are run, never pair finding: skip the broadphase's pair work on every move.
    broadphase.m_deferedcollide = true;
    // A moved box is put back into the tree near where it left, not searched for from the root:
    // blocks move a little at a time, and a descent through ten thousand resting ones per move
    // was most of a step. Queries rebuild the tree once enough has changed.
    for (btDbvt& set : broadphase.m_sets) set.m_lkhd = 4;
    // A moving box's bounds reach half its size ahead in the way it goes, so a block sliding a
    // little each step is put back into the tree every few dozen steps, not every other one.
    // Looser bounds only mean a few more exact box tests per query.
    broadphase.setVelocityPrediction(1);
  }

  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  ~Impl() {
    // The world's destructor touches every object still in it: take them out while they live.
    for (auto& list : bodies)
      for (auto& b : list) leaveWorld(*b);
  }

  /// Puts the body where its collider's object is now, or takes it out of the world.
  void place(Body& b) {
    if (!placeShape(b)) return;
    ++changes;
    // Queries do not see a new transform until the broadphase bounds are redone.
    if (!staysInItsRoom(b)) updateBounds(b);
  }

  /// Redoes the body's broadphase bounds and notes the room its leaf has after that.
  void updateBounds(Body& b) {
    world.updateSingleAabb(&b.object);
    const auto* proxy = static_cast<const btDbvtProxy*>(b.object.getBroadphaseHandle());
    b.roomKnown = proxy && proxy->leaf && proxy->stage != btDbvtBroadphase::STAGECOUNT;
    if (b.roomKnown) b.room = proxy->leaf->volume;
  }

  /// Whether the box's bounds, padded as Bullet pads them, still lie inside the room its tree
  /// leaf keeps around it. Bullet would then leave the tree as it is and only relink the proxy
  /// in lists that a world without pair finding never reads (cache misses on every moving
  /// block, every step), so the update is skipped.
  [[nodiscard]] static bool staysInItsRoom(const Body& b) {
    if (!b.roomKnown) return false;
    btVector3 lo;
    btVector3 hi;
    b.shape->getAabb(b.object.getWorldTransform(), lo, hi);
    const btVector3 pad(gContactBreakingThreshold, gContactBreakingThreshold,
                        gContactBreakingThreshold);
    return b.room.Contain(btDbvtVolume::FromMM(lo - pad, hi + pad));
  }

  /// Sizes and places the body's box and puts it into the world, or takes it out of the world
  /// (false). The broadphase bounds are left to the caller.
  bool placeShape(Body& b) {
    const BoxCollider& c = *b.collider;
    const Transform& t = c.object().transform();
    const Vec3 scale = t.lossyScale();
    // Zero scale is how the game makes a block vanish.
    if (scale.x == 0 || scale.y == 0 || scale.z == 0 || !finite(scale) || !finite(c.size) ||
        !finite(c.center)) {
      leaveWorld(b);
      return false;
    }
    const btVector3 half(std::max(std::abs(c.size.x * scale.x) * 0.5f, kMinHalfExtent),
                         std::max(std::abs(c.size.y * scale.y) * 0.5f, kMinHalfExtent),
                         std::max(std::abs(c.size.z * scale.z) * 0.5f, kMinHalfExtent));
    if (!b.shape || half != b.halfExtents) {
      // A box shape's margin lies inside its half extents, so the box is exactly this size.
      b.shape.emplace(half);
      b.halfExtents = half;
      b.object.setCollisionShape(&*b.shape);
    }
    b.object.setWorldTransform(btTransform(toBt(t.rotation()), toBt(t.transformPoint(c.center))));
    if (!b.inWorld) {
      world.addCollisionObject(&b.object, kColliderGroup, kQueryGroup);
      b.roomKnown = false;
      b.inWorld = true;
      ++inWorld;
    }
    return true;
  }

  /// Bodies join the world at the next step or query, not one by one as their colliders wake:
  /// they are placed where their objects are by then, and a scene's worth joins as one batch.
  void queueJoin(Body& b) {
    b.joiningAt = joining.size();
    joining.push_back(&b);
  }

  void dropJoin(Body& b) {
    if (b.joiningAt == kNotJoining) return;
    Body* last = joining.back();
    joining[b.joiningAt] = last;
    last->joiningAt = b.joiningAt;
    joining.pop_back();
    b.joiningAt = kNotJoining;
  }

  /// Places every waiting body. Bullet's tree grows by insertion, each one a descent from the
  /// root, and a field added row by row makes it deep: a batch goes in scattered over the
  /// field, the tree is rebuilt top-down once, and only then are the bounds redone, each now a
  /// short walk. Query answers do not depend on the tree's shape.
  void join() {
    if (joining.empty()) return;
    const std::size_t n = joining.size();
    for (Body* b : joining) b->joiningAt = kNotJoining;
    if (n < std::max(kBatchJoin, inWorld / 4)) {
      for (Body* b : joining) place(*b);
      joining.clear();
      return;
    }
    // A stride near the golden section of n, coprime with it, visits every body once and
    // spreads consecutive inserts across the field.
    std::size_t stride = static_cast<std::size_t>(static_cast<double>(n) * 0.6180339887) | 1u;
    while (std::gcd(stride, n) != 1) stride += 2;
    placed.clear();
    for (std::size_t i = 0, k = 0; i < n; ++i, k = (k + stride) % n)
      if (placeShape(*joining[k])) placed.push_back(joining[k]);
    broadphase.optimize();
    for (Body* b : placed) updateBounds(*b);
    changes = 0;
    joining.clear();
    placed.clear();
  }

  void leaveWorld(Body& b) {
    if (!b.inWorld) return;
    world.removeCollisionObject(&b.object);
    b.inWorld = false;
    --inWorld;
    ++changes;
  }

  /// Bodies that come, go and move one at a time leave the broadphase tree lopsided; a rebuild
  /// makes long rays several times faster. Rebuild once enough has changed.
  void optimizeIfWorthIt() {
    if (changes < std::max<std::size_t>(16, inWorld / 4)) return;
    broadphase.optimize();
    changes = 0;
  }

  /// How far a ray from `from` may travel before it has left every collider's bounds.
  [[nodiscard]] btScalar reach(const btVector3& from) const {
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 hi = -lo;
    bool any = false;
    for (const btDbvt& set : broadphase.m_sets) {
      if (!set.m_root) continue;
      lo.setMin(set.m_root->volume.Mins());
      hi.setMax(set.m_root->volume.Maxs());
      any = true;
    }
    if (!any) return 0;
    const btVector3 mid = (lo + hi) * btScalar(0.5);
    return (from - mid).length() + (hi - mid).length() + btScalar(1);
  }

  btDefaultCollisionConfiguration config;
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox;
  btSphereBoxCollisionAlgorithm::CreateFunc boxSphere;
  btNullPairCache pairs;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btCollisionWorld world;

  /// Colliders by their object's slot in the engine: a moved object's boxes are found without a
  /// hash look-up. A slot is emptied before the engine hands it to a new object.
  std::vector<std::vector<std::unique_ptr<Body>>> bodies;

  [[nodiscard]] std::vector<std::unique_ptr<Body>>* bodiesOf(const Object& o) {
    const std::size_t slot = o.id().index;
    return slot < bodies.size() && !bodies[slot].empty() ? &bodies[slot] : nullptr;
  }
  std::uint64_t nextSerial = 0;
  std::vector<Body*> joining;  // bodies to place at the next step or query
  std::vector<Body*> placed;   // a batch's bodies that went into the world
  std::size_t inWorld = 0;
  std::size_t changes = 0;  // adds, removes and moves since the last tree rebuild
  std::vector<Body*> contacts;
};

Physics::Physics(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {}

Physics::~Physics() {
  // Colliders that outlive the module must not call back into it.
  for (auto& list : impl_->bodies)
    for (auto& b : list) b->collider->physics_ = nullptr;
}

void Physics::add(BoxCollider& collider) {
  auto body = std::make_unique<Body>();
  body->collider = &collider;
  body->serial = impl_->nextSerial++;
  body->object.setUserPointer(body.get());
  collider.physics_ = this;
  impl_->queueJoin(*body);
  const std::size_t slot = collider.object().id().index;
  if (slot >= impl_->bodies.size()) impl_->bodies.resize(slot + 1);
  impl_->bodies[slot].push_back(std::move(body));
}

void Physics::remove(BoxCollider& collider) {
  collider.physics_ = nullptr;
  auto* list = impl_->bodiesOf(collider.object());
  if (!list) return;
  for (auto b = list->begin(); b != list->end(); ++b) {
    if ((*b)->collider != &collider) continue;
    impl_->dropJoin(**b);
    impl_->leaveWorld(**b);
    list->erase(b);
    break;
  }
}

void Physics::refresh(BoxCollider& collider) {
  auto* list = impl_->bodiesOf(collider.object());
  if (!list) return;
  for (const auto& b : *list)
    if (b->collider == &collider && b->joiningAt == kNotJoining) impl_->place(*b);
}

void Physics::onObjectDestroyed(Object& object) {
  auto* list = impl_->bodiesOf(object);
  if (!list) return;
  for (const auto& b : *list) {
    impl_->dropJoin(*b);
    impl_->leaveWorld(*b);
    b->collider->physics_ = nullptr;
  }
  list->clear();
}

void Physics::afterPhysicsStep() { sync(); }

void Physics::sync() {
  impl_->join();
  engine_.takeMovedObjects(moved_);
  for (Object* o : moved_) {
    if (auto* list = impl_->bodiesOf(*o))
      for (const auto& b : *list) impl_->place(*b);
  }
}

std::optional<RayHit> Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance) {
  sync();
  Impl& im = *impl_;
  const float dirLength = direction.length();
  if (!(maxDistance > 0) || !(dirLength > 0) || !std::isfinite(dirLength) || !finite(origin))
    return std::nullopt;
  im.optimizeIfWorthIt();

  const btVector3 from = toBt(origin);
  const btVector3 dir = toBt(direction) / dirLength;
  // "Unlimited" rays stop where the colliders end: the broadphase wants a finite segment.
  const btScalar length = std::min(maxDistance, im.reach(from));
  if (!(length > 0)) return std::nullopt;
  const btVector3 to = from + dir * length;

  NearestBox nearest(from, dir, length);
  im.broadphase.rayTest(from, to, nearest);
  if (!nearest.hit()) return std::nullopt;
  BoxCollider* collider = nearest.hit()->collider;
  return RayHit{&collider->object(), collider, fromBt(from + dir * nearest.distance()),
                nearest.distance()};
}

std::vector<BoxCollider*> Physics::overlapSphere(Vec3 center, float radius) {
  sync();
  std::vector<BoxCollider*> out;
  if (!(radius >= 0) || !std::isfinite(radius) || !finite(center)) return out;
  Impl& im = *impl_;
  im.optimizeIfWorthIt();

  // The query sphere never joins the world; contactTest takes it from outside.
  btSphereShape sphere(radius);
  btCollisionObject query;
  query.setCollisionShape(&sphere);
  query.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));

  im.contacts.clear();
  SphereContacts contacts(query, im.contacts);
  im.world.contactTest(&query, contacts);
  std::sort(im.contacts.begin(), im.contacts.end(),
            [](const Body* a, const Body* b) { return a->serial < b->serial; });
  im.contacts.erase(std::unique(im.contacts.begin(), im.contacts.end()), im.contacts.end());
  out.reserve(im.contacts.size());
  for (const Body* b : im.contacts) out.push_back(b->collider);
  return out;
}

}  // namespace engine
