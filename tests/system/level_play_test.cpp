// The first level played through the built game, headless, with input scripts.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "tests/system/run_game.h"

namespace {

using testing_support::makeTempDir;
using testing_support::readFile;
using testing_support::runGame;
using testing_support::writeFile;

// The loading screen takes 3 s (frame 180), the countdown then 6 s: play starts near frame 547.
constexpr int kBeforePlay = 500;
// The pause, menu and mute buttons of the overlay, in pixels of the 1920x1080 headless screen.
constexpr const char* kPause = "1850 80";
constexpr const char* kMenu = "1720 80";
constexpr const char* kMute = "1590 80";

class LevelPlay : public ::testing::Test {
 protected:
  nlohmann::json play(const std::string& script, long frames) {
    const std::string file = dir + "/input.txt";
    writeFile(file, script);
    const std::string report = dir + "/report.json";
    const auto r = runGame({"--headless", "--level", "1", "--frames", std::to_string(frames),
                            "--input", file, "--report", report, "--data-dir", dir});
    EXPECT_EQ(r.status, 0) << r.err;
    return nlohmann::json::parse(readFile(report));
  }
  static std::string click(int frame, const char* at) {
    return std::to_string(frame) + " pointer-down " + at + "\n" + std::to_string(frame + 1) +
           " pointer-up " + at + "\n";
  }
  std::string dir = makeTempDir();
};

TEST_F(LevelPlay, TheFirstShotCatchesTheSweetBelowAndPaysItsPoints) {
  // Space held from before the start until just after the first shot: one shot, straight down.
  const auto j = play(std::to_string(kBeforePlay) + " key-down space\n560 key-up space\n", 700);
  EXPECT_EQ(j["points"], 10);
  EXPECT_EQ(j["bestScore"], 10);
}

TEST_F(LevelPlay, KeysBeforeTheCountdownEndsDoNothing) {
  const auto j = play("100 key-down space\n200 key-down escape\n201 key-up escape\n400 key-up space\n",
                      500);
  EXPECT_EQ(j["scene"], "Level1");
  EXPECT_EQ(j["points"], 0);
}

TEST_F(LevelPlay, PauseThenAMinuteOfFramesLeavesTheClockWhereItWas) {
  const std::string paused = click(620, kPause);
  const auto atPause = play(paused, 622);
  const auto aMinuteLater = play(paused, 622 + 3600);
  EXPECT_EQ(aMinuteLater["time"], atPause["time"]);
  EXPECT_FLOAT_EQ(aMinuteLater["timeScale"].get<float>(), 0.001f);
  // The same button resumes.
  const auto resumed = play(paused + click(700, kPause), 800);
  EXPECT_FLOAT_EQ(resumed["timeScale"].get<float>(), 1.0f);
}

TEST_F(LevelPlay, MuteTwiceGivesHalfVolume) {
  EXPECT_EQ(play(click(620, kMute), 630)["volume"], 0.0);
  EXPECT_EQ(play(click(620, kMute) + click(640, kMute), 650)["volume"], 0.5);
}

TEST_F(LevelPlay, MenuButtonAndBackKeysLeaveForTheMenu) {
  EXPECT_EQ(play(click(620, kMenu), 640)["scene"], "Menu");
  EXPECT_EQ(play("620 key-down escape\n621 key-up escape\n", 640)["scene"], "Menu");
  EXPECT_EQ(play("620 pad-down back\n621 pad-up back\n", 640)["scene"], "Menu");
}

TEST_F(LevelPlay, ButtonsDoNothingDuringTheLoadingScreen) {
  const auto j = play(click(60, kPause) + click(90, kMenu), 120);
  EXPECT_EQ(j["scene"], "Level1");
  EXPECT_FLOAT_EQ(j["timeScale"].get<float>(), 1.0f);
}

// Just after play starts the cannon points into the candy: a press that fires pays points. A
// press on the mute button is a press on the level too: it mutes and fires.
struct PressCase {
  const char* name;
  const char* script;
  bool onMute;
};
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class PressesDuringPlay : public LevelPlay, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressesDuringPlay, FireWhereverTheyLandAndPressTheButtonUnderThem) {
  const auto j = play(GetParam().script, 700);
  EXPECT_GT(j["points"], 0) << "the beam fired";
  EXPECT_EQ(j["volume"], GetParam().onMute ? 0.0 : 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PressesDuringPlay,
    ::testing::Values(
        PressCase{"ClickOnMute", "560 pointer-down 1590 80\n561 pointer-up 1590 80\n", true},
        PressCase{"ClickOnTheField", "560 pointer-down 960 700\n561 pointer-up 960 700\n", false},
        PressCase{"TapOnMute", "560 touch-began 0 1590 80\n561 touch-ended 0 1590 80\n", true},
        PressCase{"TapOnTheField", "560 touch-began 0 960 700\n561 touch-ended 0 960 700\n", false},
        // Down and up within one frame, as a quick tap on a phone gives.
        PressCase{"QuickTapOnMute", "560 touch-began 0 1590 80\n560 touch-ended 0 1590 80\n", true},
        PressCase{"QuickTapOnTheField", "560 touch-began 0 960 700\n560 touch-ended 0 960 700\n",
                  false},
        PressCase{"QuickClickOnMute", "560 pointer-down 1590 80\n560 pointer-up 1590 80\n", true},
        PressCase{"QuickClickOnTheField", "560 pointer-down 960 700\n560 pointer-up 960 700\n",
                  false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(LevelPlay, ATapFiresLikeAKey) {
  const auto j = play(std::to_string(kBeforePlay) + " touch-began 1 960 900\n560 touch-ended 1 960 900\n",
                      700);
  EXPECT_EQ(j["points"], 10);
}

}  // namespace
