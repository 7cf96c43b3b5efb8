// Object lookups: the tag index, children, templates, components and modules by type.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/module.h"
#include "tests/engine/core/engine_fixture.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Objects = EngineFixture;

// Keeps the order of the input, so tests can check order as well as content and failures show
// names instead of pointers. The pointers must not be null.
std::vector<std::string> names(const std::vector<Object*>& objects) {
  std::vector<std::string> out;
  for (const Object* o : objects) out.push_back(o->name());
  return out;
}

TEST_F(Objects, TagLookupSkipsInactiveObjectsAndThoseUnderAnInactiveParent) {
  Object& a = spawn("A");
  Object& parent = spawn("P");
  Object& b = spawn("B", &parent);
  Object& c = spawn("C");
  a.setTag("Candy");
  b.setTag("Candy");
  c.setTag("Candy");
  EXPECT_THAT(names(engine.findObjectsWithTag("Candy")), ElementsAre("A", "B", "C"));
  c.setActive(false);
  parent.setActive(false);
  // B is still active itself; it drops out because its parent P is not.
  EXPECT_THAT(names(engine.findObjectsWithTag("Candy")), ElementsAre("A"));
  a.setActive(false);
  EXPECT_THAT(engine.findObjectsWithTag("Candy"), IsEmpty());
  EXPECT_FALSE(engine.anyActiveWithTag("Candy"));
  // Reactivating P alone brings B back into the lookup, although B was not touched.
  parent.setActive(true);
  EXPECT_TRUE(engine.anyActiveWithTag("Candy"));
  EXPECT_THAT(engine.findObjectsWithTag("Nothing"), IsEmpty());
  EXPECT_FALSE(engine.anyActiveWithTag("Nothing"));
}

TEST_F(Objects, TagIndexFollowsSetTag) {
  Object& a = spawn("A");
  a.setTag("Candy");
  a.setTag("Bomb");
  EXPECT_THAT(engine.findObjectsWithTag("Candy"), IsEmpty());
  EXPECT_THAT(names(engine.findObjectsWithTag("Bomb")), ElementsAre("A"));
  EXPECT_TRUE(a.compareTag("Bomb"));
  // An empty tag means untagged: the object leaves the index, and looking up "" finds nothing, not
  // the untagged objects.
  a.setTag("");
  EXPECT_THAT(engine.findObjectsWithTag("Bomb"), IsEmpty());
  EXPECT_THAT(engine.findObjectsWithTag(""), IsEmpty());
}

TEST_F(Objects, ADestroyedObjectIsFoundByTagUntilTheFrameEnds) {
  Object& a = spawn("A");
  Object& b = spawn("B");
  b.setTag("Candy");
  std::vector<std::string> seenAfterDestroy;
  // The action runs inside a frame, so it sees the state between destroy() and the end of that
  // frame. It can clear itself because the recorder runs a copy.
  recorder(a).on("update", [&](Recorder& r) {
    r.engine().destroy(b);
    seenAfterDestroy = names(r.engine().findObjectsWithTag("Candy"));
    r.on("update", nullptr);
  });
  step();
  // B was still listed right after destroy(); removal waits for the end of the frame.
  EXPECT_THAT(seenAfterDestroy, ElementsAre("B"));
  EXPECT_THAT(engine.findObjectsWithTag("Candy"), IsEmpty());
  EXPECT_FALSE(engine.anyActiveWithTag("Candy"));
}

TEST_F(Objects, FindChildLooksAtDirectChildrenOnly) {
  Object& p = spawn("P");
  Object& c = spawn("C", &p);
  spawn("G", &c);
  EXPECT_EQ(p.findChild("C"), &c);
  EXPECT_EQ(p.findChild("G"), nullptr);
  // The lookup by name on the engine does reach the grandchild that p.findChild() misses.
  EXPECT_EQ(engine.findByName("G"), c.findChild("G"));
}

TEST_F(Objects, ParentingUnderItsOwnChildIsRefused) {
  Object& p = spawn("P");
  Object& c = spawn("C", &p);
  // Either call would close a loop in the tree. They are ignored without an error and both parents
  // stay as they were.
  p.setParent(&c);
  p.setParent(&p);
  EXPECT_EQ(p.parent(), nullptr);
  EXPECT_EQ(c.parent(), &p);
  engine.destroy(p);
  step();
  // Destroying P takes its child C along, so no object is left.
  EXPECT_TRUE(engine.objects().empty());
}

/// A template made in code: a "Shot" with a child "Spark" one unit above it.
class ShotTemplate final : public Template {
 public:
  // The journal is kept by reference and handed on to the recorders, so it must outlive the
  // template and the objects built from it.
  explicit ShotTemplate(Journal& journal) : journal_(journal) {}
  // Only makes the objects and returns the root. Waking them is left to the caller, which is why
  // the test sees the hooks of both objects grouped by kind.
  Object& build(Engine& engine, Object* parent) const override {
    Object& shot = engine.createObject("Shot", parent);
    shot.addComponent<Recorder>(journal_);
    Object& spark = engine.createObject("Spark", &shot);
    spark.addComponent<Recorder>(journal_);
    // The place is local to Shot, so Spark follows wherever Shot is put or turned.
    spark.transform().setLocalPosition({0, 1, 0});
    return shot;
  }
  [[nodiscard]] const std::string& name() const override { return name_; }

 private:
  Journal& journal_;
  std::string name_ = "Shot";
};

TEST_F(Objects, InstantiateCopiesATemplateAtAPlaceAndWakesItAtOnce) {
  const ShotTemplate shot(journal);
  Object& o = engine.instantiate(shot, {1, 2, 3}, Quat::euler({0, 0, 90}));
  // Both objects awake before either is enabled, so an enable hook can count on the whole copy
  // being awake. The start hooks are not here yet; they come with the first frame.
  EXPECT_THAT(take(), ElementsAre("Shot.awake", "Spark.awake", "Shot.enable", "Spark.enable"));
  EXPECT_FLOAT_EQ(o.transform().position().x, 1);
  EXPECT_FLOAT_EQ(o.transform().position().y, 2);
  EXPECT_FLOAT_EQ(o.transform().position().z, 3);
  Object* spark = o.findChild("Spark");
  ASSERT_NE(spark, nullptr);
  // Turned 90 degrees about z, "up" points along -x.
  EXPECT_NEAR(spark->transform().position().x, 0, 1e-5);
  // The local offset (0, 1, 0) turns into (-1, 0, 0), and from (1, 2, 3) that leads to (0, 2, 3).
  // The rotation leaves rounding errors, hence the tolerance.
  EXPECT_NEAR(spark->transform().position().y, 2, 1e-5);
  step();
  // Within the first frame start comes before the physics step, and that before update, with the
  // parent ahead of its child in each.
  EXPECT_THAT(take(), ElementsAre("Shot.start", "Spark.start", "Shot.fixed", "Spark.fixed",
                                  "Shot.update", "Spark.update"));
}

TEST_F(Objects, InstantiateAsAChildKeepsTheTemplatesLocalPlace) {
  const ShotTemplate shot(journal);
  Object& holder = spawn("Holder");
  holder.transform().setPosition({10, 0, 0});
  // This form takes a parent and no place. Shot has no offset of its own, so it lands on the
  // holder at x = 10, and Spark stays one unit above it.
  Object& o = engine.instantiate(shot, holder);
  EXPECT_EQ(o.parent(), &holder);
  EXPECT_FLOAT_EQ(o.transform().position().x, 10);
  EXPECT_FLOAT_EQ(o.findChild("Spark")->transform().position().y, 1);
}

// The first takeMovedObjects() call discards whatever spawning left in the list, so that only the
// moves made below are checked.
TEST_F(Objects, MovedObjectsListEachMovedObjectOnceWithTheChildrenOfAMovedParent) {
  Object& p = spawn("P");
  Object& c = spawn("C", &p);
  Object& other = spawn("Other");
  (void)engine.takeMovedObjects();
  p.transform().setPosition({1, 0, 0});
  p.transform().rotate({0, 0, 10});
  // C has now moved twice over, through its parent and by itself, yet it must be listed once.
  // Taking the list also empties it, as the second call shows.
  c.transform().setLocalPosition({0, 1, 0});
  EXPECT_THAT(names(engine.takeMovedObjects()), ElementsAre("P", "C"));
  EXPECT_THAT(engine.takeMovedObjects(), IsEmpty());
  other.transform().setLocalScale({2, 2, 2});
  // Other is on the list when it is destroyed. It must be gone from it after the step, or the
  // caller would be handed a dangling pointer.
  engine.destroy(other);
  step();
  EXPECT_THAT(engine.takeMovedObjects(), IsEmpty());
}

// --- lookups by type -----------------------------------------------------------------------

class Part : public Component {};
// Wheel and Bell share the base Part, so a lookup by Part can match either one.
class Wheel final : public Part {};
class Bell final : public Part {};

TEST_F(Objects, ComponentLookupFindsTheFirstMatchAndOneAddedAfterAMiss) {
  Object& o = spawn("Cart");
  // The reference is made before the object has any Part. It searches when asked, so it finds the
  // Bell added later, and an earlier miss must not be remembered.
  const Ref<Part> part{ObjectRef(&o)};
  EXPECT_EQ(o.getComponent<Part>(), nullptr);
  EXPECT_EQ(part.get(), nullptr);
  Bell& bell = o.addComponent<Bell>();
  EXPECT_EQ(o.getComponent<Part>(), &bell);
  EXPECT_EQ(part.get(), &bell);
  EXPECT_EQ(o.getComponent<Wheel>(), nullptr);
  Wheel& wheel = o.addComponent<Wheel>();
  EXPECT_EQ(o.getComponent<Part>(), &bell);  // still the first one
  EXPECT_EQ(o.getComponent<Wheel>(), &wheel);
  EXPECT_EQ(Ref<Wheel>(ObjectRef(&o)).get(), &wheel);
}

TEST_F(Objects, AReferenceFindsNoComponentOnceItsObjectIsGoneNorOnOneInItsSlot) {
  Object& o = spawn("Cart");
  o.addComponent<Wheel>();
  const Ref<Wheel> wheel{ObjectRef(&o)};
  // A successful lookup first, so that a remembered result would show up once the object is gone.
  ASSERT_NE(wheel.get(), nullptr);
  engine.destroy(o);
  step();
  EXPECT_EQ(wheel.get(), nullptr);
  Object& next = spawn("Next");  // may take the freed slot
  // Next gets a Wheel as well, so a reference that went by the slot alone would find this one and
  // return non-null.
  next.addComponent<Wheel>();
  EXPECT_EQ(wheel.get(), nullptr);
  EXPECT_NE(next.getComponent<Wheel>(), nullptr);
}

// Bus is the common base that lets one lookup match either a Pump or a Fan.
struct Bus : Module {};
struct Pump final : Bus {};
struct Fan final : Bus {};

/// Looks the other modules up as it ends, the way a module that lets go of another might.
struct Leaver final : Module {
  Leaver(Engine& e, std::vector<std::string>& journal) : engine(e), seen(journal) {}
  // Runs while the engine is ending its modules, so these lookups meet a half-emptied list and
  // must not return a module already destroyed.
  ~Leaver() override {
    seen.push_back(engine.module<Pump>() ? "pump" : "no pump");
    seen.push_back(engine.module<Fan>() ? "fan" : "no fan");
  }
  Engine& engine;
  std::vector<std::string>& seen;
};

TEST(ModuleLookup, FindsTheFirstOfATypeAndOneAddedAfterAMiss) {
  Engine e;
  // Both lookups miss on purpose before a Pump exists; the same questions must find it once it is
  // added.
  EXPECT_EQ(e.module<Bus>(), nullptr);
  EXPECT_EQ(e.module<Pump>(), nullptr);
  Pump& pump = e.addModule(std::make_unique<Pump>());
  EXPECT_EQ(e.module<Bus>(), &pump);
  EXPECT_EQ(e.module<Pump>(), &pump);
  EXPECT_EQ(e.module<Fan>(), nullptr);
  Fan& fan = e.addModule(std::make_unique<Fan>());
  // Fan is a Bus too, but the one added first still wins.
  EXPECT_EQ(e.module<Bus>(), &pump);
  EXPECT_EQ(e.module<Fan>(), &fan);
}

TEST(ModuleLookup, AModuleEndingFindsOnlyTheModulesStillThere) {
  // Declared before the engine because Leaver writes into it while the engine is being destroyed.
  std::vector<std::string> seen;
  {
    Engine e;
    e.addModule(std::make_unique<Pump>());
    e.addModule(std::make_unique<Leaver>(e, seen));
    e.addModule(std::make_unique<Fan>());
    ASSERT_NE(e.module<Pump>(), nullptr);  // both remembered before the engine ends
    ASSERT_NE(e.module<Fan>(), nullptr);
  }
  // Modules end in the order they were added: Pump is gone when Leaver looks, and Fan is still
  // there.
  EXPECT_THAT(seen, ElementsAre("no pump", "fan"));
}

}  // namespace
}  // namespace engine::test
