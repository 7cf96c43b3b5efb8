// The "My levels" page and the level editor through the built game: reached from both menus,
// blocks placed by pointer and by keys and found in the saved level file, undo and redo by
// keys, a test play that comes back to the same draft with its undo steps, publishing with the
// check's figures, the page's export and its delete that asks first, and a custom level started
// with one switch.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/custom/custom_levels.h"
#include "game/editor/level_draft.h"
#include "tests/system/run_game.h"

namespace {

namespace fs = std::filesystem;
using testing_support::makeTempDir;
using testing_support::readFile;
using testing_support::runGame;
using testing_support::writeFile;

// Places on the default 1920x1080 screen, where the GUI's design space is the screen itself.
constexpr const char* kMyLevelsIcon = "1810 368";  // the touch menu's round "My levels" button
constexpr const char* kNewLevel = "365 880";
constexpr const char* kSave = "807 216";
constexpr const char* kTestPlay = "1437 216";
constexpr const char* kPublish = "1122 216";
constexpr const char* kBack = "1752 216";
constexpr const char* kPublishNow = "960 770";  // the check's card, once its figures show
/// The palette's button of the kind at `index` (DraftCursor::kPalette's order).
std::string paletteButton(int index) { return "83 " + std::to_string(376 + 92 * index); }
/// The screen pixel of a cell: the camera shows 72 pixels a world unit, its centre in the middle.
std::string cellPixel(int x, int y) {
  return std::to_string(960 + x * 36) + " " + std::to_string(540 - y * 36);
}
/// A row's button of the "My levels" page: 0 Play, 1 Edit, 2 Export, 3 Delete.
std::string rowButton(int row, int button) {
  return std::to_string(962 + 215 * button) + " " + std::to_string(300 + 112 * row);
}

/// An input script written one event at a time, each a few frames after the last.
class Script {
 public:
  explicit Script(int frame) : frame_(frame) {}
  Script& tap(const std::string& at, int after = 12) {
    add("pointer-down " + at);
    frame_ += 2;
    add("pointer-up " + at);
    frame_ += after;
    return *this;
  }
  Script& drag(const std::string& from, const std::string& to) {
    add("pointer-down " + from);
    frame_ += 4;
    add("pointer-move " + to);
    frame_ += 4;
    add("pointer-up " + to);
    frame_ += 12;
    return *this;
  }
  Script& key(const std::string& name, int times = 1) {
    for (int i = 0; i < times; ++i) {
      add("key-down " + name);
      add("key-up " + name, 1);
      frame_ += 5;
    }
    return *this;
  }
  Script& ctrl(const std::string& name) {
    add("key-down left ctrl");
    key(name);
    add("key-up left ctrl");
    frame_ += 5;
    return *this;
  }
  Script& wait(int frames) {
    frame_ += frames;
    return *this;
  }
  [[nodiscard]] int frame() const { return frame_; }
  [[nodiscard]] const std::string& text() const { return text_; }

 private:
  void add(const std::string& event, int later = 0) {
    text_ += std::to_string(frame_ + later) + " " + event + "\n";
  }
  int frame_;
  std::string text_;
};

struct Placed {
  game::BlockKind kind;
  int x, y;
  friend bool operator==(const Placed&, const Placed&) = default;
};

std::ostream& operator<<(std::ostream& out, const Placed& p) {
  return out << "kind " << static_cast<int>(p.kind) << " at " << p.x << "," << p.y;
}

class EditorScreens : public ::testing::Test {
 protected:
  nlohmann::json run(std::vector<std::string> args, const Script& script, int extraFrames = 30) {
    const std::string input = dir + "/input.txt";
    writeFile(input, script.text());
    const std::string report = dir + "/report.json";
    args.insert(args.end(), {"--headless", "--frames", std::to_string(script.frame() + extraFrames),
                             "--input", input, "--report", report, "--data-dir", dir});
    const auto result = runGame(args);
    EXPECT_EQ(result.status, 0) << result.err << result.out;
    return nlohmann::json::parse(readFile(report));
  }
  /// The blocks of the one custom level the data folder holds, as the editor reads them back.
  std::vector<Placed> savedBlocks() {
    const auto levels = game::CustomLevels::list(dir);
    if (levels.size() != 1) {
      ADD_FAILURE() << levels.size() << " custom levels";
      return {};
    }
    const game::LevelDraft draft =
        game::draftFromSceneText(game::CustomLevels::read(dir, levels[0].id), levels[0].id);
    std::vector<Placed> out;
    for (const game::DraftBlock& b : draft.blocks) out.push_back({b.kind, b.cellX, b.cellY});
    return out;
  }
  std::string dir = makeTempDir();
};

TEST_F(EditorScreens, FromTheTouchMenuBlocksPlacedAndDraggedByPointerAreSaved) {
  Script s(120);
  s.tap(kMyLevelsIcon, 40).tap(kNewLevel, 40);
  s.tap(paletteButton(3)).tap(cellPixel(-8, -6));  // a clock
  s.tap(paletteButton(1)).tap(cellPixel(8, -6));   // a sweet
  s.drag(cellPixel(-8, -6), cellPixel(-8, -2));    // the clock moved up
  s.tap(kSave);
  const auto j = run({"--menu", "touch"}, s);
  EXPECT_EQ(j["scene"], "Editor");
  EXPECT_EQ(savedBlocks(), (std::vector<Placed>{{game::BlockKind::clock, -8, -2},
                                                {game::BlockKind::sweet, 8, -6}}));
  // A level of one's own is no progress of the shipped levels.
  EXPECT_FALSE(fs::exists(fs::path(dir) / "scores.json"));
}

TEST_F(EditorScreens, FromThePanelMenuBlocksPlacedByKeysWithUndoAndRedo) {
  Script s(5);
  s.key("down", 9).key("return").wait(30);  // the main panel's "My levels"
  s.key("down").key("return").wait(30);     // the page's "New level"
  s.key("left", 4).key("return");           // a sweet at (-4, 0)
  s.key("right", 8).key("return");          // another at (4, 0)
  s.key("e").key("down", 3).key("return");  // the next kind, a large sweet, at (4, -3)
  s.key("z").ctrl("y").key("z");            // the large sweet gone, back, gone again
  s.key("x");                               // the cursor is on an empty cell: nothing goes
  s.ctrl("s");
  const auto j = run({"--menu", "panel"}, s);
  EXPECT_EQ(j["scene"], "Editor");
  EXPECT_EQ(savedBlocks(),
            (std::vector<Placed>{{game::BlockKind::sweet, -4, 0}, {game::BlockKind::sweet, 4, 0}}));
}

TEST_F(EditorScreens, ATestPlayComesBackToTheSameDraftAndItsUndoSteps) {
  Script s(120);
  s.tap(kMyLevelsIcon, 40).tap(kNewLevel, 40);
  s.tap(cellPixel(-6, -4)).tap(cellPixel(6, -4));
  s.tap(kTestPlay, 200);
  const Script inTest = s;             // the test play under way
  s.wait(460).key("escape").wait(40);  // out of the level once it plays
  s.key("z").ctrl("s");                // placing the second sweet is still the last step
  auto j = run({"--menu", "touch"}, inTest, 0);
  EXPECT_EQ(j["scene"], "Test");
  j = run({"--menu", "touch"}, s);
  EXPECT_EQ(j["scene"], "Editor");
  EXPECT_EQ(savedBlocks(), (std::vector<Placed>{{game::BlockKind::sweet, -6, -4}}));
  EXPECT_FALSE(fs::exists(fs::path(dir) / "scores.json"));
  EXPECT_FALSE(fs::exists(fs::path(dir) / "replays")) << "a test play keeps no replay";
}

TEST_F(EditorScreens, PublishingTakesTheChecksTargetAndMarksTheLevelPublished) {
  // A headless run waits for the check, so the figures are there the next frame.
  Script s(120);
  s.tap(kMyLevelsIcon, 40).tap(kNewLevel, 40);
  for (const int x : {-12, -6, 0, 6, 12}) s.tap(cellPixel(x, -6));
  s.tap(kPublish, 20).tap(kPublishNow, 20);
  const auto j = run({"--menu", "touch"}, s);
  EXPECT_EQ(j["scene"], "Editor");
  const auto levels = game::CustomLevels::list(dir);
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_TRUE(levels[0].published);
  const game::LevelDraft draft =
      game::draftFromSceneText(game::CustomLevels::read(dir, levels[0].id), levels[0].id);
  EXPECT_EQ(draft.blocks.size(), 5u);
  EXPECT_NE(draft.target, game::LevelDraft{}.target) << "the proposed target, not the first one";
  EXPECT_LT(draft.target, draft.twoStars);
  EXPECT_LT(draft.twoStars, draft.threeStars);
}

TEST_F(EditorScreens, ThePageExportsDeletesAfterAskingAndASwitchPlaysALevel) {
  // A level made in the editor, saved, and back to the page, which lists it.
  Script make(120);
  make.tap(kMyLevelsIcon, 40).tap(kNewLevel, 40).tap(cellPixel(0, -4)).tap(kSave).tap(kBack, 30);
  EXPECT_EQ(run({"--menu", "touch"}, make)["scene"], "MyLevels");
  ASSERT_EQ(game::CustomLevels::list(dir).size(), 1u);
  const std::string id = game::CustomLevels::list(dir)[0].id;

  // Export writes the level beside the data, where the page says.
  Script out(120);
  out.tap(kMyLevelsIcon, 40).tap(rowButton(0, 2), 20);
  run({"--menu", "touch"}, out);
  const fs::path exported = fs::path(dir) / "exports" / (id + ".json");
  ASSERT_TRUE(fs::is_regular_file(exported));
  EXPECT_EQ(game::draftFromSceneText(readFile(exported.string()), id).blocks.size(), 1u);

  // Delete, then "Keep it": still there.
  Script keep(120);
  keep.tap(kMyLevelsIcon, 40).tap(rowButton(0, 3), 20).tap("800 688");
  run({"--menu", "touch"}, keep);
  EXPECT_EQ(game::CustomLevels::list(dir).size(), 1u);

  // With one switch the page's first button is the level's Play: a press plays it.
  Script play(60);
  play.key("space").wait(20);
  auto j = run({"--scene", "MyLevels", "--switch", "one"}, play);
  EXPECT_EQ(j["scene"], std::string(game::CustomLevels::kScenePrefix) + id);

  // Delete, then "Delete": gone.
  Script gone(120);
  gone.tap(kMyLevelsIcon, 40).tap(rowButton(0, 3), 20).tap("1120 688");
  j = run({"--menu", "touch", "--switch", "off"}, gone);
  EXPECT_EQ(j["scene"], "MyLevels");
  EXPECT_TRUE(game::CustomLevels::list(dir).empty());
}

}  // namespace
