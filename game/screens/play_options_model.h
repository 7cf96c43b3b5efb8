#pragma once

#include <span>
#include <string>
#include <string_view>

#include "game/progress/settings.h"
#include "game/screens/settings_model.h"

namespace engine {
class Engine;
}

namespace game {

/// The rows of the "Play it your way" screen, page by page, top to bottom.
enum class PlayOption : unsigned char {
  switchMode,
  scanPace,
  coolDown,
  fireOn,
  gameSpeed,
  clock,
  aimLine,
  ghostBeam,
  captions,
  highContrast,
  limitFlashes,
  textSize,
};

/// One row of the screen. Its kind is one of the settings screen's: a stepper ("−" 1.5 s "+"),
/// a toggle (On or Off) or a choice ("<" One switch ">"); never a link.
struct PlayOptionRow {
  PlayOption option;
  SettingKind kind;
  /// The stem of the row's control ids ("scanDown" and "scanUp", "switchPrev" and
  /// "switchNext", "aimLine").
  std::string_view id;
  std::string_view name;  ///< the key of its name's words in the string tables
  int page;               ///< 0 or 1
};

/// The "Play it your way" screen that both menus and the pause screen show, once: its rows on
/// two pages (the switch and timing, then sight and sound), what each row's actions do to
/// the play options and what the rows say. Like SettingsModel it works on a copy of `engine`'s
/// settings taken when it is made; apply() stores it through Settings::Change, so a change
/// made over a paused level is in effect for the level at once. Cheap to make.
class PlayOptionsModel final {
 public:
  static constexpr int kPageCount = 2;

  explicit PlayOptionsModel(engine::Engine& engine);

  /// Every row, in PlayOption order.
  [[nodiscard]] static std::span<const PlayOptionRow> rows();
  /// The rows of page `page` (0 or 1; other numbers are taken as the nearest page).
  [[nodiscard]] static std::span<const PlayOptionRow> page(int page);
  [[nodiscard]] static const PlayOptionRow& row(PlayOption o);

  /// A stepper's value `steps` steps down (-1) or up (1), stopping at its ends (a value between
  /// two steps goes from the nearest); a choice's the one before or after, going round.
  /// Nothing for a toggle.
  void step(PlayOption o, int steps);
  /// A toggle on when it was off and off when it was on. Nothing for the other rows.
  void toggle(PlayOption o);
  /// The changes made so far in effect and stored (Settings::Change does nothing when nothing
  /// changed).
  void apply();

  [[nodiscard]] const PlayOptions& options() const { return values_.play; }

  [[nodiscard]] std::string_view title() const;
  /// A page's name: "Switch and timing", "Sight and sound".
  [[nodiscard]] std::string_view pageName(int page) const;
  /// The line over a page's rows: its name and number, "Switch and timing  1/2".
  [[nodiscard]] std::string pageHeading(int page) const;
  /// The words of the way from `page` to the other one: "Sight and sound →",
  /// "← Switch and timing".
  [[nodiscard]] std::string turnText(int page) const;
  [[nodiscard]] std::string_view name(PlayOption o) const;
  /// What a row shows of its value: "Two switches", "1.5 s", "200 ms" or "Off", "Release",
  /// "80%", "×1.5", "On", "120%". Numbers are written the same whatever the system's locale.
  [[nodiscard]] std::string value(PlayOption o) const;
  /// A row's name and value in one phrase: "Aim line: On".
  [[nodiscard]] std::string nameAndValue(PlayOption o) const;

 private:
  engine::Engine& engine_;
  SettingValues values_;
};

}  // namespace game
