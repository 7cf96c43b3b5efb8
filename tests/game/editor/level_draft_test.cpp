// A draft's scene text: written in the shipped levels' form, read by the real loader and played
// as written, read back equal; shipped levels open where the editor can say what they hold, and
// what it cannot say is one line naming the file and the place.
#include "game/editor/level_draft.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "engine/render/text_label.h"
#include "game/play/cube.h"
#include "game/play/move_loop.h"
#include "tests/support/game_fixture.h"

namespace {

using game::BlockKind;
using game::BlockMotion;
using game::DraftBlock;
using game::DraftGrid;
using game::LevelDraft;

// Reads the file's bytes unchanged. A file that does not open gives an empty string here, not an
// error, so a missing asset shows up only later, where the text is parsed.
std::string readAsset(const std::string& relative) {
  std::ifstream in(std::filesystem::path(CANDYBEAM_ASSET_DIR) / relative, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The place is in grid cells of half a world unit, so x = 6 stands at 3.0 in the scene. All fields
// not set here keep DraftBlock's defaults; a test that needs a motion, a turn or a fuse sets it
// afterwards.
DraftBlock block(BlockKind kind, int x, int y) {
  DraftBlock b;
  b.kind = kind;
  b.cellX = x;
  b.cellY = y;
  return b;
}

/// Every kind, each standing, sliding and on a rail, turned and with fuses of its own.
LevelDraft everyKindDraft() {
  LevelDraft d;
  d.title = "Süße Kurven";
  d.world = 3;
  d.seconds = 75;
  // The three figures must rise: the reader refuses a level whose stars are not above its target.
  d.target = 120;
  d.twoStars = 150;
  d.threeStars = 190;
  const BlockKind kinds[] = {BlockKind::smallSweet, BlockKind::sweet,    BlockKind::largeSweet,
                             BlockKind::clock,      BlockKind::gift,     BlockKind::sour,
                             BlockKind::bomb,       BlockKind::timerBomb};
  int column = 0;
  for (const BlockKind kind : kinds) {
    // Taken before the increment, so x runs from -21 to 7 in steps of four cells. Everything after
    // it sees column counted from 1, which is 2 for the sweet and 8 for the timer bomb.
    const int x = -21 + column * 4;
    ++column;
    const bool timer = kind == BlockKind::timerBomb;
    DraftBlock still = block(kind, x, 5);
    still.turnDegrees = 15 * column;
    // The timer bomb is the eighth kind, so this fuse is 28 s. Together with the two limits used
    // below, the draft covers both ends of the allowed range and a value between them.
    if (timer) still.timerSeconds = 20 + column;
    DraftBlock slide = block(kind, x, 0);
    slide.motion = BlockMotion::slide;
    slide.moveCellsX = column % 2 ? 3 : -2;
    slide.moveCellsY = -3;
    slide.delayTenths = column;
    if (timer) slide.timerSeconds = game::kMostTimerSeconds;
    // Odd and even columns take different rows, so neighbours in one row stand six cells (3 world
    // units) apart. The reader refuses blocks that overlap, and closer rails could make the whole
    // draft unreadable.
    DraftBlock rail = block(kind, -25 + column * 3, column % 2 ? -8 : -11);
    rail.motion = BlockMotion::rail;
    rail.moveCellsX = game::kRailCells;
    rail.turnDegrees = 345;
    if (timer) rail.timerSeconds = game::kLeastTimerSeconds;
    // The order fixes the object names the tests look up: within a kind the number counts up, so
    // Sweet1 stands still, Sweet2 slides and Sweet3 is on a rail. Pushing them in another order
    // would send the checks below to the wrong blocks.
    d.blocks.push_back(still);
    d.blocks.push_back(slide);
    d.blocks.push_back(rail);
  }
  return d;
}

// The fixture supplies the engine that loadAs and object work on. Tests that only turn text into a
// draft and back need none and use plain TEST.
class LevelDraftScene : public testing_support::GameFixture {};

TEST_F(LevelDraftScene, EveryKindAndMotionReadsBackEqualAndPlaysAsWritten) {
  const LevelDraft draft = everyKindDraft();
  const std::string text = game::draftSceneText(draft);
  // Compares whole drafts, so a field lost or changed on the way through the text fails here even
  // if no check below plays it.
  EXPECT_EQ(game::draftFromSceneText(text, "my-0001.json"), draft);
  // The same text again from what was read: the form is stable.
  EXPECT_EQ(game::draftSceneText(game::draftFromSceneText(text, "my-0001.json")), text);

  loadAs("My-0001", text);
  // Returns a reference, so a missing Cube has to throw; GoogleTest reports the exception as a
  // failure of this test with the object's name in it.
  const auto cubeOf = [&](const char* name) -> game::Cube& {
    auto* cube = object(name).getComponent<game::Cube>();
    if (!cube) throw std::runtime_error(std::string(name) + " has no Cube");
    return *cube;
  };
  EXPECT_EQ(cubeOf("SmallSweet1").AddPoints, 5);
  EXPECT_FLOAT_EQ(cubeOf("SmallSweet1").Weights, 4);
  EXPECT_EQ(cubeOf("Sweet1").AddPoints, 10);
  EXPECT_EQ(cubeOf("Prize1").AddPoints, 40);
  EXPECT_EQ(cubeOf("Clock1").AddTime, 5);
  EXPECT_EQ(cubeOf("Sour1").AddPoints, -10);
  EXPECT_EQ(object("Sour1").tag(), "CandyEnemy");
  EXPECT_EQ(cubeOf("Bomb1").Candy, game::Cube::CandyType::explosion);
  // A timer bomb counts down from its fuse and shows it, on a rail too (its counter found
  // through the rail).
  EXPECT_EQ(cubeOf("TimerBomb1").Candy, game::Cube::CandyType::autoExplosion);
  for (const char* name : {"TimerBomb1", "TimerBomb2", "TimerBomb3"}) {
    auto* label = object(name).getComponentInChildren<engine::TextLabel>();
    ASSERT_NE(label, nullptr) << name;
    // Compares pointers, not words: the counter has to be the very label below this block, not
    // that of another timer bomb.
    EXPECT_EQ(cubeOf(name).counterText.get(), label) << name;
  }
  EXPECT_NEAR(cubeOf("TimerBomb3").ExplosionDelay, game::kLeastTimerSeconds, 0.1);
  // The slide goes to its offset; the rail block rides a MoveLoop.
  EXPECT_TRUE(cubeOf("Sweet2").RunMove);
  // Sweet2 comes from column 2: -2 and -3 cells are -1.0 and -1.5 world units, and a delay of 2
  // tenths is 0.2 s.
  EXPECT_FLOAT_EQ(cubeOf("Sweet2").pos.x, -1.0f);
  EXPECT_FLOAT_EQ(cubeOf("Sweet2").pos.y, -1.5f);
  EXPECT_FLOAT_EQ(cubeOf("Sweet2").Delay, 0.2f);
  // On a rail the block itself does not carry the loop; its parent object does. The assertion
  // stops the test before the next line would go through a null parent.
  ASSERT_NE(object("Sweet3").parent(), nullptr);
  auto* loop = object("Sweet3").parent()->getComponent<game::MoveLoop>();
  ASSERT_NE(loop, nullptr);
  EXPECT_TRUE(loop->RunMove);
  // Prize1 is the standing large sweet, third in the list: -21 + 2 * 4 = -13, so cell (-13, 5),
  // which is (-6.5, 2.5) in the world.
  const engine::Vec3 at = object("Prize1").transform().position();
  EXPECT_FLOAT_EQ(at.x, DraftGrid::cellToWorld(-13, 5).x);
  EXPECT_FLOAT_EQ(at.y, DraftGrid::cellToWorld(-13, 5).y);
}

TEST(LevelDraft, AnEmptyDraftAndAnyTitleReadBack) {
  // Quotes, a backslash, braces and a percent sign would spoil a text put together without JSON
  // escaping, and the last title is UTF-8 beyond Latin letters. With no blocks and untouched
  // figures, this also holds LevelDraft's defaults to the limits the reader enforces.
  for (const std::string title : {"", "Level \"7\" \\ 100% {}", "日本語のレベル"}) {
    LevelDraft d;
    d.title = title;
    EXPECT_EQ(game::draftFromSceneText(game::draftSceneText(d), "a.json"), d) << title;
  }
}

TEST(LevelDraft, ShippedLevelsOpenWhereTheGridCanHoldThem) {
  const LevelDraft d = game::draftFromSceneText(readAsset("scenes/Level20.json"), "Level20.json");
  EXPECT_EQ(d.world, 2);
  EXPECT_EQ(d.title, "Conveyor belts: rows slide the o");  // the comment's first 32 characters
  // The time and the scores are compared with the file itself, so retuning the level does not
  // break the test. The block checks below are fixed numbers and do follow the level's layout.
  const nlohmann::json file = nlohmann::json::parse(readAsset("scenes/Level20.json"));
  EXPECT_EQ(d.seconds, file["overrides"][0]["fields"]["LevelTime"]);
  EXPECT_EQ(d.target, file["overrides"][0]["fields"]["LevelMinScore"]);
  EXPECT_EQ(d.threeStars, file["overrides"][1]["fields"]["ThreeStars"]);
  ASSERT_EQ(d.blocks.size(), 11u);  // 13 objects, two of them the rails' paths
  EXPECT_EQ(d.blocks[0].motion, BlockMotion::slide);
  // Eight cells, a slide of 4 world units.
  EXPECT_EQ(d.blocks[0].moveCellsX, 8);
  EXPECT_EQ(d.blocks[0].delayTenths, 2);
  EXPECT_EQ(d.blocks[3].kind, BlockKind::sour);
  EXPECT_EQ(d.blocks[8].motion, BlockMotion::rail);
  EXPECT_EQ(d.blocks[8].cellX, -18);  // the rail's place: -9, -4.4 snapped to the grid
  // -4.4 is -8.8 half units and the nearest whole cell is -9, so the rail opens at -4.5, a tenth
  // of a unit from where the file has it.
  EXPECT_EQ(d.blocks[8].cellY, -9);
  EXPECT_EQ(d.blocks[10].kind, BlockKind::clock);

  // All the others open too, except where snapping to the grid makes blocks overlap.
  std::set<int> refused;
  for (int n = 1; n <= 45; ++n) {
    const std::string name = "Level" + std::to_string(n) + ".json";
    try {
      (void)game::draftFromSceneText(readAsset("scenes/" + name), name);
    } catch (const game::DraftError& e) {
      // Refusals are collected first and compared after the loop, so one run shows every level
      // that does not open. Only DraftError is caught; another exception ends the test as a
      // failure.
      refused.insert(n);
      EXPECT_NE(std::string(e.what()).find("overlaps"), std::string::npos) << e.what();
    }
  }
  // Exact in both directions: a further level that is refused fails it, and so does Level13 once
  // it opens.
  EXPECT_EQ(refused, std::set<int>{13});
}

TEST(LevelDraft, WhatTheEditorCannotSayIsAnErrorNamingFileAndPlace) {
  // The one valid scene all edited cases start from. Its two blocks stand six cells apart, so
  // neither overlaps the other until a case moves one.
  const std::string good = game::draftSceneText([] {
    LevelDraft d;
    d.blocks = {block(BlockKind::sweet, 0, 0), block(BlockKind::timerBomb, 6, 0)};
    return d;
  }());
  // Parses the good text anew for each case, so one change never reaches the next. The ordered
  // JSON type keeps the keys in the order they were written, where the plain one would sort them.
  const auto edited = [&](const std::function<void(nlohmann::ordered_json&)>& change) {
    auto doc = nlohmann::ordered_json::parse(good);
    change(doc);
    return doc.dump(1);
  };
  using Json = nlohmann::ordered_json;
  const struct {
    std::string text;
    // The start the message must have, not the whole of it. An entry can stop early where the rest
    // is the JSON parser's own wording, as the first one does.
    std::string message;
  } cases[] = {
      {"{\"objects\": [", "Bad.json: "},
      {"[1, 2]", "Bad.json: is no scene (no JSON object)"},
      {edited([](Json& d) { d["templates"] = Json::array(); }),
       "Bad.json: templates: the editor opens no scene with 'templates'"},
      {edited([](Json& d) { d["include"][1] = "include/world4"; }), "Bad.json: include: is not"},
      {edited([](Json& d) { d.erase("include"); }), "Bad.json: include: missing"},
      {edited([](Json& d) { d["overrides"][1]["fields"].erase("ThreeStars"); }),
       "Bad.json: overrides: the level does not set ThreeStars"},
      {edited([](Json& d) { d.erase("overrides"); }),
       "Bad.json: overrides: the level does not set LevelTime"},
      {edited([](Json& d) { d["overrides"][0]["fields"]["LevelTime"] = 5; }),
       "Bad.json: LevelTime: 5 s is not within 10..300"},
      {edited([](Json& d) { d["overrides"][0]["fields"]["LevelTime"] = 40.5; }),
       "Bad.json: overrides[0].fields.LevelTime: is no whole number"},
      {edited([](Json& d) { d["overrides"][1]["fields"]["TwoStars"] = 10; }),
       "Bad.json: LevelStars: the stars are not above the target"},
      {edited([](Json& d) { d["overrides"][0]["fields"]["Laser"] = "x"; }),
       "Bad.json: overrides[0].fields.Laser: the editor cannot set this field"},
      {edited([](Json& d) { d["objects"][0]["components"][0]["Candy"] = "laser"; }),
       "Bad.json: objects[0] 'Sweet1'.Cube.Candy: is no kind of block: 'laser'"},
      {edited([](Json& d) {
         d["objects"][0]["position"] = {40, 0, 0};
       }),
       "Bad.json: objects[0] 'Sweet1': stands off the field"},
      {edited([](Json& d) {
         // 2.7 is 5.4 half units and snaps to cell 5, one cell from the timer bomb at cell 6. The
         // later object is named first, as the one that overlaps.
         d["objects"][0]["position"] = {2.7, 0, 0};
       }),
       "Bad.json: objects[1] 'TimerBomb1': overlaps objects[0] 'Sweet1' on the editor's grid"},
      {edited([](Json& d) { d["objects"][1]["components"][0]["ExplosionDelay"] = 3; }),
       "Bad.json: objects[1] 'TimerBomb1': a fuse of 3 s is not within 15..60"},
      {edited([](Json& d) {
         d["objects"][0]["components"].push_back({{"type", "Camera"}});
       }),
       "Bad.json: objects[0] 'Sweet1': the editor knows no block with a 'Camera'"},
      {edited([](Json& d) {
         d["objects"][0]["scale"] = {2, 2, 2};
       }),
       "Bad.json: objects[0] 'Sweet1'.scale: the editor keeps no such field on a block"},
      {edited([](Json& d) {
         // An escape character in a name could steer the terminal the message is printed on, so it
         // has to come out as the visible text \x1B. The scale set on the next line is what causes
         // the error, and with it a message that quotes the name.
         d["objects"][0]["name"] = "Sweet\x1b[2J";
         d["objects"][0]["scale"] = {2, 2, 2};
       }),
       "Bad.json: objects[0] 'Sweet\\x1B[2J'"},  // the file's text escaped in the message
  };
  for (const auto& c : cases) {
    try {
      (void)game::draftFromSceneText(c.text, "Bad.json");
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const game::DraftError& e) {
      const std::string what = e.what();
      // rfind with position 0 can match only at the start, which makes this a test for a prefix.
      EXPECT_EQ(what.rfind(c.message, 0), 0u) << what;
      EXPECT_EQ(what.find('\n'), std::string::npos) << what;
    }
  }
  // A shipped level whose blocks overlap once snapped to the grid names both.
  try {
    (void)game::draftFromSceneText(readAsset("scenes/Level13.json"), "Level13.json");
    ADD_FAILURE() << "Level13 opened";
  } catch (const game::DraftError& e) {
    // The prefix ends before the index, so the test does not fix which of the level's blocks is
    // reported.
    EXPECT_EQ(std::string(e.what()).rfind("Level13.json: objects[", 0), 0u) << e.what();
  }
}

TEST(LevelDraft, MoreBlocksThanTheLimitAreRefused) {
  LevelDraft d;
  // Runs once more than the limit. Rows hold 15 blocks, three cells apart from x = -22 to 20, and
  // each new row lies two cells higher: i = 16 gives column 1 of row 1, cell (-19, -10).
  for (int i = 0; i <= static_cast<int>(game::kMostBlocks); ++i)
    d.blocks.push_back(block(BlockKind::sweet, -22 + i % 15 * 3, -12 + i / 15 * 2));
  // Leaves exactly kMostBlocks, the fullest draft that must still open; the block pushed
  // afterwards takes it one over.
  d.blocks.pop_back();
  EXPECT_NO_THROW((void)game::draftFromSceneText(game::draftSceneText(d), "Full.json"));
  d.blocks.push_back(block(BlockKind::sweet, 22, 6));
  EXPECT_THROW((void)game::draftFromSceneText(game::draftSceneText(d), "Full.json"),
               game::DraftError);
}

TEST(LevelDraft, SweetPointsCountTheSweetsOnly) {
  LevelDraft d;
  d.blocks = {block(BlockKind::smallSweet, 0, 0), block(BlockKind::sweet, 4, 0),
              block(BlockKind::largeSweet, 8, 0), block(BlockKind::gift, 12, 0),
              block(BlockKind::sour, 16, 0),      block(BlockKind::clock, -4, 0)};
  // Small, normal and large sweet give 5 + 10 + 40 = 55. The gift and the clock add nothing, and
  // the sour one's -10 is not taken off.
  EXPECT_EQ(game::draftSweetPoints(d), 5 + 10 + 40);
}

TEST(DraftGrid, SnapsToTheNearestHalfUnit) {
  // The step between two cells lies at 0.25: 0.24 stays in cell 0 and 0.26 goes to cell 1, the
  // same way on the negative side. The last row is far out and still gets its true cell, because
  // worldToCell does not clamp.
  const struct {
    float x, y;
    game::DraftCell cell;
  } cases[] = {{0, 0, {0, 0}},         {0.24f, -0.24f, {0, 0}}, {0.26f, -0.26f, {1, -1}},
               {-9, -4.4f, {-18, -9}}, {10.8f, 2.9f, {22, 6}},  {-30, 12, {-60, 24}}};
  for (const auto& c : cases) {
    const game::DraftCell cell = DraftGrid::worldToCell({c.x, c.y});
    EXPECT_EQ(cell, c.cell) << c.x << ", " << c.y;
    const engine::Vec2 back = DraftGrid::cellToWorld(cell.x, cell.y);
    EXPECT_EQ(DraftGrid::worldToCell(back), cell);
  }
  // The limits belong to the field; one cell beyond them is outside.
  EXPECT_TRUE(DraftGrid::contains({DraftGrid::kMostX, DraftGrid::kLeastY}));
  EXPECT_FALSE(DraftGrid::contains({DraftGrid::kMostX + 1, 0}));
  EXPECT_FALSE(DraftGrid::contains({0, DraftGrid::kMostY + 1}));
  // Each axis is clamped on its own: x is raised to the least and y lowered to the most.
  EXPECT_EQ(DraftGrid::clamp({-60, 24}), (game::DraftCell{DraftGrid::kLeastX, DraftGrid::kMostY}));
}

TEST(DraftGrid, TheFieldIsOnScreenAndClearOfTheCannon) {
  // The camera and the cannon as every level has them.
  const auto common = nlohmann::json::parse(readAsset("scenes/include/level_common.json"));
  float halfHeight = 0, cannonBottom = 0;
  for (const auto& o : common["objects"]) {
    // Reading a missing key with [] from a const JSON value is undefined in nlohmann's library, so
    // objects without components have to be skipped first.
    if (!o.contains("components")) continue;
    for (const auto& c : o["components"]) {
      if (c["type"] == "Camera") halfHeight = c["orthographicSize"].get<float>();
      // A sprite's position is its centre, so the lower edge is y minus half the height.
      if (o["name"] == "CannonBase" && c["type"] == "Sprite")
        cannonBottom = o["position"][1].get<float>() - c["size"][1].get<float>() / 2;
    }
  }
  // Still 0 if no camera was found, which would make the screen limits below meaningless.
  ASSERT_GT(halfHeight, 0);
  const float halfWidth = halfHeight * 16 / 9;
  // The largest block at the field's corners.
  const float reach = game::blockKindInfo(BlockKind::largeSweet).spriteSize / 2;
  const engine::Vec2 low = DraftGrid::cellToWorld(DraftGrid::kLeastX, DraftGrid::kLeastY);
  const engine::Vec2 high = DraftGrid::cellToWorld(DraftGrid::kMostX, DraftGrid::kMostY);
  EXPECT_GE(low.x - reach, -halfWidth);
  EXPECT_LE(high.x + reach, halfWidth);
  EXPECT_GE(low.y - reach, -halfHeight);
  // The cannon is above the field, and this comparison is strict: a block may touch the screen's
  // edge but not the cannon.
  EXPECT_LT(high.y + reach, cannonBottom);
}

}  // namespace
