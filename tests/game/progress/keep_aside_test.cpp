/*
 * Checks how a damaged file is moved out of the way to a new name in the same folder, which
 * keepAside returns. The tests create such a file again and again and then look at which copies
 * are left, what they hold, and what else in the folder was spared.
 */
#include "game/progress/keep_aside.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class KeepAsideTest : public testing::Test {
 protected:
  [[nodiscard]] std::string file() const { return folder_ + "/levels.xml"; }
  [[nodiscard]] std::string folder() const { return folder_; }
  [[nodiscard]] static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  /// Each round a new damaged file holding its round's number is kept aside.
  std::vector<std::string> damageRounds(int rounds) {
    // The number written into the file tells later which round a copy came from. The stream closes
    // at the end of its statement, before the file is moved.
    std::vector<std::string> kept;
    for (int i = 1; i <= rounds; ++i) {
      std::ofstream(file(), std::ios::binary) << i;
      kept.push_back(game::keepAside(file()));
    }
    return kept;
  }
  [[nodiscard]] std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder_))
      out.push_back(e.path().filename().string());
    // A directory iterator gives its entries in no particular order, so they are sorted to make
    // the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  testing_support::TempFolder temp_{"keep_aside_test"};
  const std::string& folder_ = temp_.path();
};

// The first damage keeps the plain name; later ones are stamped; beyond three copies the oldest
// stamped ones go, so the first copy (often the one that held the real record) and the newest stay.
TEST_F(KeepAsideTest, KeepsTheFirstCopyAndTheNewestStampedOnes) {
  const auto kept = damageRounds(5);

  EXPECT_EQ(kept[0], file() + ".damaged");
  // The dots of the path are escaped so that they match only dots. The optional number at the end
  // allows for several copies stamped within the same second.
  const std::regex stamped(std::regex_replace(file(), std::regex(R"([.])"), R"(\.)") +
                           R"(\.damaged-\d{8}-\d{6}(-\d+)?)");
  for (std::size_t i = 1; i < kept.size(); ++i)
    EXPECT_TRUE(std::regex_match(kept[i], stamped)) << kept[i];
  std::vector<std::string> distinct = kept;
  // std::unique finds only neighbouring duplicates, so the names have to be sorted first.
  std::sort(distinct.begin(), distinct.end());
  EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end()) << "a name was reused";

  // Of the five copies, 1, 4 and 5 are left; those of rounds 2 and 3 were removed to keep the
  // count at three.
  EXPECT_EQ(names().size(), 3u);
  EXPECT_EQ(read(kept[0]), "1");
  EXPECT_EQ(read(kept[3]), "4");
  EXPECT_EQ(read(kept[4]), "5");
  EXPECT_FALSE(fs::exists(file()));
}

TEST_F(KeepAsideTest, ThePlayersOwnCopiesAndKeptFoldersAreNeverRemoved) {
  std::ofstream(file() + ".damaged-mine") << "the player's";
  // The name looks like a stamped copy with a very old date, so it would be the first to go if the
  // name alone decided. The file above has no stamp after .damaged.
  fs::create_directories(file() + ".damaged-20000101-000000/inside");

  damageRounds(5);

  EXPECT_EQ(read(file() + ".damaged-mine"), "the player's");
  EXPECT_TRUE(fs::is_directory(file() + ".damaged-20000101-000000/inside"));
  EXPECT_EQ(names().size(), 5u) << "three kept copies besides the two";
}

TEST_F(KeepAsideTest, ACopyThatCannotBeMadeIsAnErrorNamingTheFile) {
  try {
    (void)game::keepAside(file());  // nothing there to move
    FAIL() << "kept a file that is not there";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), file() + ": cannot keep the damaged file as " + file() +
                                         ".damaged: No such file or directory");
  }
}

}  // namespace
