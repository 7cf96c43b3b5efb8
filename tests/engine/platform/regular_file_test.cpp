/*
 * Checks that reading and writing whole files works on regular files and refuses folders, FIFOs
 * and devices with a clear error. Refusals are matched on the path followed by the reason, and for
 * reads on the error kind too. Reads also take a byte limit, tested on both sides of its edge.
 */
#include "engine/base/regular_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/atomic_file.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::FileReadError;
using ::testing::HasSubstr;

struct ReadCase {
  const char* name;
  enum Thing { File, Folder, Fifo, Device, Nothing, Big } thing;
  FileReadError::Kind kind;
  const char* words;
};

class ReadRegularFile : public ::testing::TestWithParam<ReadCase> {};

// Nothing here may hang or read without end: a FIFO without a writer and /dev/zero included.
TEST_P(ReadRegularFile, RefusesWhatIsNoFileInOneLine) {
  const ReadCase& c = GetParam();
  testing_support::TempFolder dir("candybeam-read");
  fs::path path = fs::path(dir.path()) / "thing";
  switch (c.thing) {
    case ReadCase::File:
    case ReadCase::Nothing:
      break;
    case ReadCase::Folder:
      fs::create_directory(path);
      break;
    case ReadCase::Fifo:
      // Opening a FIFO for reading normally blocks until a writer appears, and none ever does
      // here.
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
      break;
    case ReadCase::Device:
      // Replaces the scratch path, since the test needs a real device; this one never reaches an
      // end of file.
      path = "/dev/zero";
      break;
    case ReadCase::Big:
      // One byte past the limit of 100 passed below.
      std::ofstream(path) << std::string(101, 'x');
      break;
  }
  try {
    (void)engine::readRegularFile(path, 100);
    FAIL() << "read " << path;
  } catch (const FileReadError& err) {
    EXPECT_EQ(err.kind(), c.kind);
    EXPECT_THAT(err.what(), HasSubstr(path.string() + ": " + c.words));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadRegularFile,
    ::testing::Values(
        ReadCase{"Folder", ReadCase::Folder, FileReadError::Kind::notAFile,
                 "not a file but a folder"},
        ReadCase{"Fifo", ReadCase::Fifo, FileReadError::Kind::notAFile, "not a file but a FIFO"},
        ReadCase{"Device", ReadCase::Device, FileReadError::Kind::notAFile,
                 "not a file but a device"},
        ReadCase{"Missing", ReadCase::Nothing, FileReadError::Kind::missing, "cannot open"},
        ReadCase{"PastTheLimit", ReadCase::Big, FileReadError::Kind::tooLarge,
                 "larger than the 100 bytes"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(ReadRegularFile, ReadsAFileUpToTheLimitAndThroughALink) {
  testing_support::TempFolder dir("candybeam-read");
  const fs::path file = fs::path(dir.path()) / "file";
  // Exactly the limit: 100 bytes are accepted, while the 101 of the PastTheLimit case are refused.
  std::ofstream(file) << std::string(100, 'x');
  fs::create_symlink(file, fs::path(dir.path()) / "link");
  EXPECT_EQ(engine::readRegularFile(file, 100), std::string(100, 'x'));
  EXPECT_EQ(engine::readRegularFile(fs::path(dir.path()) / "link", 100), std::string(100, 'x'));
}

TEST(WriteRegularFile, WritesAndReplacesAFile) {
  testing_support::TempFolder dir("candybeam-write");
  const fs::path file = fs::path(dir.path()) / "out.txt";
  engine::writeRegularFile(file, "a longer first text");
  // Shorter than the first text, so a leftover tail of the old content would show.
  engine::writeRegularFile(file, "short");
  EXPECT_EQ(engine::readRegularFile(file, 100), "short");
}

TEST(WriteRegularFile, RefusesAFifoAFolderAndADeviceWithoutWaiting) {
  testing_support::TempFolder dir("candybeam-write");
  const fs::path fifo = fs::path(dir.path()) / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The fs::path wrappers give the pairs one common type, which the braced list needs. /dev/full
  // would fail a write anyway, so the expected words prove it was turned down for being a device.
  for (const auto& [path, words] : {std::pair{fifo, "not a file but a FIFO"},
                                    std::pair{fs::path(dir.path()), "not a file but a folder"},
                                    std::pair{fs::path("/dev/full"), "not a file but a device"}}) {
    try {
      engine::writeRegularFile(path, "bytes");
      ADD_FAILURE() << "wrote " << path;
    } catch (const engine::FileWriteError& err) {
      EXPECT_THAT(err.what(), HasSubstr(path.string() + ": " + words));
    }
  }
  // The parent folder "no" does not exist, and writing reports that as an error rather than
  // creating it.
  EXPECT_THROW(engine::writeRegularFile(fs::path(dir.path()) / "no" / "such", "x"),
               engine::FileWriteError);
}

}  // namespace
