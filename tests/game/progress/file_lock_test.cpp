/*
 * Checks a lock between processes that is kept in a file beside the progress file, named after it
 * with .lock added. Constructing a FileLock takes the lock or throws a runtime_error once the
 * waiting time is over; the lock ends with the object or with its process, and the lock file
 * stays. A forked child plays the other copy of the game.
 */
#include "game/progress/file_lock.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using game::FileLock;
using namespace std::chrono_literals;

class FileLockTest : public testing::Test {
 protected:
  [[nodiscard]] std::string file() const { return folder_ + "/levels.xml"; }

 private:
  // Must be declared before folder_, which is bound to its path: members are initialised in the
  // order of their declaration.
  testing_support::TempFolder temp_{"file_lock_test"};
  const std::string& folder_ = temp_.path();
};

// Another process holds the lock: this one waits, gives up with a message naming the lock, and
// gets it as soon as the holder is gone.
TEST_F(FileLockTest, AnotherProcessKeepsItUntilItIsGone) {
  // The pipes put the two processes in order: held tells the parent that the child has the lock,
  // release tells the child to end. Without them the parent could try the lock before the child
  // has it.
  int held[2], release[2];
  ASSERT_EQ(::pipe(held), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child leaves through _exit, which runs no destructors, so it is the end of the process
    // that frees this lock.
    const FileLock lock(file());
    char c = 'h';
    if (::write(held[1], &c, 1) != 1) ::_exit(1);
    if (::read(release[0], &c, 1) != 1) ::_exit(2);
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(held[0], &c, 1), 1);

  try {
    const FileLock second(file(), 50ms);
    ADD_FAILURE() << "two holders at once";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()),
              file() + ": another copy of the game kept " + file() + ".lock locked for 50 ms");
  }

  ASSERT_EQ(::write(release[1], "r", 1), 1);
  int status = 0;
  // Once waitpid returns, the child is gone, so the lock below must succeed without any waiting.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_EQ(status, 0);
  const FileLock after(file(), 0ms);
  EXPECT_TRUE(after.held());
  for (int fd : {held[0], held[1], release[0], release[1]}) ::close(fd);
}

TEST_F(FileLockTest, ItIsFreeAgainOnceItsHolderGoesAndTheLockFileStays) {
  { const FileLock first(file()); }
  const FileLock second(file(), 0ms);
  EXPECT_TRUE(second.held());
  EXPECT_TRUE(fs::is_regular_file(file() + ".lock"));
}

struct BadLockFile {
  const char* name;
  std::function<void(const std::string& lockFile)> make;
  const char* message;  ///< after "FILE: "; LOCK stands for the lock file's path
};

class BadLockFileTest : public FileLockTest, public testing::WithParamInterface<BadLockFile> {};

// What stands at the lock's name is never opened through and never blocks.
TEST_P(BadLockFileTest, IsRefusedWithAMessage) {
  const BadLockFile& c = GetParam();
  const std::string lockFile = file() + ".lock";
  c.make(lockFile);
  try {
    const FileLock lock(file(), 0ms);
    FAIL() << "locked through " << c.name;
  } catch (const std::runtime_error& e) {
    std::string message = c.message;
    // Each message has to contain LOCK, because replace throws out_of_range when find returns
    // npos.
    message.replace(message.find("LOCK"), 4, lockFile);
    EXPECT_EQ(std::string(e.what()), file() + ": " + message);
  }
}

// The link points at an existing file, so following it would find something to open. The link and
// the folder fail on opening, with the system's error text at the end; the fifo is refused for its
// type.
INSTANTIATE_TEST_SUITE_P(
    Entries, BadLockFileTest,
    testing::Values(
        BadLockFile{"link",
                    [](const std::string& l) { ASSERT_EQ(::symlink("/etc/passwd", l.c_str()), 0); },
                    "cannot open its lock file LOCK: Too many levels of symbolic links"},
        BadLockFile{"folder", [](const std::string& l) { fs::create_directory(l); },
                    "cannot open its lock file LOCK: Is a directory"},
        BadLockFile{"fifo", [](const std::string& l) { ASSERT_EQ(::mkfifo(l.c_str(), 0644), 0); },
                    "its lock file LOCK is not a regular file"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
