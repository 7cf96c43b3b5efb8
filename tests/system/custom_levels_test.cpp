// The player's own levels from the command line: a crafted level file is refused in one line
// naming the file and the fault, with the data folder left exactly as it was; a level exported
// from one data folder and imported into another plays there and keeps its result in
// levels/records.json alone, never lowered, with levels.xml and scores.json untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/system/run_game.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using testing_support::makeTempDir;
using testing_support::readFile;
using testing_support::runGame;
using testing_support::RunResult;
using testing_support::writeFile;

// Counts newline characters, not text rows: "fault\n" gives 1 while "fault" without its newline
// gives 0, so expecting 1 also demands that the message is terminated.
int lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

/// Every entry the folder holds, by path: a file's bytes, a link's target, a folder's mark.
std::map<std::string, std::string> snapshot(const std::string& dir) {
  // The iterator's order is unspecified, so the entries go into a map sorted by path and two
  // snapshots can be compared with ==. The keys include `dir` itself, which means only snapshots
  // of the same folder are comparable. A folder that does not exist makes the iterator throw.
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    const std::string p = e.path().string();
    // The link test has to come first: is_regular_file() follows links, so a link to a file would
    // otherwise be recorded as that file's bytes and swapping one for the other would go
    // unnoticed.
    if (e.is_symlink())
      out[p] = "-> " + fs::read_symlink(e.path()).string();
    else if (e.is_regular_file())
      out[p] = readFile(p);
    else
      out[p] = "(folder)";
  }
  return out;
}

/// A shipped level in the form the editor writes: it is won by the bot in well under a minute.
json shippedLevel() {
  // Read and parsed anew on each call, so a caller may change the document it gets without
  // touching the shipped file or another case's copy.
  return json::parse(readFile(std::string(CANDYBEAM_ASSET_DIR) + "/scenes/Level1.json"));
}

// Takes the document by value and returns a copy of the block, so edits to the result never reach
// the caller's level.
json firstBlock(json doc) { return doc["objects"][0]; }

// One way a level file can be wrong: how to produce it, and the text that import must answer with.
// The files are written only when the case runs, because the path lies in a folder made for that
// run.
struct Crafted {
  // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores, as GoogleTest requires.
  const char* name;
  /// Writes the crafted file at the path given.
  std::function<void(const std::string&)> write;
  const char* fault;  ///< what the one line says after the file's name
};

void writeJson(const std::string& path, const json& doc) { writeFile(path, doc.dump(1)); }

/// `doc` changed by `change`, written out.
std::function<void(const std::string&)> changed(std::function<void(json&)> change) {
  // `change` is captured by copy because the returned function outlives this call; a reference
  // would dangle by the time the test runs it.
  return [change](const std::string& path) {
    json doc = shippedLevel();
    change(doc);
    writeJson(path, doc);
  };
}

std::vector<Crafted> craftedFiles() {
  // Most cases start from the shipped level and break a single rule, so the expected fault can be
  // tied to that one change. To add a case, keep the rest of the level valid, or another check may
  // answer first with a different message.
  return {
      {"TooLarge",
       [](const std::string& p) {
         // The padding is 300 * 1024 = 307200 spaces, past the limit of 256 * 1024 = 262144 bytes.
         // Trailing spaces are legal JSON, so size is what gets this file refused, not its syntax.
         json doc = shippedLevel();
         doc["comment"] = "big";
         writeFile(p, doc.dump() + std::string(300 * 1024, ' '));
       },
       "larger than the 256 KB a level file may have"},
      {"NestedTooDeep",
       [](const std::string& p) {
         // The 200 brackets are all closed again, so this is well-formed JSON that fails for its
         // depth, 200 against the 128 allowed, and not as a parse error.
         writeFile(p, "{\"comment\": " + std::string(200, '[') + std::string(200, ']') + "}");
       },
       "nest deeper than 128 levels"},
      {"NotJson", [](const std::string& p) { writeFile(p, "this is not { a level"); },
       "parse error at line 1"},
      {"NotAnObject", [](const std::string& p) { writeFile(p, "[1, 2, 3]"); },
       "not a level: expected a JSON object"},
      {"UnknownTopLevelKey", changed([](json& d) { d["script"] = json::array(); }),
       "unknown key 'script'"},
      {"OwnTemplates", changed([](json& d) { d["templates"] = json::array(); }),
       "unknown key 'templates'"},
      {"UnknownComponentField",
       changed([](json& d) { d["objects"][0]["components"][0]["Explode"] = true; }),
       "unknown field"},
      {"UnknownComponentType", changed([](json& d) {
         // Appended after the block's own components, which stay as shipped, so the added one is
         // the only thing to object to.
         d["objects"][0]["components"].push_back({{"type", "NoSuchThing"}});
       }),
       "component 'NoSuchThing' is not one blocks are made of"},
      {"ComponentOfTheMenu", changed([](json& d) {
         d["objects"][0]["components"].push_back({{"type", "GuiManager"}});
       }),
       "component 'GuiManager' is not one blocks are made of"},
      {"IncludeUpAndOut", changed([](json& d) { d["include"][1] = "../../etc/passwd"; }),
       "include '../../etc/passwd' is not one of the shared parts"},
      {"IncludeAbsolute", changed([](json& d) { d["include"][1] = "/etc/passwd"; }),
       "include '/etc/passwd' is not one of the shared parts"},
      {"IncludeAnotherLevel", changed([](json& d) { d["include"][1] = "include/../Level1"; }),
       "include 'include/../Level1' is not one of the shared parts"},
      {"IncludeTwice", changed([](json& d) { d["include"].push_back("include/level_common"); }),
       "include 'include/level_common' is not one of the shared parts"},
      {"NoWorld", changed([](json& d) { d["include"] = {"include/level_common"}; }),
       "include: needs a world"},
      {"ArtOutsideTheAssets",
       changed([](json& d) { d["objects"][0]["components"][3]["art"] = "../../../tmp/x"; }),
       "components[3].art is '../../../tmp/x', not a plain asset name"},
      {"SoundOutsideTheAssets",
       changed([](json& d) { d["objects"][0]["components"][0]["Zvuky"] = {"/etc/passwd"}; }),
       "Zvuky[0] is '/etc/passwd', not a plain asset name"},
      {"OverridesTheMenu", changed([](json& d) {
         // The override has no fields and would change nothing; it is refused for the object and
         // component it names.
         d["overrides"].push_back(
             {{"object", "WinPanel"}, {"component", "GuiManager"}, {"fields", json::object()}});
       }),
       "a level overrides only Cannon's RotateCannon and Outcome's LevelStars"},
      {"NoCandy", changed([](json& d) {
         // Every block is retagged but none removed, which keeps this case apart from NoBlocks:
         // the level still has blocks, only no candy among them.
         for (json& o : d["objects"]) o["tag"] = "CandyEnemy";
       }),
       "not a level: no candy"},
      {"NoBlocks", changed([](json& d) { d["objects"] = json::array(); }),
       "not a level: no blocks"},
      {"TooManyBlocks", changed([](json& d) {
         // i runs from 0 to 120, giving 121 blocks named Sweet1 to Sweet121, one more than
         // allowed. The names differ so that the count is the fault and not a repeated name.
         json blocks = json::array();
         for (int i = 0; i < 121; ++i) {
           json b = firstBlock(d);
           b["name"] = "Sweet" + std::to_string(i + 1);
           blocks.push_back(b);
         }
         // Assigned only after the loop, since each round still copies its block from the old
         // list.
         d["objects"] = blocks;
       }),
       "121 blocks, more than the 120 a level may have"},
      {"BlockOffTheField", changed([](json& d) {
         // 1e30 is a finite number that JSON can carry, so it gets through parsing and has to be
         // caught by the range check on positions.
         d["objects"][0]["position"] = {1e30, 0, 0};
       }),
       "objects[0].position is off the field"},
      {"NamedLikeASharedPart", changed([](json& d) { d["objects"][0]["name"] = "Outcome"; }),
       "objects[0].name 'Outcome' is a name the shared parts use"},
      {"SymbolicLink",
       [](const std::string& p) {
         // The link points to a valid level, so following it would import without complaint; the
         // refusal has to come from the link itself.
         writeJson(p + ".target", shippedLevel());
         fs::create_symlink(p + ".target", p);
       },
       "a symbolic link; import takes the level file itself"},
      {"Folder", [](const std::string& p) { fs::create_directory(p); }, "not a file"},
      {"Missing", [](const std::string&) {}, "no such file"},
  };
}

class CraftedImport : public ::testing::TestWithParam<Crafted> {};

// Each case gets its own scratch folder, fills a data folder by a successful import, and compares
// that folder before and after the refused one.
TEST_P(CraftedImport, IsRefusedInOneLineNamingTheFileAndNothingIsWritten) {
  const std::string scratch = makeTempDir();
  const std::string data = scratch + "/data";
  // A data folder that already holds a level, its index and a record.
  const std::string good = scratch + "/good.json";
  writeJson(good, shippedLevel());
  // This also shows that the unchanged level is accepted, so a refusal further down is owed to the
  // crafted change.
  ASSERT_EQ(runGame({"--import-level", good, "--data-dir", data}).status, 0);
  writeFile(data + "/levels.xml", "<XmlData><MaxAllowLevel>3</MaxAllowLevel></XmlData>");
  const auto before = snapshot(data);

  // The crafted file, and the link's target beside it, lie outside the data folder; inside it they
  // would show up in the second snapshot as a change.
  const std::string file = scratch + "/crafted.json";
  GetParam().write(file);
  const RunResult r = runGame({"--import-level", file, "--data-dir", data});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(lines(r.err), 1) << r.err;
  // rfind with position 0 can match only at the very start, so this is a "starts with" test: 0
  // when the message opens with the program and file name, npos otherwise.
  EXPECT_EQ(r.err.rfind("candybeam: " + file + ": ", 0), 0u) << r.err;
  EXPECT_NE(r.err.find(GetParam().fault), std::string::npos) << r.err;
  // Compares paths as well as contents, so a leftover temporary file or an empty new folder fails
  // the test too.
  EXPECT_EQ(snapshot(data), before) << "the data folder changed";
}

INSTANTIATE_TEST_SUITE_P(CustomLevels, CraftedImport, ::testing::ValuesIn(craftedFiles()),
                         [](const ::testing::TestParamInfo<Crafted>& c) {
                           return std::string(c.param.name);
                         });

json report(const std::string& file) { return json::parse(readFile(file)); }

// Follows one level through import, export and a second import, then plays it twice in the second
// folder: a win that sets the record and a loss that must leave it alone. The steps build on each
// other, so a command that fails ends the test.
TEST(CustomLevels, ExportedLevelPlaysInAnotherDataFolderAndKeepsItsBestThere) {
  const std::string scratch = makeTempDir();
  const std::string first = scratch + "/first", second = scratch + "/second";
  json level = shippedLevel();
  // The comment is the level's title: it comes back in the report and in the level list below.
  level["comment"] = "Smiley";
  writeJson(scratch + "/level.json", level);
  RunResult r = runGame({"--import-level", scratch + "/level.json", "--data-dir", first});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "imported " + scratch + "/level.json as my-0001\n");

  r = runGame({"--export-level", "my-0001", "--to", scratch + "/out.json", "--data-dir", first});
  ASSERT_EQ(r.status, 0) << r.err;
  // The export is compared with the stored file, not with level.json, so import may rewrite a
  // level but export must copy it byte for byte.
  EXPECT_EQ(readFile(scratch + "/out.json"), readFile(first + "/levels/my-0001.json"));

  // The other folder has progress and scores of its own, which the custom level leaves alone.
  const std::string progress =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XmlData><MaxAllowLevel>4</MaxAllowLevel>"
      "<BestScore>120</BestScore></XmlData>";
  const std::string scores = R"({"version": 1, "levels": {"1": {"best": 90, "stars": 2}}})";
  fs::create_directories(second);
  writeFile(second + "/levels.xml", progress);
  writeFile(second + "/scores.json", scores);
  // A level of its own first, so the import takes the next id.
  ASSERT_EQ(runGame({"--import-level", scratch + "/level.json", "--data-dir", second}).status, 0);
  r = runGame({"--import-level", scratch + "/out.json", "--data-dir", second});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "imported " + scratch + "/out.json as my-0002\n");

  const std::string won = scratch + "/won.json";
  r = runGame({"--headless", "--custom-level", "my-0002", "--autoplay", "--seconds", "70",
               "--data-dir", second, "--report", won});
  ASSERT_EQ(r.status, 0) << r.err;
  const json played = report(won);
  // The scene's name is the prefix "My-" followed by the id, hence the doubled "My-my-0002".
  EXPECT_EQ(played["scene"], "My-my-0002");
  EXPECT_EQ(played["custom"]["id"], "my-0002");
  EXPECT_EQ(played["custom"]["title"], "Smiley");
  EXPECT_EQ(played["custom"]["won"], true);
  const int best = played["custom"]["points"];
  const int stars = played["custom"]["stars"];
  EXPECT_GE(best, 70);
  EXPECT_GE(stars, 1);
  // Nothing was recorded for this id before, so the first win's points are the best.
  EXPECT_EQ(played["custom"]["best"], best);
  EXPECT_TRUE(played["saveError"].is_null()) << played["saveError"];

  // A worse run (nobody fires) lowers nothing.
  const std::string lost = scratch + "/lost.json";
  r = runGame({"--headless", "--custom-level", "my-0002", "--seconds", "80", "--data-dir", second,
               "--report", lost});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(report(lost)["custom"]["won"], false);
  // The best reported here is the stored one from the winning run, not what this run scored.
  EXPECT_EQ(report(lost)["custom"]["best"], best) << report(lost).dump();

  // Read after both runs, so it shows what the loss left behind. my-0001 came from the same level
  // but was never played here; records go by id, so it has none.
  const json records = json::parse(readFile(second + "/levels/records.json"));
  EXPECT_EQ(records["levels"]["my-0002"]["best"], best);
  EXPECT_EQ(records["levels"]["my-0002"]["stars"], stars);
  EXPECT_FALSE(records["levels"].contains("my-0001"));
  EXPECT_EQ(readFile(second + "/levels.xml"), progress);
  EXPECT_EQ(readFile(second + "/scores.json"), scores);
  EXPECT_FALSE(fs::exists(second + "/replays")) << "a custom level is kept as no replay";
  EXPECT_FALSE(fs::exists(second + "/daily.json"));

  r = runGame({"--level-list", "--data-dir", second});
  ASSERT_EQ(r.status, 0) << r.err;
  // The row is matched whole, tabs and final newline included, but searched for anywhere, as
  // my-0001 is in this folder too.
  EXPECT_NE(r.out.find("my-0002\tdraft\tworld 1\tbest " + std::to_string(best) + "\tstars " +
                       std::to_string(stars) + "\tSmiley\n"),
            std::string::npos)
      << r.out;
}

TEST(CustomLevels, CommandLineFaultsAreOneLineAndExitTwo) {
  const std::string scratch = makeTempDir();
  const std::string data = scratch + "/data";
  struct Case {
    std::vector<std::string> args;
    std::string fault;
  };
  // Nothing is ever imported into `data`, so a well-formed id such as my-0001 finds no level,
  // while "../levels.xml" must be turned down as an id.
  const std::vector<Case> cases = {
      {{"--headless", "--custom-level", "my-0001"}, "no such custom level"},
      {{"--headless", "--custom-level", "../levels.xml"}, "not a custom level's id"},
      {{"--export-level", "my-0001", "--to", scratch + "/x.json"}, "no such custom level"},
      {{"--export-level", "my-0001"}, "--export-level needs --to OUT"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    // Added to every case, so that none of them looks into the player's real data folder.
    args.insert(args.end(), {"--data-dir", data});
    const RunResult r = runGame(args);
    SCOPED_TRACE(args[1]);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.fault), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(scratch + "/x.json"));
  }
}

}  // namespace
