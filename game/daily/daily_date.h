#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

/// A calendar day in UTC, as the daily level knows it: "2027-01-03".
class DailyDate {
 public:
  /// Reads "YYYY-MM-DD" (a real day of the years 1970 to 9999); none for anything else.
  [[nodiscard]] static std::optional<DailyDate> parse(std::string_view text);
  /// The day the system clock says it is, in UTC.
  [[nodiscard]] static DailyDate today();
  /// The day `days` after 1970-01-01 (negative: before).
  [[nodiscard]] static DailyDate fromDayNumber(long days);

  /// "2027-01-03".
  [[nodiscard]] const std::string& text() const { return text_; }
  /// Days since 1970-01-01.
  [[nodiscard]] long dayNumber() const { return days_; }

  friend bool operator==(const DailyDate& a, const DailyDate& b) { return a.days_ == b.days_; }

 private:
  DailyDate(long days, std::string text) : days_(days), text_(std::move(text)) {}
  long days_ = 0;
  std::string text_;
};

}  // namespace game
