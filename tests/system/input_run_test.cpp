// Whole runs driven by input scripts: replay, record, malformed scripts, pictures, options.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <system_error>

#include "tests/system/run_game.h"

namespace {

using testing_support::makeTempDir;
using testing_support::pngSize;
using testing_support::readFile;
using testing_support::runGame;
using testing_support::writeFile;
using testing_support::EnvChange;

// Shared by the tests below: a folder for each test, removed when the test is over, and a way to
// play level 1 from a script. Scripts, records, reports and pictures all go into that folder.
class InputRun : public ::testing::Test {
 protected:
  ~InputRun() override {
    // The overload with an error code reports a failure instead of throwing. An exception leaving
    // a destructor would end the whole test program, and a folder left behind is no reason for
    // that.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string dir = makeTempDir();
  // Only joins the names; nothing is created, so a test can also use it for a path that must not
  // exist.
  std::string path(const std::string& name) const { return dir + "/" + name; }
  /// Level 1 for 20 s with this script; returns the report.
  nlohmann::json playLevel1(const std::string& script) {
    // Each call writes in.txt and r.json under the same names, so a test may call this several
    // times but has to take what it needs from the returned report, not from the files.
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

// The base InputRun already is a testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class FireThroughEveryInput : public InputRun, public ::testing::WithParamInterface<FireWay> {};

// Play starts after the loading screen and the countdown (9 s); the first shot lands a candy.
TEST_P(FireThroughEveryInput, ReplayedShotScores) {
  // The run without input comes first as the measure: it scores nothing, so points in the second
  // run can only come from the script.
  EXPECT_EQ(playLevel1("")["points"], 0);
  EXPECT_GT(playLevel1(GetParam().script)["points"], 0) << GetParam().script;
}

// Play starts at frame 540 (9 s at 60 frames a second), so these shots fall one second into it.
// Return and pad A go down at 599 and up at 600, which puts their release, not their press, on the
// frame where the other rows press. The Finger row also has a comment line, which the script
// reader must skip.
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

// The script is untidy on purpose of the check: it has a comment and extra spaces, and the record
// must come out without them. Replaying that record must then give the same record again. The
// fractions, such as 100.25 and -0.375, are exact in binary, so they can be written and read back
// without rounding.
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
  // Returns the log only; the record and the report are compared from their files below.
  auto run = [&](const std::string& input, const std::string& record, const std::string& report) {
    const auto r = runGame({"--headless", "--level", "1", "--frames", "1500", "--input", input,
                            "--record", record, "--report", report});
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
  };
  // The order matters: the second run reads the record that the first one writes.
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
  // Without points the two runs could be equal merely because no shot was fired in either.
  EXPECT_GT(report["points"], 0);
  EXPECT_EQ(readFile(path("r2.json")), readFile(path("r1.json")));
}

struct BadScript {
  const char* name;
  const char* text;
  const char* reason;  ///< what follows "FILE:"
};

// Takes folder and path() from InputRun and its rows through the parameter interface, as
// FireThroughEveryInput does.
class MalformedScripts : public InputRun, public ::testing::WithParamInterface<BadScript> {};

TEST_P(MalformedScripts, StopBeforeAnyFrameNamingFileAndLine) {
  const std::string file = path("bad.txt");
  writeFile(file, GetParam().text);
  const auto r = runGame({"--headless", "--level", "1", "--frames", "10", "--input", file,
                          "--record", path("rec.txt"), "--report", path("r.json")});
  EXPECT_EQ(r.status, 2);
  // The whole error text is compared, so only the first fault is named and nothing follows it.
  EXPECT_EQ(r.err, "candybeam: " + file + ":" + GetParam().reason + "\n");
  EXPECT_TRUE(r.out.empty());
  // readFile gives an empty text for a file that is not there.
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

// Every file the command line names, at a path that cannot serve: missing (under the test's
// own folder), a folder, a FIFO nobody opens the other end of, a device, a file too large to be
// what it says, and files whose text would make a huge message. Each ends the run at once or
// when the file is due, with status 2 and one short line naming the file; none may hang.
TEST_F(InputRun, UnusablePathsStopTheRunInOneLine) {
  const std::string missing = path("missing");
  const std::string fifo = path("fifo");
  // Opening a FIFO normally waits until someone opens the other end, so a game that opens a path
  // before looking at its kind would hang here.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A byte past what such a file may have, with no disk spent on it.
  const auto tooLong = [&](const std::string& name, std::uintmax_t most) {
    // resize_file only works on a file that exists, so an empty one is made first.
    writeFile(path(name), "");
    std::filesystem::resize_file(path(name), most + 1);
    return path(name);
  };
  // 16 << 20 is 16777216 bytes, or 16 MiB, and the file gets one byte more. The scene file below
  // does the same with 64 MiB.
  const std::string tooLongScript = tooLong("long.txt", std::uintmax_t{16} << 20);
  const std::string tooLongScene = tooLong("long.json", std::uintmax_t{64} << 20);
  const std::string hugeLine = path("line.txt");
  writeFile(hugeLine, "0 key-down " + std::string(500000, 'q') + "\n");
  const std::string hugeField = path("field.json");
  writeFile(hugeField, R"({"objects": [{"name": "A", "components": [{"type": "Sprite", "art": ")" +
                           std::string(500000, 'y') + R"("}]}]})");
  struct Case {
    std::vector<std::string> args;
    std::string err;  ///< how the line after "candybeam: " starts
  };
  const std::string atFrame = "--at-frame";
  // The first two groups are files the game reads, the others files it writes. Reading /dev/zero
  // never comes to an end, and /dev/full can be opened but refuses what is written to it, so both
  // must be turned down for not being files. The screenshot rows ask for frame 2 of 5, which is
  // valid, so only the path can be at fault.
  const std::vector<Case> cases{
      {{"--input", missing + "/in.txt"}, missing + "/in.txt: cannot open the input script"},
      {{"--input", dir}, dir + ": not a file, so no input script"},
      {{"--input", fifo}, fifo + ": not a file, so no input script"},
      {{"--input", "/dev/zero"}, "/dev/zero: not a file, so no input script"},
      {{"--input", tooLongScript},
       tooLongScript + ": larger than the 16 MiB an input script may have"},
      {{"--input", hugeLine}, hugeLine + ":1: unknown key 'qqqq"},
      {{"--scene-file", missing + "/Level.json"}, missing + "/Level.json: cannot open the file"},
      {{"--scene-file", dir}, dir + ": not a file"},
      {{"--scene-file", fifo}, fifo + ": not a file"},
      {{"--scene-file", "/dev/zero"}, "/dev/zero: not a file"},
      {{"--scene-file", tooLongScene},
       tooLongScene + ": larger than the 64 MiB a scene file may have"},
      {{"--scene-file", hugeField}, hugeField + ": object 'A', field 'Sprite.art': "},
      {{"--record", missing + "/rec.txt"}, "input record " + missing + "/rec.txt: cannot open"},
      {{"--record", dir}, "input record " + dir + ": not a file"},
      {{"--record", fifo}, "input record " + fifo + ": not a file"},
      {{"--record", "/dev/full"}, "input record /dev/full: not a file"},
      {{"--report", missing + "/r.json"}, "report " + missing + "/r.json: cannot open"},
      {{"--report", dir}, "report " + dir + ": not a file"},
      {{"--report", fifo}, "report " + fifo + ": not a file"},
      {{"--report", "/dev/full"}, "report /dev/full: not a file"},
      {{"--screenshot", missing + "/s.png", atFrame, "2"},
       "screenshot " + missing + "/s.png: cannot open"},
      {{"--screenshot", dir, atFrame, "2"}, "screenshot " + dir + ": not a file"},
      {{"--screenshot", fifo, atFrame, "2"}, "screenshot " + fifo + ": not a file"},
      {{"--screenshot", "/dev/full", atFrame, "2"}, "screenshot /dev/full: not a file"}};
  for (const Case& c : cases) {
    std::vector<std::string> args{"--headless", "--frames", "5"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // Started with a time limit, unlike the other runs here, so a case that hangs fails after 30 s
    // instead of holding up the tests.
    const auto r = testing_support::startGame(args).wait(std::chrono::seconds(30));
    // Adds the option and its path to each failure reported in this round of the loop.
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    ASSERT_FALSE(r.timedOut) << "the run hung";
    EXPECT_EQ(r.status, 2) << r.err;
    // rfind with position 0 can match only at the very start, so this asks whether the text begins
    // with the expected words. The output is cut to 300 characters because a failing case may have
    // printed half a million.
    EXPECT_EQ(r.err.rfind("candybeam: " + c.err, 0), 0u) << r.err.substr(0, 300);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err.substr(0, 300);
    // The long key and the long picture name have 500000 characters each, so this bound holds only
    // if the message shortens them.
    EXPECT_LT(r.err.size(), 1100u);
  }
  // Writing a new file and renaming it over the target would have left an ordinary file here.
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

// Takes the last frame of one run (2 of 0 to 2) and the first of another, so both ends of the
// range work. Without --size the picture is 1920x1080.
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

// The picture is taken at frame 650, after the shot at 600, so a change it made to the play would
// show in the rest of the log or in the report. The log must not mention the picture either.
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

/// The picture in a PNG file as RGBA rows, or empty when it does not load.
std::string pngPixels(const std::string& file) {
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> loaded(IMG_Load(file.c_str()), SDL_FreeSurface);
  if (!loaded) return {};
  // Brings every picture to the bytes R, G, B, A in this order, so two files compare by what they
  // show and not by how they were stored.
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> rgba(
      SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
  if (!rgba) return {};
  std::string pixels;
  // Copied row by row, since a surface may pad its rows: pitch can be more than four bytes a
  // pixel, and the padding has no defined content.
  for (int y = 0; y < rgba->h; ++y)
    pixels.append(static_cast<const char*>(rgba->pixels) + y * rgba->pitch,
                  static_cast<std::size_t>(rgba->w) * 4);
  return pixels;
}

TEST_F(InputRun, PicturesFromTheCacheLookTheSameAndADamagedCacheIsRebuilt) {
  // Points the cache into the test's folder, where it does not exist yet, so the first run starts
  // cold and the player's own cache is not used.
  const std::vector<EnvChange> env{{"XDG_CACHE_HOME", path("cache")}};
  auto shot = [&](const std::string& name) {
    const auto r = runGame({"--headless", "--level", "1", "--frames", "30", "--screenshot",
                            path(name), "--at-frame", "29"},
                           env);
    EXPECT_EQ(r.status, 0) << r.err;
    // A damaged cache must be put right without a word on the error stream.
    EXPECT_EQ(r.err, "");
    return r.out + pngPixels(path(name));
  };
  const std::string cold = shot("cold.png");
  // A picture that does not load gives no pixels, and two such failures would compare equal. At
  // least 1920 x 1080 x 4 = 8294400 bytes of pixels and some log are therefore required first.
  ASSERT_GT(cold.size(), 1920u * 1080u * 4u);
  const std::filesystem::path cached = path("cache") + "/CandyBeam/pictures";
  std::vector<std::filesystem::path> files;
  // The order of a directory listing is not defined, so it is read once and kept: files[i] and
  // intact[i] must stay a pair until the end.
  for (const auto& f : std::filesystem::directory_iterator(cached)) files.push_back(f.path());
  ASSERT_FALSE(files.empty()) << "nothing cached";
  EXPECT_EQ(shot("warm.png"), cold);

  // Every kind of damage at once, over the files: cut short, one byte changed, garbage, empty.
  std::vector<std::string> intact;
  for (std::size_t i = 0; i < files.size(); ++i) {
    // The reference points into intact and holds for this round only, as the next emplace_back may
    // move the strings.
    const std::string& bytes = intact.emplace_back(readFile(files[i].string()));
    std::string damaged;
    // The kinds of damage take turns, so it needs four files to see them all; a fifth is cut in
    // half again. The changed byte and the garbage keep the file's length, so only a check of the
    // content can find them. The default case leaves the text empty.
    switch (i % 4) {
      case 0: damaged = bytes.substr(0, bytes.size() / 2); break;
      case 1: damaged = bytes; damaged[damaged.size() - 7] ^= 0x10; break;
      case 2: damaged = std::string(bytes.size(), 'x'); break;
      default: break;
    }
    // The stream is a temporary and closes at the end of this statement, so the damage is on disk
    // before the next run starts.
    std::ofstream(files[i], std::ios::binary | std::ios::trunc) << damaged;
  }
  EXPECT_EQ(shot("damaged.png"), cold);
  // The files must be the same byte for byte, so writing the cache has to give the same bytes each
  // time, with nothing like a time of writing in them.
  for (std::size_t i = 0; i < files.size(); ++i)
    EXPECT_TRUE(readFile(files[i].string()) == intact[i]) << files[i] << " was not written anew";
  EXPECT_EQ(shot("rebuilt.png"), cold);
}

// Checks only that the options are accepted together and that five frames run to a normal end.
TEST_F(InputRun, TelevisionAutoplayAndMenuOptionsRun) {
  const auto r = runGame({"--headless", "--frames", "5", "--tv", "--autoplay", "--menu", "touch"});
  EXPECT_EQ(r.status, 0) << r.err;
}



}  // namespace
