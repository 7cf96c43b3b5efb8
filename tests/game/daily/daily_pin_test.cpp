// The daily levels of a month, pinned by hash: a change to how blocks are written must leave
// every day's level as it was (players compare their runs of a day).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/daily/daily_date.h"
#include "game/daily/daily_generator.h"

namespace {

std::uint64_t fnv(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ULL;
  }
  return hash;
}

struct Pinned {
  const char* date;
  int attempt;
  std::uint64_t hash;
};
constexpr Pinned kPinned[] = {{"2027-01-01", 0, 14885579624452548972ULL},
                              {"2027-01-06", 1, 2012381670105818909ULL},
                              {"2027-01-17", 1, 16426589331033949839ULL},
                              {"2027-01-30", 2, 3628070545800091590ULL}};

TEST(DailyPin, AMonthOfDailyLevelsStaysTheSame) {
  const long first = game::DailyDate::parse("2027-01-01")->dayNumber();
  std::uint64_t all = 14695981039346656037ULL;
  for (int day = 0; day < 30; ++day) {
    const auto date = game::DailyDate::fromDayNumber(first + day);
    for (int attempt = 0; attempt < 3; ++attempt) {
      const std::string text =
          game::dailySceneText(game::generateDailyLayout(date, attempt), {50, 65, 80}, date.text());
      all = (all ^ fnv(text)) * 1099511628211ULL;
      // A few days on their own, so a failure says which kind of layout changed.
      for (const auto& [pinned, pinnedAttempt, hash] : kPinned) {
        if (date.text() == pinned && attempt == pinnedAttempt) {
          EXPECT_EQ(fnv(text), hash) << pinned << " attempt " << attempt;
        }
      }
    }
  }
  EXPECT_EQ(all, 18112512548862508616ULL) << "the daily levels of January 2027 changed";
}

}  // namespace
