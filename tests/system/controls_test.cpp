// Rebinding through the controls screens, in whole headless runs driven by input scripts.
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

std::string tap(int frame, const std::string& event, const std::string& what) {
  return std::to_string(frame) + " " + event + "-down " + what + "\n" + std::to_string(frame + 1) +
         " " + event + "-up " + what + "\n";
}
std::string key(int frame, const std::string& k) { return tap(frame, "key", k); }

// Play starts near frame 547. P pauses; on the pause screen Right and right Ctrl (its press:
// Return still fires while paused) open the settings, five times Down reaches "Controls"
// (under the language), right Ctrl opens them with the highlight on fire's keyboard slot,
// right Ctrl listens, F goes into the slot; P resumes. The level hardly moved meanwhile
// (paused), so a shot at 740 lands where one at 600 would.
std::string rebindFireToFOnThePauseScreen() {
  std::string s = key(560, "p") + key(580, "right") + key(590, "right ctrl");
  for (int f = 600; f <= 632; f += 8) s += key(f, "down");
  return s + key(640, "right ctrl") + key(660, "right ctrl") + key(680, "f") + key(700, "p");
}

class Controls : public ::testing::Test {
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
  nlohmann::json storedControls() {
    return nlohmann::json::parse(readFile(dir + "/settings.json"))
        .value("controls", nlohmann::json());
  }
  std::string dir = makeTempDir();
};

TEST_F(Controls, FireReboundOnThePauseScreenFiresOnTheNewKeyOnlyAndStaysSo) {
  const std::string pausedAndResumed = key(560, "p") + key(700, "p");
  EXPECT_EQ(run({"--level", "1"}, pausedAndResumed + key(740, "left ctrl"), 900)["points"], 10)
      << "without the rebind the shot lands";
  EXPECT_EQ(
      run({"--level", "1"}, rebindFireToFOnThePauseScreen() + key(740, "left ctrl"), 900)["points"],
      0);
  EXPECT_EQ(storedControls(), nlohmann::json::parse(R"({"Fire1": {"keyboard": "f"}})"));
  EXPECT_EQ(run({"--level", "1"}, rebindFireToFOnThePauseScreen() + key(740, "f"), 900)["points"],
            10);
  // The next start reads it back.
  EXPECT_EQ(run({"--level", "1"}, key(600, "f"), 700)["points"], 10);
  EXPECT_EQ(run({"--level", "1"}, key(600, "left ctrl"), 700)["points"], 0);
}

// A back key the player bound leaves the level as the game's own do; the pad's B, which is
// back's by default but never left a level in play, still does not.
TEST_F(Controls, AReboundBackKeyLeavesTheLevelAndTheDefaultsDoAsBefore) {
  EXPECT_EQ(run({"--level", "1"}, tap(620, "pad", "b"), 640)["scene"], "Level1");
  writeFile(
      dir + "/settings.json",
      R"({"version": 1, "controls": {"Cancel": {"keyboard": "q", "pad": "joystick button 4"}}})");
  EXPECT_EQ(run({"--level", "1"}, key(620, "q"), 640)["scene"], "Menu");
  EXPECT_EQ(run({"--level", "1"}, tap(620, "pad", "leftshoulder"), 640)["scene"], "Menu");
  EXPECT_EQ(run({"--level", "1"}, key(620, "escape"), 640)["scene"], "Menu");
  EXPECT_EQ(run({"--level", "1"}, tap(620, "pad", "b"), 640)["scene"], "Level1");
}

// The panel menu by keys: down to "Settings", in it down past the language to "Controls"; Return listens on
// fire's keyboard slot. Escape cancels without leaving the panel, so the next Return listens
// again on the same slot, and G goes into it. The pad's slot then refuses a keyboard key.
TEST_F(Controls, PanelMenuControlsByKeysCancelRefuseAndBind) {
  std::string s;
  for (int f = 30; f <= 60; f += 10) s += key(f, "down");
  s += key(70, "return");
  for (int f = 100; f <= 118; f += 6) s += key(f, "down");
  s += key(130, "return") + key(160, "return") + key(180, "escape") + key(200, "return") +
       key(220, "g") + key(240, "right") + key(250, "return") + key(270, "g");
  const auto j = run({"--menu", "panel"}, s, 300);
  EXPECT_EQ(j["scene"], "Menu");
  EXPECT_EQ(j["settings"]["effectsVolume"], 1.0) << "no press reached the settings panel";
  EXPECT_EQ(storedControls(), nlohmann::json::parse(R"({"Fire1": {"keyboard": "g"}})"))
      << "G went to the keyboard slot; on the pad's it was refused";
}

// The touch menu by keys: Down, Right ("My levels") and Down three times (the daily level, the
// statistics, the gear)
// reach the gear, Return opens the settings; five times
// Down reaches "Controls", under the language. There Reset to defaults, reached from the slots,
// undoes a binding.
TEST_F(Controls, TouchMenuControlsByKeysBindAndReset) {
  std::string s = key(5, "down") + key(8, "right") + key(10, "down") + key(12, "down") +
                  key(14, "down") + key(17, "return");
  for (int f = 250; f <= 282; f += 8) s += key(f, "down");
  s += key(290, "return") + key(320, "return") + key(340, "k") + key(350, "escape");
  const auto bound = run({"--menu", "touch"}, s, 380);
  EXPECT_EQ(storedControls(), nlohmann::json::parse(R"({"Fire1": {"keyboard": "k"}})"));
  EXPECT_EQ(bound["scene"], "Menu");
  // The back key went to the settings, the highlight to their first button: Controls again,
  // then three times Down from fire's keyboard slot is Reset to defaults.
  for (int f = 400; f <= 432; f += 8) s += key(f, "down");
  s += key(440, "return");
  for (int f = 470; f <= 490; f += 10) s += key(f, "down");
  s += key(500, "return");
  const auto reset = run({"--menu", "touch"}, s, 530);
  EXPECT_EQ(reset["settings"]["effectsVolume"], 1.0) << "no press went astray";
  EXPECT_EQ(storedControls(), nlohmann::json()) << readFile(dir + "/settings.json");
}

}  // namespace
