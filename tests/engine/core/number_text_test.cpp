/*
 * Checks the number readers and the shortest-text writer against their strtod and printf
 * counterparts in engine::detail, which must behave the same. One list of words goes through both
 * pairs of readers, and a large set of floats goes through both writers and is read back. The last
 * test calls the counterparts under a locale with a decimal comma, where the C functions they are
 * named after would behave differently.
 */
#include "engine/base/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/support/comma_locale.h"

namespace {

using engine::readDouble;
using engine::readFloat;
namespace detail = engine::detail;

// Words the input scripts and the command line may hold: what charconv reads, the strtod
// version must read to the same value, and what it refuses, the other refuses too.
const std::vector<std::string> kWords = {"0",
                                         "-0",
                                         "1",
                                         "-1",
                                         "0.5",
                                         ".5",
                                         "5.",
                                         "640",
                                         "1e3",
                                         "1E3",
                                         "1e+3",
                                         "1e-3",
                                         "-2.5e-2",
                                         "3.4028235e38",
                                         "1e39",
                                         "1e-50",
                                         "1e400",
                                         "0.1",
                                         "123456789.123456789",
                                         "inf",
                                         "-INF",
                                         "infinity",
                                         "nan",
                                         "",
                                         " 1",
                                         "1 ",
                                         "+1",
                                         "--1",
                                         "1e",
                                         "1e+",
                                         "e3",
                                         ".",
                                         "-",
                                         "0x10",
                                         "1,5",
                                         "1.2.3",
                                         "12abc",
                                         "nan(x",
                                         "1_000"};

// The list does not say which words are valid; the test asks only that both readers agree, on
// refusal as well as on value.
TEST(NumberText, TheStrtodReaderAgreesWithCharconvOnEveryWord) {
  for (const std::string& word : kWords) {
    // The quotes make the empty word and leading or trailing blanks visible in a failure message.
    SCOPED_TRACE("'" + word + "'");
    const std::optional<float> f = readFloat(word), fs = detail::readFloatByStrtod(word);
    // ASSERT and not EXPECT, because the lines below dereference both optionals once the first is
    // known to hold a value.
    ASSERT_EQ(f.has_value(), fs.has_value());
    if (f && !std::isnan(*f)) {
      // Comparing bytes tells -0 from 0, which == would treat as equal. NaN is left out because
      // its bits may differ between the two readers.
      EXPECT_EQ(std::memcmp(&*f, &*fs, sizeof(float)), 0);
    }
    const std::optional<double> d = readDouble(word), ds = detail::readDoubleByStrtod(word);
    ASSERT_EQ(d.has_value(), ds.has_value());
    if (d && !std::isnan(*d)) {
      EXPECT_EQ(*d, *ds);
    }
  }
}

TEST(NumberText, ReadsWhatTheGameWritesAndRefusesTheRest) {
  EXPECT_EQ(readFloat("0.25"), 0.25f);
  EXPECT_EQ(readDouble("-12.5e1"), -125.0);
  // "1e39" is a well-formed number but above the largest float, about 3.4e38, so it is refused and
  // not turned into infinity.
  for (const char* bad : {"", "+1", " 1", "1x", "0x1p3", "1e39"})
    EXPECT_FALSE(readFloat(bad).has_value()) << bad;
}

TEST(NumberText, TheShortestTextIsTheSameFromBothAndReadsBack) {
  // Hand-picked edges: both zeros, the largest float, the smallest subnormal (1e-45f), and powers
  // of ten from small to large, where a writer may switch between plain and exponent form.
  std::vector<float> values = {0.0f,       -0.0f,      1.0f,    -1.0f,         0.5f,
                               0.1f,       640.0f,     1280.0f, 1e10f,         1e-7f,
                               123456.0f,  1234567.0f, 1e21f,   3.4028235e38f, 1e-45f,
                               0.3333333f, 100000.0f,  1e15f,   1e16f};
  // The fixed seed repeats the same values on every run with the same standard library, so a
  // failure can be reproduced.
  std::mt19937 random(7);
  std::uniform_int_distribution<std::uint32_t> bits;
  // Random bits, not random values, spread the samples over the whole range of exponents.
  // Infinities and NaN are dropped, and the loop goes on until the list holds 2000 values, the
  // hand-picked ones included.
  while (values.size() < 2000) {
    const std::uint32_t b = bits(random);
    float v = 0;
    std::memcpy(&v, &b, sizeof v);
    if (std::isfinite(v)) values.push_back(v);
  }
  // Adds the halves from 0 to 960.
  for (int i = 0; i <= 1920; ++i) values.push_back(static_cast<float>(i) * 0.5f);
  for (const float v : values) {
    const std::string text = engine::shortestText(v);
    SCOPED_TRACE(text);
    EXPECT_EQ(detail::shortestTextByPrintf(v), text);
    // The text may drop digits only as long as it still reads back as the same float.
    EXPECT_EQ(readFloat(text), v);
  }
}

TEST(NumberText, TheLocaleDoesNotMoveThePoint) {
  // A locale that writes "0,5" must not change what either reader or writer does.
  const testing_support::CommaLocale comma;
  // Without such a locale on the machine the checks below would prove nothing, so the test is
  // skipped.
  if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma here";
  EXPECT_EQ(detail::readFloatByStrtod("0.5"), 0.5f);
  // Plain strtod would accept this comma under the locale, so the reader has to refuse it by
  // itself.
  EXPECT_FALSE(detail::readFloatByStrtod("0,5").has_value());
  EXPECT_EQ(detail::shortestTextByPrintf(0.25f), "0.25");
}

}  // namespace
