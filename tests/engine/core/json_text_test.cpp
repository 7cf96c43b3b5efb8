// engine::parseJson: the value it builds, the keys it shows, and what it refuses, with where.
#include "engine/base/json_text.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

using json = nlohmann::json;

// The library's own parser gives the expected value. The callback sees a key as it is read, outer
// before inner, so "dup" is reported twice although the object keeps one entry.
TEST(ParseJson, BuildsWhatThePlainParserBuildsAndShowsEveryKeyInOrder) {
  const std::string text = R"({"objects": [{"name": "a", "n": -3, "big": 18446744073709551615},
    {"name": "b", "x": 1.5e3, "t": true, "z": null, "e": {}, "l": [[], [1, "\u00e9"]]}],
    "dup": 1, "dup": 2})";
  std::vector<std::string> keys;
  const json parsed = parseJson(text, [&](const std::string& k) { keys.push_back(k); });
  EXPECT_EQ(parsed, json::parse(text));
  EXPECT_EQ(parsed["dup"], 2) << "the last of two equal keys wins";
  // 18446744073709551615 is the largest unsigned 64-bit value; a signed integer could not hold it
  // and a double would round it.
  EXPECT_TRUE(parsed["objects"][0]["big"].is_number_unsigned());
  EXPECT_EQ(keys, (std::vector<std::string>{"objects", "name", "n", "big", "name", "x", "t", "z",
                                            "e", "l", "dup", "dup"}));
}

// The exception from the callback must come out with its own type, not wrapped in a JsonTextError.
// The refused key sits one object down, so nested keys have to reach the callback too.
TEST(ParseJson, AKeyRefusedByTheCallerStopsTheParseWithTheCallersError) {
  EXPECT_THROW(
      {
        (void)parseJson(R"({"a": {"$file": 1}})", [](const std::string& k) {
          if (k == "$file") throw std::invalid_argument("no");
        });
      },
      std::invalid_argument);
}

TEST(ParseJson, NestsExactlyToTheLimitAndRefusesOneLevelMoreAtItsBracket) {
  // Even levels open an array and odd ones an object with the key "k", and the closing loop runs
  // backwards to match: nested(3) holds [{"k":[0]}]. The leading line break and spaces make line,
  // column and byte differ from one another.
  const auto nested = [](int levels) {
    std::string s = "\n  ";
    for (int i = 0; i < levels; ++i) s += i % 2 ? "{\"k\":" : "[";
    s += "0";
    for (int i = levels - 1; i >= 0; --i) s += i % 2 ? "}" : "]";
    return s;
  };
  EXPECT_NO_THROW((void)parseJson(nested(kMaxJsonNesting)));
  try {
    (void)parseJson(nested(kMaxJsonNesting + 1));
    FAIL() << "one level too deep was taken";
  } catch (const JsonTextError& e) {
    EXPECT_EQ(e.kind(), JsonTextError::Kind::tooDeep);
    // Line 2 starts after byte 1 with two spaces; level 129 opens after 128 brackets and 64
    // keys of four characters each.
    const std::size_t column = 2 + 128 + 64 * 4 + 1;
    EXPECT_EQ(std::string(e.what()), "at line 2, column " + std::to_string(column) +
                                         ": arrays and objects nest deeper than 128 levels");
    // The column is 2 + 128 + 256 + 1 = 387. The line break before it is byte 1, so the byte, also
    // counted from 1, is 388.
    EXPECT_EQ(e.byte(), 1 + column);
  }
}

// The reason is compared as a whole string, so a change in the library's wording fails these
// cases.
struct BadText {
  const char* label;
  const char* text;
  JsonTextError::Kind kind;
  const char* reason;
  std::size_t byte;
};

void PrintTo(const BadText& c, std::ostream* os) { *os << c.label; }

class ParseJsonRefuses : public ::testing::TestWithParam<BadText> {};

TEST_P(ParseJsonRefuses, WithTheLibrarysReasonAndPlace) {
  const BadText& c = GetParam();
  try {
    (void)parseJson(c.text);
    // Reached only if the parse succeeds; without it, text wrongly accepted would pass unnoticed.
    FAIL() << "taken";
  } catch (const JsonTextError& e) {
    EXPECT_EQ(e.kind(), c.kind);
    EXPECT_EQ(std::string(e.what()), c.reason);
    EXPECT_EQ(e.byte(), c.byte);
  }
}

// Bytes count from 1: in {"a": } the closing brace is the seventh, and empty text fails at byte 1.
// The number case is well-formed JSON whose value does not fit a double, so it has its own kind,
// no line or column in the reason, and byte 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseJsonRefuses,
    ::testing::Values(
        BadText{"MissingValue", R"({"a": })", JsonTextError::Kind::syntax,
                "parse error at line 1, column 7: syntax error while parsing value - unexpected "
                "'}'; expected '[', '{', or a literal",
                7},
        BadText{"TrailingText", "[1] [2]", JsonTextError::Kind::syntax,
                "parse error at line 1, column 5: syntax error while parsing value - unexpected "
                "'['; expected end of input",
                5},
        BadText{"Empty", "", JsonTextError::Kind::syntax,
                "parse error at line 1, column 1: syntax error while parsing value - unexpected "
                "end of input; expected '[', '{', or a literal",
                1},
        BadText{"NumberPastADouble", "[1e999]", JsonTextError::Kind::number,
                "number overflow parsing '1e999'", 0}),
    [](const ::testing::TestParamInfo<BadText>& p) { return std::string(p.param.label); });

}  // namespace
}  // namespace engine
