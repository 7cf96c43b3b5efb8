/*
 * Decides which language the engine's string table holds and loads it from the file named by the
 * language's code. Setup records the folder, the command line's code and the system's; Apply
 * weighs each setting against them, and both go through use, which loads the table or falls back
 * to English. Setup has to come first, because use does nothing while the folder is empty. The
 * functions at the end step through and name the choices of the settings screens from the same
 * kLanguages table.
 */
#include "game/lang/language.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>
#include <utility>

#include "engine/assets/string_table.h"
#include "engine/assets/strings.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace game {
namespace {

// The order here is also the order steppedLanguage walks. The views point at literals, so a code
// returned by choose stays valid for the whole program.
constexpr std::array kLanguages{
    LanguageName{"en", "English"},
    LanguageName{"de", "Deutsch"},
    LanguageName{"fr", "Fran\u00e7ais"},
};

}  // namespace

std::span<const LanguageName> Language::all() { return kLanguages; }

// The match is exact, case included: "DE" is not known, though choose would accept it.
bool Language::known(std::string_view code) {
  return std::any_of(kLanguages.begin(), kLanguages.end(),
                     [&](const LanguageName& l) { return l.code == code; });
}

std::string Language::codeList() {
  std::string out;
  for (const LanguageName& l : kLanguages) out += (out.empty() ? "" : ", ") + std::string(l.code);
  return out;
}

// The order of the preferences decides, not that of kLanguages: "pt_BR", "fr_CA", "de" gives "fr".
std::string_view Language::choose(std::span<const std::string> preferred) {
  for (const std::string& locale : preferred) {
    // "de_AT", "de-AT" and "de.UTF-8" all speak "de"; letters in any case.
    std::string language = locale.substr(0, locale.find_first_of("_-.@"));
    // The detour through unsigned char is needed because std::tolower is undefined for negative
    // char values.
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const LanguageName& l : kLanguages)
      if (l.code == language) return l.code;
  }
  return kDefault;
}

Language::Language(engine::Engine& engine) : engine_(engine) {}

Language& Language::of(engine::Engine& engine) {
  auto* language = engine.module<Language>();
  if (!language) throw std::runtime_error("the engine has no language module");
  return *language;
}

void Language::Setup(std::filesystem::path folder, std::optional<std::string> commandLine,
                     std::string system) {
  folder_ = std::move(folder);
  commandLine_ = std::move(commandLine);
  // The next Apply then sets the baseline for this run, not one left from an earlier Setup.
  firstSetting_.reset();
  // An unknown system code becomes English here. The command line's code is not checked; if its
  // table cannot be loaded, use falls back.
  system_ = known(system) ? std::move(system) : std::string(kDefault);
  use(commandLine_.value_or(system_));
}

void Language::Apply(std::string_view setting) {
  if (!firstSetting_) firstSetting_ = std::string(setting);
  // With "de" on the command line and "fr" as the first setting, "de" holds however often "fr" is
  // applied. Applying "en" drops it for good, so a later "fr" does take effect.
  if (commandLine_ && setting != *firstSetting_) commandLine_.reset();  // the player chose
  const std::string wanted = commandLine_                         ? *commandLine_
                             : setting.empty() || !known(setting) ? system_
                                                                  : std::string(setting);
  // An empty table forces a load even when the code is unchanged, since current_ starts as English
  // before any words are there.
  if (wanted != current_ || engine::Strings::of(engine_).table().empty()) use(wanted);
}

// The table is loaded before anything is replaced, so current_ changes only once the words are in
// place. The retry with English cannot repeat, because a failure for kDefault returns inside the
// catch.
void Language::use(const std::string& code) {
  auto* words = engine_.module<engine::Strings>();
  if (folder_.empty() || !words) return;  // no tables, or no screens to speak on
  try {
    words->use(engine::StringTable::load(folder_ / (code + ".json")), code);
    current_ = code;
    return;
  } catch (const engine::StringTableError& err) {
    if (code == kDefault) {
      engine_.log().write(std::string(err.what()) + "; the screens show their words' keys");
      words->use({}, {});  // no table: every word shows its key
      current_ = code;
      return;
    }
    engine_.log().write(std::string(err.what()) + "; showing English instead");
  }
  use(std::string(kDefault));
}

// Place 0 is "follow the system" and the languages follow from 1, so count is 4. From "fr" (3),
// one step on gives 4 % 4 = 0, the empty setting. From "" one step back gives -1, which the added
// count turns into 3, "fr". An unknown setting counts as place 0.
std::string steppedLanguage(std::string_view setting, int steps) {
  const auto count = static_cast<int>(kLanguages.size()) + 1;
  int at = 0;
  for (int i = 1; i < count; ++i)
    if (kLanguages[static_cast<std::size_t>(i - 1)].code == setting) at = i;
  const int next = ((at + steps) % count + count) % count;
  return next == 0 ? std::string()
                   : std::string(kLanguages[static_cast<std::size_t>(next - 1)].code);
}

// An unknown code also shows the word for the system, in line with Apply, which follows the system
// for it.
std::string languageChoiceName(const engine::Strings& words, std::string_view setting) {
  for (const LanguageName& l : kLanguages)
    if (l.code == setting) return std::string(l.name);
  return std::string(words.text("settings.system"));
}

}  // namespace game
