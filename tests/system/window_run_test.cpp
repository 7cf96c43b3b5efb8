// The windowed game: it opens, runs a script, shows frames and closes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "tests/system/run_game.h"

namespace {

using testing_support::EnvChange;
using testing_support::makeTempDir;
using testing_support::pngSize;
using testing_support::readFile;
using testing_support::runGame;
using testing_support::writeFile;

class WindowRun : public ::testing::Test {
 protected:
  /// Level 1 in a 640x360 window for 30 frames, with a picture of frame 20.
  testing_support::RunResult run(const std::vector<EnvChange>& env) {
    writeFile(dir + "/in.txt", "10 key-down space\n11 key-up space\n30 quit\n");
    return runGame({"--level", "1", "--size", "640x360", "--input", dir + "/in.txt", "--record",
                    dir + "/rec.txt", "--screenshot", dir + "/w.png", "--at-frame", "20",
                    "--report", dir + "/r.json"},
                   env);
  }
  void expectRanAndClosed(const testing_support::RunResult& r) {
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(readFile(dir + "/r.json"))["frame"], 30);
    EXPECT_EQ(pngSize(dir + "/w.png"), std::make_pair(640, 360));
    // The replayed lines, in order; a real display may add live ones (where the mouse is).
    const std::string record = readFile(dir + "/rec.txt");
    std::size_t at = 0;
    for (const char* line : {"10 key-down space\n", "11 key-up space\n", "30 quit\n"}) {
      at = record.find(line, at);
      ASSERT_NE(at, std::string::npos) << line << " missing from\n" << record;
    }
  }
  std::string dir = makeTempDir();
};

TEST_F(WindowRun, OpensAndClosesOnTheDisplay) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no DISPLAY (start Xvfb to run this)";
  expectRanAndClosed(run({{"SDL_VIDEODRIVER", std::nullopt}, {"SDL_AUDIODRIVER", "dummy"}}));
}

// SDL's dummy video driver gives the window loop a window that shows nowhere: the whole loop
// runs on any machine.
TEST_F(WindowRun, RunsOnTheDummyVideoDriver) {
  expectRanAndClosed(run({{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}}));
}

TEST_F(WindowRun, NoDisplayIsOneLineAndExitTwo) {
  // Should some display turn up after all, the run still ends.
  writeFile(dir + "/in.txt", "1 quit\n");
  const auto r =
      runGame({"--level", "1", "--input", dir + "/in.txt"}, {{"DISPLAY", std::nullopt},
                                                             {"WAYLAND_DISPLAY", std::nullopt},
                                                             {"SDL_VIDEODRIVER", std::nullopt},
                                                             {"SDL_AUDIODRIVER", "dummy"}});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "candybeam: cannot open the window: no display (DISPLAY is not set?); use --headless "
            "to run without one\n");
  EXPECT_TRUE(r.out.empty());
}

}  // namespace
