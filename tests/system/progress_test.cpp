// The progress file through the built game, headless: damaged files kept aside, copies of the
// game saving at once, saves that fail, and what the player sees of them.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/system/run_game.h"

namespace {

namespace fs = std::filesystem;
using testing_support::loadPicture;
using testing_support::makeTempDir;
using testing_support::Picture;
using testing_support::pixel;
using testing_support::readFile;
using testing_support::runGame;
using testing_support::startGame;
using testing_support::writeFile;
using testing_support::writeQuickLevel;

// The text serves both as input and as the exact bytes expected back from the game, so a change of
// a space, a newline or an attribute here breaks the comparisons with stored files. There is no
// newline after the root's end tag.
std::string progressFile(int level, int best) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
         "<XmlData xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
         "  <MaxAllowLevel>" +
         std::to_string(level) + "</MaxAllowLevel>\n  <BestScore>" + std::to_string(best) +
         "</BestScore>\n</XmlData>";
}

/// The log lines about files in `dir` (the menu logs a line of its own).
std::vector<std::string> linesAbout(const std::string& dir, const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  // Keeps a line only when it starts with the folder's path; the added slash stops a sibling
  // folder whose name merely begins the same from matching. Order is kept, as callers index the
  // result.
  for (std::string line; std::getline(in, line);)
    if (line.rfind(dir + "/", 0) == 0) out.push_back(line);
  return out;
}

// lstat looks at the entry itself, so a symbolic link is reported as a link and not as its target.
// A missing entry comes back with inode 0 and mode 0. The return type needs the word struct, since
// the function stat hides the type's name.
struct stat entry(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) st.st_ino = 0;
  return st;
}

/// A scratch folder that goes with the test.
class Scratch {
 public:
  Scratch() : dir_(makeTempDir()) {}
  // A copy would remove the same folder a second time, and while the other object still uses it.
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  ~Scratch() {
    std::error_code ec;
    // A test may have left the folder at 0555, where a user other than root cannot delete entries,
    // so write permission has to return before remove_all. The error_code overloads keep the
    // destructor from throwing.
    fs::permissions(dir_, fs::perms(0755), ec);
    fs::remove_all(dir_, ec);
  }
  [[nodiscard]] const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
};

// --- damaged files -----------------------------------------------------------------------------

struct DamagedCase {
  // Becomes the last part of the test's name, so it must be unique in the suite and hold only
  // letters, digits or underscores.
  const char* name;
  // Gets the path of the progress file, where nothing exists yet, and must create the damaged
  // entry there.
  std::function<void(const std::string& file)> make;
};

class DamagedProgress : public testing::TestWithParam<DamagedCase> {};

// The menu's start finds the file damaged: one line says why, the file is kept beside it under
// a name the next line gives, and the game goes on from level 1 as before.
TEST_P(DamagedProgress, IsKeptAsideByTheMenusFirstSave) {
  const Scratch data, scratch;
  const std::string file = data.dir() + "/levels.xml";
  GetParam().make(file);
  // Taken before the run, because the inode and type noted here are what the kept entry is
  // compared with afterwards.
  const struct stat before = entry(file);
  // Contents are compared only for short regular files: opening a fifo to read would block with no
  // writer, a folder has no bytes to read, and the 100 MB file is not worth loading.
  const bool small = S_ISREG(before.st_mode) && before.st_size < 4096;
  const std::string bytes = small ? readFile(file) : "";
  const std::string report = scratch.dir() + "/report.json";

  const auto r =
      runGame({"--headless", "--frames", "30", "--data-dir", data.dir(), "--report", report});

  ASSERT_EQ(r.status, 0) << r.err;
  const auto out = linesAbout(data.dir(), r.out);
  ASSERT_EQ(out.size(), 2u) << r.out;
  EXPECT_EQ(out[0].rfind(file + ": ", 0), 0u) << out[0];
  // The second line repeats the first in full and adds the new name, so the reason and the place
  // stand together in the log.
  EXPECT_EQ(out[1], out[0] + "; kept the damaged file as " + file + ".damaged");
  const struct stat kept = entry(file + ".damaged");
  EXPECT_EQ(kept.st_ino, before.st_ino) << "the very entry is kept, not a copy";
  // Masks out the permissions and compares the kind alone: a link must still be a link, a fifo
  // still a fifo.
  EXPECT_EQ(kept.st_mode & S_IFMT, before.st_mode & S_IFMT);
  if (small) {
    EXPECT_EQ(readFile(file + ".damaged"), bytes);
  }
  // A fresh file with level 1 and score 0 has taken the old path; nothing of the damaged one, such
  // as its level 9, is carried over.
  EXPECT_EQ(readFile(file), progressFile(1, 0));
  const auto j = nlohmann::json::parse(readFile(report));
  EXPECT_EQ(j["maxAllowLevel"], 1);
  EXPECT_TRUE(j["saveError"].is_null()) << j["saveError"];
}

// The cases range from broken text to entries that are no regular file. In the truncated one, 170
// characters end just after "9</Ma", so the level's digit is there but its end tag is cut off.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedProgress,
    testing::Values(
        DamagedCase{"strayByteAfterTheRoot",
                    [](const std::string& f) { writeFile(f, progressFile(9, 4200) + "x"); }},
        DamagedCase{
            "truncatedTail",
            [](const std::string& f) { writeFile(f, progressFile(9, 4200).substr(0, 170)); }},
        DamagedCase{"hundredMegabytesStartingWell",
                    [](const std::string& f) {
                      writeFile(f, progressFile(9, 4200));
                      // Growing the file fills it with zero bytes, so a complete document is
                      // followed by NULs up to 104,857,600 bytes.
                      fs::resize_file(f, 100u << 20);
                    }},
        DamagedCase{"empty", [](const std::string& f) { writeFile(f, ""); }},
        DamagedCase{"notUtf8",
                    [](const std::string& f) {
                      // In UTF-8 the byte E9 opens a three-byte sequence, but "<" follows it,
                      // which cannot continue one.
                      writeFile(f,
                                "<XmlData><MaxAllowLevel>9\xE9</MaxAllowLevel>"
                                "<BestScore>1</BestScore></XmlData>");
                    }},
        DamagedCase{"billionLaughs",
                    [](const std::string& f) {
                      std::string doc =
                          "<?xml version=\"1.0\"?>\n<!DOCTYPE XmlData [<!ENTITY l0 \"lol\">";
                      // Entity l1 is ten times l0, l2 ten times l1, and so on: l9 would expand to
                      // 10^9 copies of "lol", 3,000,000,000 bytes, from a document of less than 1
                      // KB.
                      for (int i = 1; i < 10; ++i) {
                        doc += "<!ENTITY l" + std::to_string(i) + " \"";
                        for (int k = 0; k < 10; ++k) doc += "&l" + std::to_string(i - 1) + ";";
                        doc += "\">";
                      }
                      writeFile(f, doc +
                                       "]><XmlData><MaxAllowLevel>&l9;</MaxAllowLevel>"
                                       "<BestScore>1</BestScore></XmlData>");
                    }},
        DamagedCase{
            "linkToPasswd",
            [](const std::string& f) { ASSERT_EQ(::symlink("/etc/passwd", f.c_str()), 0); }},
        DamagedCase{"fifo", [](const std::string& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }},
        DamagedCase{"folder",
                    [](const std::string& f) {
                      // The folder is not empty, so it cannot be got out of the way by a plain
                      // rmdir.
                      fs::create_directory(f);
                      writeFile(f + "/inside", "kept");
                    }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(DamagedProgressAgain, ASecondDamagedFileIsKeptUnderAStampedName) {
  const Scratch data;
  const std::string file = data.dir() + "/levels.xml";
  // The first run uses up the plain ".damaged" name, so the second run finds it taken.
  writeFile(file, "first damage");
  ASSERT_EQ(runGame({"--headless", "--frames", "5", "--data-dir", data.dir()}).status, 0);
  writeFile(file, "second damage");

  const auto r = runGame({"--headless", "--frames", "5", "--data-dir", data.dir()});

  const auto out = linesAbout(data.dir(), r.out);
  ASSERT_EQ(out.size(), 2u) << r.out;
  const std::string mark = "; kept the damaged file as ";
  const std::string kept = out[1].substr(out[1].find(mark) + mark.size());
  EXPECT_EQ(kept.rfind(file + ".damaged-", 0), 0u) << kept;
  EXPECT_EQ(readFile(kept), "second damage");
  // The earlier kept file must not be overwritten by the later one.
  EXPECT_EQ(readFile(file + ".damaged"), "first damage");
}

// --- two copies of the game at once ------------------------------------------------------------

// Level 3 and level 5 won at the same moment into one folder: the file ends with level 6
// unlocked every time, and neither copy's save fails.
TEST(TwoCopies, WinningAtOnceKeepsTheHigherLevel) {
  // Which save comes first depends on timing, so one round proves little; a new folder per round
  // makes both copies start without a stored file.
  for (int round = 0; round < 20; ++round) {
    const Scratch data;
    // Starts the game and returns without waiting. Both copies must be started before the first
    // wait, or they would run one after the other.
    auto play = [&](int level) {
      return startGame({"--headless", "--level", std::to_string(level), "--autoplay", "--seconds",
                        "200", "--data-dir", data.dir()});
    };
    auto third = play(3);
    auto fifth = play(5);
    const auto a = third.wait();
    const auto b = fifth.wait();
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    // The next level's name, then the win panel's button count: no failed save in between.
    ASSERT_EQ(a.out, "Level4\n4\n") << "round " << round;
    ASSERT_EQ(b.out, "Level6\n4\n") << "round " << round;
    const std::string stored = readFile(data.dir() + "/levels.xml");
    // Winning level 3 unlocks only 4. If that copy saved last and simply wrote its own value, the
    // file would hold 4 instead of 6.
    ASSERT_NE(stored.find("<MaxAllowLevel>6</MaxAllowLevel>"), std::string::npos)
        << "round " << round << ": " << stored;
  }
}

// --- saves that fail ---------------------------------------------------------------------------

struct FailingFolder {
  const char* name;
  std::function<void(const std::string& dir)> spoil;
  const char* reason;
  // Set for a folder spoiled by permissions alone, which root bypasses; the save would then
  // succeed, so the test is skipped.
  bool rootIgnores = false;
};

class FailingSave : public testing::TestWithParam<FailingFolder> {};

// Winning level 1 cannot be saved: the run still ends as asked, the report says why next to
// the level held in memory, and the stored file is as it was.
TEST_P(FailingSave, IsInTheReportAndTheFileIsUnchanged) {
  const FailingFolder& c = GetParam();
  if (c.rootIgnores && ::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  const Scratch data, scratch;
  const std::string file = data.dir() + "/levels.xml";
  writeFile(file, progressFile(1, 0));
  // Comes after the progress file is written, since a read-only folder would refuse the new file.
  // The level, input and report live in the scratch folder for the same reason.
  c.spoil(data.dir());
  const std::string level = scratch.dir() + "/Level1.json", input = scratch.dir() + "/input.txt";
  const std::string report = scratch.dir() + "/report.json";
  writeQuickLevel(level);
  writeFile(input, "500 key-down space\n560 key-up space\n");

  const auto r = runGame({"--headless", "--scene-file", level, "--frames", "900", "--input", input,
                          "--data-dir", data.dir(), "--report", report});

  ASSERT_EQ(r.status, 0) << r.err;
  const auto j = nlohmann::json::parse(readFile(report));
  EXPECT_EQ(j["maxAllowLevel"], 2) << "memory keeps the win";
  ASSERT_TRUE(j["saveError"].is_string()) << j.dump();
  const std::string message = j["saveError"];
  EXPECT_EQ(message.rfind(file + ": ", 0), 0u) << message;
  EXPECT_NE(message.find(c.reason), std::string::npos) << message;
  // The report and the log must carry the same message, word for word.
  EXPECT_NE(r.out.find(message + "\n"), std::string::npos) << "logged too: " << r.out;
  EXPECT_EQ(readFile(file), progressFile(1, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, FailingSave,
    testing::Values(FailingFolder{"lockFileIsAFolder",
                                  [](const std::string& d) {
                                    // A folder at the lock file's path cannot be opened for
                                    // writing, not even by root.
                                    fs::create_directory(d + "/levels.xml.lock");
                                  },
                                  "cannot open its lock file"},
                    FailingFolder{"readOnlyFolder",
                                  [](const std::string& d) { fs::permissions(d, fs::perms(0555)); },
                                  "Permission denied", true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ReadOnlyProgress, AWinIsSavedAndTheFileStaysReadOnly) {
  const Scratch data, scratch;
  const std::string file = data.dir() + "/levels.xml";
  writeFile(file, progressFile(1, 0));
  // Only the file is read-only here; its folder stays writable, unlike the readOnlyFolder case,
  // where the save fails.
  fs::permissions(file, fs::perms(0444));
  const std::string level = scratch.dir() + "/Level1.json", input = scratch.dir() + "/input.txt";
  writeQuickLevel(level);
  writeFile(input, "500 key-down space\n560 key-up space\n");

  const auto r = runGame({"--headless", "--scene-file", level, "--frames", "900", "--input", input,
                          "--data-dir", data.dir()});

  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(readFile(file), progressFile(2, 10));
  // The mask drops the file type bits, leaving the permissions to compare.
  EXPECT_EQ(entry(file).st_mode & 07777, 0444u);
}

// --- what the player sees --------------------------------------------------------------------

// A menu whose first save fails shows the notice over itself at the top of a 1280x720 screen,
// and nothing else of the picture changes.
TEST(SaveNotice, IsInTheScreenshot) {
  const Scratch good, broken, scratch;
  // The menu saves at its start, so blocking the lock file is enough to bring up the notice
  // without playing a level.
  fs::create_directory(broken.dir() + "/levels.xml.lock");
  auto shoot = [&](const Scratch& data, const std::string& name) {
    const std::string png = scratch.dir() + "/" + name + ".png";
    const auto r = runGame({"--headless", "--size", "1280x720", "--frames", "40", "--screenshot",
                            png, "--at-frame", "30", "--data-dir", data.dir()});
    EXPECT_EQ(r.status, 0) << r.err;
    return loadPicture(png);
  };
  const Picture plain = shoot(good, "plain");
  const Picture noticed = shoot(broken, "noticed");
  ASSERT_TRUE(plain && noticed) << IMG_GetError();
  ASSERT_EQ(noticed->w, 1280);
  ASSERT_EQ(noticed->h, 720);

  int changed = 0, lowest = -1;
  for (int y = 0; y < noticed->h; ++y)
    for (int x = 0; x < noticed->w; ++x)
      if (pixel(*plain, x, y) != pixel(*noticed, x, y)) {
        ++changed;
        // Rows are visited from top to bottom, so the last value stored is the lowest changed row;
        // it stays -1 if the pictures are equal.
        lowest = y;
      }
  // More than 51,200 changed pixels, the area of 40 full rows, while the next check keeps them all
  // above row 180.
  EXPECT_GT(changed, 1280 * 40) << "a band across the top with the message";
  EXPECT_LT(lowest, 720 / 4) << "the notice stays at the top";
}

}  // namespace
