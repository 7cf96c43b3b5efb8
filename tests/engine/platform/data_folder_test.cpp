/*
 * Checks how progress files in an older folder are brought into the current one, and which folder
 * the engine settles on for its data. Each test builds real files in a ScratchFolder, calls the
 * engine, then reads the places back as name-to-content maps, so a lost, extra or altered file
 * shows as a difference between maps. A table covers single moves with obstacles, and another test
 * races forked processes over the same files. The last tests call dataFolder, some under
 * environment variables that EnvVar sets and puts back.
 */
#include "engine/platform/data_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using Files = std::map<std::string, std::string>;  // name -> content

// Makes the folder even when the map is empty, so a case without old files still starts with an
// empty old folder. Each stream is a temporary that closes at the end of its statement, so the
// bytes are on disk for the next step.
void writeFiles(const fs::path& dir, const Files& files) {
  fs::create_directories(dir);
  for (const auto& [name, content] : files) std::ofstream(dir / name) << content;
}

// A missing folder reads as an empty map, and subfolders are skipped. The old folder nested in the
// new one, or a folder named scores.json, therefore never counts as content.
Files readFiles(const fs::path& dir) {
  Files files;
  if (!fs::is_directory(dir)) return files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::ostringstream ss;
    ss << std::ifstream(entry.path()).rdbuf();
    files[entry.path().filename().string()] = ss.str();
  }
  return files;
}

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "candybeam-data-XXXXXX").string();
    // mkdtemp overwrites the X's in place with a unique suffix, hence the mutable string rather
    // than a constant.
    path_ = mkdtemp(pattern.data());
  }
  ~ScratchFolder() {
    std::error_code ec;
    // A read-only old folder would keep its entries from being deleted, so write permission comes
    // back first. In tests without that folder the call just sets ec, which is ignored.
    fs::permissions(path_ / "new" / "CandyBeam", fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  [[nodiscard]] const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The defaults let a case name only what differs from a plain move. An empty wantNew or wantOld is
// still checked: it means no regular file may be there.
struct MoveCase {
  const char* name = "";
  Files oldFiles = {}, newFiles = {};
  enum Obstacle { None, FolderInTheWay, ReadOnlyOld, NoNewFolder } obstacle = None;
  Files wantNew = {}, wantOld = {};
  std::vector<std::string> wantNotes = {};  // one substring for each note, in order
};

class MoveProgressFiles : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveProgressFiles, NeverLosesAFile) {
  const MoveCase& c = GetParam();
  ScratchFolder scratch;
  // The older place sits inside the new one, as it does in the real data folder.
  const fs::path to = scratch.path() / "new";
  const fs::path from = to / "CandyBeam";
  writeFiles(from, c.oldFiles);
  writeFiles(to, c.newFiles);
  if (c.obstacle == MoveCase::FolderInTheWay) fs::create_directories(to / "scores.json");
  if (c.obstacle == MoveCase::ReadOnlyOld) {
    // Root bypasses permission bits, so the obstacle would not exist. The skip also leaves the
    // test body here.
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    // Read and search rights allow listing and copying, but removing an entry needs write
    // permission on the folder.
    fs::permissions(from, fs::perms::owner_read | fs::perms::owner_exec);
  }
  // For NoNewFolder the target is never created, while the folder in `to` still exists because it
  // holds the old one. Reading `to` below then shows that nothing landed there instead.
  const fs::path target = c.obstacle == MoveCase::NoNewFolder ? scratch.path() / "missing" : to;

  std::vector<std::string> notes;
  engine::moveProgressFiles(from, target, [&](std::string_view l) { notes.emplace_back(l); });

  EXPECT_EQ(readFiles(to), c.wantNew);
  EXPECT_EQ(readFiles(from), c.wantOld);
  // An old folder with nothing left in it must be gone, even if it began empty as in NewOnly.
  EXPECT_EQ(fs::exists(from), !c.wantOld.empty() || c.obstacle == MoveCase::ReadOnlyOld);
  // Must be an assertion that stops the test, since the loop indexes wantNotes by the number of
  // notes.
  ASSERT_EQ(notes.size(), c.wantNotes.size()) << ::testing::PrintToString(notes);
  for (std::size_t i = 0; i < notes.size(); ++i) EXPECT_THAT(notes[i], HasSubstr(c.wantNotes[i]));
}

const Files kProgress = {{"levels.xml", "<old levels/>"},
                         {"scores.json", "{\"old\": 1}"},
                         {"levels.xml.damaged-2", "old broken"}};

INSTANTIATE_TEST_SUITE_P(
    Cases, MoveProgressFiles,
    ::testing::Values(
        MoveCase{.name = "OldOnly",
                 .oldFiles = kProgress,
                 .wantNew = kProgress},
        MoveCase{.name = "OldOnlyLeavesOtherFilesBehind",
                 .oldFiles = {{"levels.xml", "<old/>"}, {"notes.txt", "mine"}},
                 .wantNew = {{"levels.xml", "<old/>"}},
                 .wantOld = {{"notes.txt", "mine"}}},
        MoveCase{.name = "NewOnly",
                 .newFiles = {{"levels.xml", "<new/>"}},
                 .wantNew = {{"levels.xml", "<new/>"}}},
        MoveCase{.name = "BothKeepTheNewAndLeaveTheOld",
                 .oldFiles = kProgress,
                 .newFiles = {{"levels.xml", "<new/>"}},
                 .wantNew = {{"levels.xml", "<new/>"},
                             {"scores.json", "{\"old\": 1}"},
                             {"levels.xml.damaged-2", "old broken"}},
                 .wantOld = {{"levels.xml", "<old levels/>"}},
                 .wantNotes = {"levels.xml is already there; the older"}},
        MoveCase{.name = "AFolderInTheWay",
                 .oldFiles = {{"scores.json", "{}"}},
                 .obstacle = MoveCase::FolderInTheWay,
                 .wantOld = {{"scores.json", "{}"}},
                 .wantNotes = {"scores.json is already there"}},
        MoveCase{.name = "ReadOnlyOldFolderCopies",
                 .oldFiles = {{"levels.xml", "<old/>"}},
                 .obstacle = MoveCase::ReadOnlyOld,
                 .wantNew = {{"levels.xml", "<old/>"}},
                 .wantOld = {{"levels.xml", "<old/>"}},
                 .wantNotes = {"copied it to"}},
        MoveCase{.name = "NowhereToMoveTo",
                 .oldFiles = {{"levels.xml", "<old/>"}},
                 .obstacle = MoveCase::NoNewFolder,
                 .wantOld = {{"levels.xml", "<old/>"}},
                 .wantNotes = {"it stays where it is"}}),
    [](const auto& c) { return std::string(c.param.name); });

// Four copies of the game starting at once on the older layout: whoever moves a file, every file
// ends in the new folder whole, none is removed, and no copy says a file stayed that did not.
TEST(MoveProgressFiles, FourCopiesAtOnceLoseNothing) {
  constexpr int kRounds = 60;
  constexpr int kCopies = 4;
  // How the processes interleave varies from run to run, so the race is repeated, each round on a
  // fresh folder.
  for (int round = 0; round < kRounds; ++round) {
    ScratchFolder scratch;
    const fs::path to = scratch.path() / "new";
    const fs::path from = to / "CandyBeam";
    writeFiles(from, kProgress);
    const fs::path notesDir = scratch.path() / "notes";
    fs::create_directories(notesDir);
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> copies;
    for (int i = 0; i < kCopies; ++i) {
      const pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        ::close(start[1]);
        // The read returns at end of file, which comes only once no process holds the write end.
        // That is why each child closes its own copy first and the parent closes its copy after
        // the last fork.
        char go = 0;
        (void)::read(start[0], &go, 1);  // all start when the pipe closes
        std::ofstream out(notesDir / std::to_string(i));
        engine::moveProgressFiles(from, to, [&](std::string_view l) { out << l << '\n'; });
        // _exit runs no destructors: the child leaves the shared scratch folder alone, but the
        // stream has to be flushed by hand.
        out.close();
        ::_exit(0);
      }
      copies.push_back(pid);
    }
    ::close(start[0]);
    ::close(start[1]);
    for (const pid_t pid : copies) {
      int status = 0;
      // Waiting for the children comes before looking at the folders, and the status check also
      // catches one killed by a signal.
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ASSERT_EQ(readFiles(to), kProgress) << "round " << round;
    EXPECT_FALSE(fs::exists(from)) << "round " << round;
    // Four empty files show that each child got as far as opening its notes and had nothing to
    // report.
    EXPECT_EQ(readFiles(notesDir), (Files{{"0", ""}, {"1", ""}, {"2", ""}, {"3", ""}}))
        << "round " << round;
  }
}

// Restores an environment variable when the test ends.
class EnvVar {
 public:
  // Only the pointer to the name is kept, so the name must outlive this object; the string
  // literals used below do. old_ stays empty if the variable was unset, which the destructor tells
  // apart from a variable set to empty text.
  EnvVar(const char* name, const std::string& value) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v;
    setenv(name, value.c_str(), 1);
  }
  ~EnvVar() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataFolder, IsTheGamesFolderUnderXdgDataHomeAndTakesInTheOlderOne) {
  ScratchFolder scratch;
  const fs::path xdg = scratch.path() / "xdg";
  writeFiles(xdg / "CandyBeam" / "CandyBeam", {{"levels.xml", "<old/>"}});
  // Declared after scratch, so the variable is restored before the folder it points to is deleted.
  const EnvVar data("XDG_DATA_HOME", xdg.string());

  EXPECT_EQ(engine::dataFolder(std::nullopt), (xdg / "CandyBeam").string());
  EXPECT_EQ(readFiles(xdg / "CandyBeam"), (Files{{"levels.xml", "<old/>"}}));
  EXPECT_FALSE(fs::exists(xdg / "CandyBeam" / "CandyBeam"));
}

// With the relative value passed over, the folder falls back to .local/share under HOME, and it is
// created there.
TEST(DataFolder, IgnoresARelativeXdgDataHome) {
  ScratchFolder scratch;
  const EnvVar home("HOME", scratch.path().string());
  const EnvVar data("XDG_DATA_HOME", "relative/place");
  EXPECT_EQ(engine::dataFolder(std::nullopt), (scratch.path() / ".local/share/CandyBeam").string());
  EXPECT_TRUE(fs::is_directory(scratch.path() / ".local/share/CandyBeam"));
}

TEST(DataFolder, AGivenFolderIsMadeAndUsedAsItIs) {
  ScratchFolder scratch;
  const fs::path given = scratch.path() / "a" / "b";
  // The trailing slash is dropped from the result, and the missing parent "a" is made along with
  // "b".
  EXPECT_EQ(engine::dataFolder(given.string() + "/"), given.string());
  EXPECT_TRUE(fs::is_directory(given));
  writeFiles(scratch.path(), {{"file", "x"}});
  // A path already taken by a regular file cannot become a folder, so this throws.
  EXPECT_THROW((void)engine::dataFolder((scratch.path() / "file").string()), std::runtime_error);
}

}  // namespace
