#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/module.h"
#include "engine/core/window_placement.h"
#include "game/progress/control_slots.h"
#include "game/progress/play_options.h"

namespace engine {
class Engine;
}

namespace game {

/// What the player chose on the settings screens.
struct SettingValues {
  float effectsVolume = 1;  ///< 0..1
  float musicVolume = 1;    ///< 0..1
  bool fullscreen = false;
  bool reduceMotion = false;
  /// Where the window was when the game last closed; none before the first windowed run.
  std::optional<engine::WindowPlacement> window;
  /// The player's bindings of fire, pause and back; none where the mapping file's stands.
  ControlChoices controls{};
  /// A code of Language::all(); empty: follow the system.
  std::string language{};
  /// The hint that names the fire key has shown at the start of a level; it shows only once.
  bool fireHintSeen = false;
  /// Switch play, timing assists, captions, text size and contrast.
  PlayOptions play{};
  friend bool operator==(const SettingValues&, const SettingValues&) = default;
};

/// The player's settings, kept in memory for the whole run and stored beside the progress file
/// as "settings.json":
///
///     {"version": 1, "effectsVolume": 0.8, "musicVolume": 0.5, "fullscreen": false,
///      "reduceMotion": true, "language": "de",
///      "window": {"x": 80, "y": 60, "width": 1280, "height": 720},
///      "controls": {"Fire1": {"keyboard": "f", "pad": "joystick button 3"}},
///      "fireHintSeen": true, "play": {"switch": "one", "gameSpeed": 80}}
///
/// A field that is not there keeps its default; "language" is written only once one is chosen,
/// "fireHintSeen" only once the hint has shown, "play" only with the options that differ from
/// PlayOptions' defaults,
/// and under "controls" only the slots the player bound (actions by their mapping button, keys
/// by engine::keyName). A damaged file, or one of a later version than kVersion, is kept aside
/// as "settings.json.damaged" and the defaults are used. A service of the engine, with no
/// hooks, that the game's setup adds (see addGameServices): it reads, applies and stores for
/// that engine alone.
class Settings final : public engine::Module {
 public:
  static constexpr int kVersion = 1;

  /// The defaults, for `engine`; nothing is read before Load.
  explicit Settings(engine::Engine& engine);
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;
  /// The engine's settings; throws std::runtime_error when it has none.
  [[nodiscard]] static Settings& of(engine::Engine& engine);

  /// Reads the settings file, once the saves this run queued are done, and applies what it
  /// holds: the volumes to the Audio module, the fullscreen wish and the window's place to the
  /// platform, the language to the screens, the bindings to the input mapping. A binding that
  /// the mapping file no longer allows (another action has its key) is left out, said in one
  /// line.
  void Load();
  /// Takes `values` (volumes clamped to 0..1), applies them and stores them when they differ
  /// from what was there. The write is queued (see saveInTurn) and this returns at once. A failed
  /// write is logged, kept in SaveError() and shown on screen ("notice.saveFailed") once the
  /// save is done; the values stay in effect for the run.
  void Change(const SettingValues& values);
  /// The player switched fullscreen on the platform (F11): remembered and stored.
  void FullscreenSwitched(bool fullscreen);
  /// The window closed here (out of fullscreen): remembered and stored for the next run.
  void WindowPlaced(const engine::WindowPlacement& placement);
  /// The fire hint has shown: remembered and stored, so no later level shows it.
  void FireHintShown();

  [[nodiscard]] const SettingValues& Values() const { return values_; }
  /// Camera shakes are left out and the menus move briefly and without overshoot.
  [[nodiscard]] bool ReduceMotion() const { return values_.reduceMotion; }
  /// Why the last save failed; none once a save has succeeded since.
  [[nodiscard]] const std::optional<std::string>& SaveError() const { return saveError_; }

  /// The engine's saved-data folder + "/settings.json"; throws when there is none.
  [[nodiscard]] std::string path() const;

  /// What reading a file's bytes gave.
  struct Read {
    SettingValues values;
    std::vector<std::string> clamped;  ///< "effectsVolume 1.5 became 1", one per value
  };
  /// A volume as the file and the report write it: to the thousandth, so 0.7 reads 0.7.
  [[nodiscard]] static double asWritten(float volume);
  /// The file's bytes for `values`.
  [[nodiscard]] static std::string toText(const SettingValues& values);
  /// The settings in a file's bytes; throws XmlError (kind Damaged) naming `label` and the
  /// place of the fault.
  [[nodiscard]] static Read fromText(std::string_view bytes, std::string_view label);

 private:
  void apply();
  /// Leaves out the loaded bindings the mapping file does not allow, in one line naming `file`.
  void settleControls(const std::string& file);
  void store();

  engine::Engine& engine_;
  SettingValues values_;
  std::optional<std::string> saveError_;
};

}  // namespace game
