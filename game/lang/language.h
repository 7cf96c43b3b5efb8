#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/module.h"

namespace engine {
class Engine;
class Strings;
}  // namespace engine

namespace game {

/// A language the game has words for: its code, the name of its table file
/// (assets/lang/CODE.json), and its name in its own words, as the settings screens show it.
struct LanguageName {
  std::string_view code;
  std::string_view name;
};

/// Which language the screens speak, put into the string table of its engine (engine::Strings):
/// a service of the engine, with no hooks, that the game's setup adds (see addGameServices).
///
/// In a run the language is, first to last: the one the command line names (--lang; a headless
/// run without it speaks English), until the player picks one on a settings screen; the one
/// settings.json holds; the system's preferred one ("follow the system"). English is the
/// fallback of every step: a table that cannot be read is named in one log line and English
/// takes its place.
class Language final : public engine::Module {
 public:
  static constexpr std::string_view kDefault = "en";

  /// English, German, French: the order of the settings screens.
  [[nodiscard]] static std::span<const LanguageName> all();
  [[nodiscard]] static bool known(std::string_view code);
  /// "en, de, fr", for messages.
  [[nodiscard]] static std::string codeList();
  /// The language of the first preferred locale ("de_AT", "fr-CA", "pt") the game has words
  /// for; English when none has.
  [[nodiscard]] static std::string_view choose(std::span<const std::string> preferred);

  /// The language of `engine`'s screens: English, with no tables to load until Setup.
  explicit Language(engine::Engine& engine);
  Language(const Language&) = delete;
  Language& operator=(const Language&) = delete;
  /// The engine's language; throws std::runtime_error when it has none.
  [[nodiscard]] static Language& of(engine::Engine& engine);

  /// Where the tables are, what the command line asks for (none: the settings decide) and
  /// what "follow the system" gives in this run. Loads English at once.
  void Setup(std::filesystem::path folder, std::optional<std::string> commandLine,
             std::string system);
  /// The language for a setting ("": follow the system) is put in place, unless the command
  /// line's still holds; a setting other than the first one seen is the player's choice and
  /// ends the command line's hold.
  void Apply(std::string_view setting);
  /// The code of the language the screens speak.
  [[nodiscard]] const std::string& Current() const { return current_; }

 private:
  void use(const std::string& code);

  engine::Engine& engine_;
  std::filesystem::path folder_;
  std::optional<std::string> commandLine_;
  std::optional<std::string> firstSetting_;
  std::string system_{kDefault};
  std::string current_{kDefault};
};

/// The settings screens' language choices in order, "" (follow the system) first, then
/// Language::all(): the one `steps` (1 or -1) from `setting`, going round.
[[nodiscard]] std::string steppedLanguage(std::string_view setting, int steps);
/// A choice as the settings screens show it: a language by its own name, "" as the current
/// language's word for the system (in `words`).
[[nodiscard]] std::string languageChoiceName(const engine::Strings& words,
                                             std::string_view setting);

}  // namespace game
