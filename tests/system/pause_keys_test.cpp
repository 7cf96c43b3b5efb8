// Pausing a level by keys, pads and remotes, and the pause screen's buttons, through the built
// game, headless, with input scripts.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "tests/system/run_game.h"

namespace {

using testing_support::makeTempDir;
using testing_support::readFile;
using testing_support::runGame;
using testing_support::writeFile;
using testing_support::writeQuickLevel;

constexpr float kPaused = 0.001f;

class PauseKeys : public ::testing::Test {
 protected:
  nlohmann::json play(const std::string& script, long frames, bool tv = false,
                      const std::string& sceneFile = {}) {
    const std::string file = dir + "/input.txt";
    writeFile(file, script);
    const std::string report = dir + "/report.json";
    std::vector<std::string> args{"--headless", "--frames", std::to_string(frames), "--input",
                                  file,         "--report", report,                 "--data-dir",
                                  dir};
    if (sceneFile.empty()) {
      args.insert(args.end(), {"--level", "1"});
    } else {
      args.insert(args.end(), {"--scene-file", sceneFile});
    }
    if (tv) args.push_back("--tv");
    const auto r = runGame(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return nlohmann::json::parse(readFile(report));
  }
  std::string dir = makeTempDir();
};

std::string keyLine(int frame, const std::string& kind, const std::string& name, bool down) {
  return std::to_string(frame) + " " + kind + (down ? "-down " : "-up ") + name + "\n";
}
/// A key ("key") or pad button ("pad") pressed at `frame` and let go in the next.
std::string press(int frame, const std::string& kind, const std::string& name) {
  return keyLine(frame, kind, name, true) + keyLine(frame + 1, kind, name, false);
}

// --- the pause key -----------------------------------------------------------------------------

struct PauseKey {
  const char* name;
  const char* kind;  // "key" or "pad"
  const char* key;
  bool tv;
  int held;  // frames between down and up; 0: both within one frame
};
void PrintTo(const PauseKey& c, std::ostream* os) { *os << c.name; }

class EachPauseKey : public PauseKeys, public ::testing::WithParamInterface<PauseKey> {
 protected:
  std::string tap(int frame) const {
    const PauseKey& c = GetParam();
    return keyLine(frame, c.kind, c.key, true) + keyLine(frame + c.held, c.kind, c.key, false);
  }
};

TEST_P(EachPauseKey, PausesAndThenResumesLikeThePauseButton) {
  const PauseKey& c = GetParam();
  const auto paused = play(tap(620), 680, c.tv);
  EXPECT_EQ(paused["scene"], "Level1");
  EXPECT_FLOAT_EQ(paused["timeScale"].get<float>(), kPaused);
  const auto aMinuteLater = play(tap(620), 620 + 3600, c.tv);
  EXPECT_EQ(aMinuteLater["time"], paused["time"]) << "the clock stands while paused";
  const auto resumed = play(tap(620) + tap(700), 760, c.tv);
  EXPECT_FLOAT_EQ(resumed["timeScale"].get<float>(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EachPauseKey,
    ::testing::Values(PauseKey{"P", "key", "p", false, 1},
                      PauseKey{"PauseKey", "key", "pause", false, 1},
                      PauseKey{"PadStart", "pad", "start", false, 1},
                      PauseKey{"RemoteMenuOnTv", "key", "menu", true, 1},
                      PauseKey{"PadStartOnTv", "pad", "start", true, 1},
                      PauseKey{"PHeldLong", "key", "p", false, 40},
                      // Down and up within one frame: a tap, its release seen the next frame.
                      PauseKey{"PTappedWithinAFrame", "key", "p", false, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PauseKeys, NothingBeforePlayStartsAndNoRetriggerOfAKeyHeldFromThen) {
  // The loading screen ends at frame 180, the countdown near frame 547.
  for (const int frame : {60, 300, 500}) {
    const auto j = play(press(frame, "key", "p"), frame + 60);
    EXPECT_FLOAT_EQ(j["timeScale"].get<float>(), 1.0f) << "pressed at frame " << frame;
  }
  const auto held = play("500 key-down p\n620 key-up p\n", 680);
  EXPECT_FLOAT_EQ(held["timeScale"].get<float>(), 1.0f) << "held from the countdown into play";
}

TEST_F(PauseKeys, AfterTheLevelHasEndedTheyPauseThePanelLikeTheButton) {
  // The quick level is won with the first shot and its clock runs out near frame 735; the
  // pause button stays over the panel, and so does its key.
  const std::string level = dir + "/Level1.json";
  writeQuickLevel(level);
  const std::string win = "500 key-down space\n560 key-up space\n";
  const auto paused = play(win + press(800, "key", "p"), 900, false, level);
  EXPECT_EQ(paused["scene"], "Level1");
  EXPECT_FLOAT_EQ(paused["timeScale"].get<float>(), kPaused);
  const auto resumed =
      play(win + press(800, "key", "p") + press(820, "pad", "start"), 900, false, level);
  EXPECT_FLOAT_EQ(resumed["timeScale"].get<float>(), 1.0f);
}

// --- the pause screen --------------------------------------------------------------------------

struct ScreenKeys {
  const char* name;
  bool tv;
  const char* keys;  // after the pause key at frame 620
  const char* scene;
  float timeScale;
};
void PrintTo(const ScreenKeys& c, std::ostream* os) { *os << c.name; }

class PauseScreenKeys : public PauseKeys, public ::testing::WithParamInterface<ScreenKeys> {};

TEST_P(PauseScreenKeys, ReachItsButtons) {
  const ScreenKeys& c = GetParam();
  const auto j = play("620 key-down p\n621 key-up p\n" + std::string(c.keys), 760, c.tv);
  EXPECT_EQ(j["scene"], c.scene);
  EXPECT_FLOAT_EQ(j["timeScale"].get<float>(), c.timeScale);
  if (std::string(c.scene) == "Level1") {
    EXPECT_EQ(j["points"], 0) << "the pause screen's keys fire no beam";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Screen, PauseScreenKeys,
    ::testing::Values(
        // The highlight starts on "Resume"; right Ctrl or the pad's Y presses it.
        ScreenKeys{"RightCtrlResumes", false, "660 key-down right ctrl\n661 key-up right ctrl\n",
                   "Level1", 1.0f},
        ScreenKeys{"PadYResumesOnTv", true, "660 pad-down y\n661 pad-up y\n", "Level1", 1.0f},
        ScreenKeys{"RightTwiceThenRightCtrlGoesToTheMenu", false,
                   "640 key-down right\n641 key-up right\n645 key-down right\n646 key-up right\n"
                   "660 key-down right ctrl\n661 key-up right ctrl\n",
                   "Menu", 1.0f},
        ScreenKeys{"DownTwiceThenRightCtrlGoesToTheMenu", false,
                   "640 key-down down\n641 key-up down\n645 key-down down\n646 key-up down\n"
                   "660 key-down right ctrl\n661 key-up right ctrl\n",
                   "Menu", 1.0f},
        ScreenKeys{"DownThenUpThenRightCtrlResumes", false,
                   "640 key-down down\n641 key-up down\n650 key-down up\n651 key-up up\n"
                   "660 key-down right ctrl\n661 key-up right ctrl\n",
                   "Level1", 1.0f},
        ScreenKeys{"DpadRightTwiceThenYGoesToTheMenuOnTv", true,
                   "640 pad-down dpright\n641 pad-up dpright\n645 pad-down dpright\n"
                   "646 pad-up dpright\n660 pad-down y\n661 pad-up y\n",
                   "Menu", 1.0f},
        ScreenKeys{"DpadRightThenDpadLeftThenYResumes", false,
                   "640 pad-down dpright\n641 pad-up dpright\n650 pad-down dpleft\n"
                   "651 pad-up dpleft\n660 pad-down y\n661 pad-up y\n",
                   "Level1", 1.0f},
        // The level's own keys keep their meaning while paused.
        ScreenKeys{"LeftLeavesForTheMenu", false, "640 key-down left\n641 key-up left\n", "Menu",
                   1.0f},
        ScreenKeys{"EscapeLeavesForTheMenu", false, "660 key-down escape\n661 key-up escape\n",
                   "Menu", 1.0f},
        ScreenKeys{"BackspaceLeavesForTheMenu", false,
                   "660 key-down backspace\n661 key-up backspace\n", "Menu", 1.0f},
        ScreenKeys{"PadBackLeavesForTheMenuOnTv", true, "660 pad-down back\n661 pad-up back\n",
                   "Menu", 1.0f},
        ScreenKeys{"ReturnPressesNoButton", false, "660 key-down return\n661 key-up return\n",
                   "Level1", kPaused},
        ScreenKeys{"ThePauseKeyResumesFromMenuToo", false,
                   "640 key-down right\n641 key-up right\n660 key-down p\n661 key-up p\n", "Level1",
                   1.0f}),
    [](const auto& p) { return std::string(p.param.name); });

// "Submit" let go while paused starts a shot, which runs on once the level resumes: the quick
// level's sweet lies under the barrel as play starts, and pays 10 when caught.
TEST_F(PauseKeys, ReturnWhilePausedStartsAShot) {
  const std::string level = dir + "/Level1.json";
  writeQuickLevel(level);
  const std::string pause = press(548, "key", "p");
  const auto shot =
      play(pause + press(552, "key", "return") + press(570, "key", "p"), 700, false, level);
  EXPECT_EQ(shot["points"], 10);
  const auto none = play(pause + press(570, "key", "p"), 700, false, level);
  EXPECT_EQ(none["points"], 0) << "without it the barrel has swung away from the sweet";
}

TEST_F(PauseKeys, ThePauseScreensButtonsTakeClicksToo) {
  // The buttons of a 1920x1080 screen: "Resume" left, "Settings" in the middle, "Menu" right.
  const auto resumed = play("620 key-down p\n621 key-up p\n640 pointer-down 680 770\n"
                            "641 pointer-up 680 770\n",
                            700);
  EXPECT_FLOAT_EQ(resumed["timeScale"].get<float>(), 1.0f);
  const auto left = play("620 key-down p\n621 key-up p\n640 pointer-down 1240 770\n"
                         "641 pointer-up 1240 770\n",
                         700);
  EXPECT_EQ(left["scene"], "Menu");
}

// The settings from the pause screen: the middle button opens the menu's settings screen over
// the paused level; a change there is applied and kept at once, and the pause key still
// resumes from it.
TEST_F(PauseKeys, TheSettingsOpenFromThePauseScreenAndKeepAChange) {
  const auto j = play(
      "620 key-down p\n621 key-up p\n640 key-down right\n641 key-up right\n"
      "650 key-down right ctrl\n651 key-up right ctrl\n"  // opens the settings
      "670 key-down right ctrl\n671 key-up right ctrl\n"  // the highlighted "-"
      "690 key-down p\n691 key-up p\n",                   // resumes
      760);
  EXPECT_EQ(j["scene"], "Level1");
  EXPECT_FLOAT_EQ(j["timeScale"].get<float>(), 1.0f);
  EXPECT_NEAR(j["settings"]["effectsVolume"].get<double>(), 0.9, 1e-6);
  const auto stored = nlohmann::json::parse(readFile(dir + "/settings.json"));
  EXPECT_NEAR(stored["effectsVolume"].get<double>(), 0.9, 1e-6);
}

}  // namespace
