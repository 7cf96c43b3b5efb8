// Every finished level is kept as a replay, and a replay plays to the result it recorded: a day's
// play by the bot and the model of a person, replayed headless; replays of changed levels, of
// other versions and damaged files refused in one line; export and import.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/system/run_game.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameRun;
using testing_support::makeTempDir;
using testing_support::readFile;
using testing_support::runGame;
using testing_support::RunResult;
using testing_support::startGame;
using testing_support::writeFile;

std::vector<fs::path> keptReplays(const std::string& dataDir) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(fs::path(dataDir) / "replays", ec))
    if (e.path().extension() == ".cbreplay") out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

/// The lines of the game's error output that are not the sound device's or the renderer's.
int lines(const std::string& err) {
  return static_cast<int>(std::count(err.begin(), err.end(), '\n'));
}

/// A copy of every file the data folder holds, by name, to see that nothing changed.
std::map<std::string, std::string> snapshot(const std::string& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) out[e.path().string()] = readFile(e.path().string());
  return out;
}

class Replays : public ::testing::Test {
 protected:
  /// Plays `file` headless; the report's "replay" object.
  nlohmann::json replay(const fs::path& file, std::vector<std::string> more = {}) {
    const std::string report = scratch + "/replay-report.json";
    fs::remove(report);
    std::vector<std::string> args = {"--headless", "--replay", file.string(), "--data-dir",
                                     dir,          "--report", report};
    args.insert(args.end(), more.begin(), more.end());
    last = runGame(args);
    if (!fs::exists(report)) return nullptr;
    return nlohmann::json::parse(readFile(report))["replay"];
  }
  /// The bot plays Level1 to its end in the data folder; the replays kept there then.
  std::vector<fs::path> botWinsLevel1() {
    const RunResult run =
        runGame({"--headless", "--level", "1", "--autoplay", "--seconds", "45", "--data-dir", dir});
    EXPECT_EQ(run.status, 0) << run.err;
    return keptReplays(dir);
  }
  std::string dir = makeTempDir();
  std::string scratch = makeTempDir();  // what the tests write besides the game's data
  RunResult last;
};

TEST_F(Replays, ADaysPlayReplaysToTheSamePointsStarsAndTimeLeft) {
  // The win panel's "next" (Return, once the panel is up) takes the bot from Level1 on to
  // Level2 in the same run; a person plays others on their own seeds; one plays with a slower
  // game and the aim line, in a folder of its own, and is imported.
  const std::string next = scratch + "/next.txt";
  writeFile(next, "2400 key-down return\n2402 key-up return\n");
  // A player's clicks, taps and key presses, as an input script gives them.
  const std::string clicks = scratch + "/clicks.txt";
  writeFile(clicks,
            "600 pointer-down 900 600\n602 pointer-up 900 600\n800 pointer-down 300 500\n"
            "801 pointer-up 300 500\n1000 touch-began 1 500 500\n1003 touch-ended 1 500 500\n"
            "1200 key-down space\n1210 key-up space\n");
  const std::string assisted = makeTempDir();
  writeFile(assisted + "/settings.json",
            R"({"version": 1, "play": {"gameSpeed": 80, "aimLine": true}})");
  const std::vector<std::vector<std::string>> days = {
      {"--level", "1", "--autoplay", "--input", next, "--seconds", "160", "--data-dir", dir},
      {"--level", "3", "--autoplay", "human", "--seed", "5", "--seconds", "100", "--data-dir", dir},
      {"--level", "7", "--autoplay", "human", "--seed", "9", "--seconds", "100", "--data-dir", dir},
      {"--level", "16", "--autoplay", "--seed", "4", "--seconds", "100", "--data-dir", dir},
      {"--level", "4", "--input", clicks, "--seconds", "100", "--data-dir", dir},
      {"--level", "9", "--autoplay", "human", "--seed", "2", "--seconds", "100", "--data-dir",
       assisted},
  };
  std::vector<GameRun> runs;
  for (auto args : days) {
    args.push_back("--headless");
    runs.push_back(startGame(args));
  }
  for (auto& r : runs) {
    const RunResult done = r.wait(std::chrono::seconds(60));
    ASSERT_EQ(done.status, 0) << done.err;
  }
  const auto fromAssisted = keptReplays(assisted);
  ASSERT_EQ(fromAssisted.size(), 1u);
  const RunResult imported =
      runGame({"--import-replay", fromAssisted[0].string(), "--data-dir", dir});
  ASSERT_EQ(imported.status, 0) << imported.err;

  const auto kept = keptReplays(dir);
  std::vector<std::string> levels;
  for (const auto& f : kept)
    levels.push_back(f.filename().string().substr(0, f.filename().string().find('-')));
  EXPECT_EQ(levels, (std::vector<std::string>{"Level1", "Level16", "Level2", "Level3", "Level4",
                                              "Level7", "Level9"}));
  const auto before = snapshot(dir);
  int assistedRuns = 0;
  for (const auto& file : kept) {
    const nlohmann::json r = replay(file);
    ASSERT_EQ(last.status, 0) << file << ": " << last.err;
    ASSERT_TRUE(r.is_object()) << file;
    EXPECT_TRUE(r["same"].get<bool>()) << file << ": " << r.dump();
    for (const char* field : {"points", "stars", "timeLeft", "won"})
      EXPECT_EQ(r["played"][field], r["recorded"][field]) << file << " " << field;
    assistedRuns += r["recorded"]["assisted"].get<bool>();
  }
  EXPECT_EQ(assistedRuns, 1);
  // Nothing a replay did was stored: no scores, no progress, no settings, no new replay.
  const auto after = snapshot(dir);
  EXPECT_EQ(after.size(), before.size());
  for (const auto& [file, bytes] : before) EXPECT_EQ(after.at(file), bytes) << file;
}

TEST_F(Replays, AReplayOfAChangedLevelOrAnotherVersionIsRefusedInOneLine) {
  const auto kept = botWinsLevel1();
  ASSERT_EQ(kept.size(), 1u);
  const std::string text = readFile(kept[0].string());

  // The level's own file, copied as it is, plays; with one block moved it is refused.
  nlohmann::json level =
      nlohmann::json::parse(readFile(std::string(CANDYBEAM_ASSET_DIR) + "/scenes/Level1.json"));
  fs::create_directories(scratch + "/same");
  fs::create_directories(scratch + "/moved");
  fs::copy_file(std::string(CANDYBEAM_ASSET_DIR) + "/scenes/Level1.json",
                scratch + "/same/Level1.json");
  const nlohmann::json same = replay(kept[0], {"--scene-file", scratch + "/same/Level1.json"});
  ASSERT_TRUE(same.is_object()) << last.err;
  EXPECT_TRUE(same["same"].get<bool>()) << last.err;
  bool moved = false;
  for (auto& o : level["objects"])
    for (const auto& c : o.value("components", nlohmann::json::array()))
      if (!moved && c.value("type", "") == "Cube") {
        o["position"][0] = o["position"][0].get<double>() + 0.5;
        moved = true;
      }
  ASSERT_TRUE(moved);
  writeFile(scratch + "/moved/Level1.json", level.dump());
  replay(kept[0], {"--scene-file", scratch + "/moved/Level1.json"});
  EXPECT_EQ(last.status, 2);
  EXPECT_EQ(lines(last.err), 1) << last.err;
  EXPECT_NE(last.err.find("another version of Level1's files"), std::string::npos) << last.err;

  // One made by another version of the game.
  nlohmann::json other = nlohmann::json::parse(text);
  other["game"] = "0.0.1-other";
  writeFile(scratch + "/other.cbreplay", other.dump());
  EXPECT_TRUE(replay(scratch + "/other.cbreplay").is_null());
  EXPECT_EQ(last.status, 2);
  EXPECT_NE(last.err.find("other.cbreplay: made by game version 0.0.1-other"), std::string::npos)
      << last.err;

  // A result that the replay does not reach is told as a failure, in one line.
  nlohmann::json wrong = nlohmann::json::parse(text);
  wrong["result"]["points"] = wrong["result"]["points"].get<int>() + 10;
  writeFile(scratch + "/wrong.cbreplay", wrong.dump());
  const nlohmann::json r = replay(scratch + "/wrong.cbreplay");
  EXPECT_EQ(last.status, 2);
  EXPECT_FALSE(r["same"].get<bool>());
  EXPECT_NE(last.err.find("wrong.cbreplay: recorded"), std::string::npos) << last.err;
  EXPECT_EQ(lines(last.err), 1) << last.err;
}

TEST_F(Replays, DamagedFilesAreRefusedInOneLineByPlayAndImportAlike) {
  const auto kept = botWinsLevel1();
  ASSERT_EQ(kept.size(), 1u);
  const nlohmann::json good = nlohmann::json::parse(readFile(kept[0].string()));
  auto with = [&](auto change) {
    nlohmann::json d = good;
    change(d);
    return d.dump();
  };
  struct Case {
    std::string name, text, says;
  };
  const std::vector<Case> cases = {
      {"empty", "", "empty file"},
      {"text", "not a replay", "not a replay file"},
      {"version", with([](auto& d) { d["version"] = 7; }), "replay format version 7"},
      {"game", with([](auto& d) { d["game"] = "9.9.9"; }), "made by game version 9.9.9"},
      {"missing", with([](auto& d) { d.erase("frames"); }), "frames is missing"},
      {"field", with([](auto& d) { d["result"]["stars"] = "three"; }), "result.stars is not"},
      {"large", with([](auto& d) { d["pad"] = std::string(5 << 20, 'x'); }), "larger than 4 MiB"},
      {"path", with([](auto& d) { d["level"] = "../../../tmp/Level1"; }), "level is not"},
      {"ghostPoints", with([](auto& d) { d["ghost"]["points"][0] = 1.5; }),
       "ghost.points[0] is not a whole number"},
      {"ghostBeam", with([](auto& d) {
         d["ghost"]["beam"] = {{1, 0, 0, 0, 1e30}};
       }),
       "ghost.beam[0] is out of range"},
  };
  const auto before = snapshot(dir);
  for (const Case& c : cases) {
    const std::string file = makeTempDir() + "/" + c.name + ".cbreplay";
    writeFile(file, c.text);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--headless", "--replay", file, "--data-dir", dir},
          std::vector<std::string>{"--import-replay", file, "--data-dir", dir}}) {
      const RunResult r = runGame(args);
      EXPECT_EQ(r.status, 2) << c.name << " " << args[0];
      EXPECT_EQ(lines(r.err), 1) << c.name << ": " << r.err;
      EXPECT_NE(r.err.find(file), std::string::npos) << c.name << ": " << r.err;
      EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
    }
  }
  EXPECT_EQ(snapshot(dir), before);
}

TEST_F(Replays, ExportCopiesAKeptReplayOutAndImportKeepsItUnderTheGamesOwnName) {
  const auto kept = botWinsLevel1();
  ASSERT_EQ(kept.size(), 1u);
  const std::string out = makeTempDir() + "/mine.cbreplay";
  const RunResult exported =
      runGame({"--export-replay", kept[0].filename().string(), "--to", out, "--data-dir", dir});
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(readFile(out), readFile(kept[0].string()));

  // Imported elsewhere it is named as the game names its own and plays the same.
  const std::string other = makeTempDir();
  const RunResult imported = runGame({"--import-replay", out, "--data-dir", other});
  ASSERT_EQ(imported.status, 0) << imported.err;
  const auto there = keptReplays(other);
  ASSERT_EQ(there.size(), 1u);
  EXPECT_EQ(there[0].filename(), kept[0].filename());
  EXPECT_TRUE(replay(there[0])["same"].get<bool>()) << last.err;

  // Only a replay goes out, and only to a file.
  writeFile(dir + "/notes.txt", "hello");
  EXPECT_EQ(runGame({"--export-replay", dir + "/notes.txt", "--to", out, "--data-dir", dir}).status,
            2);
  EXPECT_EQ(runGame({"--export-replay", kept[0].string(), "--to", dir, "--data-dir", dir}).status,
            2);
  EXPECT_EQ(runGame({"--export-replay", kept[0].string(), "--data-dir", dir}).status, 2);
}

}  // namespace

TEST_F(Replays, TheNextRunOfALevelIsMeasuredAgainstItsBestKeptRun) {
  const auto kept = botWinsLevel1();
  ASSERT_EQ(kept.size(), 1u);
  const nlohmann::json best = nlohmann::json::parse(readFile(kept[0].string()));
  const nlohmann::json& track = best["ghost"];
  ASSERT_FALSE(track["beam"].empty()) << "the bot fired";
  const int bestPoints = best["result"]["points"].get<int>();
  // A frame a little after the best run's first shot began, where its beam showed.
  const double firstShot = track["beam"][0][0].get<double>();
  const std::string frames = std::to_string(static_cast<int>(firstShot * 60) + 3);

  const std::string report = scratch + "/ghost.json";
  auto ghostAfter = [&](const std::string& settings) {
    writeFile(dir + "/settings.json", settings);
    fs::remove(report);
    last = runGame(
        {"--headless", "--level", "1", "--frames", frames, "--data-dir", dir, "--report", report});
    EXPECT_EQ(last.status, 0) << last.err;
    return nlohmann::json::parse(readFile(report)).value("ghost", nlohmann::json());
  };
  // Nobody plays: the best run's points by then are ahead of this run's none.
  const nlohmann::json on = ghostAfter(R"({"version": 1, "play": {"ghostBeam": true}})");
  ASSERT_TRUE(on.is_object()) << last.err;
  EXPECT_EQ(on["best"].get<int>(), bestPoints);
  const int bestNow = on["bestNow"].get<int>();
  const auto& points = track["points"];
  EXPECT_NE(std::find(points.begin(), points.end(), bestNow), points.end());
  EXPECT_EQ(on["readout"].get<std::string>(),
            bestNow == 0 ? "Even with best run" : std::to_string(bestNow) + " behind best run");
  EXPECT_TRUE(on["beamShowing"].get<bool>());
  EXPECT_TRUE(on["readoutShowing"].get<bool>());
  // The beam is an option, off unless chosen; the readout shows either way.
  const nlohmann::json off = ghostAfter(R"({"version": 1})");
  ASSERT_TRUE(off.is_object());
  EXPECT_FALSE(off["beamShowing"].get<bool>());
  EXPECT_EQ(off["readout"], on["readout"]);
  // At the level's end the line goes with the score display it stands under.
  last = runGame({"--headless", "--level", "1", "--autoplay", "--seconds", "45", "--data-dir", dir,
                  "--report", report});
  EXPECT_FALSE(nlohmann::json::parse(readFile(report))["ghost"]["readoutShowing"].get<bool>());

  // Best runs recorded against other level files measure nothing.
  for (const fs::path& file : keptReplays(dir)) {
    nlohmann::json other = nlohmann::json::parse(readFile(file.string()));
    other["levelHash"] = "0000";
    writeFile(file.string(), other.dump());
  }
  EXPECT_TRUE(ghostAfter(R"({"version": 1})").is_null());
}
