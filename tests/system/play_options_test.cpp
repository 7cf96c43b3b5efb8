// "Play it your way" by keys, in whole headless runs driven by input scripts: from the touch
// menu's settings and from the pause screen's, there and back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/system/run_game.h"

namespace {

using testing_support::makeTempDir;
using testing_support::readFile;
using testing_support::runGame;
using testing_support::writeFile;

std::string key(int frame, const std::string& k) {
  return std::to_string(frame) + " key-down " + k + "\n" + std::to_string(frame + 1) + " key-up " +
         k + "\n";
}
/// `count` presses of `k`, `gap` frames apart from `frame` on.
std::string keys(int frame, const std::string& k, int count, int gap = 8) {
  std::string s;
  for (int i = 0; i < count; ++i) s += key(frame + gap * i, k);
  return s;
}

class PlayOptionsRun : public ::testing::Test {
 protected:
  nlohmann::json run(const std::vector<std::string>& options, const std::string& script,
                     long frames) {
    writeFile(dir + "/input.txt", script);
    std::vector<std::string> args{
        "--headless", "--frames",           std::to_string(frames), "--input", dir + "/input.txt",
        "--report",   dir + "/report.json", "--data-dir",           dir};
    args.insert(args.end(), options.begin(), options.end());
    const auto r = runGame(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return nlohmann::json::parse(readFile(dir + "/report.json"));
  }
  nlohmann::json storedPlay() {
    return nlohmann::json::parse(readFile(dir + "/settings.json")).value("play", nlohmann::json());
  }
  std::string dir = makeTempDir();
};

// The gear by Down, Right, Down three times (past "My levels", the daily level and the
// statistics) and Return; in the settings six times Down is "Play it your way", under the
// controls, and Return opens it with the highlight on the switch's "<": Return goes round from
// off to two switches. Escape steps back to the settings, the highlight on the row that opened
// the screen, so Return opens it again; Down and Return take the scan pace down.
TEST_F(PlayOptionsRun, TouchMenuByKeysThereAndBackToTheRowThatOpenedIt) {
  const std::string script = key(5, "down") + key(8, "right") + key(10, "down") + key(12, "down") +
                             key(14, "down") + key(17, "return") + keys(250, "down", 6) +
                             key(300, "return") + key(320, "return") + key(340, "escape") +
                             key(360, "return") + key(380, "down") + key(390, "return");
  const auto j = run({"--menu", "touch"}, script, 420);
  EXPECT_EQ(j["scene"], "Menu");
  EXPECT_EQ(j["settings"]["effectsVolume"], 1.0) << "no press went astray";
  EXPECT_EQ(storedPlay(), nlohmann::json::parse(R"({"switch": "two", "scanMs": 1000})"))
      << readFile(dir + "/settings.json");
}

// Paused: Right and right Ctrl open the settings, six times Down reaches "Play it your way",
// right Ctrl opens it; four times Down is the game speed, whose "<" goes round from 100% to
// 50%. Twice Down is the way to the other page, Right the back button, which comes back to the
// settings on the row: right Ctrl
// opens the screen again, and the speed's "<" once more is 60%. P resumes the level with it.
TEST_F(PlayOptionsRun, PauseScreenThereAndBackAndTheChangeIsInEffect) {
  const std::string script = key(560, "p") + key(580, "right") + key(590, "right ctrl") +
                             keys(600, "down", 6) + key(660, "right ctrl") + keys(670, "down", 4) +
                             key(710, "right ctrl") + keys(720, "down", 2) + key(735, "right") +
                             key(740, "right ctrl") + key(750, "right ctrl") +
                             keys(760, "down", 4) + key(800, "right ctrl") + key(820, "p");
  const auto j = run({"--level", "1"}, script, 840);
  EXPECT_EQ(j["scene"], "Level1") << "nothing left the level";
  EXPECT_EQ(j["points"], 0) << "no press fired";
  EXPECT_EQ(storedPlay(), nlohmann::json::parse(R"({"gameSpeed": 60})"))
      << readFile(dir + "/settings.json");
}

}  // namespace
