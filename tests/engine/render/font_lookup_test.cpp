/*
 * Checks that a fontconfig-style pattern is turned into the right DejaVu file without asking
 * fontconfig, and that a failed lookup explains itself. The first test compares the path with a
 * table and, in builds with fontconfig, also with fontconfig's own choice. The second expects
 * exceptions whose text names the pattern and a font file.
 */
#include "engine/render/font_lookup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "tests/support/temp_folder.h"

namespace {

using engine::bundledFontFile;

const std::filesystem::path kDejaVu = "/usr/share/fonts/truetype/dejavu";

// The file is a bare name, joined to the font folder in the test.
struct PatternCase {
  const char* pattern;
  const char* file;
};

class BundledFonts : public testing::TestWithParam<PatternCase> {};

// The patterns the skins and scenes use, spelled as fontconfig allows; where fontconfig is there,
// it must find the very same file, so the two builds draw the same letters.
TEST_P(BundledFonts, APatternNamesItsFileAsFontconfigWould) {
  if (!std::filesystem::is_directory(kDejaVu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  const std::string file = bundledFontFile(kDejaVu, GetParam().pattern);
  EXPECT_EQ(file, (kDejaVu / GetParam().file).string());
#ifdef CANDYBEAM_FONTCONFIG
  // Compares the files themselves and not their paths, so a link or another spelling of the folder
  // does not matter.
  EXPECT_TRUE(std::filesystem::equivalent(engine::fontconfigFontFile(GetParam().pattern), file));
#endif
}

// The rows show that case and spaces in the family do not count, and that no style and "Book" both
// lead to the regular face.
INSTANTIATE_TEST_SUITE_P(
    Patterns, BundledFonts,
    testing::Values(PatternCase{"DejaVu Sans:style=Bold", "DejaVuSans-Bold.ttf"},
                    PatternCase{"DejaVu Sans", "DejaVuSans.ttf"},
                    PatternCase{"dejavusans:style=bold", "DejaVuSans-Bold.ttf"},
                    PatternCase{"DejaVu Sans:style=Book", "DejaVuSans.ttf"},
                    PatternCase{"DejaVu Sans:style=Bold Oblique", "DejaVuSans-BoldOblique.ttf"},
                    PatternCase{"DejaVu Sans Mono", "DejaVuSansMono.ttf"},
                    PatternCase{"DejaVu Serif:style=Bold", "DejaVuSerif-Bold.ttf"}));

TEST(BundledFontErrors, NameThePatternAndWhatIsThere) {
  struct Case {
    std::filesystem::path folder;
    const char* pattern;
    std::string said;
  };
  const testing_support::TempFolder dir("candybeam-fonts");
  const std::filesystem::path missing = std::filesystem::path(dir.path()) / "missing-fonts";
  // An unknown family, a known family with an unknown style, and a folder that was never created.
  // In the last row the message must hold the full path of the file that was looked for.
  for (const Case& c : {Case{kDejaVu, "No Such Candy Font:style=Bold", "DejaVuSans.ttf"},
                        Case{kDejaVu, "DejaVu Sans:style=Wavy", "DejaVuSans-Bold.ttf"},
                        Case{missing, "DejaVu Sans", (missing / "DejaVuSans.ttf").string()}}) {
    try {
      (void)bundledFontFile(c.folder, c.pattern);
      // Unlike FAIL, this does not leave the test, so the remaining rows still run.
      ADD_FAILURE() << c.pattern << " was found";
    } catch (const std::runtime_error& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(std::string("font '") + c.pattern + "' not found"), std::string::npos)
          << what;
      EXPECT_NE(what.find(c.said), std::string::npos) << what;
    }
  }
}

}  // namespace
