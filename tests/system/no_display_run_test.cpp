// The game started as a player would on a machine without a display: no window, so the bot
// plays the first level and the run tells how it went.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "tests/system/run_game.h"

namespace {

using testing_support::EnvChange;
using testing_support::makeTempDir;
using testing_support::readFile;
using testing_support::runGame;

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

class NoDisplayRun : public ::testing::Test {
 protected:
  // The player's own data folder and the temporary folder are the test's, to look into.
  testing_support::RunResult run(const std::vector<std::string>& args) {
    std::filesystem::create_directories(tmp);
    return runGame(args, {{"DISPLAY", std::nullopt},
                          {"WAYLAND_DISPLAY", std::nullopt},
                          {"SDL_VIDEODRIVER", std::nullopt},
                          {"SDL_AUDIODRIVER", "dummy"},
                          {"XDG_DATA_HOME", dir + "/xdg"},
                          {"TMPDIR", tmp}});
  }
  /// The progress files in the player's own data folder.
  std::vector<std::string> playersProgressFiles() const {
    std::vector<std::string> found;
    for (const char* name : {"levels.xml", "scores.json", "settings.json"})
      if (std::filesystem::exists(dir + "/xdg/CandyBeam/" + name)) found.emplace_back(name);
    return found;
  }
  std::string dir = makeTempDir();
  std::string tmp = dir + "/tmp";
};

// The bot's win is not the player's: with no data folder given, the first real game still
// starts at level 1 with no stars, and nothing of the run is left behind.
TEST_F(NoDisplayRun, WithoutADataFolderTheBotPlaysInATemporaryOneThatGoes) {
  const auto r = run({});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto out = lines(r.out);
  ASSERT_EQ(out.size(), 5u) << r.out;
  EXPECT_NE(out[3].find("won"), std::string::npos) << out[3];
  EXPECT_EQ(out[4], "Progress: not kept (played in a temporary folder; --data-dir DIR keeps it)");
  EXPECT_EQ(playersProgressFiles(), std::vector<std::string>{});
  EXPECT_TRUE(std::filesystem::is_empty(tmp)) << "the temporary folder stays behind";
}

// The run command of the README, given only where to keep the progress (as every run here is).
TEST_F(NoDisplayRun, WithoutArgumentsTheBotPlaysLevelOneAndTellsHowItWent) {
  const auto r = run({"--data-dir", dir + "/data"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string file = dir + "/data/levels.xml";
  const auto out = lines(r.out);
  ASSERT_EQ(out.size(), 5u) << r.out;
  EXPECT_NE(out[0].find("No display"), std::string::npos) << out[0];
  EXPECT_NE(out[0].find("without a window"), std::string::npos) << out[0];
  EXPECT_NE(out[0].find("DISPLAY"), std::string::npos) << "says how to get the window: " << out[0];
  EXPECT_EQ(out[1], "Level: Level1");
  EXPECT_TRUE(std::regex_match(out[2], std::regex(R"(Points: \d+ \(target \d+\))"))) << out[2];
  // The bot wins the first level: the stars of a win, and the next level saved.
  EXPECT_TRUE(out[3] == "Result: won, 1 star" || out[3] == "Result: won, 2 stars" ||
              out[3] == "Result: won, 3 stars")
      << out[3];
  EXPECT_EQ(out[4], "Progress: " + file);
  EXPECT_NE(readFile(file).find("<MaxAllowLevel>2</MaxAllowLevel>"), std::string::npos)
      << readFile(file);
  EXPECT_EQ(playersProgressFiles(), std::vector<std::string>{}) << "only the folder given";
}

TEST_F(NoDisplayRun, TheDataFolderAndTheLevelAsked) {
  const auto r = run({"--level", "2", "--data-dir", dir + "/data", "--seed", "3"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto out = lines(r.out);
  ASSERT_EQ(out.size(), 5u) << r.out;
  EXPECT_NE(out[0].find("Level2"), std::string::npos) << out[0];
  EXPECT_EQ(out[1], "Level: Level2");
  EXPECT_EQ(out[4], "Progress: " + dir + "/data/levels.xml");
  EXPECT_TRUE(std::filesystem::exists(dir + "/data/levels.xml"));
}

// What only a window can do is not quietly dropped: the run fails as before.
TEST_F(NoDisplayRun, AnOptionForTheWindowStillNeedsADisplay) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--size", "640x360"},
                                               {"--renderer", "software"},
                                               {"--menu", "touch"},
                                               {"--scene", "Menu"}}) {
    const auto r = run(args);
    EXPECT_EQ(r.status, 2) << args[0];
    EXPECT_EQ(r.err,
              "candybeam: cannot open the window: no display (DISPLAY is not set?); use "
              "--headless to run without one\n")
        << args[0];
    EXPECT_TRUE(r.out.empty()) << args[0] << ": " << r.out;
  }
}

// An explicit headless run is the one it always was: the game's log on standard output only.
TEST_F(NoDisplayRun, AnExplicitHeadlessRunIsUnchanged) {
  const auto r = run({"--headless", "--level", "1", "--seconds", "2", "--data-dir", dir});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find("No display"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Level: "), std::string::npos) << r.out;
}

}  // namespace
