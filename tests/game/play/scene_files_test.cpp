// Every scene file the game ships, read through the real loader and asset folder: it loads
// (every type, field and asset known), a stray field in it is refused, and a level keeps to the
// house layout: the shared part and its own world included, its blocks on screen below the
// cannon, its stars above its target.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "game/game_setup.h"
#include "game/play/move_loop.h"
#include "tests/support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using ::testing::HasSubstr;

const fs::path kScenes = fs::path(CANDYBEAM_ASSET_DIR) / "scenes";

// A file that cannot be opened gives an empty string, which json::parse then rejects with an
// exception, so a missing scene still fails its test.
std::string text(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

const json& shared() {
  // Parsed once, on first use, and kept until the program ends, so pointers into it stay valid.
  static const json j = json::parse(text(kScenes / "include" / "level_common.json"));
  return j;
}

// The result points into the document, which must outlive it. The first match wins, and null means
// no such object; the document must have an "objects" list, since the const lookup does not check
// for a missing key.
const json* objectNamed(const json& doc, const std::string& name) {
  for (const json& o : doc["objects"])
    if (o.value("name", "") == name) return &o;
  return nullptr;
}

// Callers test for "components" first, because a node without that key must not be passed in.
const json* componentOf(const json& object, const std::string& type) {
  for (const json& c : object["components"])
    if (c.value("type", "") == type) return &c;
  return nullptr;
}

/// What the camera in the shared part shows on the narrowest screen the game fills (16:10),
/// and the lowest edge of the cannon's base: blocks keep inside and below it.
struct Field {
  float halfWidth, bottom, top;
};

Field field() {
  const json* camera = objectNamed(shared(), "Main Camera");
  const json* base = objectNamed(shared(), "CannonBase");
  // The orthographic size is half the height of the view, so a size of 5 would give a bottom edge
  // of -5 and a half width of 5 x 16 / 10 = 8. This takes the camera to be centred on the origin.
  const float size = (*componentOf(*camera, "Camera"))["orthographicSize"].get<float>();
  // The base's position is its centre, so half its height comes off to reach the lower edge.
  const float baseBottom = (*base)["position"][1].get<float>() -
                           (*componentOf(*base, "Sprite"))["size"][1].get<float>() / 2;
  return {size * 16 / 10, -size, baseBottom};
}

// One reach serves both directions: half the sprite's width, measured from the block's centre.
struct Block {
  std::string path;
  float x, y, half;
};

/// Every place a block of the file can be: where it starts and, for a moving one, where its
/// motion (its own back-and-forth, or a sliding parent) takes it.
void collectBlocks(const json& node, const std::string& parentPath, float px, float py,
                   float slide, std::vector<Block>& out) {
  const std::string path = parentPath + "/" + node.value("name", "Object");
  // Positions are relative to the parent, so they add up on the way down; rotation and scale are
  // not taken into account.
  float x = px, y = py;
  if (node.contains("position")) {
    x += node["position"][0].get<float>();
    y += node["position"][1].get<float>();
  }
  // A sliding node moves everything below it. The slide is passed by value, so it reaches the
  // children but not the siblings, and nested slides add up.
  if (node.contains("components"))
    if (const json* loop = componentOf(node, "MoveLoop"); loop && loop->value("RunMove", false))
      slide += game::MoveLoop::kDistance;
  if (node.contains("components"))
    if (const json* cube = componentOf(node, "Cube")) {
      const json* sprite = componentOf(node, "Sprite");
      // A block without a sprite is taken to be one unit wide.
      const float half = sprite ? (*sprite)["size"][0].get<float>() / 2 : 0.5f;
      float dx = 0, dy = 0;
      if (cube->value("RunMove", false) && cube->contains("pos")) {
        dx = (*cube)["pos"][0].get<float>();
        dy = (*cube)["pos"][1].get<float>();
      }
      // Only the two ends of the path are recorded, with the slide and the block's own motion
      // applied together. A block at x = 1 with a slide of 2 and an offset of 0.5 gives 1 and 3.5;
      // one that stands still gives the same place twice.
      for (const float t : {0.0f, 1.0f}) out.push_back({path, x + slide * t + dx * t, y + dy * t, half});
    }
  if (node.contains("children"))
    for (const json& kid : node["children"]) collectBlocks(kid, path, x, y, slide, out);
}

// "Level12" gives 12 and a scene with another prefix gives 0, which the tests read as "not a
// level". A name that begins with "Level" must go on with a number, or std::stoi throws.
int levelNumber(const std::string& scene) {
  return scene.rfind("Level", 0) == 0 ? std::stoi(scene.substr(5)) : 0;
}

class SceneFiles : public testing_support::GameFixture,
                   public ::testing::WithParamInterface<std::string> {
 protected:
  [[nodiscard]] fs::path file() const { return kScenes / (GetParam() + ".json"); }
  // Parses a fresh copy each time. Tests keep it in a local, since references into a temporary
  // would dangle while they loop over it.
  [[nodiscard]] json doc() const { return json::parse(text(file())); }
};

TEST_P(SceneFiles, LoadsWithEveryTypeFieldAndAssetKnown) {
  EXPECT_NO_THROW((void)runtime().loader().read(GetParam()));
}

TEST_P(SceneFiles, AStrayFieldInItIsRefusedNamingTheField) {
  // The same file with one field no component has, in its first object that has components.
  json d = doc();
  json* target = nullptr;
  // A std::function, because the lambda has to call itself by name; once a target is found the
  // remaining calls return at once.
  std::function<void(json&)> find = [&](json& o) {
    if (target) return;
    if (o.contains("components") && !o["components"].empty()) target = &o["components"][0];
    if (o.contains("children"))
      for (json& k : o["children"]) find(k);
  };
  for (json& o : d["objects"]) find(o);
  ASSERT_NE(target, nullptr) << "no component to spoil";
  (*target)["NoSuchField"] = 1;
  // The file's path goes in with the altered text so that the error can name it. Both names are
  // checked: the file and the field.
  try {
    (void)runtime().loader().readText(d.dump(), file().string());
    FAIL() << "loaded";
  } catch (const engine::SceneError& e) {
    EXPECT_THAT(e.what(), HasSubstr(GetParam() + ".json"));
    EXPECT_THAT(e.what(), HasSubstr("NoSuchField"));
  }
}

TEST_P(SceneFiles, ALevelIncludesTheSharedPartAndItsOwnWorld) {
  const int n = levelNumber(GetParam());
  if (n == 0) GTEST_SKIP() << "not a level";
  std::vector<std::string> worlds;
  bool common = false;
  const json d = doc();
  for (const json& inc : d["include"]) {
    const std::string name = inc.get<std::string>();
    if (name == "include/level_common") common = true;
    if (name.rfind("include/world", 0) == 0) worlds.push_back(name);
  }
  EXPECT_TRUE(common);
  // Fifteen levels share a world: level 15 gives 14 / 15 + 1 = 1 and level 16 gives 15 / 15 + 1 =
  // 2.
  const std::string own = "include/world" + std::to_string((n - 1) / 15 + 1);
  // Comparing the whole list also catches a second world or the same one included twice.
  EXPECT_EQ(worlds, std::vector<std::string>{own});
}

TEST_P(SceneFiles, EveryBlockIsOnScreenBelowTheCannon) {
  const Field f = field();
  std::vector<Block> blocks;
  const json d = doc();
  for (const json& o : d["objects"]) collectBlocks(o, "", 0, 0, 0, blocks);
  // Only levels must have blocks; another scene may have none, and then the loop below checks
  // nothing.
  if (levelNumber(GetParam()) > 0) {
    EXPECT_FALSE(blocks.empty()) << "a level without blocks";
  }
  for (const Block& b : blocks) {
    // The absolute value covers both sides at once: a block at -7 with a half width of 0.5 reaches
    // 7.5.
    EXPECT_LE(std::abs(b.x) + b.half, f.halfWidth) << b.path << " at x " << b.x;
    EXPECT_GE(b.y - b.half, f.bottom) << b.path << " at y " << b.y;
    EXPECT_LE(b.y + b.half, f.top) << b.path << " at y " << b.y << " reaches the cannon";
  }
}

TEST_P(SceneFiles, ALevelsStarsLieAboveItsTarget) {
  if (levelNumber(GetParam()) == 0) GTEST_SKIP() << "not a level";
  // -1 stands for "not found", so a missing override fails the checks below instead of passing as
  // zero.
  int target = -1, two = -1, three = -1;
  const json d = doc();
  for (const json& o : d["overrides"]) {
    const json& fields = o["fields"];
    if (o["object"] == "Cannon" && o["component"] == "RotateCannon" && fields.contains("LevelMinScore"))
      target = fields["LevelMinScore"].get<int>();
    if (o["object"] == "Outcome" && o["component"] == "LevelStars") {
      two = fields.value("TwoStars", -1);
      three = fields.value("ThreeStars", -1);
    }
  }
  ASSERT_GT(target, 0) << "no target of its own";
  ASSERT_GE(two, 0) << "no LevelStars override";
  EXPECT_GT(two, target);
  EXPECT_GT(three, two);
}

/// The most that a level's sweets pay: every block of kind score with points, wherever it rides.
int sweetsPoints(const json& node) {
  int total = 0;
  if (const json* cube = node.contains("components") ? componentOf(node, "Cube") : nullptr)
    if (cube->value("Candy", "score") == "score") total += std::max(0, cube->value("AddPoints", 5));
  if (node.contains("children"))
    for (const json& kid : node["children"]) total += sweetsPoints(kid);
  return total;
}

// A gift box pays seconds four times in ten: a target that only its points reach is luck.
TEST_P(SceneFiles, ALevelsTargetIsWithinWhatItsSweetsPayWithoutGifts) {
  if (levelNumber(GetParam()) == 0) GTEST_SKIP() << "not a level";
  const json d = doc();
  int target = -1, sweets = 0;
  for (const json& o : d["overrides"])
    if (o["object"] == "Cannon" && o["component"] == "RotateCannon")
      target = o["fields"].value("LevelMinScore", target);
  for (const json& o : d["objects"]) sweets += sweetsPoints(o);
  ASSERT_GT(target, 0) << "no target of its own";
  EXPECT_LE(target, sweets);
}

/// The kinds of block a level file holds, as the tutorial names them.
void collectKinds(const json& node, bool sliding, std::set<std::string>& out) {
  // Sliding is handed down by value, so blocks under a moving parent count as moving too. A block
  // can add two kinds, its own and "moving"; the enemy tag takes precedence over the Candy field.
  const json* loop = node.contains("components") ? componentOf(node, "MoveLoop") : nullptr;
  sliding = sliding || (loop && loop->value("RunMove", false));
  if (const json* cube = node.contains("components") ? componentOf(node, "Cube") : nullptr) {
    if (node.value("tag", "") == "CandyEnemy")
      out.insert("sour");
    else
      out.insert(cube->value("Candy", "score"));
    if (sliding || cube->value("RunMove", false)) out.insert("moving");
  }
  if (node.contains("children"))
    for (const json& kid : node["children"]) collectKinds(kid, sliding, out);
}

TEST(SceneFileKinds, TheFirstLevelsBringInOneKindOfBlockAtATimeInTheTutorialsOrder) {
  const std::map<std::string, int> expected = {{"score", 1},         {"time", 2},  {"sour", 3},
                                               {"explosion", 4},     {"bonus", 6}, {"autoExplosion", 8},
                                               {"moving", 10}};
  std::map<std::string, int> first;
  for (int n = 1; n <= game::kLevelCount; ++n) {
    const json d = json::parse(text(kScenes / ("Level" + std::to_string(n) + ".json")));
    std::set<std::string> kinds;
    for (const json& o : d["objects"]) collectKinds(o, false, kinds);
    // Levels are read in ascending order and emplace leaves an existing entry alone, so the first
    // level with a kind is the one kept.
    for (const std::string& k : kinds) first.emplace(k, n);
  }
  // Whole maps are compared, so a kind missing from the expected list fails as well.
  EXPECT_EQ(first, expected);
}

std::vector<std::string> everyScene() { return game::sceneList(); }

// Scene names become test names, so they have to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Shipped, SceneFiles, ::testing::ValuesIn(everyScene()),
                         [](const auto& p) { return p.param; });

}  // namespace
