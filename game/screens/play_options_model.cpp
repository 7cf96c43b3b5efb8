/*
 * Holds the table of play option rows and edits a private copy of the settings on behalf of the
 * screen. step() and toggle() change only that copy, and value() reads it back, so the screen
 * shows a change before it is stored. apply() hands the copy to Settings. A row's place in the
 * table equals its option's number, and a page's rows stand together; the lookups depend on both,
 * and a compile-time check holds the table to them.
 */
#include "game/screens/play_options_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "engine/assets/strings.h"
#include "engine/core/engine.h"

namespace game {
namespace {

// scripts/panel_menu_pages.py reads the title, the pages' names and the rows' words from here
// for the panel menu's scene: keep each row on one line.
constexpr std::string_view kTitle = "play.title";
constexpr std::array<std::string_view, PlayOptionsModel::kPageCount> kPages{"play.page1",
                                                                            "play.page2"};
// clang-format off
constexpr std::array kRows{
    PlayOptionRow{PlayOption::switchMode, SettingKind::choice, "switch", "play.switch", 0},
    PlayOptionRow{PlayOption::scanPace, SettingKind::stepper, "scan", "play.scan", 0},
    PlayOptionRow{PlayOption::coolDown, SettingKind::stepper, "coolDown", "play.coolDown", 0},
    PlayOptionRow{PlayOption::fireOn, SettingKind::choice, "fireOn", "play.fireOn", 0},
    PlayOptionRow{PlayOption::gameSpeed, SettingKind::choice, "gameSpeed", "play.gameSpeed", 0},
    PlayOptionRow{PlayOption::clock, SettingKind::choice, "clock", "play.clock", 0},
    PlayOptionRow{PlayOption::aimLine, SettingKind::toggle, "aimLine", "play.aimLine", 1},
    PlayOptionRow{PlayOption::ghostBeam, SettingKind::toggle, "ghostBeam", "play.ghostBeam", 1},
    PlayOptionRow{PlayOption::captions, SettingKind::toggle, "captions", "play.captions", 1},
    PlayOptionRow{PlayOption::highContrast, SettingKind::toggle, "highContrast", "play.highContrast", 1},
    PlayOptionRow{PlayOption::limitFlashes, SettingKind::toggle, "limitFlashes", "play.limitFlashes", 1},
    PlayOptionRow{PlayOption::textSize, SettingKind::stepper, "textSize", "play.textSize", 1},
};
// clang-format on
// row() finds an option's row by its place, and page() takes the rows of a page in one run.
constexpr bool inOptionOrder() {
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    // An option's number must be its index in the table, since row() indexes without searching.
    if (static_cast<std::size_t>(kRows[i].option) != i) return false;
    // Page numbers may not fall from one row to the next, or a page would be split and page()
    // would return only its first part.
    if (i > 0 && kRows[i].page < kRows[i - 1].page) return false;
  }
  return true;
}
static_assert(inOptionOrder(), "the rows list the options in their order, each once, by page");

constexpr std::string_view kOn = "settings.on";
constexpr std::string_view kOff = "settings.off";
constexpr std::string_view kNameAndValue = "settings.switch";  // {0}: the name, {1}: the value
// Indexed by the number of the switch mode, so the order must follow SwitchMode. The array's size
// is also where step() wraps round.
constexpr std::array<std::string_view, 3> kSwitchWords{"settings.off", "play.switchOne",
                                                       "play.switchTwo"};
// Indexed by the number of the clock setting in the same way; a new setting needs its words here
// before step() can reach it.
constexpr std::array<std::string_view, 4> kClockWords{"play.clockNormal", "play.clockLonger",
                                                      "play.clockTwice", "play.clockUntimed"};
// In percent, in the order that stepping up visits them: 100, 80, 60, 50, then 100 again. The
// first entry also stands in for a speed not in the list.
constexpr std::array kSpeeds{100, 80, 60, 50};
constexpr std::string_view kPress = "play.press";
constexpr std::string_view kRelease = "play.release";
constexpr std::string_view kTenths = "play.seconds";             // {0}.{1} s
constexpr std::string_view kWholeSeconds = "play.wholeSeconds";  // {0} s
constexpr std::string_view kMilliseconds = "play.ms";            // {0} ms

// Steps land on multiples of these sizes, not on offsets from the least value.
constexpr int kScanStepMs = 500;
constexpr int kCoolDownStepMs = 50;
constexpr int kTextSizeStep = 10;

/// `value` `steps` steps of `step` on from the nearest step, within least..most.
int stepped(int value, int steps, int step, int least, int most) {
  // Dividing as a double lets the value round to the nearest step rather than down. With a step of
  // 500, 1700 is nearest to step 3, so one step up gives 2000; 1300 is also nearest to 3, so one
  // step down gives 1000.
  const long nearest = std::lround(static_cast<double>(value) / step);
  const long next = (nearest + steps) * step;
  // Clamping comes last, so an end of the range can be reached even if it is no multiple of the
  // step.
  return static_cast<int>(std::clamp<long>(next, least, most));
}

/// The place `steps` on from `index` in a list of `count`, going round.
std::size_t around(std::size_t index, int steps, std::size_t count) {
  const long n = static_cast<long>(count);
  // In C++ the remainder of a negative number is negative, hence the added n and the second
  // remainder. From index 0 of 3, one step back gives -1, then 2. The count must not be zero.
  return static_cast<std::size_t>(((static_cast<long>(index) + steps) % n + n) % n);
}

std::size_t speedIndex(int percent) {
  const auto* it = std::find(kSpeeds.begin(), kSpeeds.end(), percent);
  // A speed outside the list counts as the first entry, so one step up from 70 gives 80, the step
  // after 100.
  return it == kSpeeds.end() ? 0 : static_cast<std::size_t>(it - kSpeeds.begin());
}

/// The toggle a row flips; none for the other rows. `Options` is PlayOptions, const or not.
template <class Options>
auto* switchOf(Options& p, PlayOption o) {
  using Switch = decltype(&p.aimLine);
  // One template serves both callers: toggle() gets a pointer it can write through, value() a
  // pointer to const.
  switch (o) {
    case PlayOption::aimLine:
      return &p.aimLine;
    case PlayOption::ghostBeam:
      return &p.ghostBeam;
    case PlayOption::captions:
      return &p.captions;
    case PlayOption::highContrast:
      return &p.highContrast;
    case PlayOption::limitFlashes:
      return &p.limitFlashes;
    default:
      // A null pointer of the same type as the other returns, which the deduced return type
      // requires. Callers take null to mean that the row is no toggle.
      return Switch{};
  }
}

}  // namespace

std::span<const PlayOptionRow> PlayOptionsModel::rows() { return kRows; }

std::span<const PlayOptionRow> PlayOptionsModel::page(int page) {
  // Page 5 is taken as page 1 and page -3 as page 0, so the search below finds a row.
  page = std::clamp(page, 0, kPageCount - 1);
  const auto first = std::find_if(kRows.begin(), kRows.end(),
                                  [&](const PlayOptionRow& r) { return r.page == page; });
  // The search goes on from the page's first row and stops at the first row of another page. Page
  // 0 gets rows 0 to 5 and page 1 rows 6 to 11. The span points into the constant table, so it
  // stays valid after the call.
  const auto end =
      std::find_if(first, kRows.end(), [&](const PlayOptionRow& r) { return r.page != page; });
  return {first, end};
}

const PlayOptionRow& PlayOptionsModel::row(PlayOption o) {
  // There is no range check: the option must be one of those in the table.
  return kRows[static_cast<std::size_t>(o)];
}

PlayOptionsModel::PlayOptionsModel(engine::Engine& engine)
    : engine_(engine), values_(Settings::of(engine).Values()) {}

// Only the copy changes here; the new value reaches Settings when apply() is called.
void PlayOptionsModel::step(PlayOption o, int steps) {
  PlayOptions& p = values_.play;
  switch (o) {
    case PlayOption::switchMode:
      // The cast back to the enum relies on its values running from 0 without gaps, in step with
      // the words.
      p.switchMode = static_cast<SwitchMode>(
          around(static_cast<std::size_t>(p.switchMode), steps, kSwitchWords.size()));
      break;
    case PlayOption::scanPace:
      p.scanMs =
          stepped(p.scanMs, steps, kScanStepMs, PlayOptions::kScanMinMs, PlayOptions::kScanMaxMs);
      break;
    case PlayOption::coolDown:
      // The lower end is 0, which value() shows as Off.
      p.coolDownMs = stepped(p.coolDownMs, steps, kCoolDownStepMs, 0, PlayOptions::kCoolDownMaxMs);
      break;
    case PlayOption::fireOn:
      // With two choices an even number of steps ends where it began. Comparing with 0 rather than
      // 1 makes -1 work too, as -1 % 2 is -1.
      if (steps % 2 != 0) p.fireOnRelease = !p.fireOnRelease;
      break;
    case PlayOption::gameSpeed:
      p.gameSpeed = kSpeeds[around(speedIndex(p.gameSpeed), steps, kSpeeds.size())];
      break;
    case PlayOption::clock:
      p.clock = static_cast<ClockAssist>(
          around(static_cast<std::size_t>(p.clock), steps, kClockWords.size()));
      break;
    case PlayOption::textSize:
      p.textSize = stepped(p.textSize, steps, kTextSizeStep, PlayOptions::kTextSizeMin,
                           PlayOptions::kTextSizeMax);
      break;
    // Toggles end here unchanged; toggle() handles them.
    default:
      break;
  }
}

void PlayOptionsModel::toggle(PlayOption o) {
  // For a stepper or a choice the pointer is null and nothing changes.
  if (bool* on = switchOf(values_.play, o)) *on = !*on;
}

// Passes the whole copy of the settings, not just the play options, as they stood when the model
// was made plus the edits since.
void PlayOptionsModel::apply() { Settings::of(engine_).Change(values_); }

std::string_view PlayOptionsModel::title() const {
  return engine::Strings::of(engine_).text(kTitle);
}

std::string_view PlayOptionsModel::pageName(int page) const {
  return engine::Strings::of(engine_).text(
      kPages[static_cast<std::size_t>(std::clamp(page, 0, kPageCount - 1))]);
}

std::string PlayOptionsModel::pageHeading(int page) const {
  // Clamped here as well as in pageName(), so that the number matches the name: page 7 shows the
  // second page's name and "2/2".
  page = std::clamp(page, 0, kPageCount - 1);
  return std::string(pageName(page)) + "  " + std::to_string(page + 1) + "/" +
         std::to_string(kPageCount);
}

std::string PlayOptionsModel::turnText(int page) const {
  // Page numbers out of range fall to the same side as clamping would put them: 0 or less leads on
  // to the second page, anything higher back to the first.
  if (page <= 0) return std::string(pageName(1)) + " \u2192";
  return "\u2190 " + std::string(pageName(0));
}

std::string_view PlayOptionsModel::name(PlayOption o) const {
  return engine::Strings::of(engine_).text(row(o).name);
}

std::string PlayOptionsModel::value(PlayOption o) const {
  const engine::Strings& words = engine::Strings::of(engine_);
  const PlayOptions& p = values_.play;
  // Toggles are answered here, so the switch below deals only with steppers and choices.
  if (const bool* on = switchOf(p, o)) return std::string(words.text(*on ? kOn : kOff));
  switch (o) {
    case PlayOption::switchMode:
      return std::string(words.text(kSwitchWords[static_cast<std::size_t>(p.switchMode)]));
    case PlayOption::scanPace: {
      // In tenths of a second: "1.5 s", and "2 s" for whole seconds.
      const long tenths = std::lround(p.scanMs / 100.0);
      if (tenths % 10 == 0) return words.format(kWholeSeconds, {std::to_string(tenths / 10)});
      // Whole part and tenth are put in as separate integers, so no locale's decimal mark gets in.
      // 1500 ms is 15 tenths, giving 1 and 5; 2000 ms is 20 tenths and took the whole-seconds form
      // above.
      return words.format(kTenths, {std::to_string(tenths / 10), std::to_string(tenths % 10)});
    }
    case PlayOption::coolDown:
      if (p.coolDownMs == 0) return std::string(words.text(kOff));
      return words.format(kMilliseconds, {std::to_string(p.coolDownMs)});
    case PlayOption::fireOn:
      return std::string(words.text(p.fireOnRelease ? kRelease : kPress));
    case PlayOption::gameSpeed:
      return std::to_string(p.gameSpeed) + "%";
    case PlayOption::clock:
      // Uses the same table that step() wraps by, so each setting it can reach has words.
      return std::string(words.text(kClockWords[static_cast<std::size_t>(p.clock)]));
    case PlayOption::textSize:
      return std::to_string(p.textSize) + "%";
    default:
      return {};
  }
}

std::string PlayOptionsModel::nameAndValue(PlayOption o) const {
  // The phrase comes from the string table, so each language can set its own order and punctuation
  // for the name and the value.
  return engine::Strings::of(engine_).format(kNameAndValue, {std::string(name(o)), value(o)});
}

}  // namespace game
