/*
 * Starts the built game with a command line and judges it from outside: by its exit status, its
 * two output streams and the files it leaves. Runs meant to succeed write a JSON report or
 * settings into a folder, which the test then parses. Runs meant to fail must end with status 2
 * and say why on the error stream. The tables of bad arguments and broken scenes feed
 * parameterized tests, so a row added there becomes a test of its own without further code.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/temp_folder.h"
#include "tests/system/run_game.h"

namespace {

using testing_support::makeTempDir;
using testing_support::readFile;
using testing_support::runGame;
using testing_support::writeFile;

// Splits at '\n' and drops the break itself. What follows the last break is kept only when it is
// not empty, so "a\nb" and "a\nb\n" both give two lines, and an empty text gives none. Blank lines
// in between do count: "a\n\nb" gives three.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      out.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) out.push_back(line);
  return out;
}

// GoogleTest builds a new fixture object for each test, so the initializer of dir runs again each
// time and a test asks for its own folder before its body starts.
class HeadlessRun : public ::testing::Test {
 protected:
  std::string dir = makeTempDir();
};

// Loading, countdown and clock take 3 + 6 + 60 = 69 s, so 75 s leaves 6 s in which the level is
// over and the report must hold still.
TEST_F(HeadlessRun, FirstLevelLeftAloneRunsOutOfTime) {
  const std::string report = dir + "/report.json";
  // 3 s of loading screen, 6 s of countdown, then a 60 s clock nobody plays against.
  const auto r = runGame({"--headless", "--level", "1", "--seconds", "75", "--data-dir", dir,
                          "--report", report});
  // ASSERT, because the next line parses the report: a run that failed may have left none, and
  // parsing an empty text throws, which would hide r.err.
  ASSERT_EQ(r.status, 0) << r.err;
  const auto j = nlohmann::json::parse(readFile(report));
  EXPECT_EQ(j["scene"], "Level1");
  // 75 s at 60 frames a second. The clock is out by about frame 4140 (69 x 60), so this also shows
  // that the end of the level does not end the run.
  EXPECT_EQ(j["frame"], 4500);
  EXPECT_EQ(j["time"], 0);
  EXPECT_EQ(j["points"], 0);
  EXPECT_EQ(j["target"], 70);
  EXPECT_EQ(j["timeScale"], 1.0);
  // Only the presence of these keys is checked; their values are not fixed here.
  for (const char* key : {"bestScore", "maxAllowLevel", "volume"}) EXPECT_TRUE(j.contains(key));
}

// The 1000 frames reach past the 9 s (540 frames) of loading and countdown, so about 460 frames of
// play are compared as well, not just the waiting. The two report files have different names, so
// the comparison also needs a log and a report that do not mention the report's path.
TEST_F(HeadlessRun, SameArgumentsGiveTheSameLogAndReport) {
  auto once = [&](const std::string& name) {
    const std::string report = dir + "/" + name;
    const auto r = runGame({"--headless", "--level", "1", "--frames", "1000", "--seed", "7",
                            "--report", report});
    // EXPECT, because ASSERT returns without a value and would not compile in a lambda that
    // returns a string.
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out + readFile(report);
  };
  // C++ does not fix which of the two calls runs first. That is harmless as long as each run
  // writes a file of its own.
  EXPECT_EQ(once("a.json"), once("b.json"));
}

// A player who starts the game with --switch keeps switch play for the next runs, and the
// other settings stay as they were.
TEST_F(HeadlessRun, TheSwitchGivenAtStartIsKept) {
  // The file has to be there before the game starts. It holds no "switch" entry, so a "two" found
  // afterwards can only come from the command line, while scanMs and musicVolume can only survive
  // by being carried over.
  writeFile(dir + "/settings.json",
            R"({"version": 1, "musicVolume": 0.5, "play": {"scanMs": 2000}})");
  const auto r = runGame({"--headless", "--frames", "2", "--switch", "two", "--data-dir", dir});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto j = nlohmann::json::parse(readFile(dir + "/settings.json"));
  // The whole object is compared, so the game may add "switch" to "play" but nothing else, such as
  // defaults for settings the player never gave. The order of the keys does not matter.
  EXPECT_EQ(j["play"], nlohmann::json({{"switch", "two"}, {"scanMs", 2000}}));
  EXPECT_EQ(j["musicVolume"], 0.5);
}

// The include is not written beside Trial.json, so its name must be found elsewhere than next to
// the scene file. The Cannon is not among this scene's objects either: it comes with the include,
// and the override has to reach it there.
TEST_F(HeadlessRun, SceneFileRunsUnderItsOwnName) {
  const std::string file = dir + "/Trial.json";
  writeFile(file, R"({"include": ["include/level_common"], "objects": [
      {"name": "Only", "tag": "Candy", "position": [0, 0], "components": [{"type": "Cube"}]}],
    "overrides": [{"object": "Cannon", "component": "RotateCannon", "fields": {"LevelTime": 33}}]})");
  const std::string report = dir + "/r.json";
  const auto r = runGame({"--headless", "--scene-file", file, "--seconds", "2", "--report", report});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto j = nlohmann::json::parse(readFile(report));
  // The scene is named after the file, without folder or extension: Trial.json gives "Trial".
  EXPECT_EQ(j["scene"], "Trial");
  // After 2 s the level clock has not begun to fall, so the report still shows the overridden
  // LevelTime as it was given.
  EXPECT_EQ(j["time"], 33);
}

TEST(CommandLine, VersionAndHelpPrintAndExitZero) {
  const auto version = runGame({"--version"});
  EXPECT_EQ(version.status, 0) << version.err;
  // The version is compared whole, so nothing else may be printed with it. The help text below is
  // only searched, which leaves its wording free to change.
  EXPECT_EQ(version.out, std::string("candybeam ") + CANDYBEAM_VERSION + "\n");
  const auto help = runGame({"--help"});
  EXPECT_EQ(help.status, 0) << help.err;
  EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;
}

// The help text puts what a player gives first, and what tests and tools give apart.
TEST(CommandLine, HelpListsThePlayersOptionsBeforeTheDevelopers) {
  const auto help = runGame({"--help"}).out;
  // The headings are searched for with a line break on both sides, so the same words inside a
  // sentence do not count as a heading.
  const auto playing = help.find("\nPlaying:\n");
  const auto developing = help.find("\nDeveloping and testing:\n");
  ASSERT_NE(playing, std::string::npos) << help;
  ASSERT_NE(developing, std::string::npos) << help;
  EXPECT_LT(playing, developing);
  // find gives the first mention, or npos when there is none. As npos is the largest value of its
  // type, an option missing from the help fails this comparison too.
  for (const char* option : {"--level", "--size", "--lang", "--switch", "--data-dir", "--version"})
    EXPECT_LT(help.find(option), developing) << option;
  for (const char* option : {"--headless", "--frames", "--input", "--screenshot", "--report"})
    EXPECT_GT(help.find(option), developing) << option;
}

// A mistyped option is named with the one most likely meant, and one line of usage follows,
// not the whole help text.
TEST(CommandLine, AnUnknownOptionGetsTheClosestOneAndOneLineOfUsage) {
  // The rows fix where guessing stops, and a plain count of edits cannot give them all: "level3"
  // is three edits away from "--level" and gets the hint, while "--fly" is only two away from
  // "--fps" and gets none. Whoever tunes the matching has to keep both.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--levl", "3"}, "unknown option '--levl'; did you mean --level?"},
      {{"-level", "3"}, "unknown option '-level'; did you mean --level?"},
      {{"--headles"}, "unknown option '--headles'; did you mean --headless?"},
      {{"--datadir", "x"}, "unknown option '--datadir'; did you mean --data-dir?"},
      {{"--size=640x360"}, "unknown option '--size=640x360'; did you mean --size?"},
      {{"--screnshot", "x.png"}, "unknown option '--screnshot'; did you mean --screenshot?"},
      {{"--scene-fil", "x"}, "unknown option '--scene-fil'; did you mean --scene-file?"},
      // Nothing close enough: no guess.
      {{"--fly"}, "unknown option '--fly'"},
      {{"--windowed"}, "unknown option '--windowed'"},
      {{"level3"}, "unknown option 'level3'; did you mean --level?"},
      {{"3"}, "unknown option '3'"},
  };
  for (const auto& c : cases) {
    const auto r = runGame(c.args);
    EXPECT_EQ(r.status, 2) << c.args[0];
    // The error text is compared in full, so exactly these two lines may appear and the help text
    // cannot follow them.
    EXPECT_EQ(r.err, std::string("candybeam: ") + c.message +
                         "\nusage: candybeam [options] (candybeam --help lists them)\n");
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
}

// The name becomes part of the test's name, so it must be unique in its table and made of letters,
// digits and underscores. The message is only a part of the expected error text.
struct BadArgs {
  const char* name;
  std::vector<std::string> args;
  const char* message;
};

class BadArguments : public ::testing::TestWithParam<BadArgs> {};

// The message is searched for, not compared, so a row can name just the part it is about. The word
// "usage:" must appear as well, which sets these errors apart from those in scene files, where one
// line is all that is allowed.
TEST_P(BadArguments, ExitTwoWithTheUsage) {
  const auto r = runGame(GetParam().args);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("usage:"), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty());
}

// Several rows sit right at a limit. Level 46 is one past the last. A run of 60 frames numbers
// them 0 to 59, so frame 60 never comes. With 1 s at 30 frames a second the run has 30 frames, so
// frame 30 is refused though no frame count was given. The function at the end turns each row's
// name into the end of the test's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadArguments,
    ::testing::Values(
        BadArgs{"UnknownFlag", {"--headless", "--fly"}, "unknown option '--fly'"},
        BadArgs{"MissingValue", {"--headless", "--frames"}, "--frames needs a value"},
        BadArgs{"NotANumber", {"--headless", "--fps", "fast"}, "is not a number"},
        BadArgs{"LevelOutOfRange",
                {"--headless", "--level", "46"},
                "--level: 46 is out of range (1 to 45)"},
        BadArgs{"BadSize", {"--headless", "--size", "1920"}, "expected WxH"},
        BadArgs{"SizeWithoutHeight",
                {"--headless", "--size", "10x"},
                "--size: expected WxH, width and height whole numbers from 16 to "
                "16384 (e.g. 1280x720), got '10x'"},
        BadArgs{"SizeTooSmall", {"--headless", "--size", "10x10"}, "got '10x10'"},
        BadArgs{"LanguageCode",
                {"--headless", "--lang", "es"},
                "--lang: expected one of en, de, fr, got 'es'"},
        BadArgs{"LanguageNeedsCode", {"--lang"}, "--lang needs a value"},
        BadArgs{"SwitchMode",
                {"--headless", "--switch", "1"},
                "--switch: expected one, two or off, got '1'"},
        BadArgs{"MenuVariant",
                {"--headless", "--menu", "list"},
                "--menu: expected panel or touch, got 'list'"},
        BadArgs{"RendererName",
                {"--renderer", "fast"},
                "--renderer: expected auto, gpu or software, got 'fast'"},
        BadArgs{"RendererNeedsName", {"--renderer"}, "--renderer needs a value"},
        BadArgs{"ScreenshotWithoutFrame",
                {"--headless", "--screenshot", "x.png"},
                "--screenshot needs --at-frame N"},
        BadArgs{"FrameWithoutScreenshot",
                {"--headless", "--at-frame", "3"},
                "--at-frame needs --screenshot FILE"},
        BadArgs{"FrameAfterTheRun",
                {"--headless", "--frames", "60", "--screenshot", "x.png", "--at-frame", "60"},
                "--at-frame 60: the run has only 60 frames (0..59)"},
        BadArgs{"FrameAfterTheSeconds",
                {"--headless", "--seconds", "1", "--fps", "30", "--screenshot", "x.png",
                 "--at-frame", "30"},
                "the run has only 30 frames"},
        BadArgs{"FrameNotANumber",
                {"--headless", "--screenshot", "x.png", "--at-frame", "last"},
                "is not a number"},
        BadArgs{"InputNeedsFile", {"--headless", "--input"}, "--input needs a value"},
        BadArgs{"RecordNeedsFile", {"--headless", "--record"}, "--record needs a value"}),
    [](const auto& p) { return std::string(p.param.name); });

// The text is a std::string because some rows are put together at run time from deep() or
// repeated(). Every entry of mentions must occur in the error line, in whatever order.
struct BadScene {
  const char* name;
  std::string text;
  std::vector<const char*> mentions;
};

/// Arrays inside one another, far deeper than any scene.
std::string deep(int depth = 100000) { return std::string(depth, '[') + std::string(depth, ']'); }

// Puts ", " before each item but the first: repeated("a", 3) gives "a, a, a", and a count of 0
// gives an empty text. The parentheses are needed, since + binds tighter than ?: and item would
// otherwise be added for the first round only.
std::string repeated(const std::string& item, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += (i ? ", " : "") + item;
  return out;
}

class BadSceneFiles : public ::testing::TestWithParam<BadScene> {};

// The file has the same name in each case, so the test can look for it in the message, and a
// folder of its own keeps the cases apart.
TEST_P(BadSceneFiles, StopWithOneLineNamingFileObjectAndField) {
  const std::string dir = makeTempDir();
  const std::string file = dir + "/Broken.json";
  writeFile(file, GetParam().text);
  const auto r = runGame({"--headless", "--scene-file", file, "--frames", "5"});
  EXPECT_EQ(r.status, 2);
  const auto errLines = lines(r.err);
  // lines() also counts a last line without a break, so this holds the message to one line but
  // does not ask for the break at its end.
  EXPECT_EQ(errLines.size(), 1u) << r.err;
  // File text is escaped: nothing reaches the terminal but printable ASCII and the line break.
  for (const std::string& line : errLines)
    for (const char c : line)
      EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "byte " << int(static_cast<unsigned char>(c));
  EXPECT_NE(r.err.find("Broken.json"), std::string::npos) << r.err;
  for (const char* m : GetParam().mentions) EXPECT_NE(r.err.find(m), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneFiles,
    ::testing::Values(
        BadScene{"NotJson", "{\"objects\": [", {"line 1"}},
        BadScene{"UnknownComponent",
                 R"({"objects": [{"name": "A", "components": [{"type": "Rocket"}]}]})",
                 {"object 'A'", "Rocket"}},
        BadScene{"UnknownField",
                 R"({"objects": [{"name": "A", "components": [{"type": "Cube", "Colour": 1}]}]})",
                 {"object 'A'", "Cube.Colour"}},
        BadScene{
            "WrongType",
            R"({"objects": [{"name": "A", "components": [{"type": "Cube", "AddPoints": "ten"}]}]})",
            {"object 'A'", "Cube.AddPoints", "integer"}},
        BadScene{
            "MissingObject",
            R"({"objects": [{"name": "A", "components": [{"type": "LightningBolt", "target": "Nowhere"}]}]})",
            {"object 'A'", "LightningBolt.target", "Nowhere"}},
        BadScene{
            "MissingAsset",
            R"({"objects": [{"name": "A", "components": [{"type": "Cube", "Zvuky": ["no_such_sound"]}]}]})",
            {"object 'A'", "Cube.Zvuky[0]", "no_such_sound"}},
        BadScene{"DeepInAField",
                 R"({"objects": [{"name": "A", "components": [{"type": "Cube", "AddPoints": )" +
                     deep() + "}]}]}",
                 {"nest deeper than 128 levels"}},
        BadScene{"DeepInATemplate",
                 R"({"templates": [{"name": "T", "children": )" + deep() + "}]}",
                 {"nest deeper than 128 levels"}},
        BadScene{"DeepInAnOverride",
                 R"({"objects": [{"name": "A", "components": [{"type": "Cube"}]}],
                     "overrides": [{"object": "A", "component": "Cube", "fields": {"AddPoints": )" +
                     deep() + "}}]}",
                 {"nest deeper than 128 levels"}},
        BadScene{
            "ControlBytesInNames",
            R"({"objects": [{"name": "A\u001b[2J\u0000", "components": [{"type": "Cu\u001b]0;be\u0007"}]}]})",
            {R"(object 'A\x1B[2J\x00')", R"(unknown component type 'Cu\x1B]0;be\x07')"}},
        BadScene{
            "MissingPicture",
            R"({"objects": [{"name": "A", "components": [{"type": "Sprite", "art": "no_such_picture"}]}]})",
            {"object 'A'", "Sprite.art", "art/no_such_picture.svg"}},
        BadScene{
            "MissingFont",
            R"({"objects": [{"name": "A", "components": [{"type": "Label", "font": "No Such Sans"}]}]})",
            {"object 'A'", "Label.font", "font 'No Such Sans' not found"}},
        BadScene{
            "MissingSkin",
            R"({"objects": [{"name": "A", "components": [{"type": "GuiPauseButton", "myGUISkin": "no_such_skin"}]}]})",
            {"object 'A'", "GuiPauseButton.myGUISkin", "skins/no_such_skin.json"}},
        BadScene{
            "AnIncludeListed2000Times",
            R"({"include": [)" + repeated(R"("include/level_common")", 2000) + "]}",
            {"include 'include/level_common'", "level_common.json is already part of this scene"}},
        BadScene{"ACannonWithSixClips",
                 R"({"include": ["include/level_common"],
                     "overrides": [{"object": "Cannon", "component": "RotateCannon",
                                    "fields": {"Zvuky": ["burst", "burst", "burst", "burst", "burst", "burst"]}}]})",
                 {"object 'Cannon'", "RotateCannon.Zvuky", "needs 8 clips, has 6"}},
        BadScene{"ACannonWithoutItsMuzzle",
                 R"({"include": ["include/level_common"],
                     "overrides": [{"object": "Cannon", "component": "RotateCannon",
                                    "fields": {"StartTransform": null}}]})",
                 {"object 'Cannon'", "field 'RotateCannon.StartTransform': not set"}},
        BadScene{"ACannonWithoutItsLever",
                 R"({"include": ["include/level_common"],
                     "overrides": [{"object": "Cannon", "component": "RotateCannon",
                                    "fields": {"Paka": null}}]})",
                 {"object 'Cannon'", "field 'RotateCannon.Paka': not set"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(HeadlessRunErrors, UnknownSceneNameAndMissingFile) {
  // No frame count is given in either run here: the bad name or path alone must end it.
  auto r = runGame({"--headless", "--scene", "Atlantis"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("Atlantis"), std::string::npos);
  const testing_support::TempFolder dir("candybeam-run");
  // The folder "missing" is never created, so the file cannot exist, whatever else is on the
  // machine.
  const std::string missing = dir.path() + "/missing/Level.json";
  r = runGame({"--headless", "--scene-file", missing});
  EXPECT_EQ(r.status, 2);
  // The message must hold the whole path as it was given, not just the file's name.
  EXPECT_NE(r.err.find(missing), std::string::npos);
}

}  // namespace
