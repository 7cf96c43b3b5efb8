// The whole game by switches, through the built game: from a fresh data folder whose settings
// ask for one switch, Space alone goes into the settings and out, starts a new game, wins
// Level 1 and goes on to Level 2, in both menus; the long hold and the two-switch keys.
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

constexpr float kPaused = 0.001f;

class SwitchPlay : public ::testing::Test {
 protected:
  nlohmann::json run(const std::string& playJson, std::vector<std::string> args,
                     const std::string& script, long frames) {
    writeFile(dir + "/settings.json", R"({"version": 1, "play": )" + playJson + "}");
    writeFile(dir + "/input.txt", script);
    const std::string report = dir + "/report.json";
    args.insert(args.end(),
                {"--headless", "--frames", std::to_string(frames), "--seed", "1", "--size",
                 "1280x720", "--input", dir + "/input.txt", "--report", report, "--data-dir", dir});
    const auto r = runGame(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return nlohmann::json::parse(readFile(report));
  }
  std::string dir = makeTempDir();
};

/// A tap of Space: down on `frame`, up on the next.
std::string tap(int frame) {
  return std::to_string(frame) + " key-down space\n" + std::to_string(frame + 1) +
         " key-up space\n";
}

/// Taps on these frames.
std::string taps(const std::vector<int>& frames) {
  std::string s;
  for (const int f : frames) s += tap(f);
  return s;
}

constexpr const char* kOneSwitch = R"({"switch": "one", "scanMs": 500})";

// With a highlight that steps every half second (a screen's first button a whole second),
// each tap comes while the button it means is lit; the shots were timed from a run of the
// bot on seed 1, each when the cannon points at a sweet. A run is the same every time, so
// the frames stay right until a screen gains or loses a button.
struct MenuCase {
  const char* menu;
  std::vector<int> menuTaps;  // settings, back out, New game
  std::vector<int> shots;     // Level 1, won
  int next;                   // the win panel's next button
};

class WholeGame : public SwitchPlay, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(WholeGame, SpaceAloneGoesFromTheMenuThroughLevelOneIntoLevelTwo) {
  const MenuCase& c = GetParam();
  std::vector<int> frames = c.menuTaps;
  frames.insert(frames.end(), c.shots.begin(), c.shots.end());
  frames.push_back(c.next);
  const std::string script = taps(frames);
  // The same taps without the last reach the win panel and stay on it.
  const auto won =
      run(kOneSwitch, {"--menu", c.menu}, taps({frames.begin(), frames.end() - 1}), c.next + 60);
  EXPECT_EQ(won["scene"], "Level1");
  EXPECT_EQ(won["stars"], 3);
  EXPECT_EQ(won["maxAllowLevel"], 2);
  const auto next = run(kOneSwitch, {"--menu", c.menu}, script, c.next + 300);
  EXPECT_EQ(next["scene"], "Level2");
}

// The shots, as the frames of their taps: the bot's press frames, one before it fired.
const std::vector<int> kTouchShots = {1203, 1228, 1379, 1537, 1713, 1918, 2257, 2415, 2591, 2796};

std::vector<int> shifted(const std::vector<int>& frames, int by) {
  std::vector<int> out;
  for (const int f : frames) out.push_back(f + by);
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Menus, WholeGame,
    ::testing::Values(
        // The gear (ninth of nine: "My levels", the daily level and the statistics stand in the
        // rows of New game, Levels and How to play), the settings' back button (eleventh), then
        // New game.
        MenuCase{"touch", {293, 675, 745}, shifted(kTouchShots, 90), 3009},
        // Settings (fifth), its Menu button (eleventh), New game (the highlight came back on
        // Settings: six steps on, past the statistics, the daily level and "My levels").
        MenuCase{"panel", {170, 518, 749}, shifted(kTouchShots, 94), 3012}),
    [](const auto& p) { return std::string(p.param.menu); });

TEST_F(SwitchPlay, HoldingTheOneSwitchForTwoSecondsPauses) {
  // Held in play for 2.5 s, let go, then nothing: the release presses nothing on the pause
  // screen either (it would resume).
  const std::string script = "600 key-down space\n750 key-up space\n";
  auto j = run(R"({"switch": "one", "fireOnRelease": true})", {"--level", "1"}, script, 900);
  EXPECT_FLOAT_EQ(j["timeScale"].get<float>(), kPaused) << "the pause screen shows";
  // A shorter hold does not pause.
  j = run(R"({"switch": "one", "fireOnRelease": true})", {"--level", "1"},
          "600 key-down space\n660 key-up space\n", 900);
  EXPECT_FLOAT_EQ(j["timeScale"].get<float>(), 1.0f);
}

TEST_F(SwitchPlay, WithTwoSwitchesPausePausesAndStepsAndSpacePresses) {
  // P pauses (the highlight on Resume), P twice steps to Menu, Space presses it.
  const std::string script =
      "600 key-down p\n601 key-up p\n700 key-down p\n701 key-up p\n760 key-down p\n"
      "761 key-up p\n" +
      tap(820);
  auto j = run(R"({"switch": "two"})", {"--level", "1"}, script, 800);
  EXPECT_FLOAT_EQ(j["timeScale"].get<float>(), kPaused) << "P did not resume the level";
  j = run(R"({"switch": "two"})", {"--level", "1"}, script, 900);
  EXPECT_EQ(j["scene"], "Menu");
  // Nothing steps by itself: Space on the pause screen presses Resume however long it waited.
  j = run(R"({"switch": "two"})", {"--level", "1"}, "600 key-down p\n601 key-up p\n" + tap(900),
          960);
  EXPECT_FLOAT_EQ(j["timeScale"].get<float>(), 1.0f);
  EXPECT_EQ(j["scene"], "Level1");
}

TEST_F(SwitchPlay, TheControlsScreenStillHearsTheKeyToBindAndTheSwitchEndsTheListening) {
  // The gear, the settings' Controls (ninth), the first slot (fire on the keyboard): it
  // listens, and F goes into it. Space there is the game's own key: refused, and the
  // listening ends, pressing nothing.
  const std::string pick = taps({293, 614, 650});
  run(kOneSwitch, {"--menu", "touch"}, pick + "710 key-down f\n711 key-up f\n", 790);
  const auto bound = nlohmann::json::parse(readFile(dir + "/settings.json"));
  EXPECT_EQ(bound["controls"]["Fire1"]["keyboard"], "f");
  EXPECT_EQ(bound["play"]["switch"], "one") << "the switch stays on";
  run(kOneSwitch, {"--menu", "touch"}, pick + tap(710) + "790 key-down f\n791 key-up f\n", 850);
  const auto refused = nlohmann::json::parse(readFile(dir + "/settings.json"));
  EXPECT_FALSE(refused.contains("controls")) << "F came after the listening had ended";
}

TEST_F(SwitchPlay, AClickIsTheSwitchNotAPressOfWhatLiesUnderIt) {
  // The touch menu's first highlight is on New game; a click far from it, on the gear, still
  // presses New game.
  const auto j = run(kOneSwitch, {"--menu", "touch"},
                     "40 pointer-down 1205 615\n41 pointer-up 1205 615\n", 200);
  EXPECT_EQ(j["scene"], "Level1");
}

}  // namespace
