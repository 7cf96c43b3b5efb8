/*
 * Keeps the short, sorted table of a level's best runs and turns it into JSON and back. Runs enter
 * through the constructor, add, merged or fromJson, and all four leave runs_ sorted by better and
 * no longer than kMost. add and merged search and join on the strength of that order, so a new way
 * of changing runs_ must keep it too. Reading stops at the first fault, reported through
 * damagedRecord with the path of the field.
 */
#include "game/progress/level_runs.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <nlohmann/json.hpp>
#include <tuple>
#include <utility>

#include "game/progress/json_record.h"
#include "game/progress/level_stars.h"

namespace game {
namespace {

using nlohmann::json;

// Relies on damagedRecord throwing: v is dereferenced right after the check for a missing field. A
// number written as 2.0 is refused, since the library holds it as a float.
int wholeNumber(const json& run, std::string_view label, const std::string& place,
                const char* field) {
  const auto v = run.find(field);
  const std::string where = place + "." + field;
  if (v == run.end()) damagedRecord(label, where + " is missing");
  if (!v->is_number_integer())
    damagedRecord(label, where + " is " + described(*v) + ", expected a whole number");
  const std::optional<int> n = wholeInt(*v);
  if (!n)
    damagedRecord(label, where + " is " + described(*v) + ", which does not fit a 32-bit integer");
  return *n;
}

}  // namespace

// The clock counts from 1970 in UTC, so no time zone is applied. floor rounds towards the past,
// which puts a time before 1970 on its own day and not on the next one.
std::string utcDate(std::chrono::system_clock::time_point when) {
  const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(when)};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
  return text;
}

// Checks the shape first, then the calendar: "2027-02-30" passes the digit loop and fails at ok().
bool isRunDate(std::string_view text) {
  // The length is tested first, so that the fixed positions read here and below lie inside the
  // text.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  int parts[3] = {0, 0, 0};
  // Half-open ranges of the year, month and day digits: "2027-01-03" gives 2027, 1 and 3.
  const std::size_t begin[3] = {0, 5, 8}, end[3] = {4, 7, 10};
  for (int p = 0; p < 3; ++p)
    for (std::size_t i = begin[p]; i < end[p]; ++i) {
      // A sign or a space is refused here, so the parts cannot be negative when they are cast to
      // unsigned below.
      if (text[i] < '0' || text[i] > '9') return false;
      parts[p] = parts[p] * 10 + (text[i] - '0');
    }
  // ok() knows month lengths and leap years: 2028-02-29 is a day, 2027-02-29 is not.
  return std::chrono::year_month_day{std::chrono::year{parts[0]},
                                     std::chrono::month{static_cast<unsigned>(parts[1])},
                                     std::chrono::day{static_cast<unsigned>(parts[2])}}
      .ok();
}

// Sorting must come before the cut, or a good run late in the input would be dropped for a worse
// one ahead of it.
LevelRuns::LevelRuns(std::vector<LevelRun> runs) : runs_(std::move(runs)) {
  std::stable_sort(runs_.begin(), runs_.end(), better);
  if (runs_.size() > kMost) runs_.resize(kMost);
}

// Points and time are widened before the sign is turned, because the lowest int has no positive
// counterpart. With 230 points each, 12 seconds left goes before 5, as -12 is less than -5. Equal
// runs give false both ways, which the sorting and searching algorithms require.
bool LevelRuns::better(const LevelRun& a, const LevelRun& b) {
  // Points and time left the more the better; the date, then the assist, the less; a date is
  // "YYYY-MM-DD", so its text sorts as the day does.
  return std::tuple(-static_cast<long long>(a.points), -static_cast<long long>(a.timeLeft),
                    std::string_view(a.date), -a.stars, a.assisted) <
         std::tuple(-static_cast<long long>(b.points), -static_cast<long long>(b.timeLeft),
                    std::string_view(b.date), -b.stars, b.assisted);
}

std::optional<int> LevelRuns::add(const LevelRun& run) {
  // Behind every run it does not beat: the one there first keeps its place on a tie.
  const auto at = std::upper_bound(runs_.begin(), runs_.end(), run, better);
  // Taken before the insert, which may move the vector's storage and leave the iterator invalid.
  const auto place = static_cast<std::size_t>(at - runs_.begin());
  // In a full table of three, a run that beats none of them gets index 3 and is turned away before
  // anything changes.
  if (place >= kMost) return std::nullopt;
  runs_.insert(at, run);
  if (runs_.size() > kMost) runs_.resize(kMost);
  return static_cast<int>(place) + 1;
}

LevelRuns LevelRuns::merged(const LevelRuns& a, const LevelRuns& b) {
  // Both sorted by a total order: the union of sorted ranges keeps each run as often as the
  // table holding it more often does.
  LevelRuns out;
  // For a run held once in one table and twice in the other, the result has it twice, not three
  // times. Merging the same file again therefore adds nothing. Both inputs must be sorted by the
  // same better that is passed here.
  std::set_union(a.runs_.begin(), a.runs_.end(), b.runs_.begin(), b.runs_.end(),
                 std::back_inserter(out.runs_), better);
  if (out.runs_.size() > kMost) out.runs_.resize(kMost);
  return out;
}

nlohmann::ordered_json LevelRuns::toJson() const {
  // Started as an array so that an empty table becomes [] and not null; the ordered type keeps the
  // fields in the order written below.
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const LevelRun& r : runs_)
    out.push_back({{"points", r.points},
                   {"stars", r.stars},
                   {"timeLeft", r.timeLeft},
                   {"date", r.date},
                   {"assisted", r.assisted}});
  return out;
}

LevelRuns LevelRuns::fromJson(const json& value, std::string_view label, const std::string& place) {
  if (!value.is_array())
    damagedRecord(label, place + " is " + described(value) + ", expected an array");
  if (value.size() > kMost)
    damagedRecord(label, place + " holds " + std::to_string(value.size()) +
                             " runs, expected at most " + std::to_string(kMost));
  std::vector<LevelRun> runs;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const json& entry = value[i];
    // Names the run in messages by its index from 0, as in "levels.7.runs.0".
    const std::string at = place + "." + std::to_string(i);
    if (!entry.is_object())
      damagedRecord(label, at + " is " + described(entry) + ", expected an object");
    LevelRun r;
    r.points = wholeNumber(entry, label, at, "points");
    r.stars = wholeNumber(entry, label, at, "stars");
    // The range in the message is written by hand and has to change together with kMostStars.
    if (r.stars < 0 || r.stars > LevelStars::kMostStars)
      damagedRecord(label, at + ".stars is " + std::to_string(r.stars) + ", expected 0 to 3");
    r.timeLeft = wholeNumber(entry, label, at, "timeLeft");
    if (r.timeLeft < 0)
      damagedRecord(label,
                    at + ".timeLeft is " + std::to_string(r.timeLeft) + ", expected 0 or more");
    const auto date = entry.find("date");
    if (date == entry.end()) damagedRecord(label, at + ".date is missing");
    // The type test must stay in front: get_ref throws the library's own exception on a value that
    // is not a string.
    if (!date->is_string() || !isRunDate(date->get_ref<const std::string&>()))
      damagedRecord(label,
                    at + ".date is " + described(*date) + ", expected a day as \"2027-01-03\"");
    r.date = date->get<std::string>();
    const auto assisted = entry.find("assisted");
    if (assisted == entry.end()) damagedRecord(label, at + ".assisted is missing");
    if (!assisted->is_boolean())
      damagedRecord(label,
                    at + ".assisted is " + described(*assisted) + ", expected true or false");
    r.assisted = assisted->get<bool>();
    runs.push_back(std::move(r));
  }
  // The constructor sorts, so runs stored in another order are accepted and not reported as
  // damage.
  return LevelRuns(std::move(runs));
}

}  // namespace game
