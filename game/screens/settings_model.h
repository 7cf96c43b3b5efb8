#pragma once

#include <span>
#include <string>
#include <string_view>

#include "game/progress/settings.h"

namespace engine {
class Engine;
}

namespace game {

/// The settings screen's rows, top to bottom.
enum class Setting : unsigned char {
  effects,
  music,
  fullscreen,
  reduceMotion,
  language,
  controls,
  playOptions,
};

/// What a row of the settings screen offers.
enum class SettingKind : unsigned char {
  stepper,  ///< a value a step down or up: "−" 80% "+"
  toggle,   ///< a switch, on or off
  choice,   ///< one of a list, the one before or after: "<" Deutsch ">"
  link,     ///< the way to another screen (the controls, "Play it your way")
};

/// One row of the settings screen.
struct SettingRow {
  Setting setting;
  SettingKind kind;
  /// The stem of the row's control ids: the touch screen's "effects" row has "effectsDown"
  /// and "effectsUp", its "language" row "languagePrev" and "languageNext".
  std::string_view id;
  std::string_view name;  ///< the key of its name's words in the string tables
};

/// The settings screen that both menus show, once: its rows, what each row's actions do to the
/// settings and what the rows say. It works on a copy of `engine`'s settings (Settings::of)
/// taken when it is made: the actions change the copy and the values shown are the copy's;
/// apply() puts it in effect and stores it. The words are the language in effect
/// (engine::Strings::of), so a screen that makes one model for a pass and applies it at the end
/// speaks one language all through the pass, the new one from the next. Cheap to make.
class SettingsModel final {
 public:
  explicit SettingsModel(engine::Engine& engine);

  /// Effects and music volume, fullscreen, reduce motion, the language, the controls, the
  /// play options.
  [[nodiscard]] static std::span<const SettingRow> rows();
  [[nodiscard]] static const SettingRow& row(Setting s);

  /// A stepper's value `steps` tenths down (-1) or up (1), within 0..1; a choice's the one
  /// before (-1) or after (1), going round. Nothing for the other rows.
  void step(Setting s, int steps);
  /// A switch on when it was off and off when it was on. Nothing for the other rows.
  void toggle(Setting s);
  /// The changes made so far in effect and stored, through Settings::Change (which does
  /// nothing when nothing changed).
  void apply();

  [[nodiscard]] std::string_view title() const;
  [[nodiscard]] std::string_view name(Setting s) const;
  /// What a row shows of its value: "80%", "On" or "Off", the language's own name
  /// ("Deutsch") or the word for the system's; nothing for the link.
  [[nodiscard]] std::string value(Setting s) const;
  /// A row's name and value in one phrase, for a switch that is its own label:
  /// "Fullscreen: On".
  [[nodiscard]] std::string nameAndValue(Setting s) const;

 private:
  engine::Engine& engine_;
  SettingValues values_;
};

}  // namespace game
