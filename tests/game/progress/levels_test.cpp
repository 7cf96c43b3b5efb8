/*
 * Drives `Levels` load and save calls against a real temporary folder and checks three outcomes
 * together: the statics in memory, the exact bytes on disk and the lines logged. The fixture gives
 * a test its own folder and resets the statics, because `Levels` and `Score::BestScore` hold
 * process-wide state that would otherwise leak between tests. Most cases first plant something at
 * `levels.xml`, then call `LoadLevels` or `SaveLevels`, then look at the folder again. Tests that
 * lower process limits or need several writers fork children, which report back through exit codes
 * because a failed expectation there would not reach the parent.
 */
#include "game/progress/levels.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/gui/screen_notice.h"
#include "game/play/score.h"
#include "game/progress/xml_data.h"
#include "game/progress/xml_helper.h"
#include "tests/support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using game::Levels;
using game::Score;

/// The game's file shape with any text as the two values.
std::string progressText(const std::string& level, const std::string& best) {
  // The values go in unescaped, so a caller can plant letters or a raw non-UTF-8 byte. The text
  // ends at the closing tag with no line break, which matters because saved files are compared
  // byte for byte.
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
         "<XmlData xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
         "  <MaxAllowLevel>" +
         level + "</MaxAllowLevel>\n  <BestScore>" + best + "</BestScore>\n</XmlData>";
}

/// The game's own file, as it writes it.
std::string progressFile(int level, int best) {
  // Negative numbers come out with a plain minus sign, so -5 gives
  // `<MaxAllowLevel>-5</MaxAllowLevel>`.
  return progressText(std::to_string(level), std::to_string(best));
}

/// ASCII text as UTF-16 with a byte-order mark.
std::string utf16(const std::string& ascii, bool bigEndian) {
  // Both marks encode U+FEFF; the order of the two bytes tells a reader which half of each later
  // pair comes first.
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char c : ascii) {
    // An ASCII character has a zero high byte, so '<' (0x3C) becomes 00 3C in big-endian order and
    // 3C 00 in little-endian. Characters beyond ASCII would come out wrong here.
    out += bigEndian ? '\0' : c;
    out += bigEndian ? c : '\0';
  }
  return out;
}

// Base of the suites below. It owns the data folder for the length of one test and offers raw file
// access that bypasses `Levels`, so results are checked independently of the code under test.
class LevelsTest : public testing_support::GameFixture {
 protected:
  LevelsTest() {
    // `mkdtemp` replaces the six X's in place, so it needs a writable buffer, not a literal. The
    // unique name lets test processes run side by side.
    std::string pattern = (fs::temp_directory_path() / "levels_test.XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
    engine().platform().persistentDataPath = folder_;
    // A test starts as a freshly started game would: level 0 and best score 0, with no error left
    // from an earlier save.
    Levels::resetStatics();
  }
  ~LevelsTest() override {
    std::error_code ec;
    // The `error_code` overload is used because a throw from a destructor would end the whole test
    // run.
    fs::remove_all(folder_, ec);
  }

  [[nodiscard]] const std::string& folder() const { return folder_; }
  [[nodiscard]] std::string file() const { return folder_ + "/levels.xml"; }
  // A file that cannot be opened reads as an empty string, so an expectation on non-empty content
  // also proves that the file exists.
  [[nodiscard]] static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // The temporary stream closes at the end of the statement, so the bytes are on file before the
  // next call looks at them. An existing file is truncated and loses its old content.
  static void write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  /// Names in the data folder, sorted: a save must leave no temporary file behind.
  [[nodiscard]] std::vector<std::string> folderNames() const {
    std::vector<std::string> names;
    // Directory order is unspecified, so the names are sorted before they can be compared with a
    // fixed list.
    for (const auto& entry : fs::directory_iterator(folder_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  /// What a save leaves: the file and its lock.
  static std::vector<std::string> savedNames() { return {"levels.xml", "levels.xml.lock"}; }
  [[nodiscard]] static struct stat entry(const std::string& path) {
    struct stat st {};
    // `lstat` describes a link itself and not what it points to. Inode 0 marks a missing entry,
    // which callers can test for without a separate flag.
    if (::lstat(path.c_str(), &st) != 0) st.st_ino = 0;
    return st;
  }

 private:
  std::string folder_;
};

TEST_F(LevelsTest, FirstStartCreatesTheFileWithLevelOne) {
  Levels::LoadLevels();

  EXPECT_EQ(Levels::MaxAllowLevel(), 1);
  // Written out in full rather than built with `progressFile`, so that a mistake in that helper
  // cannot hide a change in the format.
  EXPECT_EQ(read(file()),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<XmlData xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
            "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
            "  <MaxAllowLevel>1</MaxAllowLevel>\n"
            "  <BestScore>0</BestScore>\n"
            "</XmlData>");
  EXPECT_EQ(folderNames(), savedNames());
  // The mask drops the file-type bits and keeps the permission, set-id and sticky bits.
  EXPECT_EQ(entry(file()).st_mode & 07777, 0644u);
  EXPECT_TRUE(logLines().empty());
  EXPECT_FALSE(Levels::SaveError());
}

TEST_F(LevelsTest, SavingNeverLowersTheLevelAndAlwaysStoresTheBestScore) {
  Levels::SaveLevels(5);
  Score::BestScore = 42;
  // Level 3 is below the 5 in memory, so only the best score changes: the file goes from 5 and 0
  // to 5 and 42.
  Levels::SaveLevels(3);
  EXPECT_EQ(Levels::MaxAllowLevel(), 5);
  EXPECT_EQ(read(file()), progressFile(5, 42));

  Score::BestScore = 43;
  Levels::SaveLevels(7);
  EXPECT_EQ(Levels::MaxAllowLevel(), 7);
  EXPECT_EQ(read(file()), progressFile(7, 43));
  EXPECT_TRUE(logLines().empty());
}

TEST_F(LevelsTest, TheStoredBestScoreReplacesOneReachedSince) {
  Score::BestScore = 80;
  Levels::SaveLevels(1);
  Score::BestScore = 120;  // a lost level: nothing saved

  // Loading assigns the stored score and does not take the larger one: 120 in memory becomes 80
  // again.
  Levels::LoadLevels();
  EXPECT_EQ(Score::BestScore, 80);
}

// --- files that load --------------------------------------------------------------------------

struct LoadCase {
  // Becomes the suffix of the test's name, so it must be unique in its suite and hold only
  // letters, digits and underscores. The same goes for the names in the other case tables.
  const char* name;
  std::string bytes;
  int level, best;
};

// `LevelsTest` already brings in `testing::Test`, so only the parameter interface is added;
// `TestWithParam` would bring in a second copy of that base.
class LoadTest : public LevelsTest, public testing::WithParamInterface<LoadCase> {};

TEST_P(LoadTest, LoadsAsStored) {
  const LoadCase& c = GetParam();
  write(file(), c.bytes);

  Levels::LoadLevels();

  EXPECT_EQ(Levels::MaxAllowLevel(), c.level);
  EXPECT_EQ(Score::BestScore, c.best);
  // The streamed part is evaluated only when the expectation fails, so `front()` is not called on
  // an empty log.
  EXPECT_TRUE(logLines().empty()) << logLines().front();
  EXPECT_EQ(read(file()), c.bytes) << "a load writes nothing";
}

const std::string kDecl = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// Zero and negative values load unchanged, with no clamping to level 1. The smallest integer is
// written as a subtraction because 2147483648 does not fit an `int` before the minus sign is
// applied.
INSTANTIATE_TEST_SUITE_P(StoredValues, LoadTest,
                         testing::Values(LoadCase{"zero", progressFile(0, 0), 0, 0},
                                         LoadCase{"negative", progressFile(-5, 17), -5, 17},
                                         LoadCase{"largest", progressFile(2147483647, 2147483647),
                                                  2147483647, 2147483647},
                                         LoadCase{"smallest", progressFile(-2147483647 - 1, -1),
                                                  -2147483647 - 1, -1}),
                         [](const auto& p) { return std::string(p.param.name); });

// Elements count only by name and namespace together: `a:BestScore` and the `MaxAllowLevel` in
// `urn:other` are skipped, and are not taken for duplicates either. Space around a number is
// dropped and leading zeros stay decimal, so a tab, 009 and a space load as 9. A comment inside a
// value does not break it, and `&#57;` is the digit 9.
INSTANTIATE_TEST_SUITE_P(
    OtherShapes, LoadTest,
    testing::Values(
        LoadCase{"reordered",
                 kDecl + "<XmlData><BestScore>9</BestScore>"
                         "<MaxAllowLevel>4</MaxAllowLevel></XmlData>",
                 4, 9},
        LoadCase{"extrasAndComments",
                 kDecl + "<!-- saved -->\n<XmlData xmlns:a=\"urn:a\" xmlns:xsd=\"urn:b\">"
                         "<Volume>3</Volume><!-- c --><MaxAllowLevel>4<!-- d --></MaxAllowLevel>"
                         "<a:BestScore>1</a:BestScore><BestScore>9</BestScore>"
                         "<MaxAllowLevel xmlns=\"urn:other\">8</MaxAllowLevel></XmlData>",
                 4, 9},
        LoadCase{"spacesCrLfNoDeclaration",
                 "<XmlData>\r\n  <MaxAllowLevel> 4\r\n</MaxAllowLevel>\r\n"
                 "  <BestScore>\t009 </BestScore>\r\n</XmlData>\r\n",
                 4, 9},
        LoadCase{"utf8Bom", "\xEF\xBB\xBF" + progressFile(4, 9), 4, 9},
        LoadCase{"utf16Le", utf16(progressFile(4, 9), false), 4, 9},
        LoadCase{"utf16Be", utf16(progressFile(4, 9), true), 4, 9},
        LoadCase{"cdataAndCharRef",
                 "<XmlData><MaxAllowLevel><![CDATA[4]]></MaxAllowLevel>"
                 "<BestScore>&#57;</BestScore></XmlData>",
                 4, 9}),
    [](const auto& p) { return std::string(p.param.name); });

// --- damaged files ----------------------------------------------------------------------------

struct DamagedCase {
  const char* name;
  std::string bytes;
  // Matched as a substring, because the full message also holds the path and, for malformed XML,
  // an offset.
  const char* reason;  ///< part of the logged message
};

class DamagedFileTest : public LevelsTest, public testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedFileTest, LogsOneLineAndChangesNothing) {
  const DamagedCase& c = GetParam();
  Score::BestScore = 9;
  Levels::SaveLevels(4);
  // Planted after a good save, so memory holds level 4 while the file is broken. The best score
  // then moves to 10, which tells apart a value left alone (10) from one restored from the earlier
  // save (9).
  write(file(), c.bytes);
  Score::BestScore = 10;

  Levels::LoadLevels();

  EXPECT_EQ(Levels::MaxAllowLevel(), 4);
  EXPECT_EQ(Score::BestScore, 10);
  ASSERT_EQ(logLines().size(), 1u);
  // `rfind` with position 0 can match only at the start, so this tests that the message begins
  // with the file's path.
  EXPECT_EQ(logLines()[0].rfind(file() + ": ", 0), 0u) << logLines()[0];
  EXPECT_NE(logLines()[0].find(c.reason), std::string::npos) << logLines()[0];
  EXPECT_EQ(read(file()), c.bytes);
}

// The load leaves the file alone; the first save after it (here the menu's level 1) moves the
// damaged bytes aside, says where, and only then writes.
TEST_P(DamagedFileTest, TheNextSaveKeepsTheBytesAsideAndSaysWhere) {
  const DamagedCase& c = GetParam();
  write(file(), c.bytes);

  Levels::LoadLevels();
  // Memory is still at level 0 after the failed load, so level 1 raises it and the best score
  // written is 0.
  Levels::SaveLevels(1);

  EXPECT_EQ(read(file() + ".damaged"), c.bytes);
  EXPECT_EQ(read(file()), progressFile(1, 0)) << "a failed load still starts at level 1";
  ASSERT_EQ(logLines().size(), 2u);
  // The save reads the file again and reports the same reason as the load did, with the new place
  // of the bytes added to it.
  EXPECT_EQ(logLines()[1], logLines()[0] + "; kept the damaged file as " + file() + ".damaged");
  // Moving a damaged file aside is part of a save that works, so it is logged but leaves no save
  // error.
  EXPECT_FALSE(Levels::SaveError());
}

// Each case breaks one rule, and its reason text shows which check caught it. The cut at 150 bytes
// falls just after the root's opening tag and the two spaces of indent, so no value has been seen
// yet. `&c;` would grow to 10 x 10 x 10 = 1000 letters, but the message quotes it unexpanded.
// Bytes that are not printable ASCII are quoted as `\x0A` or `\xE9`, which keeps the log to one
// line. The split literal in `utf16Garbage` stops the hex escape from swallowing the letters after
// it.
INSTANTIATE_TEST_SUITE_P(
    Damaged, DamagedFileTest,
    testing::Values(
        DamagedCase{"notXml", "this is not a progress file", "text outside the root element"},
        DamagedCase{"otherRoot", "<Progress><MaxAllowLevel>4</MaxAllowLevel></Progress>",
                    "root element is 'Progress', expected 'XmlData'"},
        DamagedCase{"rootInANamespace",
                    "<XmlData xmlns=\"urn:x\"><MaxAllowLevel>1</MaxAllowLevel>"
                    "<BestScore>1</BestScore></XmlData>",
                    "in namespace 'urn:x'"},
        DamagedCase{"twoRoots", progressFile(1, 1) + "<XmlData/>", "more than one root element"},
        DamagedCase{"letters", progressText("abc", "1"),
                    "MaxAllowLevel: 'abc' is not a whole number"},
        DamagedCase{"tooLarge", progressText("1", "99999999999"),
                    "BestScore: '99999999999' does not fit a 32-bit integer"},
        DamagedCase{"plusSign",
                    "<XmlData><MaxAllowLevel>+5</MaxAllowLevel><BestScore>1"
                    "</BestScore></XmlData>",
                    "MaxAllowLevel: '+5' is not a whole number"},
        DamagedCase{"fraction",
                    "<XmlData><MaxAllowLevel>5</MaxAllowLevel><BestScore>1.5"
                    "</BestScore></XmlData>",
                    "BestScore: '1.5' is not a whole number"},
        DamagedCase{"noValue", "<XmlData><MaxAllowLevel/><BestScore>1</BestScore></XmlData>",
                    "MaxAllowLevel: '' is not a whole number"},
        DamagedCase{"missingChild", "<XmlData><MaxAllowLevel>5</MaxAllowLevel></XmlData>",
                    "BestScore is missing"},
        DamagedCase{"twice",
                    "<XmlData><MaxAllowLevel>5</MaxAllowLevel><BestScore>1</BestScore>"
                    "<MaxAllowLevel>6</MaxAllowLevel></XmlData>",
                    "MaxAllowLevel appears more than once"},
        DamagedCase{"empty", "", "the file is empty"},
        DamagedCase{"utf16Garbage",
                    "\xFF\xFE"
                    "abc\x01",
                    "not well-formed XML"},
        DamagedCase{"utf16WithoutBomIsNotUtf8", utf16(progressFile(1, 1), false).substr(2),
                    "not well-formed XML at offset"},
        DamagedCase{"truncated", progressFile(4, 9).substr(0, 150),
                    "not well-formed XML at offset"},
        DamagedCase{"nulAfterRoot", progressFile(4, 9) + std::string(1, '\0') + "x",
                    "NUL character"},
        DamagedCase{"lineBreakInValue",
                    "<XmlData><MaxAllowLevel>1\n2</MaxAllowLevel>"
                    "<BestScore>1</BestScore></XmlData>",
                    "MaxAllowLevel: '1\\x0A2' is not a whole number"},
        DamagedCase{"strayByteAfterRoot", progressFile(4, 9) + "x",
                    "text outside the root element"},
        DamagedCase{"billionLaughs",
                    "<?xml version=\"1.0\"?>\n<!DOCTYPE XmlData [<!ENTITY a \"aaaaaaaaaa\">"
                    "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                    "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
                    "<XmlData><MaxAllowLevel>&c;</MaxAllowLevel><BestScore>1</BestScore></XmlData>",
                    "MaxAllowLevel: '&c;' is not a whole number"},
        DamagedCase{"latin1Value", progressText("4", "9\xE9"),
                    "BestScore: '9\\xE9' is not a whole number"}),
    [](const auto& p) { return std::string(p.param.name); });

// --- things that are not a regular file ------------------------------------------------------

struct EntryCase {
  const char* name;
  /// Puts the entry at `file`; `folder` is the data folder.
  std::function<void(const std::string& file, const std::string& folder)> make;
  // Compared in full, not as a substring, since none of these cases gets as far as the XML parser.
  const char* reason;  ///< the whole message after "FILE: "
};

class EntryTest : public LevelsTest, public testing::WithParamInterface<EntryCase> {};

// Never opened through (a FIFO would block the game, a link would read or write elsewhere), and
// kept aside as it is: the link itself, the folder with what it holds, the file unread.
TEST_P(EntryTest, IsNeverReadThroughAndIsKeptAsideWhole) {
  const EntryCase& c = GetParam();
  c.make(file(), folder());
  const struct stat before = entry(file());
  // A failed assertion inside `make` returns only from the lambda, so this check stops the test
  // when the entry was not created.
  ASSERT_NE(before.st_ino, 0u);
  std::string linkTarget, targetBytes;
  if (S_ISLNK(before.st_mode)) {
    linkTarget = fs::read_symlink(file()).string();
    // The target of the dangling link reads as empty here and must do so again at the end.
    targetBytes = read(linkTarget);
  }

  Levels::LoadLevels();

  // The linked file holds level 30 and the oversized one starts with level 4, so a load that took
  // either would show up here.
  EXPECT_EQ(Levels::MaxAllowLevel(), 0);
  EXPECT_EQ(Score::BestScore, 0);
  ASSERT_EQ(logLines().size(), 1u);
  EXPECT_EQ(logLines()[0], file() + ": " + c.reason);
  EXPECT_EQ(entry(file()).st_ino, before.st_ino) << "a load changes nothing";

  Levels::SaveLevels(1);

  const struct stat kept = entry(file() + ".damaged");
  // A rename keeps the inode while a copy gets a new one, so equal numbers prove that the entry
  // was moved.
  EXPECT_EQ(kept.st_ino, before.st_ino) << "the entry itself is kept";
  EXPECT_EQ(kept.st_mode & S_IFMT, before.st_mode & S_IFMT);
  EXPECT_TRUE(S_ISREG(entry(file()).st_mode));
  EXPECT_EQ(read(file()), progressFile(1, 0));
  EXPECT_FALSE(Levels::SaveError());
  if (!linkTarget.empty()) {
    EXPECT_EQ(fs::read_symlink(file() + ".damaged").string(), linkTarget);
    EXPECT_EQ(read(linkTarget), targetBytes) << "nothing written through the link";
  }
}

void symlinkTo(const std::string& target, const std::string& file) {
  // The target is stored as given and need not exist. The helper returns void because a gtest
  // `ASSERT` can only leave a void function.
  ASSERT_EQ(::symlink(target.c_str(), file.c_str()), 0);
}

INSTANTIATE_TEST_SUITE_P(
    NotAFile, EntryTest,
    testing::Values(EntryCase{"linkToPasswd",
                              [](const std::string& f, const std::string&) {
                                symlinkTo("/etc/passwd", f);
                              },
                              "not a regular file but a symbolic link"},
                    EntryCase{"linkToAGoodFile",
                              [](const std::string& f, const std::string& dir) {
                                // A valid record, so the refusal can come only from its being
                                // reached through a link.
                                std::ofstream(dir + "/elsewhere.xml", std::ios::binary)
                                    << progressFile(30, 300);
                                symlinkTo(dir + "/elsewhere.xml", f);
                              },
                              "not a regular file but a symbolic link"},
                    EntryCase{"danglingLink",
                              [](const std::string& f, const std::string& dir) {
                                symlinkTo(dir + "/nothing", f);
                              },
                              "not a regular file but a symbolic link"},
                    EntryCase{"fifo",
                              [](const std::string& f, const std::string&) {
                                // Opening a FIFO for reading waits for a writer, so a load that
                                // opened this plainly would hang the test.
                                ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0);
                              },
                              "not a regular file but a FIFO"},
                    EntryCase{"folder",
                              [](const std::string& f, const std::string&) {
                                fs::create_directory(f);
                                // Content makes the folder non-empty, so plain removal would fail
                                // and a lost file would matter.
                                std::ofstream(f + "/inside") << "the player's";
                              },
                              "not a regular file but a folder"},
                    EntryCase{"hundredMegabytes",
                              [](const std::string& f, const std::string&) {
                                std::ofstream(f, std::ios::binary) << progressFile(4, 9);
                                // 100 shifted left by 20 bits is 104857600, the size quoted in the
                                // message. The added range takes up no disk blocks.
                                fs::resize_file(f, 100u << 20);  // sparse: quick to make
                              },
                              "too large to be a record file (104857600 bytes)"}),
    [](const auto& p) { return std::string(p.param.name); });

// --- what another copy of the game stored ------------------------------------------------------

struct StoredCase {
  const char* name;
  // Planted directly with `write`, with no load afterwards, so the save has to find these values
  // by reading the file itself.
  int storedLevel, storedBest;  ///< in the file, written by another copy since this one loaded
  int best, save;               ///< this copy's best score and the level it saves
  int fileLevel, fileBest;      ///< what the file must hold then
};

class StoredTest : public LevelsTest, public testing::WithParamInterface<StoredCase> {};

TEST_P(StoredTest, ASaveNeverWritesBelowWhatIsStored) {
  const StoredCase& c = GetParam();
  write(file(), progressFile(c.storedLevel, c.storedBest));
  Score::BestScore = c.best;

  // Level and score are each merged by taking the larger: 12 and 50 stored against 8 and 100 saved
  // gives 12 and 100, a pair that neither copy held.
  Levels::SaveLevels(c.save);

  EXPECT_EQ(read(file()), progressFile(c.fileLevel, c.fileBest));
  EXPECT_EQ(Levels::MaxAllowLevel(), c.save) << "memory stays this copy's own";
  EXPECT_EQ(Score::BestScore, c.best);
}

INSTANTIATE_TEST_SUITE_P(Merged, StoredTest,
                         testing::Values(StoredCase{"higherLevelStored", 12, 50, 100, 8, 12, 100},
                                         StoredCase{"higherBestStored", 3, 500, 100, 8, 8, 500},
                                         StoredCase{"bothHigherStored", 12, 500, 100, 8, 12, 500},
                                         StoredCase{"bothLowerStored", 3, 50, 100, 8, 8, 100},
                                         StoredCase{"negativeStored", -5, -1, 0, 1, 1, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

// Copies of the game saving into one folder at once: each climbs its own ladder of levels. No
// save may fail (one copy removing another's temporary file did that), the stored level may
// never go down while they run, and the end holds the highest of all.
TEST_F(LevelsTest, CopiesSavingAtOnceNeverFailAndNeverLowerTheFile) {
  constexpr int kCopies = 4, kSaves = 40;
  std::vector<pid_t> children;
  for (int c = 0; c < kCopies; ++c) {
    // Children leave through `_exit`, which skips destructors; a normal return would run the
    // fixture's cleanup and delete the folder under the other copies.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0; i < kSaves; ++i) {
        // Gives each copy its own levels: copy 0 saves 1, 5, 9 and so on, copy 3 saves 4, 8 up to
        // 160. A copy's own numbers only rise, so a drop in the file would come from one copy
        // overwriting another.
        const int level = 1 + c + i * kCopies;
        Score::BestScore = 10 * level;
        Levels::SaveLevels(level);
        if (Levels::SaveError()) ::_exit(10);
      }
      ::_exit(0);
    }
    children.push_back(child);
  }

  int seen = 0, lowered = 0, running = kCopies;
  std::vector<int> statuses;
  while (running > 0) {
    try {
      // Reads while the copies write, so a half-written file would fail to parse. Such an error is
      // swallowed together with the early ones for a missing file; what this loop detects is a
      // lower level.
      const auto d = game::XmlHelper::DeserializeFromXML<game::XmlData>(file());
      if (d.MaxAllowLevel < seen) ++lowered;
      seen = std::max(seen, d.MaxAllowLevel);
    } catch (const game::XmlError&) {
      // not written yet
    }
    for (pid_t& child : children) {
      int status = 0;
      // `WNOHANG` returns at once, so reading goes on while the copies run. A reaped entry is set
      // to 0 and then skipped, since `waitpid(0, ...)` would wait for any child in the process
      // group.
      if (child > 0 && ::waitpid(child, &status, WNOHANG) == child) {
        // A child ended by a signal is recorded as -1, which keeps it apart from exit code 10.
        statuses.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        child = 0;
        --running;
      }
    }
  }
  EXPECT_EQ(statuses, std::vector<int>(kCopies, 0)) << "10: a save failed";
  EXPECT_EQ(lowered, 0) << "the stored level went down while the copies saved";
  // The highest level is 1 + 3 + 39 x 4 = 160, which equals 4 x 40, and its best score is 1600.
  EXPECT_EQ(read(file()), progressFile(kCopies * kSaves, 10 * kCopies * kSaves));
  EXPECT_EQ(folderNames(), savedNames());
}

TEST_F(LevelsTest, ASaveClearsWhatAnInterruptedSaveLeftBehind) {
  // The random-looking suffix belongs to no running save. Cleanup has to go by the temporary
  // prefix, as the `.backup` file next to it must survive.
  std::ofstream(folder() + "/levels.xml.tmp-Ab3dE9") << "<XmlData><MaxAl";  // killed mid-write
  std::ofstream(folder() + "/levels.xml.backup") << "the player's own copy";
  Levels::SaveLevels(2);
  EXPECT_EQ(folderNames(),
            (std::vector<std::string>{"levels.xml", "levels.xml.backup", "levels.xml.lock"}));
}

// --- saves that fail ---------------------------------------------------------------------------

/// Every file in the folder with its bytes (folders as "<folder>"), to see that nothing changed.
std::vector<std::pair<std::string, std::string>> snapshot(const std::string& folder) {
  // Pairs sort by path first, so two snapshots of an unchanged folder compare equal whatever order
  // the iterator used.
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    std::string bytes = "<folder>";
    if (!e.is_directory()) {
      std::ifstream in(e.path(), std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    out.emplace_back(e.path().string(), std::move(bytes));
  }
  std::sort(out.begin(), out.end());
  return out;
}

struct FailingFolder {
  const char* name;
  /// Makes saving into `folder` fail; returns the data folder the game is given.
  std::function<std::string(const std::string& folder)> spoil;
  /// Puts it right again.
  std::function<void(const std::string& folder)> mend;
  const char* reason;  ///< part of the message
  // Set for failures made with permission bits, which do not bind root. The default lets the other
  // cases leave it out.
  bool rootIgnores = false;
};

class FailingSaveTest : public LevelsTest, public testing::WithParamInterface<FailingFolder> {};

TEST_P(FailingSaveTest, IsReportedShownAndLowersNothingUntilASaveWorksAgain) {
  const FailingFolder& c = GetParam();
  if (c.rootIgnores && ::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  const std::string data = c.spoil(folder());
  engine().platform().persistentDataPath = data;
  // Taken after `spoil`, so that the entries it planted belong to the baseline.
  const auto before = snapshot(folder());

  Levels::SaveLevels(2);

  EXPECT_EQ(Levels::MaxAllowLevel(), 2) << "memory keeps the raised level";
  // Must be an `ASSERT`, because the next line dereferences the optional.
  ASSERT_TRUE(Levels::SaveError());
  const std::string& message = *Levels::SaveError();
  EXPECT_EQ(message.rfind(data + "/levels.xml: ", 0), 0u) << message;
  EXPECT_NE(message.find(c.reason), std::string::npos) << message;
  // The same text goes to the log, the error and the notice, and one failed save logs just one
  // line.
  EXPECT_EQ(logLines(), std::vector<std::string>{message});
  const auto* notice = engine().module<engine::ScreenNotice>();
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->showing());
  EXPECT_EQ(notice->text(), "Progress could not be saved: " + message);
  EXPECT_EQ(snapshot(folder()), before) << "nothing stored changed";

  c.mend(folder());
  // Level 2 is already in memory, yet the save still writes. Repeating the same level is therefore
  // enough to recover after a failure.
  Levels::SaveLevels(2);
  EXPECT_FALSE(Levels::SaveError()) << "progress is safe again";
  EXPECT_EQ(read(data + "/levels.xml"), progressFile(2, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, FailingSaveTest,
    testing::Values(
        FailingFolder{"pathThroughAFile",
                      [](const std::string& dir) {
                        // The data folder is given as the path of a plain file, so
                        // `afile/levels.xml` cannot be reached. Mending puts a real folder at the
                        // same path, and the game's setting stays as it is.
                        std::ofstream(dir + "/afile") << "x";
                        return dir + "/afile";
                      },
                      [](const std::string& dir) {
                        fs::remove(dir + "/afile");
                        fs::create_directory(dir + "/afile");
                      },
                      "Not a directory"},
        FailingFolder{"lockFileIsAFolder",
                      [](const std::string& dir) {
                        std::ofstream(dir + "/levels.xml") << progressFile(1, 0);
                        // A folder cannot be opened for writing, so the save stops at its lock,
                        // before it touches the record planted above.
                        fs::create_directory(dir + "/levels.xml.lock");
                        return dir;
                      },
                      [](const std::string& dir) { fs::remove(dir + "/levels.xml.lock"); },
                      "cannot open its lock file"},
        FailingFolder{"readOnlyFolder",
                      [](const std::string& dir) {
                        std::ofstream(dir + "/levels.xml") << progressFile(1, 0);
                        // The lock exists beforehand, so it can still be opened in the read-only
                        // folder and the failure comes at the next step, creating the temporary
                        // file.
                        std::ofstream(dir + "/levels.xml.lock");
                        // Without write permission no entry can be added or removed. Mending
                        // restores it, which the fixture's cleanup needs too.
                        fs::permissions(dir, fs::perms(0555));
                        return dir;
                      },
                      [](const std::string& dir) { fs::permissions(dir, fs::perms(0755)); },
                      "cannot create a temporary file: Permission denied", true}),
    [](const auto& p) { return std::string(p.param.name); });

/// Runs `fn` in a child process (limits set there bind nobody else) and returns its exit code.
int inChild(const std::function<int()>& fn) {
  const pid_t child = ::fork();
  // -1 covers a failed fork, a failed wait and a child ended by a signal. It cannot be mistaken
  // for a code from `fn`, as exit codes are read back as 0 to 255.
  if (child < 0) return -1;
  if (child == 0) ::_exit(fn());
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST_F(LevelsTest, AFullDiskFailsTheSaveAndKeepsTheStoredFile) {
  write(file(), progressFile(1, 0));
  const int code = inChild([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    // Any record is longer than 16 bytes, so its write must fail. The signal is ignored first
    // because its default action would kill the child; once ignored, the write reports "File too
    // large" instead.
    const rlimit limit{16, 16};  // the file system takes no more than 16 bytes per file
    ::setrlimit(RLIMIT_FSIZE, &limit);
    Levels::SaveLevels(2);
    if (!Levels::SaveError()) return 1;
    if (Levels::SaveError()->rfind(file() + ": cannot write: File too large", 0) != 0) return 2;
    return Levels::MaxAllowLevel() == 2 ? 0 : 3;
  });
  EXPECT_EQ(code, 0) << "1: no error, 2: wrong message, 3: level not raised";
  // The new bytes go to a temporary file first, so running out of room leaves the stored record
  // whole.
  EXPECT_EQ(read(file()), progressFile(1, 0));
  EXPECT_EQ(folderNames(), savedNames()) << "temporary file left";
}

// A file that could not be read just now may hold the player's record: it is not kept aside as
// damaged, and nothing is written over it.
TEST_F(LevelsTest, AFileThatCannotBeReadJustNowIsNeverWrittenOver) {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer runtime opens files of its own while it checks a throw; with one descriptor
  // left it reports nonsense instead.
  GTEST_SKIP() << "needs every descriptor but one taken, which the sanitizer runtime cannot bear";
#endif
  write(file(), progressFile(30, 300));
  const int code = inChild([&] {
    // One descriptor left: the save's lock takes it and the read of the stored file finds none.
    const int spare = ::open("/dev/null", O_RDONLY);
    ::close(spare);
    // `open` hands out the lowest free number, and the limit is one above the highest number
    // allowed. If `spare` is 7, the limit is 8 and 7 is the only one left.
    const rlimit limit{static_cast<rlim_t>(spare + 1), static_cast<rlim_t>(spare + 1)};
    ::setrlimit(RLIMIT_NOFILE, &limit);
    Levels::SaveLevels(2);
    if (!Levels::SaveError()) return 1;
    if (Levels::SaveError()->find(
            "Too many open files; not saving over a file that cannot be read") == std::string::npos)
      return 2;
    return 0;
  });
  EXPECT_EQ(code, 0) << "1: saved anyway, 2: wrong message";
  EXPECT_EQ(read(file()), progressFile(30, 300));
  EXPECT_EQ(folderNames(), savedNames()) << "nothing kept aside, no temporary file left";
}

TEST_F(LevelsTest, AFileThePlayerMayNotReadIsNeverWrittenOver) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  write(file(), progressFile(30, 300));
  // Root could read the file anyway and the save would succeed, hence the skip above.
  fs::permissions(file(), fs::perms::none);

  Levels::LoadLevels();
  Levels::SaveLevels(1);

  // Restored before the check below, since `read` would otherwise get an empty string.
  fs::permissions(file(), fs::perms(0644));
  EXPECT_EQ(read(file()), progressFile(30, 300));
  ASSERT_TRUE(Levels::SaveError());
  EXPECT_NE(Levels::SaveError()->find("Permission denied; not saving over"), std::string::npos)
      << *Levels::SaveError();
  // No `.damaged` entry appears: being refused access says nothing about the content.
  EXPECT_EQ(folderNames(), savedNames());
}

class KeptModeTest : public LevelsTest, public testing::WithParamInterface<unsigned> {};

// A player who made the file read-only (or private) keeps it so after the next save.
TEST_P(KeptModeTest, TheNewFileTakesTheOldOnesPermissions) {
  write(file(), progressFile(1, 0));
  // Mode 0444 forbids writing in place for an ordinary user, so the save can succeed only by
  // putting a new file there, which would lose the mode unless it is carried over.
  fs::permissions(file(), fs::perms(GetParam()));

  Levels::SaveLevels(2);

  EXPECT_FALSE(Levels::SaveError()) << *Levels::SaveError();
  EXPECT_EQ(read(file()), progressFile(2, 0));
  EXPECT_EQ(entry(file()).st_mode & 07777, GetParam());
}

// None of these is 0644, the mode a first save gives, so a save that fell back to the default
// would fail in each case.
INSTANTIATE_TEST_SUITE_P(Modes, KeptModeTest, testing::Values(0444u, 0400u, 0600u, 0640u, 0664u));

TEST_F(LevelsTest, WithoutADataFolderNothingIsWrittenAnywhere) {
  const fs::path before = fs::current_path();
  // The working directory belongs to the whole process, so it is put back before the expectations
  // run and before the folder is removed.
  fs::current_path(folder());  // where a default of "." would have written
  engine().platform().persistentDataPath.clear();

  Levels::LoadLevels();
  Levels::SaveLevels(1);

  fs::current_path(before);
  // Not even a lock file appears, so the missing folder is noticed before any file is opened.
  EXPECT_TRUE(folderNames().empty());
  // The level still rises in memory, so play can go on although nothing is stored.
  EXPECT_EQ(Levels::MaxAllowLevel(), 1);
  ASSERT_TRUE(Levels::SaveError());
  EXPECT_EQ(*Levels::SaveError(),
            "levels.xml: no folder for saved data is set, so progress is not kept");
  EXPECT_EQ(logLines().size(), 2u) << "the load and the save";
}

}  // namespace
