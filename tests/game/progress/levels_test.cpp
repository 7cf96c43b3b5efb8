#include "game/progress/levels.h"

#include <stdlib.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/play/score.h"
#include "tests/support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using game::Levels;
using game::Score;

/// The game's file shape with any text as the two values.
std::string progressText(const std::string& level, const std::string& best) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
         "<XmlData xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
         "  <MaxAllowLevel>" +
         level + "</MaxAllowLevel>\n  <BestScore>" + best + "</BestScore>\n</XmlData>";
}

/// The game's own file, as it writes it.
std::string progressFile(int level, int best) {
  return progressText(std::to_string(level), std::to_string(best));
}

/// ASCII text as UTF-16 with a byte-order mark.
std::string utf16(const std::string& ascii, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char c : ascii) {
    out += bigEndian ? '\0' : c;
    out += bigEndian ? c : '\0';
  }
  return out;
}

class LevelsTest : public testing_support::GameFixture {
 protected:
  LevelsTest() {
    std::string pattern = (fs::temp_directory_path() / "levels_test.XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
    engine().platform().persistentDataPath = folder_;
    Levels::resetStatics();
  }
  ~LevelsTest() override {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }

  [[nodiscard]] const std::string& folder() const { return folder_; }
  [[nodiscard]] std::string file() const { return folder_ + "/levels.xml"; }
  [[nodiscard]] static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  /// Names in the data folder: a save must leave no temporary file behind.
  [[nodiscard]] std::vector<std::string> folderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_))
      names.push_back(entry.path().filename().string());
    return names;
  }

 private:
  std::string folder_;
};

TEST_F(LevelsTest, FirstStartCreatesTheFileWithLevelOne) {
  Levels::LoadLevels();

  EXPECT_EQ(Levels::MaxAllowLevel(), 1);
  EXPECT_EQ(read(file()),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<XmlData xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
            "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
            "  <MaxAllowLevel>1</MaxAllowLevel>\n"
            "  <BestScore>0</BestScore>\n"
            "</XmlData>");
  EXPECT_EQ(folderNames(), std::vector<std::string>{"levels.xml"});
  EXPECT_TRUE(logLines().empty());
}

TEST_F(LevelsTest, SavingNeverLowersTheLevelAndAlwaysStoresTheBestScore) {
  Levels::SaveLevels(5);
  Score::BestScore = 42;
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

  Levels::LoadLevels();
  EXPECT_EQ(Score::BestScore, 80);
}

// --- files that load --------------------------------------------------------------------------

struct LoadCase {
  const char* name;
  std::string bytes;
  int level, best;
};

class LoadTest : public LevelsTest, public testing::WithParamInterface<LoadCase> {};

TEST_P(LoadTest, LoadsAsStored) {
  const LoadCase& c = GetParam();
  write(file(), c.bytes);

  Levels::LoadLevels();

  EXPECT_EQ(Levels::MaxAllowLevel(), c.level);
  EXPECT_EQ(Score::BestScore, c.best);
  EXPECT_TRUE(logLines().empty()) << logLines().front();
  EXPECT_EQ(read(file()), c.bytes) << "a load writes nothing";
}

const std::string kDecl = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

INSTANTIATE_TEST_SUITE_P(StoredValues, LoadTest,
                         testing::Values(LoadCase{"zero", progressFile(0, 0), 0, 0},
                                         LoadCase{"negative", progressFile(-5, 17), -5, 17},
                                         LoadCase{"largest", progressFile(2147483647, 2147483647),
                                                  2147483647, 2147483647},
                                         LoadCase{"smallest", progressFile(-2147483647 - 1, -1),
                                                  -2147483647 - 1, -1}),
                         [](const auto& p) { return std::string(p.param.name); });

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
  const char* reason;  ///< part of the logged message
};

class DamagedFileTest : public LevelsTest, public testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedFileTest, LogsOneLineAndChangesNothing) {
  const DamagedCase& c = GetParam();
  Score::BestScore = 9;
  Levels::SaveLevels(4);
  write(file(), c.bytes);
  Score::BestScore = 10;

  Levels::LoadLevels();

  EXPECT_EQ(Levels::MaxAllowLevel(), 4);
  EXPECT_EQ(Score::BestScore, 10);
  ASSERT_EQ(logLines().size(), 1u);
  EXPECT_EQ(logLines()[0].rfind(file() + ": ", 0), 0u) << logLines()[0];
  EXPECT_NE(logLines()[0].find(c.reason), std::string::npos) << logLines()[0];
  EXPECT_EQ(read(file()), c.bytes);
}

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
                    "MaxAllowLevel: '1\\x0A2' is not a whole number"}),
    [](const auto& p) { return std::string(p.param.name); });

// --- writes that fail -------------------------------------------------------------------------

TEST_F(LevelsTest, AFolderThatCannotHoldFilesLogsAndKeepsTheRaisedLevel) {
  // chmod does not stop root; a folder path through a regular file stops everyone.
  const std::string notAFolder = folder() + "/afile";
  write(notAFolder, "x");
  engine().platform().persistentDataPath = notAFolder;

  Levels::SaveLevels(3);

  EXPECT_EQ(Levels::MaxAllowLevel(), 3);
  ASSERT_EQ(logLines().size(), 1u);
  EXPECT_NE(logLines()[0].find(notAFolder + "/levels.xml: "), std::string::npos) << logLines()[0];
  EXPECT_EQ(read(notAFolder), "x");
  EXPECT_EQ(folderNames(), std::vector<std::string>{"afile"});
}

TEST_F(LevelsTest, AFolderInPlaceOfTheFileIsReportedAndLeftAlone) {
  fs::create_directory(file());

  Levels::LoadLevels();  // no file: it tries to create one with level 1

  EXPECT_EQ(Levels::MaxAllowLevel(), 1);
  ASSERT_EQ(logLines().size(), 1u);
  EXPECT_NE(logLines()[0].find("cannot replace the file"), std::string::npos) << logLines()[0];
  EXPECT_TRUE(fs::is_directory(file()));
  EXPECT_EQ(folderNames(), std::vector<std::string>{"levels.xml"}) << "temporary file left";
}

}  // namespace

namespace {

TEST_F(LevelsTest, ASaveClearsWhatAnInterruptedSaveLeftBehind) {
  std::ofstream(folder() + "/levels.xml.tmp-Ab3dE9") << "<XmlData><MaxAl";  // killed mid-write
  std::ofstream(folder() + "/levels.xml.backup") << "the player's own copy";
  Levels::SaveLevels(2);
  auto names = folderNames();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"levels.xml", "levels.xml.backup"}));
}

}  // namespace
