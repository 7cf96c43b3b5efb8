// Whole runs driven by input scripts: replay, record, malformed scripts, pictures, options.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/system/run_game.h"

namespace {

using testing_support::makeTempDir;
using testing_support::pngSize;
using testing_support::readFile;
using testing_support::runGame;
using testing_support::writeFile;

class InputRun : public ::testing::Test {
 protected:
  std::string dir = makeTempDir();
  std::string path(const std::string& name) const { return dir + "/" + name; }
  /// Level 1 for 20 s with this script; returns the report.
  nlohmann::json playLevel1(const std::string& script) {
    writeFile(path("in.txt"), script);
    const auto r = runGame({"--headless", "--level", "1", "--frames", "1200", "--input",
                            path("in.txt"), "--report", path("r.json")});
    EXPECT_EQ(r.status, 0) << r.err;
    return nlohmann::json::parse(readFile(path("r.json")));
  }
};

struct FireWay {
  const char* name;
  const char* script;
};

class FireThroughEveryInput : public InputRun, public ::testing::WithParamInterface<FireWay> {};

// Play starts after the loading screen and the countdown (9 s); the first shot lands a candy.
TEST_P(FireThroughEveryInput, ReplayedShotScores) {
  EXPECT_EQ(playLevel1("")["points"], 0);
  EXPECT_GT(playLevel1(GetParam().script)["points"], 0) << GetParam().script;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FireThroughEveryInput,
    ::testing::Values(FireWay{"Space", "600 key-down space\n601 key-up space\n"},
                      FireWay{"LeftCtrl", "600 key-down left ctrl\n605 key-up left ctrl\n"},
                      FireWay{"ReturnOnRelease", "599 key-down return\n600 key-up return\n"},
                      FireWay{"Mouse", "600 pointer-down 960 700\n601 pointer-up 960 700\n"},
                      FireWay{"Finger",
                              "# a phone\n600 touch-began 0 960 700\n601 touch-ended 0 960 700\n"},
                      FireWay{"PadX", "600 pad-down x\n601 pad-up x\n"},
                      FireWay{"PadA", "599 pad-down a\n600 pad-up a\n"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(InputRun, RecordThenReplayRepeatsTheRun) {
  writeFile(path("in.txt"),
            "# two shots and some fiddling\n"
            "0   pointer-move 100.25 200.5\n"
            "600 key-down space\n"
            "601 key-up space\n"
            "700 pad-axis leftx -0.375\n"
            "760 touch-began 3 960.125 700\n"
            "761 touch-ended 3 960.125 700\n"
            "800 focus-lost\n"
            "1100 quit\n");
  auto run = [&](const std::string& input, const std::string& record, const std::string& report) {
    const auto r = runGame({"--headless", "--level", "1", "--frames", "1500", "--input", input,
                            "--record", record, "--report", report});
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
  };
  const std::string firstLog = run(path("in.txt"), path("rec1.txt"), path("r1.json"));
  const std::string secondLog = run(path("rec1.txt"), path("rec2.txt"), path("r2.json"));

  EXPECT_EQ(readFile(path("rec1.txt")),
            "0 pointer-move 100.25 200.5\n"
            "600 key-down space\n"
            "601 key-up space\n"
            "700 pad-axis leftx -0.375\n"
            "760 touch-began 3 960.125 700\n"
            "761 touch-ended 3 960.125 700\n"
            "800 focus-lost\n"
            "1100 quit\n");
  EXPECT_EQ(readFile(path("rec2.txt")), readFile(path("rec1.txt")));
  EXPECT_EQ(secondLog, firstLog);
  const auto report = nlohmann::json::parse(readFile(path("r1.json")));
  EXPECT_EQ(report["frame"], 1100);  // quit ends the run before its frame
  EXPECT_GT(report["points"], 0);
  EXPECT_EQ(readFile(path("r2.json")), readFile(path("r1.json")));
}

struct BadScript {
  const char* name;
  const char* text;
  const char* reason;  ///< what follows "FILE:"
};

class MalformedScripts : public InputRun, public ::testing::WithParamInterface<BadScript> {};

TEST_P(MalformedScripts, StopBeforeAnyFrameNamingFileAndLine) {
  const std::string file = path("bad.txt");
  writeFile(file, GetParam().text);
  const auto r = runGame({"--headless", "--level", "1", "--frames", "10", "--input", file,
                          "--record", path("rec.txt"), "--report", path("r.json")});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "candybeam: " + file + ":" + GetParam().reason + "\n");
  EXPECT_TRUE(r.out.empty());
  EXPECT_EQ(readFile(path("r.json")), "");  // no run, no report
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedScripts,
    ::testing::Values(BadScript{"UnknownKey", "# fire\n0 key-down space\n1 key-up retrun\n",
                                "3: unknown key 'retrun'"},
                      BadScript{"Backwards", "5 key-down a\n4 key-up a\n",
                                "2: frame 4 comes after frame 5; frames must not go backwards"},
                      BadScript{"NoArguments", "\n\n\n7 touch-began\n",
                                "4: touch-began needs ID X Y"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(InputRun, UnreadableScriptAndUnwritableRecordStopTheRun) {
  auto r = runGame({"--headless", "--frames", "5", "--input", "/nonexistent/in.txt"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "candybeam: /nonexistent/in.txt: cannot open the input script\n");
  r = runGame({"--headless", "--frames", "5", "--record", "/nonexistent/rec.txt"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "candybeam: /nonexistent/rec.txt: cannot write the input record\n");
}

TEST_F(InputRun, ScreenshotOfAFrameAtTheScreenSize) {
  auto r = runGame({"--headless", "--level", "1", "--frames", "3", "--screenshot", path("a.png"),
                    "--at-frame", "2"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(pngSize(path("a.png")), std::make_pair(1920, 1080));
  r = runGame({"--headless", "--level", "1", "--size", "640x360", "--frames", "10", "--screenshot",
               path("b.png"), "--at-frame", "0"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(pngSize(path("b.png")), std::make_pair(640, 360));
}

TEST_F(InputRun, TakingAPictureChangesNothingInTheRun) {
  writeFile(path("in.txt"), "600 key-down space\n601 key-up space\n");
  auto run = [&](std::vector<std::string> extra, const std::string& report) {
    std::vector<std::string> args{"--headless", "--level",      "1",        "--frames", "900",
                                  "--input",    path("in.txt"), "--report", report};
    args.insert(args.end(), extra.begin(), extra.end());
    const auto r = runGame(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out + readFile(report);
  };
  EXPECT_EQ(run({"--screenshot", path("s.png"), "--at-frame", "650"}, path("a.json")),
            run({}, path("b.json")));
}

TEST_F(InputRun, TelevisionAutoplayAndMenuOptionsRun) {
  const auto r = runGame({"--headless", "--frames", "5", "--tv", "--autoplay", "--menu", "touch"});
  EXPECT_EQ(r.status, 0) << r.err;
}



}  // namespace
