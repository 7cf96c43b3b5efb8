/*
 * Converts the play options to and from their JSON object and stretches a level's clock. Reading
 * starts from a default PlayOptions; each helper overwrites its field when the key is present and
 * valid, leaves it alone when the key is absent, and hands a bad value to damagedRecord, so a
 * record with one bad field yields no options at all. Writing mirrors this by leaving out the
 * fields that equal their defaults. The name tables serve both directions.
 */
#include "game/progress/play_options.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "game/progress/json_record.h"

namespace game {
namespace {

using nlohmann::json;

// Indexed by SwitchMode's numeric value, so the entries must stay in the enum's order. A renamed
// entry makes files that hold the old name count as damaged.
constexpr std::array kSwitchNames{"off", "one", "two"};
constexpr std::array kClockNames{"normal", "x1.5", "x2", "untimed"};
constexpr std::array kSpeeds{100, 80, 60, 50};

// The position of the matching name becomes the enum's value: "x2" stands at index 2 of
// kClockNames and gives ClockAssist::twice.
template <class Enum, std::size_t N>
void readName(const json& doc, const char* field, const std::array<const char*, N>& names,
              Enum& out, std::string_view label) {
  const auto it = doc.find(field);
  if (it == doc.end()) return;
  if (it->is_string())
    for (std::size_t i = 0; i < N; ++i)
      if (it->get<std::string>() == names[i]) {
        out = static_cast<Enum>(i);
        return;
      }
  // A value of the wrong type ends up here just as an unknown string does.
  std::string list;
  for (std::size_t i = 0; i < N; ++i) list += std::string(i ? ", " : "") + '"' + names[i] + '"';
  damagedRecord(
      label, std::string("play.") + field + " is " + described(*it) + ", expected one of " + list);
}

void readSwitch(const json& doc, const char* field, bool& out, std::string_view label) {
  const auto it = doc.find(field);
  if (it == doc.end()) return;
  if (!it->is_boolean())
    damagedRecord(
        label, std::string("play.") + field + " is " + described(*it) + ", expected true or false");
  out = it->get<bool>();
}

void readWhole(const json& doc, const char* field, int least, int most, int& out,
               std::string_view label) {
  const auto it = doc.find(field);
  if (it == doc.end()) return;
  // The result is empty when the value is no usable int, so it has to be tested before it is
  // compared with the range.
  const std::optional<int> n = wholeInt(*it);
  if (!n || *n < least || *n > most)
    damagedRecord(label, std::string("play.") + field + " is " + described(*it) +
                             ", expected a whole number from " + std::to_string(least) + " to " +
                             std::to_string(most));
  out = *n;
}

}  // namespace

int PlayOptions::clockSeconds(int seconds) const {
  // 45 seconds become 68, as llround takes 67.5 away from zero. The cap is applied to the long
  // long, before the cast, so a huge time stops at INT_MAX.
  if (clock == ClockAssist::longer)
    return static_cast<int>(std::min<long long>(std::llround(seconds * 1.5), INT_MAX));
  // Compared by halving the limit, because doubling first could overflow.
  if (clock == ClockAssist::twice) return seconds > INT_MAX / 2 ? INT_MAX : seconds * 2;
  return seconds;
}

std::string_view PlayOptions::name(SwitchMode mode) {
  return kSwitchNames[static_cast<std::size_t>(mode)];
}

std::string_view PlayOptions::name(ClockAssist clock) {
  return kClockNames[static_cast<std::size_t>(clock)];
}

nlohmann::ordered_json PlayOptions::toJson() const {
  // Compared with a default object, not with literals: when a default in the struct changes, files
  // that left the field out read as the new default.
  const PlayOptions d{};
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  if (switchMode != d.switchMode) out["switch"] = name(switchMode);
  if (scanMs != d.scanMs) out["scanMs"] = scanMs;
  if (gameSpeed != d.gameSpeed) out["gameSpeed"] = gameSpeed;
  if (clock != d.clock) out["clock"] = name(clock);
  if (aimLine != d.aimLine) out["aimLine"] = aimLine;
  if (ghostBeam != d.ghostBeam) out["ghostBeam"] = ghostBeam;
  if (coolDownMs != d.coolDownMs) out["coolDownMs"] = coolDownMs;
  if (fireOnRelease != d.fireOnRelease) out["fireOnRelease"] = fireOnRelease;
  if (captions != d.captions) out["captions"] = captions;
  if (textSize != d.textSize) out["textSize"] = textSize;
  if (highContrast != d.highContrast) out["highContrast"] = highContrast;
  if (limitFlashes != d.limitFlashes) out["limitFlashes"] = limitFlashes;
  return out;
}

PlayOptions PlayOptions::fromJson(const json& doc, std::string_view label) {
  if (!doc.is_object()) damagedRecord(label, "play is " + described(doc) + ", expected an object");
  PlayOptions o;
  readName(doc, "switch", kSwitchNames, o.switchMode, label);
  readWhole(doc, "scanMs", kScanMinMs, kScanMaxMs, o.scanMs, label);
  if (const auto it = doc.find("gameSpeed"); it != doc.end()) {
    const std::optional<int> n = wholeInt(*it);
    // A set, not a range: 70 lies between 50 and 100 and is still refused.
    if (!n || std::find(kSpeeds.begin(), kSpeeds.end(), *n) == kSpeeds.end())
      damagedRecord(label,
                    "play.gameSpeed is " + described(*it) + ", expected one of 100, 80, 60, 50");
    o.gameSpeed = *n;
  }
  readName(doc, "clock", kClockNames, o.clock, label);
  readSwitch(doc, "aimLine", o.aimLine, label);
  readSwitch(doc, "ghostBeam", o.ghostBeam, label);
  readWhole(doc, "coolDownMs", 0, kCoolDownMaxMs, o.coolDownMs, label);
  readSwitch(doc, "fireOnRelease", o.fireOnRelease, label);
  readSwitch(doc, "captions", o.captions, label);
  readWhole(doc, "textSize", kTextSizeMin, kTextSizeMax, o.textSize, label);
  readSwitch(doc, "highContrast", o.highContrast, label);
  readSwitch(doc, "limitFlashes", o.limitFlashes, label);
  return o;
}

}  // namespace game
