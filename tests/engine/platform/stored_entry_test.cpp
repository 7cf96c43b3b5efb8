/*
 * Puts real entries into a temporary folder and checks how they are read and renamed by the
 * engine's stored-entry calls. One table drives the refusals: each row makes an entry, or leaves
 * it out, and pins the error kind and the full message that reading it must throw. Two further
 * tests cover a read that succeeds at exactly the limit, and the moving of a symbolic link. The
 * entries come from the file system itself, so the messages include the system's own error texts.
 */
#include "engine/base/stored_entry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::FileReadError;

// One refused read: the entry to set up, then the error expected from it.
struct StoredReadCase {
  const char* name;
  enum Thing {
    LinkToAFile,
    DanglingLink,
    Folder,
    Fifo,
    Device,
    Big,
    Nothing,
    NoFolder,
    UnderAFile
  } thing;
  FileReadError::Kind kind;
  const char* words;  ///< the whole message after "PATH: "
};

class ReadStoredBytes : public ::testing::TestWithParam<StoredReadCase> {};

// Never read through a link, never waits (a FIFO without a writer, /dev/zero), never past the
// limit; and the kind tells a caller what it may do with what stands there.
TEST_P(ReadStoredBytes, RefusesAllButARegularFileInOneLine) {
  const StoredReadCase& c = GetParam();
  testing_support::TempFolder dir("candybeam-stored");
  const std::string good = dir.path() + "/good";
  // The stream is a temporary, so the file is written and closed by the end of this statement. It
  // serves as the link's target and as the file wrongly used as a folder.
  std::ofstream(good) << "small";
  std::string path = dir.path() + "/thing";
  switch (c.thing) {
    case StoredReadCase::LinkToAFile:
      fs::create_symlink(good, path);
      break;
    case StoredReadCase::DanglingLink:
      fs::create_symlink(dir.path() + "/nothing", path);
      break;
    case StoredReadCase::Folder:
      fs::create_directory(path);
      break;
    case StoredReadCase::Fifo:
      // An assertion, because without the FIFO the read would meet a missing path and the case
      // would test something else.
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
      break;
    case StoredReadCase::Device:
      path = "/dev/zero";
      break;
    case StoredReadCase::Big:
      // One byte past the limit of 100 passed below, so the smallest excess is already refused.
      std::ofstream(path) << std::string(101, 'x');
      break;
    case StoredReadCase::Nothing:
      break;
    case StoredReadCase::NoFolder:
      path = dir.path() + "/no/thing";
      break;
    case StoredReadCase::UnderAFile:
      // Here a parent of the path is a regular file. The system reports "Not a directory" instead
      // of "No such file", yet the expected kind is still missing.
      path = good + "/thing";
      break;
  }
  try {
    (void)engine::readStoredBytes(path, 100, "a test file");
    // FAIL returns from the test and throws nothing by default, so the handler below does not
    // swallow it.
    FAIL() << "read " << path;
  } catch (const FileReadError& err) {
    EXPECT_EQ(err.kind(), c.kind);
    // Equality, not a search, so extra words or a second line in the message fail too.
    EXPECT_EQ(err.what(), path + ": " + c.words);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadStoredBytes,
    ::testing::Values(
        StoredReadCase{"LinkToAFile", StoredReadCase::LinkToAFile, FileReadError::Kind::notAFile,
                       "not a regular file but a symbolic link"},
        StoredReadCase{"DanglingLink", StoredReadCase::DanglingLink, FileReadError::Kind::notAFile,
                       "not a regular file but a symbolic link"},
        StoredReadCase{"Folder", StoredReadCase::Folder, FileReadError::Kind::notAFile,
                       "not a regular file but a folder"},
        StoredReadCase{"Fifo", StoredReadCase::Fifo, FileReadError::Kind::notAFile,
                       "not a regular file but a FIFO"},
        StoredReadCase{"Device", StoredReadCase::Device, FileReadError::Kind::notAFile,
                       "not a regular file but a device"},
        StoredReadCase{"PastTheLimit", StoredReadCase::Big, FileReadError::Kind::tooLarge,
                       "too large to be a test file (101 bytes)"},
        StoredReadCase{"Missing", StoredReadCase::Nothing, FileReadError::Kind::missing,
                       "cannot open: No such file or directory"},
        StoredReadCase{"MissingFolder", StoredReadCase::NoFolder, FileReadError::Kind::missing,
                       "cannot open: No such file or directory"},
        StoredReadCase{"UnderAFile", StoredReadCase::UnderAFile, FileReadError::Kind::missing,
                       "cannot open: Not a directory"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(ReadStoredBytes, ReadsARegularFileUpToTheLimit) {
  testing_support::TempFolder dir("candybeam-stored");
  const std::string file = dir.path() + "/file";
  // 100 letters, one nul and the 11 characters of "after a nul" make 112 bytes, exactly the limit
  // given below: a file as large as the limit is still read.
  std::ofstream(file) << std::string(100, 'x') << '\0' << "after a nul";
  EXPECT_EQ(engine::readStoredBytes(file, 112, "a test file"),
            std::string(100, 'x') + std::string(1, '\0') + "after a nul");
}

// A link is moved as it is, dangling or not, and never followed.
TEST(RenameEntry, MovesALinkItselfAndSaysWhyWhenNothingIsThere) {
  testing_support::TempFolder dir("candybeam-stored");
  const std::string link = dir.path() + "/link", moved = dir.path() + "/moved";
  fs::create_symlink(dir.path() + "/nothing", link);
  EXPECT_TRUE(engine::somethingAt(link)) << "a dangling link is something";
  EXPECT_FALSE(engine::somethingAt(moved));

  // The result is an error code, so false means that the rename succeeded.
  EXPECT_FALSE(engine::renameEntry(link, moved));

  EXPECT_FALSE(engine::somethingAt(link));
  // The moved entry is still a link with its old target, which never existed.
  EXPECT_EQ(fs::read_symlink(moved), fs::path(dir.path() + "/nothing"));
  // The first rename took the link away, so the same source now fails.
  const std::error_code err = engine::renameEntry(link, dir.path() + "/again");
  EXPECT_EQ(err, std::errc::no_such_file_or_directory);
  EXPECT_EQ(err.message(), "No such file or directory");
}

}  // namespace
