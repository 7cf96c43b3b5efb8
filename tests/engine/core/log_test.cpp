// The log folds a line that comes again straight after itself into one count line, so a failure
// met every frame neither floods the output nor hides what comes between.
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// One case: the lines written to the log, and what the sink must have received from them.
struct Folding {
  const char* name;
  std::vector<std::string> written;
  std::vector<std::string> out;  // what the sink gets once the log is gone
};

class LogFolding : public ::testing::TestWithParam<Folding> {};

TEST_P(LogFolding, ARepeatedLineIsCountedWhenItStopsAndAtTheEnd) {
  // Declared outside the block because the log still writes to the sink while it is being
  // destroyed; the count of a run that never stopped arrives only then.
  std::vector<std::string> out;
  {
    engine::Log log;
    log.setKeepLines(true);
    log.setSink([&out](std::string_view line) { out.emplace_back(line); });
    for (const auto& line : GetParam().written) log.write(line);
    // Folding affects the sink alone, so the kept lines still hold the repeats.
    EXPECT_EQ(log.lines(), GetParam().written) << "the kept lines are every line as written";
  }
  EXPECT_EQ(out, GetParam().out);
}

// The first of the 600 goes out as itself, which leaves 599 to count.
const std::vector<std::string> kSixHundred(600, "the cannon's Laser is not set");

// The count leaves out the line already sent: three times "a" gives "a" and "(repeated 2 times)".
// Empty lines go out one by one, even in a row.
INSTANTIATE_TEST_SUITE_P(
    Cases, LogFolding,
    ::testing::Values(
        Folding{"DifferentLinesAllGoOut", {"a", "b", "a"}, {"a", "b", "a"}},
        Folding{"ARunEndedByAnotherLine", {"a", "a", "a", "b"}, {"a", "(repeated 2 times)", "b"}},
        Folding{"OneRepeat", {"a", "a", "b"}, {"a", "(repeated 1 time)", "b"}},
        Folding{"ARunStillGoingAtTheEnd",
                kSixHundred,
                {"the cannon's Laser is not set", "(repeated 599 times)"}},
        Folding{"ALineBetweenTwoRunsIsNotHidden",
                {"x", "x", "y", "x", "x", "x"},
                {"x", "(repeated 1 time)", "y", "x", "(repeated 2 times)"}},
        Folding{"EmptyLinesAreNotFolded", {"", "", "a"}, {"", "", "a"}}),
    [](const auto& c) { return std::string(c.param.name); });

// The first flush sends the owed count and the second finds nothing to send. The run is forgotten
// too, so the same line then goes out in full.
TEST(Log, FlushOwesTheCountThenStartsAfresh) {
  std::vector<std::string> out;
  engine::Log log;
  log.setSink([&out](std::string_view line) { out.emplace_back(line); });
  log.write("a");
  log.write("a");
  log.flush();
  log.flush();
  log.write("a");
  EXPECT_EQ(out, (std::vector<std::string>{"a", "(repeated 1 time)", "a"}));
}

TEST(Log, ACountOwedGoesToTheSinkThatSawTheRun) {
  std::vector<std::string> first, second;
  engine::Log log;
  log.setSink([&first](std::string_view line) { first.emplace_back(line); });
  log.write("a");
  log.write("a");
  // Changing the sink must settle the count with the old one first. The new sink never saw "a", so
  // it gets the line itself and not a count.
  log.setSink([&second](std::string_view line) { second.emplace_back(line); });
  log.write("a");
  EXPECT_EQ(first, (std::vector<std::string>{"a", "(repeated 1 time)"}));
  EXPECT_EQ(second, (std::vector<std::string>{"a"}));
}

}  // namespace
