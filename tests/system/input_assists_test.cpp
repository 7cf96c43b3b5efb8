// The cool-down and firing on release through the built game, headless: each changes how many
// shots a player's presses give. The shots are read off the captions the run lists, one for
// every catch and every miss.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/system/run_game.h"

namespace {

using testing_support::makeTempDir;
using testing_support::readFile;
using testing_support::runGame;
using testing_support::writeFile;

struct PressCase {
  const char* name;
  const char* play;    ///< the "play" object the run starts with
  const char* script;  ///< the presses, as an input script
  long frames;
  std::vector<std::string> captions;
};

class InputAssists : public testing::TestWithParam<PressCase> {};

TEST_P(InputAssists, ChangeTheShotsThePressesGive) {
  const PressCase& c = GetParam();
  const std::string dir = makeTempDir();
  writeFile(dir + "/settings.json", std::string(R"({"version": 1, "play": )") + c.play + "}\n");
  writeFile(dir + "/presses.txt", c.script);
  const auto r =
      runGame({"--headless", "--level", "1", "--frames", std::to_string(c.frames), "--input",
               dir + "/presses.txt", "--report", dir + "/report.json", "--data-dir", dir});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto report = nlohmann::json::parse(readFile(dir + "/report.json"));
  EXPECT_EQ(report["captions"].get<std::vector<std::string>>(), c.captions) << report.dump();
}

// At frame 660 the cannon of level 1 points past every block: a press there misses, and a
// second press 100 ms later, as a tremor gives, fires again once the miss is over.
constexpr const char* kDoublePress =
    "660 key-down space\n662 key-up space\n666 key-down space\n668 key-up space\n";
// Space held from frame 600, when the cannon points at a sweet, and let go at 800.
constexpr const char* kLongPress = "600 key-down space\n800 key-up space\n";

INSTANTIATE_TEST_SUITE_P(
    Presses, InputAssists,
    testing::Values(PressCase{"doublePressWithoutCoolDown",
                              R"({"captions": true})",
                              kDoublePress,
                              1100,
                              {"\u266A Miss", "\u266A Miss"}},
                    PressCase{"doublePressInsideTheCoolDown",
                              R"({"captions": true, "coolDownMs": 300})",
                              kDoublePress,
                              1100,
                              {"\u266A Miss"}},
                    PressCase{"heldFiresOnPress",
                              R"({"captions": true})",
                              kLongPress,
                              790,
                              {"\u266A Catch +10", "\u266A Catch +10", "\u266A Miss"}},
                    PressCase{"heldFiresNothingBeforeTheRelease",
                              R"({"captions": true, "fireOnRelease": true})",
                              kLongPress,
                              790,
                              {}},
                    PressCase{"theReleaseFires",
                              R"({"captions": true, "fireOnRelease": true})",
                              kLongPress,
                              900,
                              {"\u266A Catch +10"}}),
    [](const testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

}  // namespace
