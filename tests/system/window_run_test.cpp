// The windowed game: it opens, runs a script, shows frames and closes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <tuple>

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
    // The window's icon is drawn from the game's own art.
    EXPECT_EQ(r.err.find("no window icon"), std::string::npos) << r.err;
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

// With `--renderer auto` the first start on a display asks a child process whether OpenGL
// draws on the CPU and keeps the answer in the cache folder; the next start goes by it at once.
// A damaged cache file is named on the diagnostics, and the probe's answer replaces it.
TEST_F(WindowRun, TheSecondStartTakesTheRendererFromTheCache) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no DISPLAY (start Xvfb to run this)";
  const std::string cache = dir + "/cache";
  const std::string file = cache + "/CandyBeam/renderer.json";
  writeFile(dir + "/in.txt", "5 quit\n");
  const auto start = [&] {
    const auto r = runGame({"--menu", "touch", "--size", "640x360", "--input", dir + "/in.txt",
                            "--data-dir", dir + "/data"},
                           {{"SDL_VIDEODRIVER", std::nullopt},
                            {"SDL_AUDIODRIVER", "dummy"},
                            {"XDG_CACHE_HOME", cache}});
    EXPECT_EQ(r.status, 0) << r.err;
    return r.err;
  };
  const std::string first = start();
  ASSERT_NE(first.find("renderer: "), std::string::npos) << first;
  EXPECT_EQ(first.find("(cached)"), std::string::npos) << first;
  const auto stored = nlohmann::json::parse(readFile(file));
  EXPECT_EQ(stored["display"],
            std::string("DISPLAY=") + display + " WAYLAND_DISPLAY=" +
                (std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : ""));
  EXPECT_TRUE(stored["onCpu"].is_boolean());

  const std::string second = start();
  EXPECT_NE(second.find("(cached)"), std::string::npos) << second;
  // The same renderer both times.
  const auto software = [](const std::string& err) {
    return err.find("renderer: software") != std::string::npos;
  };
  EXPECT_EQ(software(second), software(first)) << first << second;
  EXPECT_EQ(software(first), stored["onCpu"]);

  writeFile(file, "{\"version\": 1, \"onCpu\": tr");
  const std::string third = start();
  EXPECT_NE(third.find(file + ": byte "), std::string::npos) << third;
  EXPECT_EQ(third.find("(cached)"), std::string::npos) << third;
  EXPECT_EQ(nlohmann::json::parse(readFile(file)), stored) << "rewritten with the probe's answer";
}

// SDL's dummy video driver gives the window loop a window that shows nowhere: the whole loop
// runs on any machine.
TEST_F(WindowRun, RunsOnTheDummyVideoDriver) {
  expectRanAndClosed(run({{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}}));
}

// A window of another shape than the game's: the touch menu is stretched over all of it, and a
// click on the new-game button where it is drawn (reference 1400, 373, times W / 1920 and
// H / 1080) starts the first level. The window loop works the screen out from its renderer's
// output.
struct WindowShape {
  const char* name;
  const char* size;
  int width, height;
  const char* click;  // "X Y", window pixels
};

class WindowShapeRun : public WindowRun,
                       public ::testing::WithParamInterface<std::tuple<bool, WindowShape>> {};

TEST_P(WindowShapeRun, AClickLandsWhereTheStretchedMenuDrawsTheButton) {
  const auto& [onDisplay, shape] = GetParam();
  const char* display = std::getenv("DISPLAY");
  if (onDisplay && (!display || !*display)) GTEST_SKIP() << "no DISPLAY (start Xvfb to run this)";
  writeFile(dir + "/in.txt", std::string("10 pointer-down ") + shape.click + "\n11 pointer-up " +
                                 shape.click + "\n20 quit\n");
  const auto r =
      runGame({"--menu", "touch", "--size", shape.size, "--input", dir + "/in.txt", "--data-dir",
               dir, "--screenshot", dir + "/w.png", "--at-frame", "5", "--report", dir + "/r.json"},
              {{"SDL_VIDEODRIVER", onDisplay ? std::nullopt : std::optional<std::string>("dummy")},
               {"SDL_AUDIODRIVER", "dummy"}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(pngSize(dir + "/w.png"), std::make_pair(shape.width, shape.height));
  EXPECT_EQ(nlohmann::json::parse(readFile(dir + "/r.json"))["scene"], "Level1");
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, WindowShapeRun,
    ::testing::Combine(
        ::testing::Values(false, true),
        ::testing::Values(WindowShape{"four_by_three", "800x600", 800, 600, "583 207"},
                          WindowShape{"portrait", "640x900", 640, 900, "467 311"},
                          // Within the width of a 1920x1080 screen, which a larger window is
                          // made to fit.
                          WindowShape{"double_wide", "1920x540", 1920, 540, "1400 186"})),
    [](const auto& param) {
      return std::string(std::get<0>(param.param) ? "display_" : "dummy_driver_") +
             std::get<1>(param.param).name;
    });

// The window opens where and as large as the player left it, and the run stores where it was.
class WindowPlaceRun : public WindowRun, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (GetParam() && (!display || !*display)) GTEST_SKIP() << "no DISPLAY (start Xvfb to run this)";
    std::filesystem::create_directories(dir + "/data");
    writeFile(dir + "/in.txt", "6 quit\n");
  }
  testing_support::RunResult runWith(const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"--menu", "touch", "--input", dir + "/in.txt", "--data-dir",
                                     dir + "/data", "--screenshot", dir + "/w.png", "--at-frame", "3"};
    args.insert(args.end(), extra.begin(), extra.end());
    const auto driver = GetParam() ? std::nullopt : std::optional<std::string>("dummy");
    return runGame(args, {{"SDL_VIDEODRIVER", driver}, {"SDL_AUDIODRIVER", "dummy"}});
  }
  void store(const std::string& window) {
    writeFile(settings(), R"({"version": 1, "window": )" + window + "}");
  }
  [[nodiscard]] nlohmann::json storedWindow() { return nlohmann::json::parse(readFile(settings()))["window"]; }
  [[nodiscard]] std::string settings() const { return dir + "/data/settings.json"; }
};

TEST_P(WindowPlaceRun, OpensWhereItWasLeftAndRemembersIt) {
  // A first run: the default window, remembered.
  auto r = runWith({});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(pngSize(dir + "/w.png"), std::make_pair(1280, 720));
  EXPECT_EQ(storedWindow()["width"], 1280);
  EXPECT_EQ(storedWindow()["height"], 720);

  store(R"({"x": 50, "y": 40, "width": 800, "height": 450})");
  r = runWith({});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(pngSize(dir + "/w.png"), std::make_pair(800, 450));
  EXPECT_EQ(storedWindow(), nlohmann::json::parse(R"({"x": 50, "y": 40, "width": 800, "height": 450})"));
}

TEST_P(WindowPlaceRun, APlaceOffEveryScreenComesBackOntoOne) {
  store(R"({"x": -90000, "y": 90000, "width": 800, "height": 450})");
  const auto r = runWith({});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(pngSize(dir + "/w.png"), std::make_pair(800, 450));
  EXPECT_GE(storedWindow()["x"].get<int>(), 0);
  EXPECT_LT(storedWindow()["y"].get<int>(), 2000);
}

TEST_P(WindowPlaceRun, ASizeOnTheCommandLineIsForThatRunOnly) {
  store(R"({"x": 50, "y": 40, "width": 800, "height": 450})");
  const std::string before = readFile(settings());
  const auto r = runWith({"--size", "640x360"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(pngSize(dir + "/w.png"), std::make_pair(640, 360));
  EXPECT_EQ(readFile(settings()), before);
}

INSTANTIATE_TEST_SUITE_P(Drivers, WindowPlaceRun, ::testing::Values(false, true),
                         [](const auto& param) {
                           return param.param ? "display" : "dummy_driver";
                         });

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
