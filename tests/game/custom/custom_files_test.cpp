// The custom levels' files: levels/records.json keeps each level's best points and stars,
// never lowered (by a worse run or by what another copy of the game stored), a damaged file
// named in one line and kept aside; levels/index.json keeps the published flag and the next id,
// so that an id is never given twice; the folder's level files are listed with their title,
// world and record, a damaged one left out and left alone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "game/custom/custom_index.h"
#include "game/custom/custom_levels.h"
#include "game/custom/custom_play.h"
#include "game/custom/custom_records.h"
#include "game/editor/level_draft.h"
#include "game/progress/gui_manager.h"
#include "game/progress/progress_save.h"
#include "game/progress/xml_helper.h"
#include "game/replay/replay_recorder.h"
#include "game/replay/replay_shelf.h"
#include "tests/support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using game::CustomIndex;
using game::CustomLevelError;
using game::CustomLevels;
using game::CustomRecords;
using ::testing::HasSubstr;

// Binary, so that texts compare byte for byte. A file that cannot be opened gives an empty string,
// not an error.
std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
// The stream is a temporary: it is closed at the end of the statement, so the bytes can be read
// back on the next line. It replaces what the file held and makes no folders, so the folder has to
// be there.
void write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

/// A level as the editor writes one: the shipped first level under a title of its own.
std::string levelText(const std::string& title, int world = 1) {
  auto doc = nlohmann::json::parse(read(std::string(CANDYBEAM_ASSET_DIR) + "/scenes/Level1.json"));
  doc["comment"] = title;
  // The title sits in the comment field and the world in the second include, and these are what
  // the list is expected to read back: world 3 becomes "include/world3".
  doc["include"][1] = "include/world" + std::to_string(world);
  return doc.dump(1);
}

class CustomFilesTest : public testing_support::GameFixture {
 protected:
  CustomFilesTest() {
    engine().addModule(std::make_unique<game::CustomPlay>(
        engine(), runtime().loader(), fs::path(CANDYBEAM_ASSET_DIR) / "scenes"));
  }
  [[nodiscard]] fs::path data() { return engine().platform().persistentDataPath; }
  [[nodiscard]] fs::path folder() { return CustomLevels::folderIn(data()); }
  [[nodiscard]] fs::path recordsFile() { return CustomRecords::fileIn(data()); }
  CustomRecords& records() { return CustomRecords::of(engine()); }
};

TEST_F(CustomFilesTest, RecordsKeepTheBestOfEachLevelAcrossARestartAndAnotherCopy) {
  records().Record("my-0001", 90, 2);
  records().Record("my-0001", 40, 0);  // a worse run
  records().Record("my-0002", -10, 0);
  // The file is read straight from the disk next, so the saves have to be finished first.
  game::finishSaves(engine());
  CustomRecords::Book stored = CustomRecords::fromText(read(recordsFile()), "records.json");
  EXPECT_EQ(stored.at("my-0001"), (game::CustomResult{90, 2}));
  // A first result below zero is kept as it is, not raised to 0.
  EXPECT_EQ(stored.at("my-0002"), (game::CustomResult{-10, 0}));

  // Another copy of the game stored a better run of one level meanwhile: it stays.
  stored["my-0002"] = {150, 3};
  // Written behind the running game's back: in its memory my-0002 still has -10, so a save that
  // only wrote out the memory would lose the 150.
  write(recordsFile(), CustomRecords::toText(stored));
  records().Record("my-0001", 100, 1);
  game::finishSaves(engine());
  stored = CustomRecords::fromText(read(recordsFile()), "records.json");
  // Points and stars are each kept at their best, even from different runs: 90 points with 2
  // stars, then 100 with 1, give 100 with 2.
  EXPECT_EQ(stored.at("my-0001"), (game::CustomResult{100, 2})) << "stars are never lowered";
  EXPECT_EQ(stored.at("my-0002"), (game::CustomResult{150, 3}));

  // A second game on the same data folder stands for the restart; it knows only what Load() finds
  // on the disk.
  testing_support::GameRun again(data().string());
  CustomRecords& later = CustomRecords::of(again.engine());
  later.Load();
  EXPECT_EQ(later.Of("my-0002")->best, 150);
  // A level without a record gives an empty result, which differs from one with 0 points.
  EXPECT_FALSE(later.Of("my-0003"));
}

TEST_F(CustomFilesTest, ADamagedRecordsFileIsNamedAndKeptAsideByTheNextSave) {
  // Nothing has been saved yet and write() makes no folders.
  fs::create_directories(folder());
  write(recordsFile(), R"({"version": 1, "levels": {"my-0001": {"best": 90, "stars": 7}}})");
  records().Load();
  EXPECT_THAT(logLines().back(),
              HasSubstr("levels.my-0001.stars is 7, expected a whole number from 0 to 3"));
  records().Record("my-0001", 30, 1);
  game::finishSaves(engine());
  EXPECT_THAT(read(recordsFile().string() + ".damaged"), HasSubstr("\"stars\": 7"));
  // The 30 shows that nothing was taken from the damaged file: had its 90 been read, the best
  // would still be 90.
  EXPECT_EQ(CustomRecords::fromText(read(recordsFile()), "r").at("my-0001"),
            (game::CustomResult{30, 1}));
}

struct BadFile {
  const char* name;
  const char* text;
  const char* says;
};

class DamagedIndexOrRecords : public ::testing::TestWithParam<BadFile> {};

TEST_P(DamagedIndexOrRecords, IsRefusedNamingThePlace) {
  const BadFile& bad = GetParam();
  // The case's name also picks the parser: one that begins with "Index" goes to CustomIndex, the
  // others to CustomRecords. A new case has to be named to match.
  const bool index = std::string(bad.name).rfind("Index", 0) == 0;
  try {
    if (index)
      (void)CustomIndex::fromText(bad.text, "index.json");
    else
      (void)CustomRecords::fromText(bad.text, "records.json");
    // Reached only if the parser accepted the text.
    FAIL() << "taken";
  } catch (const game::XmlError& err) {
    EXPECT_EQ(err.kind(), game::XmlError::Kind::Damaged);
    EXPECT_THAT(err.what(), HasSubstr(bad.says));
  }
}

// The names become part of the test names, so they must differ from each other and hold only
// letters, digits and underscores. The botWins of 21 is just past the limit: 20 is accepted in the
// test below.
INSTANTIATE_TEST_SUITE_P(
    CustomFiles, DamagedIndexOrRecords,
    ::testing::Values(
        BadFile{"IndexNotJson", "{", "index.json: not valid JSON"},
        BadFile{"IndexNoNext", R"({"version": 1, "levels": {}})", "index.json: next is missing"},
        BadFile{"IndexBadId",
                R"({"version": 1, "next": 2, "levels": {"../x": {"published": false}}})",
                "\"../x\" is not a level id"},
        BadFile{
            "IndexBotWins",
            R"({"version": 1, "next": 2, "levels": {"my-0001": {"published": true, "botWins": 21, "humanWins": 0}}})",
            "levels.my-0001.botWins is 21"},
        BadFile{"IndexPublishedText",
                R"({"version": 1, "next": 2, "levels": {"my-0001": {"published": "yes"}}})",
                "levels.my-0001.published is \"yes\", expected true or false"},
        BadFile{"RecordsLaterVersion", R"({"version": 9, "levels": {}})", "version is 9"},
        BadFile{"RecordsBestText",
                R"({"version": 1, "levels": {"my-0001": {"best": "a", "stars": 1}}})",
                "levels.my-0001.best is \"a\""},
        BadFile{"RecordsNotAnObject", R"({"version": 1, "levels": []})",
                "levels is an array, expected an object"}),
    [](const ::testing::TestParamInfo<BadFile>& c) { return std::string(c.param.name); });

TEST_F(CustomFilesTest, IndexReadsBackWhatItWrote) {
  CustomIndex index;
  // One past the highest id in the index, my-0007.
  index.next = 8;
  index.levels["my-0003"] = {true, 20, 4};
  index.levels["my-0007"] = {false, 0, 0};
  EXPECT_EQ(CustomIndex::fromText(index.toText(), "index.json"), index);
}

TEST_F(CustomFilesTest, SavedLevelsAreListedWithTitleWorldPublishedAndRecord) {
  // An empty id asks for a new one; a later save that passes the id writes over that level.
  const std::string a = CustomLevels::save(engine(), "", levelText("Meadow", 1), false);
  const std::string b = CustomLevels::save(engine(), "", levelText("Frost", 3), false);
  EXPECT_EQ(a, "my-0001");
  EXPECT_EQ(b, "my-0002");
  CustomLevels::setPublished(data(), b, true, 20, 3);
  records().Record(b, 120, 3);
  // Saving a level again keeps its id.
  EXPECT_EQ(CustomLevels::save(engine(), a, levelText("Meadow two", 2), false), a);

  const auto levels = CustomLevels::list(data());
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[0].id, a);
  EXPECT_EQ(levels[0].title, "Meadow two");
  EXPECT_EQ(levels[0].world, 2);
  EXPECT_FALSE(levels[0].published);
  // Not played yet, so there is no best at all rather than a 0.
  EXPECT_FALSE(levels[0].best);
  EXPECT_EQ(levels[1].title, "Frost");
  EXPECT_EQ(levels[1].world, 3);
  EXPECT_TRUE(levels[1].published);
  EXPECT_EQ(levels[1].best, 120);
  EXPECT_EQ(levels[1].stars, 3);
  // The level comes back byte for byte as it was handed to save(), since levelText() gives the
  // same text for the same title and world.
  EXPECT_EQ(CustomLevels::read(data(), a), levelText("Meadow two", 2));
  const auto index = CustomIndex::fromText(read(folder() / "index.json"), "index.json");
  EXPECT_EQ(index.levels.at(b), (CustomIndex::Entry{true, 20, 3}));
}

TEST_F(CustomFilesTest, ARemovedLevelsIdIsNotGivenAgainEvenWithoutTheIndex) {
  const std::string a = CustomLevels::save(engine(), "", levelText("One"), false);
  const std::string b = CustomLevels::save(engine(), "", levelText("Two"), false);
  CustomLevels::remove(data(), b);
  EXPECT_FALSE(fs::exists(folder() / (b + ".json")));
  // my-0002 is free again by its file, but the index has already counted past it, so the new level
  // gets 3.
  EXPECT_EQ(CustomLevels::save(engine(), "", levelText("Three"), false), "my-0003");
  // The index lost: the files and the records still say which ids were taken.
  records().Record("my-0005", 10, 0);
  game::finishSaves(engine());
  fs::remove(folder() / "index.json");
  // Without the index the next id comes from what is left: files my-0001 and my-0003 and a record
  // for my-0005. The highest is 5, so the new id is 6, even though no level file has the number 5.
  EXPECT_EQ(CustomLevels::save(engine(), "", levelText("Four"), false), "my-0006");
  EXPECT_EQ(CustomLevels::list(data()).front().id, a);
}

TEST_F(CustomFilesTest, ADamagedLevelFileIsLeftOutOfTheListAndLeftAlone) {
  const std::string a = CustomLevels::save(engine(), "", levelText("Fine"), false);
  fs::create_directories(folder());
  // Four files to pass over, each for a different reason: text that does not parse, an include
  // that leads out of the folder, a name that is no level id, and a link, although the level it
  // points to is good.
  write(folder() / "my-0002.json", "{ not a level");
  write(folder() / "my-0003.json", R"({"include": ["../../etc/passwd"], "objects": []})");
  write(folder() / "notes.json", levelText("not a name the game gives"));
  fs::create_symlink(folder() / (a + ".json"), folder() / "my-0004.json");
  const auto levels = CustomLevels::list(data());
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0].id, a);
  EXPECT_EQ(read(folder() / "my-0002.json"), "{ not a level");
  // A name that is not a level id is refused with an exception, so a path cannot be used to read
  // outside the folder.
  EXPECT_THROW((void)CustomLevels::read(data(), "../levels"), CustomLevelError);
}

TEST_F(CustomFilesTest, SaveRefusesALevelThatFailsTheCheckAndWritesNothing) {
  auto doc = nlohmann::json::parse(levelText("Bad"));
  // One unknown sweet in an otherwise good level, so the refusal can only come from this field.
  doc["objects"][0]["components"][0]["Candy"] = "chocolate";
  try {
    (void)CustomLevels::save(engine(), "", doc.dump(), false);
    FAIL() << "saved";
  } catch (const CustomLevelError& err) {
    // The level has no id yet, so the message has to call it something else. It must also fit on
    // one line.
    EXPECT_THAT(err.what(), HasSubstr("the new level"));
    EXPECT_THAT(err.what(), HasSubstr("chocolate"));
    EXPECT_EQ(std::string(err.what()).find('\n'), std::string::npos);
  }
  EXPECT_FALSE(fs::exists(folder() / "my-0001.json"));
  // No index either: a refused level uses up no id.
  EXPECT_FALSE(fs::exists(folder() / "index.json"));
}

TEST_F(CustomFilesTest, ATestPlayKeepsNothingAndItsWayOutLoadsTheSceneItWasGiven) {
  auto doc = nlohmann::json::parse(levelText("Trial"));
  // Relies on the first override in Level1.json being the one that holds LevelTime. Three seconds
  // let the level end within the run below.
  doc["overrides"][0]["fields"]["LevelTime"] = 3;
  ASSERT_TRUE(CustomLevels::testPlay(engine(), doc.dump(), "Level2"));
  frames(1);
  EXPECT_EQ(engine().sceneName(), CustomLevels::kTestScene);
  runFor(16);  // the countdown and the clock run out: the end panel shows
  ASSERT_TRUE(exists("Outcome"));
  // Which panel shows depends on the points, and that does not matter here.
  EXPECT_TRUE(object("WinPanel").activeSelf() || object("LostPanel").activeSelf());
  // A save still waiting would not be seen by the search of the folder, so it is brought to the
  // disk first.
  game::finishSaves(engine());
  // Only the settings may change (the fire hint seen at "GO!"): no records, replay or totals.
  for (const auto& e : fs::recursive_directory_iterator(data()))
    if (e.path().filename().string().rfind("settings.json", 0) != 0) ADD_FAILURE() << e.path();
  // After a test play the repeat button does not start the level again but goes to the scene given
  // to testPlay(), here Level2.
  object("Outcome").getComponent<game::GuiManager>()->OnRepeat();
  frames(1);
  EXPECT_EQ(engine().sceneName(), "Level2");
}

TEST_F(CustomFilesTest, ACustomLevelPlaysUnderItsIdAndLeavesForTheMenusPage) {
  auto doc = nlohmann::json::parse(levelText("Short"));
  doc["overrides"][0]["fields"]["LevelTime"] = 3;
  const std::string id = CustomLevels::save(engine(), "", doc.dump(), true);
  ASSERT_TRUE(CustomLevels::play(engine(), id));
  frames(1);
  // The scene's name puts "My-" before the whole id, so my-0001 plays as "My-my-0001".
  EXPECT_EQ(engine().sceneName(), "My-" + id);
  runFor(16);
  // There is no next level after a custom one: the button leads to the page of custom levels.
  object("Outcome").getComponent<game::GuiManager>()->OnNext();
  frames(1);
  EXPECT_EQ(engine().sceneName(), CustomLevels::kMyLevelsScene);
  game::finishSaves(engine());
  // Read from the file, not from memory. The result belongs there alone, so neither of the two
  // files checked next may appear.
  EXPECT_EQ(CustomRecords::readIn(data()).count(id), 1u);
  EXPECT_FALSE(fs::exists(data() / "levels.xml"));
  EXPECT_FALSE(fs::exists(data() / "scores.json"));
  // An unknown id is no exception here: play() returns false and logs one line with the file's
  // name.
  EXPECT_FALSE(CustomLevels::play(engine(), "my-0099"));
  EXPECT_THAT(logLines().back(), HasSubstr("my-0099.json: no such custom level"));
}

TEST_F(CustomFilesTest, EveryKindAndMotionTheEditorWritesPassesTheCheck) {
  game::LevelDraft draft;
  draft.title = "Alle Sorten";
  draft.world = 2;
  const game::BlockKind kinds[] = {game::BlockKind::smallSweet, game::BlockKind::sweet,
                                   game::BlockKind::largeSweet, game::BlockKind::clock,
                                   game::BlockKind::gift,       game::BlockKind::sour,
                                   game::BlockKind::bomb,       game::BlockKind::timerBomb};
  int column = 0;
  for (const game::BlockKind kind : kinds) {
    for (const game::BlockMotion motion :
         {game::BlockMotion::none, game::BlockMotion::slide, game::BlockMotion::rail}) {
      game::DraftBlock b;
      b.kind = kind;
      // Eight kinds in three motions make 24 blocks. The columns stand 4 cells apart, from -21 to
      // 7 (-21 + 7 * 4), and each motion has a row of its own, so no two blocks start in the same
      // cell.
      b.cellX = -21 + column * 4;
      b.cellY = motion == game::BlockMotion::none ? 5 : motion == game::BlockMotion::slide ? 0 : -9;
      b.turnDegrees = 15 * column;
      b.motion = motion;
      if (motion == game::BlockMotion::slide) {
        // Two cells is half the distance between columns, so a sliding block stays short of its
        // neighbour's cell.
        b.moveCellsX = 2;
        b.delayTenths = 5;
      }
      if (motion == game::BlockMotion::rail) b.moveCellsX = game::kRailCells;
      draft.blocks.push_back(b);
    }
    ++column;
  }
  const std::string id = CustomLevels::save(engine(), "", game::draftSceneText(draft), false);
  const auto levels = CustomLevels::list(data());
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0].title, "Alle Sorten");
  EXPECT_EQ(levels[0].world, 2);
  // The full way round: draft to scene text, through save() and read(), and back to a draft equal
  // to the first. A kind, turn or motion lost on the way would show here.
  EXPECT_EQ(game::draftFromSceneText(CustomLevels::read(data(), id), id), draft);
}

TEST_F(CustomFilesTest, ALevelLeftForACustomLevelIsKeptAsNoReplayOfIt) {
  const fs::path scenes = fs::path(CANDYBEAM_ASSET_DIR) / "scenes";
  auto recorder = std::make_unique<game::ReplayRecorder>(
      engine(), game::ReplayRecorder::Setup{"test", scenes, 7});
  // Has to come before the next line: that one moves the recorder into the engine and leaves this
  // pointer empty, which is why the code goes on with the reference.
  engine().addModule(recorder->keysBefore());
  game::ReplayRecorder& kept = engine().addModule(std::move(recorder));
  // Scenes are loaded through the recorder from here on, so this must be in place before Level1 is
  // loaded.
  engine().setSceneSource(kept.wrap(runtime().loader().source()));
  auto doc = nlohmann::json::parse(levelText("Short"));
  doc["overrides"][0]["fields"]["LevelTime"] = 3;
  const std::string id = CustomLevels::save(engine(), "", doc.dump(), false);
  engine().loadScene("Level1");  // as from the menu: recorded
  runFor(12);
  ASSERT_TRUE(CustomLevels::play(engine(), id));  // left for a custom level before its end
  // Long enough for the custom level to reach its end, the moment at which its run could be
  // mistaken for the end of the Level1 run being recorded.
  runFor(16);
  game::finishSaves(engine());
  EXPECT_TRUE(game::ReplayShelf::list(game::ReplayShelf::folderIn(data())).empty())
      << "the custom level's run was kept as Level1's";
}

}  // namespace
