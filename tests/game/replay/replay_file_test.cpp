/*
 * Checks the text form of a replay from both sides. One test writes a complete ReplayData with
 * toText and reads it back with fromText; the other spoils that same text in one place per case
 * and expects a ReplayError. Both begin with sample(), so it has to stay a replay that fromText
 * accepts, or the spoiled documents would fail for a reason of their own.
 */
#include "game/replay/replay_file.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using game::ReplayData;
using game::ReplayError;

ReplayData sample() {
  ReplayData r;
  r.gameVersion = "1.2.3";
  r.level = "Level7";
  r.levelHash = "0123456789abcdef";
  r.seed = 18446744073709551615ULL;  // the whole range of a seed survives the file
  r.recorded = "20270103-012345";
  r.settings = R"({"play":{"gameSpeed":80}})";
  r.start = {35.216667f, 40.1f, 0.8f, 2113};
  // A window's frames: lengths that differ in their last bit must stay apart.
  const float sixtieth = 1.0f / 60;
  r.frames = {sixtieth, sixtieth, sixtieth,     std::nextafter(sixtieth, 1.0f),
              0.1f,     0.1f,     0.0123456789f};
  // The leading number is the event's frame, counted from zero: with seven frames, 6 is the last,
  // so a shorter frames list would put this line past the end.
  r.input = {"0 key-down return", "3 pointer-down 10.5 20", "6 key-up return"};
  r.keys = {{1, "space", true}, {2, "space", false}};
  r.result = {120, 2, 4, true, true};
  return r;
}

TEST(ReplayFile, ReadsBackWhatItWroteToTheBitWithFramesInRuns) {
  const ReplayData r = sample();
  const std::string text = r.toText();
  const ReplayData back = ReplayData::fromText(text, "x");
  ASSERT_EQ(back.frames.size(), r.frames.size());
  // Bits are compared because EXPECT_FLOAT_EQ accepts a neighbour within 4 ULPs and would take the
  // nextafter frame for a plain sixtieth.
  for (std::size_t i = 0; i < r.frames.size(); ++i)
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back.frames[i]),
              std::bit_cast<std::uint32_t>(r.frames[i]))
        << "frame " << i;
  EXPECT_EQ(back.start, r.start);
  EXPECT_EQ(back.seed, r.seed);
  EXPECT_EQ(back.input, r.input);
  EXPECT_EQ(back.keys, r.keys);
  EXPECT_EQ(back.result, r.result);
  // Parsed before comparing, so spacing and member order in the settings text do not matter.
  EXPECT_EQ(nlohmann::json::parse(back.settings), nlohmann::json::parse(r.settings));
  // Equal lengths are one run: 3 sixtieths, the next float, two tenths, one more.
  EXPECT_EQ(nlohmann::json::parse(text)["frames"].size(), 4u);
  // A headless hour is a line, not a megabyte.
  ReplayData hour = r;
  hour.frames.assign(60 * 3600, 1.0f / 60);
  EXPECT_LT(hour.toText().size(), 1000u);
}

TEST(ReplayFile, EachFaultIsOneLineNamingTheFileAndThePlace) {
  const nlohmann::json good = nlohmann::json::parse(sample().toText());
  struct Case {
    const char* what;
    std::string text;
    const char* says;
  };
  // Works on a copy of the good document, so the cases stay independent and each differs from it
  // by its own change.
  auto with = [&](auto change) {
    nlohmann::json d = good;
    change(d);
    return d.dump();
  };
  // A run in frames is a pair, the count first and the length second: setting [0][1] to 11.0
  // spoils a length, setting [0][0] to 0 a count. The last case is one byte over the limit and all
  // spaces, so its message shows that the size is judged before the content.
  const std::vector<Case> cases = {
      {"empty", "", "not a replay file"},
      {"not JSON", "hello", "not a replay file"},
      {"an array", "[1,2]", "not a JSON object"},
      {"another format", with([](auto& d) { d["format"] = "something"; }), "format"},
      {"a later version", with([](auto& d) { d["version"] = 2; }), "version 2"},
      {"no result", with([](auto& d) { d.erase("result"); }), "result is missing"},
      {"no frames", with([](auto& d) { d["frames"] = nlohmann::json::array(); }),
       "frames is empty"},
      {"stars out of range", with([](auto& d) { d["result"]["stars"] = 4; }), "result.stars is 4"},
      {"a seed below zero", with([](auto& d) { d["seed"] = -1; }), "seed"},
      {"a frame too long", with([](auto& d) { d["frames"][0][1] = 11.0; }), "frames[0]"},
      {"a count of frames of none", with([](auto& d) { d["frames"][0][0] = 0; }), "frames[0]"},
      {"a path for a level", with([](auto& d) { d["level"] = "../../etc/x"; }), "level"},
      {"a made-up stamp", with([](auto& d) { d["recorded"] = "../x"; }), "recorded"},
      {"a bad input line", with([](auto& d) { d["input"][0] = "0 key-down nokey"; }),
       "unknown key"},
      {"input past the end",
       with([](auto& d) { d["input"] = nlohmann::json::array({"999 key-down space"}); }),
       "after the last frame"},
      {"keys out of order", with([](auto& d) {
         d["keys"] = nlohmann::json::array({{2, "space", true}, {1, "space", false}});
       }),
       "keys[1]"},
      {"too large", std::string(ReplayData::kMostFileBytes + 1, ' '), "larger than 4 MiB"},
  };
  for (const Case& c : cases) {
    try {
      (void)ReplayData::fromText(c.text, "replay F.cbreplay");
      ADD_FAILURE() << c.what << " was taken";
    } catch (const ReplayError& err) {
      const std::string m = err.what();
      // rfind from position 0 can match at the start alone, so this demands the caller's file name
      // as a prefix.
      EXPECT_EQ(m.rfind("replay F.cbreplay: ", 0), 0u) << c.what << ": " << m;
      EXPECT_NE(m.find(c.says), std::string::npos) << c.what << ": " << m;
      EXPECT_EQ(m.find('\n'), std::string::npos) << c.what << ": " << m;
    }
  }
}

}  // namespace
