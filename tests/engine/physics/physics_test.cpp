#include "engine/physics/physics.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/asset_library.h"
#include "engine/assets/registry.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_components.h"

namespace engine {
namespace {

constexpr float kTol = 1e-4f;

class PhysicsTest : public ::testing::Test {
 protected:
  Object& box(const std::string& name, Vec3 position, Object* parent = nullptr) {
    Object& o = e.createObject(name, parent);
    o.transform().setLocalPosition(position);
    o.addComponent<BoxCollider>();
    e.finishCreation(o);
    return o;
  }

  [[nodiscard]] std::string rayName(Vec3 origin, Vec3 dir,
                                    float max = std::numeric_limits<float>::infinity()) {
    const auto hit = physics.raycast(origin, dir, max);
    return hit ? hit->object->name() : "";
  }

  [[nodiscard]] std::vector<std::string> overlapNames(Vec3 c, float r) {
    std::vector<std::string> names;
    for (BoxCollider* b : physics.overlapSphere(c, r)) names.push_back(b->object().name());
    return names;
  }

  Engine e;
  Physics& physics = e.addModule(std::make_unique<Physics>(e));
};

using Names = std::vector<std::string>;

// --- raycast -----------------------------------------------------------------------------------

TEST_F(PhysicsTest, RayHitsTheNearestBoxFromEitherEnd) {
  box("far", {9, 0, 0});  // made first: creation order must not decide
  Object& mid = box("mid", {6, 0, 0});
  Object& near = box("near", {3, 0, 0});

  const auto hit = physics.raycast({0, 0, 0}, {5, 0, 0});  // direction need not be unit length
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &near);
  EXPECT_EQ(hit->collider, near.getComponent<BoxCollider>());
  EXPECT_NEAR(hit->distance, 2.5f, kTol);
  EXPECT_NEAR(hit->point.x, 2.5f, kTol);
  EXPECT_NEAR(hit->point.y, 0.0f, kTol);

  const auto back = physics.raycast({12, 0, 0}, {-1, 0, 0});
  ASSERT_TRUE(back);
  EXPECT_EQ(back->object->name(), "far");
  EXPECT_NEAR(back->point.x, 9.5f, kTol);

  // Starting inside a box does not hit that box; the ray goes on to the next one.
  const auto inside = physics.raycast({3, 0, 0}, {1, 0, 0});
  ASSERT_TRUE(inside);
  EXPECT_EQ(inside->object, &mid);
  EXPECT_NEAR(inside->distance, 2.5f, kTol);
}

struct RayCase {
  const char* label;
  Vec3 origin, direction;
  float maxDistance;
  const char* expected;  // "" for no hit
};

void PrintTo(const RayCase& c, std::ostream* os) { *os << c.label; }

class RayTable : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayTable, HitsOrMisses) {
  box("a", {3, 0, 0});
  box("b", {0, 4, 0});
  const RayCase& c = GetParam();
  EXPECT_EQ(rayName(c.origin, c.direction, c.maxDistance), c.expected) << c.label;
}

constexpr float kInf = std::numeric_limits<float>::infinity();
INSTANTIATE_TEST_SUITE_P(
    Physics, RayTable,
    ::testing::Values(RayCase{"straight at it", {0, 0, 0}, {1, 0, 0}, kInf, "a"},
                      RayCase{"away from it", {0, 0, 0}, {-1, 0, 0}, kInf, ""},
                      RayCase{"just beside it", {0, 0.52f, 0}, {1, 0, 0}, kInf, ""},
                      RayCase{"just grazing inside", {0, 0.48f, 0}, {1, 0, 0}, kInf, "a"},
                      RayCase{"through the gap in depth", {0, 0, 0.6f}, {1, 0, 0}, kInf, ""},
                      RayCase{"too short", {0, 0, 0}, {1, 0, 0}, 2.4f, ""},
                      RayCase{"just long enough", {0, 0, 0}, {1, 0, 0}, 2.6f, "a"},
                      RayCase{"diagonal to the other box", {-1, 0, 0}, {1, 4, 0}, kInf, "b"},
                      RayCase{"zero direction", {0, 0, 0}, {0, 0, 0}, kInf, ""},
                      RayCase{"zero length", {2.4f, 0, 0}, {1, 0, 0}, 0.0f, ""},
                      RayCase{"from far away", {-5000, 0, 0}, {1, 0, 0}, kInf, "a"}),
    [](const ::testing::TestParamInfo<RayCase>& param) {
      std::string s = param.param.label;
      for (char& ch : s)
        if (ch == ' ') ch = '_';
      return s;
    });

TEST_F(PhysicsTest, SeesMovesAtOnceWithoutAPhysicsStep) {
  Object& a = box("a", {3, 0, 0});
  ASSERT_EQ(rayName({0, 0, 0}, {1, 0, 0}), "a");
  a.transform().setPosition({3, 5, 0});
  EXPECT_EQ(rayName({0, 0, 0}, {1, 0, 0}), "");
  EXPECT_EQ(rayName({0, 5, 0}, {1, 0, 0}), "a");
  EXPECT_EQ(overlapNames({3, 5, 0}, 0.1f), Names{"a"});

  // Growing it through scale is a move as well.
  a.transform().setLocalScale({1, 12, 1});
  EXPECT_EQ(rayName({0, 0, 0}, {1, 0, 0}), "a");
}

TEST_F(PhysicsTest, ChildFollowsItsParentsMoveRotationAndScale) {
  Object& parent = e.createObject("parent");
  e.finishCreation(parent);
  Object& child = box("child", {3, 0, 0}, &parent);

  parent.transform().setPosition({0, 10, 0});
  auto hit = physics.raycast({0, 10, 0}, {1, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &child);
  EXPECT_NEAR(hit->point.x, 2.5f, kTol);

  // A quarter turn about z carries the child from +x to +y of the parent.
  parent.transform().setRotation(Quat::euler({0, 0, 90}));
  EXPECT_EQ(rayName({0, 10, 0}, {1, 0, 0}), "");
  hit = physics.raycast({0, 10, 0}, {0, 1, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 12.5f, kTol);

  // Scale stretches both the offset and the box: along the parent's x, now the world's y.
  parent.transform().setLocalScale({2, 1, 1});
  hit = physics.raycast({0, 10, 0}, {0, 1, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 15.0f, kTol);
}

TEST_F(PhysicsTest, SizeAndCenterAreInTheObjectsRotatedScaledSpace) {
  Object& o = e.createObject("o");
  o.transform().setPosition({5, 0, 0});
  o.transform().setRotation(Quat::euler({0, 0, 90}));
  o.transform().setLocalScale({2, 1, 1});
  auto& c = o.addComponent<BoxCollider>();
  c.size = {1, 0.5f, 1};
  c.center = {1, 0, 0};
  e.finishCreation(o);
  // World box: centre (5, 2), half a unit wide in x (size.y), 2 tall in y (size.x * scale.x).
  auto hit = physics.raycast({0, 2, 0}, {1, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.x, 4.75f, kTol);
  hit = physics.raycast({5, -5, 0}, {0, 1, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 1.0f, kTol);

  // Changing the fields in code takes effect through refresh().
  c.center = {0, 0, 0};
  c.refresh();
  hit = physics.raycast({5, -5, 0}, {0, 1, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, -1.0f, kTol);
}

TEST_F(PhysicsTest, ColliderAddedToALiveObjectJoinsAtOnce) {
  Object& o = e.createObject("late");
  o.transform().setPosition({3, 0, 0});
  e.finishCreation(o);
  ASSERT_EQ(rayName({0, 0, 0}, {1, 0, 0}), "");
  o.addComponent<BoxCollider>();
  EXPECT_EQ(rayName({0, 0, 0}, {1, 0, 0}), "late");
}

TEST_F(PhysicsTest, FindsTheFirstBoxAlongLongRaysThroughADenseField) {
  // 20 x 20 unit boxes 1.5 apart: the gaps between columns are half a unit wide.
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 20; ++j)
      box(std::to_string(i) + "," + std::to_string(j),
          {static_cast<float>(i) * 1.5f, static_cast<float>(j) * 1.5f, 0});
  EXPECT_EQ(rayName({0.75f, -5, 0}, {0, 1, 0}), "") << "straight up a gap";
  // Tilted a little, the ray drifts out of the gap into the side of column 1 at row 5 (y 7 to
  // 8), passing a hundredth of a unit beside that box's lower corner first.
  const auto hit = physics.raycast({0.75f, -5, 0}, {0.02f, 1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "1,5");
  EXPECT_NEAR(hit->point.x, 1.0f, kTol);
  EXPECT_NEAR(hit->point.y, 7.5f, kTol);
  EXPECT_EQ(rayName({40, 28.5f, 0}, {-1, 0, 0}), "19,19");
  EXPECT_EQ(rayName({-3, -3, 0}, {1, 1, 0}), "0,0");
}

TEST_F(PhysicsTest, BoxesThatMoveStepByStepThroughAFieldAreFoundWhereTheyAre) {
  // A resting field with a few drifting boxes, and one that sets off later and crosses the
  // whole field: each is found where it is now, and the resting ones where they stayed.
  std::vector<Object*> field;
  for (int i = 0; i < 30; ++i)
    for (int j = 0; j < 30; ++j)
      field.push_back(&box(std::to_string(i) + "," + std::to_string(j),
                           {static_cast<float>(i) * 1.5f, static_cast<float>(j) * 1.5f, 0}));
  for (int step = 1; step <= 120; ++step) {
    for (std::size_t k = 0; k < field.size(); k += 37) {
      Vec3 p = field[k]->transform().localPosition();
      p.z = static_cast<float>(step) * 0.05f;  // drifts out of the field, towards the viewer
      field[k]->transform().setLocalPosition(p);
    }
    if (step > 60) {
      const float y = static_cast<float>(step - 60) * 0.75f;
      field[1]->transform().setLocalPosition({-3, y, 0});  // the late starter, beside column 0
    }
    e.frame(1.0f / 60.0f);
  }
  for (std::size_t k = 0; k < field.size(); k += 37) {
    const Vec3 p = field[k]->transform().position();
    EXPECT_EQ(rayName({p.x, p.y, 20}, {0, 0, -1}), field[k]->name()) << "drifted";
  }
  EXPECT_EQ(rayName({-3, -5, 0}, {0, 1, 0}), "0,1") << "the late starter, at y 45";
  EXPECT_NEAR(physics.raycast({-3, -5, 0}, {0, 1, 0})->point.y, 44.5f, kTol);
  EXPECT_EQ(rayName({3, 4.5f, 20}, {0, 0, -1}), "2,3") << "a resting box";
  EXPECT_EQ(rayName({0, 1.5f, 20}, {0, 0, -1}), "") << "where the late starter was";
}

TEST_F(PhysicsTest, BoxesMadeTogetherAreFoundAsTheyStandWhenFirstAskedFor) {
  // A scene's worth of boxes joins the world in one batch at the first query or step: boxes
  // changed, hidden or removed before that are seen as they stand, and so is a small batch
  // made after the big one.
  std::vector<Object*> field;
  for (int i = 0; i < 30; ++i)
    for (int j = 0; j < 20; ++j)
      field.push_back(&box(std::to_string(i) + "," + std::to_string(j),
                           {static_cast<float>(i) * 1.5f, static_cast<float>(j) * 1.5f, 0}));
  field[0]->transform().setPosition({-10, 0, 0});           // moved before joining
  field[1]->getComponent<BoxCollider>()->size = {1, 1, 9};  // grown before joining
  field[1]->getComponent<BoxCollider>()->refresh();
  field[2]->transform().setLocalScale({0, 0, 0});  // hidden before joining
  const ObjectId removed = field[3]->id();
  e.destroy(*field[3]);
  e.frame(0.01f);  // removes it, too short for a physics step
  ASSERT_EQ(e.find(removed), nullptr);
  EXPECT_EQ(rayName({-10, 0, 20}, {0, 0, -1}), "0,0");
  EXPECT_EQ(rayName({0, 0, 20}, {0, 0, -1}), "") << "where 0,0 was";
  EXPECT_NEAR(physics.raycast({0, 1.5f, 20}, {0, 0, -1})->point.z, 4.5f, kTol);
  EXPECT_EQ(rayName({0, 3, 20}, {0, 0, -1}), "") << "hidden";
  EXPECT_EQ(rayName({-1, 4.5f, 0}, {1, 0, 0}), "1,3") << "past the removed one";
  EXPECT_EQ(overlapNames({0, 2.25f, 0}, 0.3f), (Names{"0,1"})) << "not the hidden 0,2";
  box("late", {100, 0, 0});
  e.frame(0.02f);
  EXPECT_EQ(rayName({100, 0, 20}, {0, 0, -1}), "late");
  EXPECT_EQ(rayName({43.5f, 28.5f, 20}, {0, 0, -1}), "29,19");
}

TEST_F(PhysicsTest, ABoxMadeWhereAnotherWasRemovedIsTheOnlyOneFound) {
  // The engine hands a removed object's place to the next one made: the new box must not
  // inherit the old one's, nor lose its own when the old object's collider goes.
  Object& old = box("old", {3, 0, 0});
  e.destroy(old);
  e.frame(1.0f / 60.0f);
  Object& made = box("new", {0, 3, 0});
  made.transform().setLocalPosition({0, 5, 0});
  e.frame(1.0f / 60.0f);
  EXPECT_EQ(rayName({0, 0, 0}, {1, 0, 0}), "");
  EXPECT_EQ(rayName({0, 0, 0}, {0, 1, 0}), "new");
  EXPECT_EQ(overlapNames({0, 5, 0}, 1), Names{"new"});
}

// --- what the queries ignore -------------------------------------------------------------------

struct HideCase {
  const char* label;
  std::function<void(Engine&, Object& target)> hide;
  std::function<void(Object& target)> show;  // null: gone for good
};

void PrintTo(const HideCase& c, std::ostream* os) { *os << c.label; }

class Hidden : public PhysicsTest, public ::testing::WithParamInterface<HideCase> {};

TEST_P(Hidden, NeitherQuerySeesIt) {
  Object& holder = e.createObject("holder");
  e.finishCreation(holder);
  box("target", {3, 0, 0}, &holder);
  Object& target = *holder.findChild("target");
  box("behind", {6, 0, 0});
  ASSERT_EQ(rayName({0, 0, 0}, {1, 0, 0}), "target");

  GetParam().hide(e, target);
  EXPECT_EQ(rayName({0, 0, 0}, {1, 0, 0}), "behind");
  EXPECT_EQ(overlapNames({3, 0, 0}, 1), Names{});
  EXPECT_EQ(overlapNames({4.5f, 0, 0}, 1.2f), Names{"behind"});

  if (GetParam().show) {
    GetParam().show(target);
    EXPECT_EQ(rayName({0, 0, 0}, {1, 0, 0}), "target");
    EXPECT_EQ(overlapNames({3, 0, 0}, 1), Names{"target"});
  } else {
    e.frame(0.02f);  // the end-of-frame flush
    EXPECT_EQ(rayName({0, 0, 0}, {1, 0, 0}), "behind");
    EXPECT_EQ(overlapNames({4.5f, 0, 0}, 1.2f), Names{"behind"});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, Hidden,
    ::testing::Values(
        HideCase{"ScaledToZeroInX",
                 [](Engine&, Object& target) {
                   target.transform().setLocalScale({0, 1, 1});
                 },
                 [](Object& target) {
                   target.transform().setLocalScale({1, 1, 1});
                 }},
        HideCase{"ScaledToZeroInDepth",
                 [](Engine&, Object& target) {
                   target.transform().setLocalScale({1, 1, 0});
                 },
                 [](Object& target) {
                   target.transform().setLocalScale({1, 1, 1});
                 }},
        HideCase{"ParentScaledToZero",
                 [](Engine&, Object& target) {
                   target.parent()->transform().setLocalScale({0, 0, 0});
                 },
                 [](Object& target) {
                   target.parent()->transform().setLocalScale({1, 1, 1});
                 }},
        HideCase{"Inactive", [](Engine&, Object& target) { target.setActive(false); },
                 [](Object& target) { target.setActive(true); }},
        HideCase{"ParentInactive",
                 [](Engine&, Object& target) { target.parent()->setActive(false); },
                 [](Object& target) { target.parent()->setActive(true); }},
        HideCase{"Destroyed", [](Engine& engine, Object& target) { engine.destroy(target); },
                 nullptr},
        HideCase{"ParentDestroyed",
                 [](Engine& engine, Object& target) { engine.destroy(*target.parent()); },
                 nullptr}),
    [](const ::testing::TestParamInfo<HideCase>& param) { return std::string(param.param.label); });

// --- overlapSphere -----------------------------------------------------------------------------

TEST_F(PhysicsTest, SphereFindsEveryBoxWithinItsRadiusInCreationOrder) {
  // Sphere of radius 2 at the origin; unit boxes.
  box("faceInside", {2.45f, 0, 0});      // nearest face 1.95 away
  box("nearMiss", {-2.51f, 0, 0});       // 2.01 away: Bullet reports it with a positive distance
  box("cornerInside", {1.8f, 1.8f, 0});  // centre 2.55 away, corner 1.84
  box("cornerOutside", {2, 2, 0});       // corner 2.12 away
  box("containsCentre", {0.2f, 0, 0});
  box("far", {0, 0, 10});
  box("edgeInDepth", {0, 1.9f, 1.9f});  // edge (0, 1.4, 1.4) is 1.98 away
  EXPECT_EQ(overlapNames({0, 0, 0}, 2),
            (Names{"faceInside", "cornerInside", "containsCentre", "edgeInDepth"}));
  EXPECT_EQ(overlapNames({0, 0, 0}, 0), (Names{"containsCentre"}));
  EXPECT_EQ(overlapNames({50, 50, 50}, 3), Names{});
}

TEST_F(PhysicsTest, SphereListsEachColliderOnceEvenWhenAnObjectHasTwo) {
  Object& twin = e.createObject("twin");
  auto& left = twin.addComponent<BoxCollider>();
  left.center = {-1, 0, 0};
  auto& right = twin.addComponent<BoxCollider>();
  right.center = {1, 0, 0};
  e.finishCreation(twin);
  Object& other = box("other", {0, 1.5f, 0});

  EXPECT_EQ(physics.overlapSphere({0, 0, 0}, 1.5f),
            (std::vector<BoxCollider*>{&left, &right, other.getComponent<BoxCollider>()}));
  EXPECT_EQ(physics.overlapSphere({-1.5f, 0, 0}, 0.2f), (std::vector<BoxCollider*>{&left}));
  // The ray reports which of the two it met.
  const auto hit = physics.raycast({5, 0, 0}, {-1, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &right);
}

// --- lifetime ----------------------------------------------------------------------------------

TEST(PhysicsLifetime, CollidersWithoutAModuleStayInertAndEveryOrderOfTeardownIsSafe) {
  {
    Engine e;  // no Physics module at all
    Object& o = e.createObject("o");
    o.addComponent<BoxCollider>();
    e.finishCreation(o);
    e.frame(0.02f);
  }
  {
    Engine e;
    Physics& p = e.addModule(std::make_unique<Physics>(e));
    for (int i = 0; i < 3; ++i) {
      Object& o = e.createObject("o" + std::to_string(i));
      o.transform().setPosition({static_cast<float>(i) * 2, 0, 0});
      o.addComponent<BoxCollider>();
      e.finishCreation(o);
    }
    e.destroy(*e.findByName("o1"));
    e.frame(0.02f);
    EXPECT_EQ(p.overlapSphere({0, 0, 0}, 10).size(), 2u);
  }  // the engine tears down objects, then the module
}

TEST_F(PhysicsTest, AfterAPhysicsStepEveryMoveIsApplied) {
  Object& a = box("a", {3, 0, 0});
  a.transform().setPosition({3, 7, 0});
  e.frame(0.02f);  // one step: the module syncs there, not only lazily
  EXPECT_EQ(rayName({0, 7, 0}, {1, 0, 0}), "a");
}

// --- data files --------------------------------------------------------------------------------

TEST_F(PhysicsTest, BoxColliderReadsItsFieldsFromData) {
  ComponentRegistry registry;
  registerPhysicsComponents(registry);
  AssetLibrary assets;
  LoadContext ctx(e, assets, "test.json");
  Object& o = e.createObject("fromData");
  o.transform().setPosition({10, 0, 0});
  registry.create("BoxCollider",
                  nlohmann::json::parse(R"({"type":"BoxCollider","size":[4,2,2],"center":[1,0]})"),
                  o, ctx);
  e.finishCreation(o);
  const auto hit = physics.raycast({0, 0, 0}, {1, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.x, 9.0f, kTol);  // 10 + 1 - 4 / 2

  EXPECT_THROW(registry.create("BoxCollider", nlohmann::json::parse(R"({"radius":1})"), o, ctx),
               std::exception);
}

}  // namespace
}  // namespace engine
