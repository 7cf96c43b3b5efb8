// Scene files: fields, references, templates, includes and overrides, and the errors of bad
// files.
#include "engine/assets/scene_loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/assets/asset_library.h"
#include "engine/assets/registry.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "tests/engine/assets/test_components.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

/// Arrays inside one another, far deeper than any scene.
std::string deep(std::size_t depth = 100000) {
  // The default gives 200,000 characters, all brackets, with an empty array innermost.
  return std::string(depth, '[') + std::string(depth, ']');
}

/// A component whose field, when read, notes which engine is current and which it is built in.
class Probe final : public Component {};

// Gives each test its own scenes folder, registry, assets, loader and engine, so nothing a test
// writes or registers reaches another. Tests either hand text straight to the loader or write
// files into the folder for includes and reads by name.
class SceneFiles : public ::testing::Test {
 protected:
  // The pointers are there to be compared, not followed: an engine that built a scene off-stage
  // need not outlive the read.
  struct Sighting {
    Engine* current;
    Engine* building;
  };

  SceneFiles() {
    // The loader is already constructed when this body runs, so it has to see types and asset
    // loaders that are registered after it was made.
    registerTestComponents(registry_);
    // The value of "note" is ignored; that the field is present is enough to record a sighting, so
    // a scene that should be observed has to give it.
    registry_.add<Probe>("Probe").custom("note",
                                         [this](Probe&, const nlohmann::json&, LoadContext& ctx) {
                                           sightings.push_back({Engine::current(), &ctx.engine()});
                                         });
    // One asset exists, "pop". Any other name throws with the path sounds/NAME.json, which the
    // MissingAsset case expects to find again in the scene's error.
    assets_.addLoader<Tune>([](const std::string& name) -> std::shared_ptr<const Tune> {
      if (name != "pop") throw SceneError("sounds/" + name + ".json: no such file");
      return std::make_shared<Tune>(Tune{name});
    });
    // The log has to keep its lines for the test that counts them after a failed load.
    engine.log().setKeepLines(true);
  }
  ~SceneFiles() override {
    // The overload with an error code does not throw on a failed removal; an exception leaving a
    // destructor would end the whole test run.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  void write(const std::string& name, const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed by the end of the statement,
    // before a loader opens it. Writing a name again replaces the old text, which some tests use
    // to try a second version.
    std::ofstream(dir_ / (name + ".json")) << text;
  }
  /// Reads the text as "Level9.json" and runs it in the engine for one frame.
  void run(const std::string& text) {
    // Bad text throws in readText, before the engine is asked to load anything. The single frame
    // is what lets tests expect exactly one update from an active Gadget.
    engine.loadScene("Level9", loader_.readText(text, "Level9.json"));
    engine.frame(0.02f);
  }
  Object& object(const std::string& name) {
    // Throwing on a missing name makes GoogleTest report a failure with that name, where a null
    // reference would bring the run down.
    Object* o = engine.findByName(name);
    if (!o) throw std::runtime_error("no object " + name);
    return *o;
  }
  // The object must carry a Gadget, as the component pointer is followed without a check.
  Gadget& gadget(const std::string& name) { return *object(name).getComponent<Gadget>(); }

  static fs::path makeDir() {
    // The process id keeps test programs running side by side apart, and the counter keeps
    // fixtures within one program apart: process 4242 gets a folder ending in 4242-0, then one in
    // 4242-1.
    static std::atomic<int> counter{0};
    fs::path dir = fs::temp_directory_path() / ("candybeam-scenes-" + std::to_string(::getpid()) +
                                                "-" + std::to_string(counter++));
    fs::create_directories(dir);
    return dir;
  }

  // Declared before loader_, which takes the path: members are initialised in order of
  // declaration, so moving this below the loader would hand it an unconstructed path.
  fs::path dir_ = makeDir();
  ComponentRegistry registry_;
  AssetLibrary assets_;
  SceneLoader loader_{registry_, assets_, dir_};
  // Declared after the registry, assets and loader, so it is destroyed before them, along with the
  // scene built from them.
  Engine engine;
  std::vector<Sighting> sightings;
};

// The expected values are Gadget's own defaults, so changing a default in the test components
// means changing it here. The list of one 7 shows that a list left out is kept too, not emptied.
TEST_F(SceneFiles, FieldsNotGivenKeepTheirDefaults) {
  run(R"({"objects": [{"name": "G", "components": [{"type": "Gadget"}]}]})");
  const Gadget& g = gadget("G");
  EXPECT_EQ(g.count, 3);
  EXPECT_FLOAT_EQ(g.speed, 1.5f);
  EXPECT_FALSE(g.armed);
  EXPECT_EQ(g.label, "none");
  EXPECT_EQ(g.offset, (Vec3{1, 2, 3}));
  EXPECT_EQ(g.flavour, Flavour::Lemon);
  EXPECT_TRUE(g.target.unset());
  EXPECT_FALSE(g.aim);
  EXPECT_EQ(g.spawn, nullptr);
  EXPECT_THAT(g.steps, ElementsAre(7));
  EXPECT_EQ(g.tune, nullptr);
  EXPECT_EQ(g.typeName(), "Gadget");
}

// G gives a value for each kind of plain field, and H covers what G cannot: an enum by number, an
// empty list and an inactive object.
TEST_F(SceneFiles, FieldsGivenAreReadAndTheBehaviourRuns) {
  run(R"({"objects": [
    {"name": "G", "tag": "Candy", "position": [1, 2], "rotation": [0, 0, 90], "scale": [2, 3],
     "components": [{"type": "Gadget", "count": -4, "speed": 2, "armed": true, "label": "go",
                     "offset": [4, 5, 6], "flavour": "Mint", "steps": [1, 2, 3], "tune": "pop"}]},
    {"name": "H", "active": false, "components": [{"type": "Gadget", "flavour": 1, "steps": []}]}
  ]})");
  const Gadget& g = gadget("G");
  EXPECT_EQ(g.count, -4);
  EXPECT_FLOAT_EQ(g.speed, 2.0f);
  EXPECT_TRUE(g.armed);
  EXPECT_EQ(g.label, "go");
  EXPECT_EQ(g.offset, (Vec3{4, 5, 6}));
  EXPECT_EQ(g.flavour, Flavour::Mint);
  EXPECT_THAT(g.steps, ElementsAre(1, 2, 3));
  ASSERT_NE(g.tune, nullptr);
  EXPECT_EQ(g.tune->name, "pop");
  EXPECT_EQ(g.updates, 1);

  const Object& o = object("G");
  EXPECT_EQ(o.tag(), "Candy");
  // Two numbers are enough for a position; z is then 0.
  EXPECT_EQ(o.transform().localPosition(), (Vec3{1, 2, 0}));
  // Compared with a tolerance, because the angle is read back from a stored rotation and may come
  // out slightly rounded.
  EXPECT_NEAR(o.transform().eulerAngles().z, 90, 1e-3);
  // For a scale of two numbers z becomes 1, not 0 as for a position, so the object keeps its
  // depth.
  EXPECT_EQ(o.transform().localScale(), (Vec3{2, 3, 1}));

  const Gadget& h = gadget("H");
  // Enum numbers count from 0 in the order Lemon, Cherry, Mint, so 1 is Cherry.
  EXPECT_EQ(h.flavour, Flavour::Cherry);
  // An empty list that is given replaces the default of one 7; it is not treated as a field left
  // out.
  EXPECT_TRUE(h.steps.empty());
  EXPECT_FALSE(object("H").activeSelf());
  // The component on an inactive object is built and its fields are read, but the frame does not
  // update it.
  EXPECT_EQ(h.updates, 0);
}

// Shooter comes first in the file, so each of its references points at an object listed later and
// can be resolved only once the whole scene is known. Two children share the name Muzzle so that a
// path and a plain name lead to different objects.
TEST_F(SceneFiles, ReferencesResolveByNameAndByPathForwardsToo) {
  run(R"({"objects": [
    {"name": "Shooter", "components": [{"type": "Gadget", "target": "Board/Muzzle",
        "aim": "Cannon/Muzzle", "links": ["Board", "Muzzle", null]}]},
    {"name": "Cannon", "children": [{"name": "Muzzle", "components": [{"type": "Target"}]}]},
    {"name": "Board", "children": [{"name": "Muzzle", "components": [{"type": "Target"}]}]}
  ]})");
  // Found through their parents, since a search of the scene by the name Muzzle could give just
  // one of the two.
  Object& cannonMuzzle = *object("Cannon").findChild("Muzzle");
  Object& boardMuzzle = *object("Board").findChild("Muzzle");
  const Gadget& g = gadget("Shooter");
  EXPECT_EQ(g.target.get(), &boardMuzzle);
  EXPECT_EQ(g.aim.object().get(), &cannonMuzzle);
  // A component reference written as an object's path leads to the Target on that object.
  EXPECT_EQ(g.aim.get(), cannonMuzzle.getComponent<Target>());
  ASSERT_EQ(g.links.size(), 3u);
  EXPECT_EQ(g.links[0].get(), &object("Board"));
  EXPECT_EQ(g.links[1].get(), &cannonMuzzle);  // a plain name: the first of that name
  // A null in a list keeps its place as an unset reference, so the list still has three entries.
  EXPECT_TRUE(g.links[2].unset());
}

// Covers the three kinds of reference a template can hold: to its own child, to an object of the
// scene and to another template. Bullet names Spark, which is listed after it, so templates may
// refer forwards as well.
TEST_F(SceneFiles, TemplatesInstantiateWithTheirOwnChildren) {
  run(R"({
    "templates": [
      {"name": "Bullet", "components": [{"type": "Gadget", "target": "Trail",
           "links": ["Cannon"], "spawn": "Spark"}],
       "children": [{"name": "Trail", "position": [0, 1, 0], "components": [{"type": "Target"}]}]},
      {"name": "Spark"}
    ],
    "objects": [{"name": "Cannon", "components": [{"type": "Gadget", "spawn": "Bullet"}]}]
  })");
  EXPECT_EQ(engine.findByName("Bullet"), nullptr);  // a template is not in the scene
  const TemplateRef bullet = gadget("Cannon").spawn;
  ASSERT_NE(bullet, nullptr);
  EXPECT_EQ(bullet->name(), "Bullet");

  // The copies stand on opposite sides of x = 0, so a child placed under the wrong copy would show
  // in its position.
  Object& first = engine.instantiate(*bullet, {5, 0, 0}, Quat{});
  Object& second = engine.instantiate(*bullet, {-5, 0, 0}, Quat{});
  for (Object* copy : {&first, &second}) {
    Object* trail = copy->findChild("Trail");
    ASSERT_NE(trail, nullptr);
    const Gadget& g = *copy->getComponent<Gadget>();
    EXPECT_EQ(g.target.get(), trail);  // its own child, not the other copy's
    // Cannon lies outside the template, so both copies refer to the one in the scene.
    EXPECT_EQ(g.links.at(0).get(), &object("Cannon"));
    ASSERT_NE(g.spawn, nullptr);
    EXPECT_EQ(g.spawn->name(), "Spark");
    // Trail sits 1 above its parent, and both copies are placed at y 0, so its world height is 1.
    EXPECT_FLOAT_EQ(trail->transform().position().y, 1);
  }
  EXPECT_FLOAT_EQ(first.transform().position().x, 5);
  // Trail's own x is 0, so it takes the -5 of the second copy.
  EXPECT_FLOAT_EQ(second.findChild("Trail")->transform().position().x, -5);
  engine.frame(0.02f);
  EXPECT_EQ(first.getComponent<Gadget>()->updates, 1);
}

// Level9 includes common, which includes base, so overrides and references are tried across two
// levels of files.
TEST_F(SceneFiles, IncludesComeFirstAndOverridesReachIntoThem) {
  write("base", R"({"objects": [{"name": "Floor"}]})");
  write("common", R"({
    "include": ["base"],
    "templates": [{"name": "Spark"}],
    "objects": [{"name": "Cannon", "components": [{"type": "Gadget", "count": 1}],
                 "children": [{"name": "Muzzle", "components": [{"type": "Gadget", "count": 2}]}]}],
    "overrides": [{"object": "Floor", "component": "Gadget", "fields": {}}]
  })");
  // The override in "common" names a component Floor does not have: that file is wrong.
  EXPECT_THROW(loader_.readText(R"({"include": ["common"]})", "Level9.json"), SceneError);

  // The same file again, now with an override that fits: Cannon does have a Gadget. It sets a
  // label so that the scene's own override of Cannon has something to leave standing.
  write("common", R"({
    "include": ["base"],
    "templates": [{"name": "Spark"}],
    "objects": [{"name": "Cannon", "components": [{"type": "Gadget", "count": 1}],
                 "children": [{"name": "Muzzle", "components": [{"type": "Gadget", "count": 2}]}]}],
    "overrides": [{"object": "Cannon", "component": "Gadget", "fields": {"label": "common"}}]
  })");
  run(R"({
    "include": ["common"],
    "objects": [{"name": "Block", "components": [{"type": "Gadget", "spawn": "Spark",
                                                 "target": "Cannon/Muzzle"}]}],
    "overrides": [
      {"object": "Cannon", "component": "Gadget", "fields": {"count": 60}},
      {"object": "Cannon/Muzzle", "component": "Gadget", "fields": {"label": "deep"}}
    ]
  })");
  // Included objects come before those of the file that includes them, at each level: Floor from
  // base, then Cannon and its child from common, then Block. A parent comes before its children.
  std::vector<std::string> order;
  for (const auto& o : engine.objects()) order.push_back(o->name());
  EXPECT_THAT(order, ElementsAre("Floor", "Cannon", "Muzzle", "Block"));
  EXPECT_EQ(gadget("Cannon").count, 60);
  // An override changes just the fields it lists: the scene sets count to 60, and the label set by
  // common's override remains.
  EXPECT_EQ(gadget("Cannon").label, "common");
  // The override of Cannon does not reach its child, whose count stays at the 2 from the file.
  EXPECT_EQ(gadget("Muzzle").count, 2);
  EXPECT_EQ(gadget("Muzzle").label, "deep");
  // The scene's own objects can refer to objects and templates that came from an included file.
  EXPECT_EQ(gadget("Block").target.get(), &object("Muzzle"));
  ASSERT_NE(gadget("Block").spawn, nullptr);
}

TEST_F(SceneFiles, TheSourceReadsScenesByNameFromTheFolder) {
  write("Menu", R"({"objects": [{"name": "Title", "components": [{"type": "Gadget"}]}]})");
  // From here the engine gets scenes by name through the loader, where the other tests hand it a
  // scene already read.
  engine.setSceneSource(loader_.source());
  engine.setSceneList({"Menu", "Level1"});
  engine.loadScene("Menu");
  engine.frame(0.02f);
  EXPECT_EQ(engine.sceneName(), "Menu");
  EXPECT_EQ(gadget("Title").updates, 1);

  engine.loadScene("Level1");  // listed, but there is no file
  engine.frame(0.02f);
  // A scene that cannot be read leaves the one before it running, and the failure shows in the
  // log, not as an exception out of frame.
  EXPECT_EQ(engine.sceneName(), "Menu");
  // Exactly one line, so neither the successful load of Menu nor a repeated report adds to it.
  ASSERT_EQ(engine.log().lines().size(), 1u);
  EXPECT_THAT(engine.log().lines()[0], HasSubstr("Level1.json"));
}

// --- bad files --------------------------------------------------------------------------------

struct BadFile {
  // Becomes the name of the test, so it has to be unique and made of letters, digits or
  // underscores.
  const char* label;
  std::string text;
  std::vector<std::string> mentions;  // each must appear in the message
  // GoogleTest calls this to print a parameter; without it a failure could print texts that are
  // hundreds of thousands of characters long.
  friend void PrintTo(const BadFile& b, std::ostream* os) { *os << b.label; }
};

class BadSceneFile : public SceneFiles, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadSceneFile, FailsWithAMessageNamingTheFileObjectAndField) {
  // Written for all cases, though just those whose text includes "common" read it.
  write("common", R"({"objects": [{"name": "Cannon", "components": [{"type": "Gadget"}]}]})");
  try {
    (void)loader_.readText(GetParam().text, "Level9.json");
    // Without this, a text that loads would pass, since the checks are in the catch block.
    FAIL() << "no error";
  } catch (const SceneError& e) {
    // Each part is looked for on its own, so the words between the parts may change without
    // breaking the case.
    for (const std::string& m : GetParam().mentions) EXPECT_THAT(e.what(), HasSubstr(m));
  }
}

// A Cannon with one Gadget whose fields are FIELDS.
std::string cannon(const std::string& fields) {
  // FIELDS is pasted in as JSON members without a leading comma. The depth cases count columns
  // through this text: 64 characters stand before the comma and space, so FIELDS starts at column
  // 67. With the 9 characters of "label": and a space, the first bracket is at column 76 and the
  // 124th at 199. Rewording the text moves those columns. Board and Slot are there for the
  // reference cases.
  return R"({"objects": [{"name": "Cannon", "components": [{"type": "Gadget")" +
         (fields.empty() ? "" : ", " + fields) +
         R"(}]}, {"name": "Board", "children": [{"name": "Slot"}]}]})";
}

// Each text has one fault, and the mentions name where it is and what is wrong. In
// DeepAfterBracketsInText, 28 characters of fields precede the array, so its first bracket is at
// column 95 and the 124th at 218; counting the brackets inside the label would report an earlier
// column.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneFile,
    ::testing::Values(
        BadFile{"NotJson",
                "{\n  \"objects\": [\n    {\"name\": \"Cannon\",, }\n  ]\n}",
                {"Level9.json: ", "line 3, column"}},
        BadFile{"NotAnObject", "[1, 2]", {"Level9.json: ", "expected a JSON object"}},
        BadFile{
            "UnknownTopLevelKey", R"({"objcts": []})", {"Level9.json: ", "unknown key 'objcts'"}},
        BadFile{"TopLevelNotAnArray", R"({"objects": {}})", {"Level9.json: ", "'objects'"}},
        BadFile{"UnknownObjectKey",
                R"({"objects": [{"name": "Cannon", "colour": "red"}]})",
                {"Level9.json: ", "object 'Cannon'", "field 'colour'", "unknown key"}},
        BadFile{"ObjectNameNotAString",
                R"({"objects": [{"name": 5}]})",
                {"Level9.json: ", "field 'name'", "expected a string"}},
        BadFile{"UnknownComponentType",
                R"({"objects": [{"name": "Cannon", "components": [{"type": "Rotator"}]}]})",
                {"Level9.json: ", "object 'Cannon'", "unknown component type 'Rotator'"}},
        BadFile{"ComponentWithoutType",
                R"({"objects": [{"name": "Cannon", "components": [{"count": 1}]}]})",
                {"Level9.json: ", "object 'Cannon'", "field 'components'", "\"type\""}},
        BadFile{"UnknownField",
                cannon(R"("cuont": 3)"),
                {"Level9.json: ", "object 'Cannon'", "field 'Gadget.cuont'", "unknown field"}},
        BadFile{"StringForAnInteger",
                cannon(R"("count": "three")"),
                {"Level9.json: ", "object 'Cannon'", "field 'Gadget.count'",
                 "expected an integer, got a string"}},
        BadFile{"FractionForAnInteger",
                cannon(R"("count": 2.5)"),
                {"field 'Gadget.count'", "expected an integer"}},
        BadFile{"IntegerOutOfRange",
                cannon(R"("count": 4294967296)"),
                {"field 'Gadget.count'", "out of range"}},
        BadFile{"NumberForABool",
                cannon(R"("armed": 1)"),
                {"object 'Cannon'", "field 'Gadget.armed'", "true or false"}},
        BadFile{"FloatOutOfRange",
                cannon(R"("speed": 1e300)"),
                {"field 'Gadget.speed'", "out of range"}},
        BadFile{"ShortVector",
                cannon(R"("offset": [1])"),
                {"field 'Gadget.offset'", "2 or 3 numbers, got 1 element"}},
        BadFile{"NumberForAString",
                cannon(R"("label": 5)"),
                {"field 'Gadget.label'", "expected a string, got an integer"}},
        BadFile{"BadListElement",
                cannon(R"("steps": [1, "two"])"),
                {"object 'Cannon'", "field 'Gadget.steps[1]'", "got a string"}},
        BadFile{"UnknownEnumName",
                cannon(R"("flavour": "Durian")"),
                {"field 'Gadget.flavour'", "'Durian'", "Lemon, Cherry, Mint"}},
        BadFile{"UnknownEnumNumber", cannon(R"("flavour": 7)"), {"field 'Gadget.flavour'", "7"}},
        BadFile{"UnsignedEnumNumberPastTheRange", cannon(R"("flavour": 18446744073709551615)"),
                {"field 'Gadget.flavour'", "no value 18446744073709551615"}},
        BadFile{"MissingObject",
                cannon(R"("target": "Ghost")"),
                {"Level9.json: ", "object 'Cannon'", "field 'Gadget.target'",
                 "no object named 'Ghost'"}},
        BadFile{"MissingChild",
                cannon(R"("target": "Board/Nope")"),
                {"field 'Gadget.target'", "'Board/Nope'"}},
        BadFile{"MissingObjectInAList",
                cannon(R"("links": ["Board", "Ghost"])"),
                {"field 'Gadget.links[1]'", "'Ghost'"}},
        BadFile{"ReferencedObjectLacksTheComponent",
                cannon(R"("aim": "Board/Slot")"),
                {"object 'Cannon'", "field 'Gadget.aim'", "'Board/Slot'", "Target"}},
        BadFile{"MissingTemplate",
                cannon(R"("spawn": "Rocket")"),
                {"Level9.json: ", "object 'Cannon'", "field 'Gadget.spawn'",
                 "no template named 'Rocket'"}},
        BadFile{"MissingAsset",
                cannon(R"("tune": "boom")"),
                {"Level9.json: ", "object 'Cannon'", "field 'Gadget.tune'", "sounds/boom.json"}},
        BadFile{"BadFieldInAChild",
                R"({"objects": [{"name": "Cannon", "children": [{"name": "Muzzle",
                    "components": [{"type": "Gadget", "count": "x"}]}]}]})",
                {"object 'Cannon/Muzzle'", "field 'Gadget.count'"}},
        BadFile{
            "BadFieldInATemplate",
            R"({"templates": [{"name": "Bullet", "components": [{"type": "Gadget", "cuont": 1}]}]})",
            {"Level9.json: ", "object 'Bullet'", "field 'Gadget.cuont'"}},
        BadFile{"TemplateWithoutName",
                R"({"templates": [{"components": []}]})",
                {"Level9.json: ", "templates[0]"}},
        BadFile{"OverrideOfAMissingObject",
                R"({"overrides": [{"object": "Ghost", "component": "Gadget", "fields": {}}]})",
                {"Level9.json: ", "overrides[0]", "'Ghost'"}},
        BadFile{"OverrideOfAMissingComponent",
                R"({"objects": [{"name": "Cannon"}],
                    "overrides": [{"object": "Cannon", "component": "Gadget", "fields": {}}]})",
                {"Level9.json: ", "overrides[0]", "'Cannon'", "'Gadget'"}},
        BadFile{"OverrideWithAWrongValue",
                R"({"include": ["common"],
                    "overrides": [{"object": "Cannon", "component": "Gadget",
                                   "fields": {"count": "sixty"}}]})",
                {"Level9.json: ", "object 'Cannon'", "field 'Gadget.count'"}},
        BadFile{"MissingInclude", R"({"include": ["nowhere"]})", {"Level9.json: ", "nowhere.json"}},
        BadFile{"DeepInAField",  // the 129th bracket: 5 open before the value, then its 124th
                cannon(R"("label": )" + deep()),
                {"Level9.json: at line 1, column 199: "
                 "arrays and objects nest deeper than 128 levels"}},
        BadFile{"DeepAfterBracketsInText",  // brackets in a string are no nesting
                cannon(R"("label": "[[{\"[", "steps": )" + deep()),
                {"Level9.json: at line 1, column 218: "}},
        BadFile{"DeepInATemplate",
                R"({"templates": [{"name": "Bullet", "children": )" + deep() + "}]}",
                {"Level9.json: ", "nest deeper than 128 levels"}},
        BadFile{"DeepInAnOverrideValue",
                R"({"include": ["common"],
                    "overrides": [{"object": "Cannon", "component": "Gadget",
                                   "fields": {"steps": )" +
                    deep() + "}}]}",
                {"Level9.json: ", "nest deeper than 128 levels"}},
        BadFile{"ChildrenTooDeep",
                [] {
                  // Forty objects inside one another pass the limit of 32 levels of children,
                  // while the JSON itself stays below the limit of 128: 2 brackets open at the top
                  // and 2 for each object make 82. So it is the object limit that is reported.
                  std::string s = R"({"objects": [)";
                  for (int i = 0; i < 40; ++i) s += R"({"name": "c", "children": [)";
                  // Closes each children array and its object; the innermost array stays empty.
                  for (int i = 0; i < 40; ++i) s += "]}";
                  return s + "]}";
                }(),
                {"Level9.json: ", "object 'c/c/c", "field 'children'", "deeper than 32 levels"}},
        BadFile{"OverridePathOfManyLevels",
                [] {
                  // The path comes to 700,006 characters. Cannon has no child in common, so the
                  // search fails, and the message must shorten the path, which the expected dots
                  // before the closing quote check.
                  std::string path = "Cannon";
                  for (int i = 0; i < 100000; ++i) path += "/Cannon";
                  return R"({"include": ["common"], "overrides": [{"object": ")" + path +
                         R"(", "component": "Gadget", "fields": {}}]})";
                }(),
                {"Level9.json: ", "overrides[0]", "no object named 'Cannon/Cannon/", "...'"}},
        BadFile{"TheLoadersOwnKey",
                cannon(R"("$file": "elsewhere.json")"),
                {"Level9.json: ", "'$file'"}},
        BadFile{"IncludeOutsideTheFolder",
                R"({"include": ["../secret"]})",
                {"Level9.json: ", "'../secret'"}}),
    [](const auto& c) { return std::string(c.param.label); });

TEST_F(SceneFiles, ABadIncludedFileIsNamedInTheMessage) {
  // The wrong value stands in common, while the text being read is labelled Level9.json, so the
  // two possible names can be told apart.
  write("common",
        "{\"objects\": [\n  {\"name\": \"Cannon\", \"components\": [{\"type\": \"Gadget\", "
        "\"count\": \"x\"}]}\n]}");
  try {
    (void)loader_.readText(R"({"include": ["common"]})", "Level9.json");
    FAIL() << "no error";
  } catch (const SceneError& e) {
    // The object came from the included file, so that file is the one named.
    EXPECT_THAT(e.what(), HasSubstr("common.json: object 'Cannon', field 'Gadget.count'"));
  }
  // This time the file is not valid JSON. The doubled comma is on the second line of common, and
  // the line number has to count within that file.
  write("common", "{\"objects\": [\n  {\"name\": \"Cannon\",, }\n]}");
  try {
    (void)loader_.readText(R"({"include": ["common"]})", "Level9.json");
    FAIL() << "no error";
  } catch (const SceneError& e) {
    EXPECT_THAT(e.what(), HasSubstr("common.json: parse error at line 2"));
  }
}

// Reading has to end with an error where following the includes would go round without end. The
// message for such a cycle is checked by the ACycle case of RepeatedInclude.
TEST_F(SceneFiles, IncludesThatIncludeEachOtherFail) {
  write("a", R"({"include": ["b"]})");
  write("b", R"({"include": ["a"]})");
  EXPECT_THROW((void)loader_.readText(R"({"include": ["a"]})", "Level9.json"), SceneError);
}

TEST_F(SceneFiles, NestingWellInsideTheLimitLoadsAndBracketsInTextDoNotCount) {
  // Nothing a real scene does comes near the limit: a comment of 100 levels is read fine.
  const std::string brackets = "\\\"" + std::string(1000, '[');
  // The 100 arrays and the object around them make 101 levels, below the limit of 128. The key
  // "comment" is accepted at the top level, with a value of any shape.
  run(R"({"comment": )" + deep(100) + R"(, "objects": [{"name": "G", "components": [
      {"type": "Gadget", "label": ")" +
      brackets + R"("}]}]})");
  EXPECT_EQ(gadget("G").updates, 1);
  // The escape is decoded on reading, so the label starts with a bare quote.
  EXPECT_EQ(gadget("G").label, "\"" + std::string(1000, '['));
}

TEST_F(SceneFiles, ADeeplyNestedIncludedFileFailsNamingThatFile) {
  // The tail closes, in order, the Gadget, its list, Cannon, the object list and the file, so
  // depth is the one thing wrong with the text.
  write("common", R"({"objects": [{"name": "Cannon", "components": [{"type": "Gadget", "steps": )" +
                      deep() + "}]}]}");
  try {
    (void)loader_.readText(R"({"include": ["common"]})", "Level9.json");
    FAIL() << "no error";
  } catch (const SceneError& e) {
    // The depth check applies to included files as well, and names the included file instead of
    // Level9.json.
    EXPECT_THAT(e.what(), HasSubstr("common.json: at line 1, column "));
    EXPECT_THAT(e.what(), HasSubstr("arrays and objects nest deeper than 128"));
  }
}

// --- includes: each file is merged into a scene at most once ----------------------------------

struct IncludeLayout {
  // Used as the test's name, like the label of BadFile.
  const char* label;
  std::map<std::string, std::string> files;  // name -> text, in the scenes folder
  std::string text;                          // the scene, read as Level9.json
  // Parts of the message that belong to this case; the wording shared by all cases is checked in
  // the test itself.
  std::vector<std::string> mentions;
  friend void PrintTo(const IncludeLayout& l, std::ostream* os) { *os << l.label; }
};

class RepeatedInclude : public SceneFiles, public ::testing::WithParamInterface<IncludeLayout> {};

TEST_P(RepeatedInclude, FailsNamingTheFileThatIncludesItAgain) {
  // The files have to be in the folder before the text is read, since includes are looked up
  // there.
  for (const auto& [name, text] : GetParam().files) write(name, text);
  try {
    (void)loader_.readText(GetParam().text, "Level9.json");
    FAIL() << "no error";
  } catch (const SceneError& e) {
    // The file named is the one whose include list brings the repeat, which need not be the scene
    // itself: in the cycle it is b.json.
    for (const std::string& m : GetParam().mentions) EXPECT_THAT(e.what(), HasSubstr(m));
    EXPECT_THAT(e.what(), HasSubstr("is already part of this scene"));
  }
}

// Holds one object, so merging the file twice would put two Floors into the scene.
const std::string kFloor = R"({"objects": [{"name": "Floor"}]})";

// Covers the ways a file can come up twice: in one list, under another spelling, round a cycle, by
// two branches and both directly and through another file. The spelling "./base" shows that the
// file decides, not the name as written. In ADiamond, b brings d first, so the include in c is the
// repeat.
INSTANTIATE_TEST_SUITE_P(
    Cases, RepeatedInclude,
    ::testing::Values(
        IncludeLayout{"TwiceInOneList",
                      {{"base", kFloor}},
                      R"({"include": ["base", "base"]})",
                      {"Level9.json: include 'base': ", "base.json"}},
        IncludeLayout{"TwiceUnderTwoSpellings",
                      {{"base", kFloor}},
                      R"({"include": ["base", "./base"]})",
                      {"Level9.json: include './base': "}},
        IncludeLayout{"ACycle",
                      {{"a", R"({"include": ["b"]})"}, {"b", R"({"include": ["a"]})"}},
                      R"({"include": ["a"]})",
                      {"b.json: include 'a': ", "a.json"}},
        IncludeLayout{
            "ADiamond",  // b and c both bring d: its objects would come twice
            {{"b", R"({"include": ["d"]})"}, {"c", R"({"include": ["d"]})"}, {"d", kFloor}},
            R"({"include": ["b", "c"]})",
            {"c.json: include 'd': ", "d.json"}},
        IncludeLayout{"AFileAndItsOwnInclude",
                      {{"base", kFloor}, {"common", R"({"include": ["base"]})"}},
                      R"({"include": ["common", "base"]})",
                      {"Level9.json: include 'base': "}}),
    [](const auto& c) { return std::string(c.param.label); });

// Paths that hold no scene are refused in one line naming them; none is read without end or
// waited on (a FIFO nobody writes to, /dev/zero).
TEST_F(SceneFiles, ReadFileRefusesWhatHoldsNoScene) {
  // Opening a FIFO for reading normally waits for a writer, so this case would hang the test if
  // the loader opened it before looking at what kind of file it is.
  const fs::path fifo = dir_ / "Fifo.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path large = dir_ / "Large.json";
  std::ofstream(large).close();
  // One byte past the limit, reached by changing the file's size, so the test need not write 64
  // MiB of data.
  fs::resize_file(large, SceneLoader::kMostFileBytes + 1);
  fs::create_directory(dir_ / "Folder.json");
  // Pairs each path with the end of its message. A folder, a FIFO and a device all get the same
  // answer, as none of them is a regular file.
  const std::vector<std::pair<fs::path, std::string>> cases{
      {dir_ / "missing" / "Level9.json", ": cannot open the file"},
      {dir_ / "Folder.json", ": not a file"},
      {fifo, ": not a file"},
      {"/dev/zero", ": not a file"},
      {large, ": larger than the 64 MiB a scene file may have"}};
  for (const auto& [path, said] : cases) {
    try {
      (void)loader_.readFile(path);
      // Records the failure and goes on, where FAIL would leave the remaining paths untried.
      ADD_FAILURE() << "read " << path;
    } catch (const SceneError& e) {
      // The whole message is compared, so nothing may come before the path or after the reason.
      EXPECT_EQ(std::string(e.what()), path.string() + said);
    }
  }
  // By name, through the scenes folder, the same.
  EXPECT_THROW((void)loader_.read("Fifo"), SceneError);
}

TEST_F(SceneFiles, AFileThatIncludesItselfFails) {
  write("Level9", R"({"include": ["Level9"], "objects": [{"name": "Floor"}]})");
  // Read by name, not as text, so that the include leads back to the very file being read. That
  // file has to count as part of the scene from the start for its first include of itself to fail.
  try {
    (void)loader_.read("Level9");
    FAIL() << "no error";
  } catch (const SceneError& e) {
    EXPECT_THAT(e.what(), HasSubstr("Level9.json: include 'Level9': "));
    EXPECT_THAT(e.what(), HasSubstr("is already part of this scene"));
  }
}

// The counterpart of RepeatedInclude: several files, one of them nested, are fine as long as none
// comes up twice.
TEST_F(SceneFiles, DistinctIncludesAllMergeOnce) {
  write("base", kFloor);
  write("walls", R"({"objects": [{"name": "Wall"}]})");
  write("common", R"({"include": ["base"], "objects": [{"name": "Cannon"}]})");
  run(R"({"include": ["common", "walls"], "objects": [{"name": "Block"}]})");
  std::vector<std::string> order;
  for (const auto& o : engine.objects()) order.push_back(o->name());
  // Includes are followed in list order, each with its own includes first: common brings Floor
  // ahead of Cannon, then walls brings Wall, and the scene's own Block is last.
  EXPECT_THAT(order, ElementsAre("Floor", "Cannon", "Wall", "Block"));
}

// --- file text in messages
// ------------------------------------------------------------------------

/// A name a hostile file might hold, and how a message must show it.
struct HostileName {
  const char* label;
  std::string name;
  // Control and non-ASCII bytes are expected as a backslash, x and two upper-case hex digits; the
  // very long name is expected cut short, ending in dots.
  std::string shown;  // a part of the message that must appear
};

/// A place in a scene where a name from the file ends up in the error message.
struct NamePlace {
  const char* label;
  // The name arrives already quoted and escaped, so a scene pastes it in without quotes of its
  // own. As a plain function pointer it takes lambdas that capture nothing.
  std::string (*scene)(const std::string& jsonName);  // the name as a JSON string literal
};

// Combine pairs each place with each name: 11 places and 5 names make 55 tests.
class HostileNames : public SceneFiles,
                     public ::testing::WithParamInterface<std::tuple<NamePlace, HostileName>> {};

TEST_P(HostileNames, ShowInTheMessageAsOnePlainLine) {
  const auto& [place, name] = GetParam();
  // Needed by the OverriddenComponent place, whose Cannon has to exist for the component's name to
  // be what fails.
  write("common", R"({"objects": [{"name": "Cannon", "components": [{"type": "Gadget"}]}]})");
  // dump turns control characters into JSON escapes, so the text stays valid and the name reaches
  // the loader whole. Pasted in raw, an escape byte would end in a parse error instead.
  const std::string text = place.scene(nlohmann::json(name.name).dump());
  try {
    (void)loader_.readText(text, "Level9.json");
    FAIL() << "no error";
  } catch (const SceneError& e) {
    const std::string what = e.what();
    EXPECT_THAT(what, HasSubstr("Level9.json: "));
    EXPECT_THAT(what, HasSubstr(name.shown));
    // Allows space to tilde, the printable ASCII characters. A line break falls outside that
    // range, so this also holds the message to one line. Bytes from 0x80 up fail whether char is
    // signed or not.
    for (const char c : what)
      EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "byte " << int(static_cast<unsigned char>(c));
    // The name of 10,000 characters must have been shortened to fit; the bound leaves room for the
    // words around it.
    EXPECT_LT(what.size(), 1200u);
  }
}

// Each scene is built so that loading fails at the place where the name stands. The NUL name is
// given with its length, as a string made from the literal alone would stop after the first
// letter.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileNames,
    ::testing::Combine(
        ::testing::Values(
            NamePlace{"ObjectName",
                      [](const std::string& n) {
                        // An object may have any name, so an unknown key is added to cause an
                        // error that has to mention the object.
                        return R"({"objects": [{"name": )" + n + R"(, "colour": 1}]})";
                      }},
            NamePlace{"ComponentType",
                      [](const std::string& n) {
                        return R"({"objects": [{"name": "A", "components": [{"type": )" + n +
                               "}]}]}";
                      }},
            NamePlace{"FieldName", [](const std::string& n) { return cannon(n + ": 1"); }},
            NamePlace{"EnumValue",
                      [](const std::string& n) { return cannon(R"("flavour": )" + n); }},
            NamePlace{"ObjectReference",
                      [](const std::string& n) { return cannon(R"("target": )" + n); }},
            NamePlace{"TemplateReference",
                      [](const std::string& n) { return cannon(R"("spawn": )" + n); }},
            NamePlace{"AssetName", [](const std::string& n) { return cannon(R"("tune": )" + n); }},
            NamePlace{"TopLevelKey", [](const std::string& n) { return "{" + n + ": []}"; }},
            NamePlace{"IncludeName",
                      [](const std::string& n) { return R"({"include": [)" + n + "]}"; }},
            NamePlace{"OverriddenObject",
                      [](const std::string& n) {
                        // The scene has no objects, so whatever the name is, the override cannot
                        // find it.
                        return R"({"overrides": [{"object": )" + n +
                               R"(, "component": "Gadget", "fields": {}}]})";
                      }},
            NamePlace{"OverriddenComponent",
                      [](const std::string& n) {
                        // Including common supplies a Cannon, which leaves the component's name as
                        // the part that does not match.
                        return R"({"include": ["common"], "overrides": [{"object": "Cannon",
                                   "component": )" +
                               n + R"(, "fields": {}}]})";
                      }}),
        ::testing::Values(
            HostileName{"Escape", "\x1b[31mRed\x1b]0;title\x07", R"(\x1B[31mRed\x1B]0;title\x07)"},
            HostileName{"Nul", std::string("a\0b", 3), R"(a\x00b)"},
            HostileName{"LineBreaks", "two\nlines\r", R"(two\x0Alines\x0D)"},
            HostileName{"NotAscii", "caf\xc3\xa9", R"(caf\xC3\xA9)"},
            HostileName{"VeryLong", std::string(10000, 'x'), std::string(40, 'x') + "..."})),
    [](const auto& c) {
      // Joins both labels, as in ObjectName_Escape, since either one alone would repeat.
      return std::string(std::get<0>(c.param).label) + "_" + std::get<1>(c.param).label;
    });

TEST_F(SceneFiles, AParseErrorQuotesNoRawBytes) {
  // The parser's own message shows the text it stopped at.
  try {
    (void)loader_.readText("{\"objects\": [\"caf\xc3\xa9\x1b\"]}", "Level9.json");
    // A raw escape byte is not allowed inside a JSON string, so the parser stops there, with the
    // two bytes of an accented letter just before it.
    FAIL() << "no error";
  } catch (const SceneError& e) {
    for (const char c : std::string(e.what())) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << e.what();
  }
}

// --- the off-stage check ----------------------------------------------------------------------

TEST_F(SceneFiles, TheCheckBuildsInAScratchEngineWhileTheRunningOneStaysCurrent) {
  // The rest of the test depends on the fixture's engine being the current one before anything is
  // read.
  ASSERT_EQ(Engine::current(), &engine);
  // No loadScene follows this read, so the sightings below can come only from the check that
  // readText makes.
  const auto scene = loader_.readText(R"({
    "templates": [{"name": "Spark", "components": [{"type": "Probe", "note": 1}]}],
    "objects": [{"name": "P", "components": [{"type": "Probe", "note": 1}]}]})",
                                      "Level9.json");
  // The scene's object, then the template: both built off-stage, neither in the running engine.
  ASSERT_EQ(sightings.size(), 2u);
  for (const Sighting& s : sightings) {
    // Code that asks for the current engine while the check runs still gets the running one,
    // although the component is being built elsewhere.
    EXPECT_EQ(s.current, &engine);
    EXPECT_NE(s.building, &engine);
  }
  // The scene's objects and its templates are built in one and the same scratch engine.
  EXPECT_EQ(sightings[0].building, sightings[1].building);
  EXPECT_TRUE(engine.objects().empty());

  // Drops the sightings of the first read, so the count below covers this load alone.
  sightings.clear();
  engine.loadScene("Level9", loader_.readText(R"({"objects": [{"name": "P",
      "components": [{"type": "Probe", "note": 1}]}]})",
                                              "Level9.json"));
  engine.frame(0.02f);
  ASSERT_EQ(sightings.size(), 2u);  // the check, then the real build
  // Entry 0 comes from the check and entry 1 from the real build, where the building engine and
  // the current one are the same.
  EXPECT_EQ(sightings[1].current, &engine);
  EXPECT_EQ(sightings[1].building, &engine);
  EXPECT_EQ(Engine::current(), &engine);
}

TEST_F(SceneFiles, ABadFileLeavesTheRunningSceneAlone) {
  run(R"({"objects": [{"name": "G", "components": [{"type": "Gadget"}]}]})");
  // The error leaves readText before there is a scene to hand to the engine.
  EXPECT_THROW((void)loader_.readText(cannon(R"("count": "x")"), "Level9.json"), SceneError);
  engine.frame(0.02f);
  EXPECT_EQ(engine.objects().size(), 1u);
  // One update from run and one from the frame above. A Gadget built anew would show 1, so the
  // count proves the old object lived on.
  EXPECT_EQ(gadget("G").updates, 2);
}

}  // namespace
}  // namespace engine::test
