#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace game {

/// How the buttons are reached without a pointer: not by a switch, by one switch (the
/// highlight steps by itself and the switch presses), or by two (one steps, one presses).
enum class SwitchMode : unsigned char { off, one, two };

/// How long a level's clock is: as the level says, half as long again, twice as long, or no
/// limit at all (the level then ends when the candy is gone or the player leaves).
enum class ClockAssist : unsigned char { normal, longer, twice, untimed };

/// The ways to play that the player can choose for timing, input and sight. Every default is
/// the game as it plays out of the box.
struct PlayOptions {
  static constexpr int kScanMinMs = 500;
  static constexpr int kScanMaxMs = 3000;
  static constexpr int kCoolDownMaxMs = 500;
  static constexpr int kTextSizeMin = 100;
  static constexpr int kTextSizeMax = 150;

  SwitchMode switchMode = SwitchMode::off;
  /// How long the switch's highlight stays on a button before it steps on, in milliseconds
  /// (kScanMinMs..kScanMaxMs); the first step on a screen stays longer.
  int scanMs = 1500;
  /// Game speed in percent: 100, 80, 60 or 50. Swing, pull and timers run slower; the clock
  /// counts the same whole seconds, each of them longer.
  int gameSpeed = 100;
  ClockAssist clock = ClockAssist::normal;
  /// A line that shows where the cannon's ray meets the first block.
  bool aimLine = false;
  /// A second press of the fire key or switch inside this many milliseconds after one is
  /// ignored (0..kCoolDownMaxMs).
  int coolDownMs = 0;
  /// The fire key fires when it is let go instead of when it goes down.
  bool fireOnRelease = false;
  /// Short words near where a sound that means something plays.
  bool captions = false;
  /// Text of the HUD and the menus, in percent (kTextSizeMin..kTextSizeMax).
  int textSize = 100;
  /// Block outlines, a darkened backdrop behind the field, the HUD's text on a solid band.
  bool highContrast = false;
  /// A burst's flash at most three times a second.
  bool limitFlashes = false;
  /// The best kept run's beam, drawn faintly as it showed in that run. No assist: it shows
  /// only what the player did before.
  bool ghostBeam = false;

  /// Whether a result earned with these options counts as assisted: a slower game, a longer
  /// clock or the aim line.
  [[nodiscard]] bool assisted() const {
    return gameSpeed < 100 || clock != ClockAssist::normal || aimLine;
  }
  /// The clock's seconds for a level that gives `seconds`: more with a longer clock, the same
  /// otherwise (an untimed level keeps them on show, but they do not run down).
  [[nodiscard]] int clockSeconds(int seconds) const;

  friend bool operator==(const PlayOptions&, const PlayOptions&) = default;

  /// The options as settings.json keeps them under "play": only the fields that differ from
  /// the defaults, so a file of a player who changed nothing has no "play" at all.
  [[nodiscard]] nlohmann::ordered_json toJson() const;
  /// The options in `doc` (the "play" object); a field that is not there keeps its default.
  /// Throws damagedRecord naming `label` and the field ("play.gameSpeed is 70, expected one of
  /// 100, 80, 60, 50"). Milliseconds outside their range are a damaged field too.
  [[nodiscard]] static PlayOptions fromJson(const nlohmann::json& doc, std::string_view label);

  /// The names the file uses.
  [[nodiscard]] static std::string_view name(SwitchMode mode);
  [[nodiscard]] static std::string_view name(ClockAssist clock);
};

}  // namespace game
