/*
 * Converts between calendar text and day numbers with std::chrono. parse() and fromDayNumber()
 * both write their text through format(), so equal days carry equal text.
 */
#include "game/daily/daily_date.h"

#include <chrono>
#include <cstdio>

namespace game {
namespace {

std::string format(const std::chrono::year_month_day& ymd) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  return text;
}

bool digits(std::string_view text) {
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Expects text that digits() has passed; parse() hands over at most four characters, so the int
// cannot overflow.
int number(std::string_view text) {
  int value = 0;
  for (const char c : text) value = value * 10 + (c - '0');
  return value;
}

}  // namespace

std::optional<DailyDate> DailyDate::parse(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const std::string_view y = text.substr(0, 4), m = text.substr(5, 2), d = text.substr(8, 2);
  if (!digits(y) || !digits(m) || !digits(d)) return std::nullopt;
  const std::chrono::year_month_day ymd{std::chrono::year(number(y)),
                                        std::chrono::month(static_cast<unsigned>(number(m))),
                                        std::chrono::day(static_cast<unsigned>(number(d)))};
  // ok() refuses days that do not exist, such as 2027-02-29.
  if (!ymd.ok() || number(y) < 1970) return std::nullopt;
  return DailyDate(std::chrono::sys_days(ymd).time_since_epoch().count(), format(ymd));
}

DailyDate DailyDate::today() {
  // floor goes back to the start of the day for times before 1970 as well, where a duration_cast
  // would round toward zero.
  const auto now = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  return fromDayNumber(now.time_since_epoch().count());
}

DailyDate DailyDate::fromDayNumber(long days) {
  const std::chrono::sys_days day{std::chrono::days(days)};
  return DailyDate(days, format(std::chrono::year_month_day(day)));
}

}  // namespace game
