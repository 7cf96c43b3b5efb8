/*
 * Picks the language of the screens and loads its words from the file named after its code in the
 * strings folder. A language from the command line wins until the player changes the setting, then
 * a known setting counts, then the system's language. Setup stores these sources, Apply weighs
 * them again for a setting, and both load through use, which does nothing while no folder is set.
 */
#include "game/lang/language.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "engine/assets/string_table.h"
#include "engine/assets/strings.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace game {
namespace {

constexpr std::array kLanguages{
    LanguageName{"en", "English"},
    LanguageName{"de", "Deutsch"},
    LanguageName{"fr", "Fran\u00e7ais"},
};

void logLine(const std::string& line) {
  if (engine::Engine* e = engine::Engine::current()) e->log().write(line);
}

}  // namespace

std::span<const LanguageName> Language::all() { return kLanguages; }

bool Language::known(std::string_view code) {
  return std::any_of(kLanguages.begin(), kLanguages.end(),
                     [&](const LanguageName& l) { return l.code == code; });
}

std::string Language::codeList() {
  std::string out;
  for (const LanguageName& l : kLanguages) out += (out.empty() ? "" : ", ") + std::string(l.code);
  return out;
}

std::string_view Language::choose(std::span<const std::string> preferred) {
  // The order of the list decides: "pt_BR" before "de_AT" gives "de", since no table exists for
  // "pt". The result views the constant table, not the local string, so it outlives the call.
  for (const std::string& locale : preferred) {
    // "de_AT", "de-AT" and "de.UTF-8" all speak "de"; letters in any case.
    std::string language = locale.substr(0, locale.find_first_of("_-.@"));
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF.
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const LanguageName& l : kLanguages)
      if (l.code == language) return l.code;
  }
  return kDefault;
}

void Language::Setup(std::filesystem::path folder, std::optional<std::string> commandLine,
                     std::string system) {
  folder_ = std::move(folder);
  commandLine_ = std::move(commandLine);
  firstSetting_.reset();
  system_ = known(system) ? std::move(system) : std::string(kDefault);
  // The command line's code is not checked against the known ones; if its file cannot be loaded,
  // use falls back to the default.
  use(commandLine_.value_or(system_));
}

void Language::Apply(std::string_view setting) {
  if (!firstSetting_) firstSetting_ = std::string(setting);
  // Say the command line asks for "de" and the first setting is "fr": German stays while Apply
  // keeps getting "fr", and the first different setting drops the command line for good.
  if (commandLine_ && setting != *firstSetting_) commandLine_.reset();  // the player chose
  const std::string wanted = commandLine_                         ? *commandLine_
                             : setting.empty() || !known(setting) ? system_
                                                                  : std::string(setting);
  // An empty table is loaded again even when the language is unchanged.
  if (wanted != current_ || engine::Strings::table().empty()) use(wanted);
}

const std::string& Language::Current() { return current_; }

void Language::use(const std::string& code) {
  if (folder_.empty()) return;
  try {
    // A failed load throws before the table or current_ is touched.
    engine::Strings::use(engine::StringTable::load(folder_ / (code + ".json")), code);
    current_ = code;
    return;
  } catch (const engine::StringTableError& err) {
    // Failing on the default ends here, which keeps the call at the bottom from recursing without
    // end.
    if (code == kDefault) {
      logLine(std::string(err.what()) + "; the screens show their words' keys");
      engine::Strings::reset();
      current_ = code;
      return;
    }
    logLine(std::string(err.what()) + "; showing English instead");
  }
  use(std::string(kDefault));
}

// Steps around a ring of the system choice at 0 and the languages from 1. With three languages
// count is 4, so one step back from 0 gives (-1 + 4) % 4 = 3, "fr". An unknown setting counts as
// 0.
std::string steppedLanguage(std::string_view setting, int steps) {
  const auto count = static_cast<int>(kLanguages.size()) + 1;
  int at = 0;
  for (int i = 1; i < count; ++i)
    if (kLanguages[static_cast<std::size_t>(i - 1)].code == setting) at = i;
  const int next = ((at + steps) % count + count) % count;
  return next == 0 ? std::string()
                   : std::string(kLanguages[static_cast<std::size_t>(next - 1)].code);
}

std::string languageChoiceName(std::string_view setting) {
  for (const LanguageName& l : kLanguages)
    if (l.code == setting) return std::string(l.name);
  // An empty or unknown setting is shown as the system choice, worded in the current language.
  return std::string(engine::Strings::text("settings.system"));
}

void Language::resetStatics(const std::filesystem::path& folder) {
  folder_ = folder;
  commandLine_.reset();
  firstSetting_.reset();
  system_ = kDefault;
  current_ = kDefault;
  engine::Strings::reset();
  if (!folder_.empty()) use(current_);
}

}  // namespace game
