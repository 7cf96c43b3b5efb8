// The picture loader: an SVG file's own size, and the files it refuses.
#include "engine/assets/texture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/asset_library.h"
#include "engine/core/scene.h"
#include "tests/support/comma_locale.h"
#include "tests/support/hostile_files.h"
#include "tests/support/temp_folder.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;
using testing_support::holding;
using testing_support::HostileFile;

class Pictures : public ::testing::Test {
 protected:
  // The body runs after the members are initialised, so folder_ already names the temporary folder
  // here.
  Pictures() { addTextureLoader(assets_, folder_); }

  testing_support::TempFolder dir_{"candybeam-art"};
  // Taken from dir_, so it has to stay declared below it: members are initialised in the order of
  // their declaration.
  fs::path folder_ = dir_.path();
  AssetLibrary assets_;
};

// The first file carries both kinds of size and an inner rect with a third. Only the last two
// viewBox numbers count: "-2 0,64.5 3e1" mixes spaces, a comma and an exponent, and gives 64.5 by
// 30, not 9 by 9 or 5 by 5.
TEST_F(Pictures, TakeTheirSizeFromTheViewBoxElseFromWidthAndHeight) {
  holding(R"(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" width="9" height="9"
      viewBox="-2 0,64.5 3e1"><rect width="5" height="5"/></svg>)")(folder_ / "boxed.svg");
  holding(R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="16.5"></svg>)")(
      folder_ / "sized.svg");
  const auto boxed = assets_.get<Texture>("boxed");
  EXPECT_FLOAT_EQ(boxed->width(), 64.5f);
  EXPECT_FLOAT_EQ(boxed->height(), 30);
  const auto sized = assets_.get<Texture>("sized");
  EXPECT_FLOAT_EQ(sized->width(), 48);
  EXPECT_FLOAT_EQ(sized->height(), 16.5f);
}

// The size reads the same where the C library writes "64,5"; a bad one still names its field.
TEST_F(Pictures, ReadTheirSizeTheSameUnderADecimalCommaLocale) {
  // Has to live through both loads below, so that the sizes are read while the locale is in force.
  const testing_support::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma here";
  holding(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64.5 0.75"></svg>)")(folder_ /
                                                                                       "boxed.svg");
  // Exact comparison works because 64.5 and 0.75 have exact binary forms. A reader that stopped at
  // the point would give 64 and 0.
  const auto boxed = assets_.get<Texture>("boxed");
  EXPECT_EQ(boxed->width(), 64.5f);
  EXPECT_EQ(boxed->height(), 0.75f);
  // 1e99 is a well-formed number but far past the largest float, about 3.4e38, so it counts as not
  // positive rather than as infinity.
  holding(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1e99 4"></svg>)")(folder_ /
                                                                                    "huge.svg");
  try {
    (void)assets_.get<Texture>("huge");
    // Reached only if the load did not throw. An exception of another type is not caught below and
    // fails the test too.
    FAIL() << "loaded";
  } catch (const SceneError& e) {
    testing_support::expectNamedInOneLine(e.what(), folder_ / "huge.svg",
                                          "the viewBox width '1e99' is not a positive number");
  }
}

class HostilePictures : public Pictures, public ::testing::WithParamInterface<HostileFile> {};

// Refused in one line naming the file: no crash, no wait on a FIFO, no read past the limit.
TEST_P(HostilePictures, AreRefusedInOneLineNamingTheFile) {
  const fs::path file = folder_ / "hostile.svg";
  // Kept in a named variable so that whatever make() returns lives until the load and the check of
  // its message are over.
  const auto watch = GetParam().make(file);
  try {
    (void)assets_.get<Texture>("hostile");
    FAIL() << "loaded";
  } catch (const SceneError& e) {
    testing_support::expectNamedInOneLine(e.what(), file, GetParam().words);
  }
}

// Builds descriptions only: a file is written when the test calls make() with its own folder. To
// add a case, give a name, a maker and the words the error has to contain.
std::vector<HostileFile> hostilePictures() {
  // Expected where no size can be found at all: a start tag that never ends, one too long, or
  // none. Where a size is found but is unusable, the message names the field and quotes its text
  // instead.
  const std::string noSize = "not an SVG picture with a size (viewBox)";
  std::vector<HostileFile> files = testing_support::hostileThings(16u << 20);
  const std::vector<HostileFile> texts{
      // The size patterns recursed once per character: a long start tag ran off the stack.
      {"StartTagWithoutEnd", holding("<svg " + std::string(300'000, ' ')), noSize},
      {"LongStartTag", holding("<svg " + std::string(300'000, ' ') + R"(width="1" height="1">)"),
       noSize},
      {"NoStartTag", holding(R"(<svx viewBox="0 0 10 10"></svx>)"), noSize},
      {"SizeThatIsNoNumber", holding(R"(<svg viewBox="0 0 . 10"></svg>)"),
       "the viewBox width '.' is not a positive number"},
      {"SizePastAFloat", holding(R"(<svg viewBox="0 0 1e99 10"></svg>)"),
       "the viewBox width '1e99' is not a positive number"},
      {"HeightOfNothing", holding(R"(<svg viewBox="0 0 10 0"></svg>)"),
       "the viewBox height '0' is not a positive number"},
      {"SizeOfNothing", holding(R"(<svg width="0" height="4"></svg>)"),
       "the width '0' is not a positive number"}};
  // The shared hostile files come first, then the ones particular to SVG text, and all go through
  // the same test.
  files.insert(files.end(), texts.begin(), texts.end());
  return files;
}

// The last argument names each case; gtest needs those names unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, HostilePictures, ::testing::ValuesIn(hostilePictures()),
                         testing_support::hostileName);

}  // namespace
}  // namespace engine::test
