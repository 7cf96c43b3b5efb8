// The tables of every language, the language a run speaks, and the words on the screen when
// the player picks another one.
#include "game/lang/language.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/string_table.h"
#include "engine/assets/strings.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/gui/gui.h"
#include "engine/render/font_library.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/widget_canvas.h"
#include "game/menu/controls_texts.h"
#include "game/menu/menu_pages.h"
#include "game/overlay/loading_words.h"
#include "game/progress/settings.h"
#include "tests/support/game_fixture.h"
#include "tests/support/hostile_files.h"
#include "tests/support/temp_folder.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::StringTable;

const fs::path kTables = fs::path(CANDYBEAM_ASSET_DIR) / "lang";

// Loads the file directly, without going through Language, so a broken or incomplete table fails
// the test and is not hidden by the fallback to English.
StringTable table(std::string_view code) {
  return StringTable::load(kTables / (std::string(code) + ".json"));
}

// The code points of UTF-8 text that the JSON reader has already checked.
std::vector<char32_t> codePoints(const std::string& s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte tells the length: below 0x80 one byte, below 0xE0 two, below 0xF0 three,
    // otherwise four. Continuation bytes are never looked at here, because i always moves on by a
    // whole character.
    const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // The shift leaves the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // For the bytes C3 BC this gives 3, and the loop below makes it (3 << 6) | 0x3C = 0xFC, the
    // letter ü.
    char32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
    // Reads ahead without a bounds check, which is why the text has to be valid UTF-8: a character
    // cut off at the end would be read past the string.
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += static_cast<std::size_t>(n);
  }
  return out;
}

// Takes a copy, so the caller's list keeps its order.
std::vector<int> sorted(std::vector<int> v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST(LanguageTables, EveryLanguageHasEveryEnglishKeyWithItsPlaceholdersAndNoOther) {
  const StringTable en = table("en");
  // If the English table came back empty, the loop over its keys would check nothing, so that ends
  // the test at once.
  ASSERT_FALSE(en.empty());
  for (const LanguageName& l : Language::all()) {
    SCOPED_TRACE(std::string(l.code));
    const StringTable t = table(l.code);
    // Equality works both ways: it finds a key that was not translated and one that English no
    // longer has.
    EXPECT_EQ(t.keys(), en.keys());
    for (const std::string& key : en.keys()) {
      const std::string* words = t.find(key);
      if (!words) continue;  // reported above
      // Sorted, because a translation may put its placeholders in another order. Each must still
      // occur as often as in English, so a dropped or doubled one is found.
      EXPECT_EQ(sorted(StringTable::placeholders(*words)),
                sorted(StringTable::placeholders(*en.find(key))))
          << key << ": " << *words;
    }
  }
}

// Every word the screens draw, in both faces the game uses, has its glyphs in the font.
TEST(LanguageTables, TheGamesFontHasEveryCharacterOfEveryTable) {
  // The library has to be running before a font is opened and until the last one is closed. Each
  // font lives in a unique_ptr inside the loop, so it is closed before TTF_Quit below.
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  for (const char* pattern : {"DejaVu Sans:style=Bold", "DejaVu Sans"}) {
    const std::string file = engine::FontLibrary::locate(pattern);
    const std::unique_ptr<TTF_Font, void (*)(TTF_Font*)> font(TTF_OpenFont(file.c_str(), 32),
                                                              TTF_CloseFont);
    // Fatal, since the glyph checks below would otherwise be handed a null font.
    ASSERT_TRUE(font) << file << ": " << TTF_GetError();
    for (const LanguageName& l : Language::all()) {
      const StringTable t = table(l.code);
      for (const std::string& key : t.keys())
        for (const char32_t cp : codePoints(*t.find(key)))
          EXPECT_TRUE(TTF_GlyphIsProvided32(font.get(), cp))
              << pattern << " lacks U+" << std::hex << static_cast<unsigned>(cp) << " of " << l.code
              << " " << key;
      // A language's own name comes from Language::all() and not from a table, so the loop above
      // does not cover it.
      for (const char32_t cp : codePoints(std::string(l.name)))
        EXPECT_TRUE(TTF_GlyphIsProvided32(font.get(), cp)) << l.name;
    }
  }
  TTF_Quit();
}

// Whatever names a word by key names one the English table has: the menu scene's labels and
// buttons, the touch menu's pages and the controls screens.
TEST(LanguageTables, EveryKeyTheScenesAndPagesNameIsInTheEnglishTable) {
  const StringTable en = table("en");
  std::set<std::string> keys;
  // A std::function, because the lambda calls itself for child objects. A missing "components" or
  // "children" counts as an empty array, which ends the recursion at the leaves.
  const std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
    for (const auto& c : o.value("components", nlohmann::json::array())) {
      // Labels name their words under "key" and buttons under "textKey", so both are collected.
      if (c.contains("key")) keys.insert(c["key"].get<std::string>());
      if (c.contains("textKey")) keys.insert(c["textKey"].get<std::string>());
    }
    for (const auto& child : o.value("children", nlohmann::json::array())) walk(child);
  };
  for (const char* scene : {"Menu.json", "include/level_common.json"}) {
    std::ifstream in(fs::path(CANDYBEAM_ASSET_DIR) / "scenes" / scene);
    const nlohmann::json j = nlohmann::json::parse(in);
    for (const auto& o : j["objects"]) walk(o);
  }
  // Guards the walk itself: had it found no keys, the loop at the end would pass without checking
  // the scenes at all.
  EXPECT_GT(keys.size(), 40u) << "the panel menu names its words by key";
  EXPECT_TRUE(keys.contains("result.win") && keys.contains("result.lose")) << "the ribbons";
  // From here on the keys come from constants in the code, which no scene file mentions. A new
  // screen that names its words this way has to be added here to be covered.
  keys.insert(std::string(LoadingWords::kKey));
  keys.insert(std::string(Credits::kLine));
  for (const CreditsEntry& e : Credits::entries()) keys.insert(std::string(e.licence));
  for (const CreditsRole& r : Credits::team())
    keys.insert({std::string(r.role), std::string(r.who)});
  for (const TutorialPage& p : tutorialPages()) {
    keys.insert({std::string(p.title), std::string(p.footer)});
    for (const TutorialLine& l : p.lines)
      keys.insert({std::string(l.heading), std::string(l.text)});
  }
  namespace controls = game::controls_text;
  for (const std::string_view key :
       {controls::kTitle, controls::kFire, controls::kPause, controls::kBack, controls::kKeyboard,
        controls::kPad, controls::kRemote, controls::kReset, controls::kReturn, controls::kUnbound,
        controls::kWaiting, controls::kHint, controls::kListening, controls::kBound,
        controls::kCancelled, controls::kOtherDevice, controls::kReserved, controls::kTaken,
        controls::kWasReset})
    keys.insert(std::string(key));
  for (const auto& [k, key] : controls::kKeyNames) keys.insert(std::string(key));
  // English alone is enough, as the first test holds every other table to the same keys. EXPECT
  // goes on after a miss, so one run lists all the missing keys.
  for (const std::string& key : keys) EXPECT_NE(en.find(key), nullptr) << key;
}

struct Preference {
  // Becomes the end of the test's name, where GoogleTest allows only letters, digits and
  // underscores.
  const char* name;
  // In order of preference, as the system would list them.
  std::vector<std::string> locales;
  const char* language;
};

class PreferredLocales : public ::testing::TestWithParam<Preference> {};

TEST_P(PreferredLocales, GiveTheFirstLanguageWithATable) {
  EXPECT_EQ(Language::choose(GetParam().locales), GetParam().language);
}

// Region, encoding and case are ignored, and the first entry with a table wins: in {"pt_BR", "es",
// "fr_BE", "de"} the first two have none, so fr_BE gives "fr" before "de" is reached. English
// counts as a table like the others, so "en_GB" ahead of "de" stays English. A list without a
// match, or an empty one, gives "en".
INSTANTIATE_TEST_SUITE_P(
    Cases, PreferredLocales,
    ::testing::Values(Preference{"countryLeftAside", {"de_AT"}, "de"},
                      Preference{"dashToo", {"fr-CA"}, "fr"},
                      Preference{"encodingLeftAside", {"de_DE.UTF-8"}, "de"},
                      Preference{"anyCase", {"FR"}, "fr"},
                      Preference{"noTableMeansEnglish", {"pt"}, "en"},
                      Preference{"firstWithATable", {"pt_BR", "es", "fr_BE", "de"}, "fr"},
                      Preference{"englishBeforeOthers", {"en_GB", "de"}, "en"},
                      Preference{"noneMeansEnglish", {}, "en"},
                      Preference{"emptyOnesSkipped", {"", "C", "de"}, "de"}),
    [](const auto& p) { return std::string(p.param.name); });

struct Step {
  const char* from;
  // Negative steps go backwards.
  int steps;
  const char* to;
};

class LanguageChoices : public ::testing::TestWithParam<Step> {};

TEST_P(LanguageChoices, GoRoundTheSystemAndEachLanguage) {
  EXPECT_EQ(steppedLanguage(GetParam().from, GetParam().steps), GetParam().to);
}

// The empty string stands for following the system and is one stop on the ring: "", "en", "de",
// "fr" and round again. One step back from "" therefore lands on "fr". An unknown code is treated
// like "", so a step forward from "xx" gives "en".
INSTANTIATE_TEST_SUITE_P(Cases, LanguageChoices,
                         ::testing::Values(Step{"", 1, "en"}, Step{"en", 1, "de"},
                                           Step{"de", 1, "fr"}, Step{"fr", 1, ""},
                                           Step{"", -1, "fr"}, Step{"de", -1, "en"},
                                           Step{"xx", 1, "en"}));

class LanguageTest : public testing_support::GameFixture {
 protected:
  // A folder of tables: the real English one, and `german` as de.json when given.
  std::string folder(const std::optional<std::string>& german) {
    // Overwriting is allowed, so calling folder() twice in one test does not throw.
    fs::copy_file(kTables / "en.json", fs::path(dir_.path()) / "en.json",
                  fs::copy_options::overwrite_existing);
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // table is complete on disk before Setup reads it.
    if (german) std::ofstream(dir_.path() + "/de.json") << *german;
    return dir_.path();
  }
  testing_support::TempFolder dir_{"candybeam-lang"};
};

struct BrokenTable {
  const char* name;
  // Without a value no de.json is written, which is the case of the missing file.
  std::optional<std::string> german;
  const char* line;  // after the file's name
};

// The fixture already derives from GoogleTest's Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BrokenTables : public LanguageTest, public ::testing::WithParamInterface<BrokenTable> {};

TEST_P(BrokenTables, AreNamedInOneLineAndEnglishIsShown) {
  const std::string dir = folder(GetParam().german);
  // Drops what starting the engine logged, so the count below is of Setup's lines alone.
  engine().log().clear();
  // German is asked for as the command line would, with English as the system's language.
  language().Setup(dir, "de", "en");
  // Fatal, because the next line reads the first entry.
  ASSERT_EQ(logLines().size(), 1u);
  EXPECT_EQ(logLines()[0], dir + "/de.json: " + GetParam().line + "; showing English instead");
  EXPECT_EQ(language().Current(), "en");
  EXPECT_EQ(strings().text("menu.quit"), "Quit");
}

// The three cases fail at different stages: opening the file, parsing it, and checking a value's
// type. The text cut short has 19 characters, so the error at column 20 is the point where the
// input ends.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenTables,
    ::testing::Values(BrokenTable{"missing", std::nullopt,
                                  "cannot open: No such file or directory"},
                      BrokenTable{"cutShort", std::string("{\"menu.quit\": \"Been"),
                                  "not valid JSON at line 1, column 20"},
                      BrokenTable{"aNumber", std::string(R"({"menu.quit": 1})"),
                                  "key 'menu.quit': expected a string, got 1"}),
    [](const auto& p) { return std::string(p.param.name); });

class HostileTables : public LanguageTest,
                      public ::testing::WithParamInterface<testing_support::HostileFile> {};

// A table that would crash, hang or swamp the game is one line in the log, and English shows.
TEST_P(HostileTables, AreNamedInOneLineAndEnglishIsShown) {
  // Writes only the English table; the case's own make puts the de.json in place.
  const std::string dir = folder(std::nullopt);
  const auto watch = GetParam().make(fs::path(dir) / "de.json");
  engine().log().clear();
  language().Setup(dir, "de", "en");
  ASSERT_EQ(logLines().size(), 1u);
  const std::string& line = logLines()[0];
  EXPECT_EQ(line.rfind(dir + "/de.json: ", 0), 0u) << line;
  EXPECT_NE(line.find(GetParam().words), std::string::npos) << line;
  const std::string english = "; showing English instead";
  // Compares the end of the line. Taking the smaller of the two sizes keeps the subtraction from
  // wrapping round on a short line, where substr would throw and hide the actual message.
  EXPECT_EQ(line.substr(line.size() - std::min(line.size(), english.size())), english) << line;
  EXPECT_EQ(language().Current(), "en");
  EXPECT_EQ(strings().text("menu.quit"), "Quit");
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileTables,
                         ::testing::ValuesIn(testing_support::hostileJsonFiles(R"({"menu.quit": )",
                                                                               "}", 1 << 20)),
                         testing_support::hostileName);

TEST_F(LanguageTest, TheCommandLineHoldsUntilThePlayerPicksALanguage) {
  // The second argument is the language from the command line, the third the system's. They differ
  // here, so each result below shows which of them was used.
  language().Setup(kTables, "de", "fr");
  EXPECT_EQ(language().Current(), "de");
  language().Apply("en");  // what settings.json held at the start
  EXPECT_EQ(language().Current(), "de") << "--lang comes before the stored choice";
  language().Apply("en");  // another setting changed, the language did not
  EXPECT_EQ(language().Current(), "de");
  // The first value that differs from the one applied before counts as the player's choice and
  // ends the hold of the command line. From here on Apply decides, and an empty value falls back
  // to the system's "fr".
  language().Apply("");  // the player picked "follow the system"
  EXPECT_EQ(language().Current(), "fr");
  language().Apply("de");
  EXPECT_EQ(language().Current(), "de");
  EXPECT_EQ(strings().text("menu.quit"), "Beenden");
}

TEST_F(LanguageTest, WithoutTheCommandLineTheSettingThenTheSystemDecide) {
  // With no language from the command line there is nothing to hold, so the first Apply already
  // takes effect.
  language().Setup(kTables, std::nullopt, "fr");
  EXPECT_EQ(language().Current(), "fr");
  language().Apply("de");
  EXPECT_EQ(language().Current(), "de");
  language().Apply("");
  EXPECT_EQ(language().Current(), "fr");
}

// A label and a button that name their words by key show the new language from the next
// frame on, while the scene's English text stays their fallback.
TEST_F(LanguageTest, WordsOnTheScreenChangeAtOnceWithTheSetting) {
  language().Setup(kTables, std::nullopt, "en");
  // Four cases in one scene: a label and a button with known keys, a label without a key, and one
  // whose key is in no table. The last two have to keep their own text in every language.
  load(R"({"objects": [
    {"name": "Quit", "components": [{"type": "Label", "text": "Quit", "key": "menu.quit"}]},
    {"name": "Back", "components": [{"type": "Button", "text": "Menu", "textKey": "menu.back"}]},
    {"name": "Plain", "components": [{"type": "Label", "text": "Candy Beam"}]},
    {"name": "Unknown", "components": [{"type": "Label", "text": "Old words", "key": "no.such"}]}
  ]})");
  const auto shown = [&] {
    // Draws one frame first, because the list holds what was last drawn; without it the words from
    // before the change would be read.
    frames(1);
    std::set<std::string> words;
    for (const auto& c : engine().module<engine::WidgetCanvas>()->drawList().commands)
      if (!c.text.empty()) words.insert(c.text);
    return words;
  };
  EXPECT_EQ(shown(), (std::set<std::string>{"Quit", "Menu", "Candy Beam", "Old words"}));
  // Goes through the settings and not through language() directly, so this also covers the way
  // from a changed setting to the language.
  settings().Change({.language = "de"});
  // The bytes C3 BC are ü in UTF-8.
  EXPECT_EQ(shown(), (std::set<std::string>{"Beenden", "Men\xC3\xBC", "Candy Beam", "Old words"}));
  EXPECT_EQ(object("Quit").getComponent<engine::Label>()->text(), "Beenden");
  EXPECT_EQ(object("Back").getComponent<engine::Button>()->shownText(), "Men\xC3\xBC");
  settings().Change({.language = "fr"});
  // The French word for the button is the same as the English one, so here "Quitter" is what shows
  // that the language changed.
  EXPECT_EQ(shown(), (std::set<std::string>{"Quitter", "Menu", "Candy Beam", "Old words"}));
}

// The words a level draws over its art, the result panels' ribbons and the loading band,
// speak the language of the run.
struct LevelWords {
  const char* code;
  const char* win;
  const char* lose;
  const char* loading;
};

class LevelWordsTest : public LanguageTest, public ::testing::WithParamInterface<LevelWords> {};

TEST_P(LevelWordsTest, TheRibbonsAndTheLoadingBandSpeakTheLanguage) {
  const LevelWords& w = GetParam();
  language().Setup(kTables, std::nullopt, "en");
  // Chosen before the level is loaded, so its words are in this language from the first frame.
  language().Apply(w.code);
  engine().loadScene("Level1");
  frames(1);
  std::set<std::string> drawn;
  // The loading band is drawn through Gui, not through the WidgetCanvas that the test above reads.
  for (const auto& c : engine().module<engine::Gui>()->drawList().commands) drawn.insert(c.text);
  EXPECT_TRUE(drawn.contains(w.loading)) << "over the loading band";
  const auto ribbon = [&](const char* panel) {
    std::set<std::string> words;
    const engine::Object* title = engine().findByName(panel)->findChild("Title");
    // A panel without a title gives an empty set, so the comparison below fails with a readable
    // message and nothing goes through a null pointer.
    if (!title) return words;
    // The ribbon's word is drawn by several labels on top of each other. The set folds equal texts
    // into one, so it matches a single word only if every copy speaks the same language.
    for (const engine::Object* copy : title->children())
      words.insert(copy->getComponent<engine::Label>()->text());
    return words;
  };
  EXPECT_EQ(ribbon("WinPanel"), std::set<std::string>{w.win}) << "the letters and their rim";
  EXPECT_EQ(ribbon("LostPanel"), std::set<std::string>{w.lose});
}

// The bytes E2 80 A6 are the ellipsis and C3 89 is É. A hex escape takes in every hex digit that
// follows it, so a letter from A to F straight after one would have to go into a separate literal.
INSTANTIATE_TEST_SUITE_P(
    Languages, LevelWordsTest,
    ::testing::Values(LevelWords{"en", "YOU WIN!", "TRY AGAIN", "LOADING\xE2\x80\xA6"},
                      LevelWords{"de", "GEWONNEN!", "NOCHMAL!", "LADEN\xE2\x80\xA6"},
                      LevelWords{"fr", "GAGN\xC3\x89 !", "ENCORE !", "CHARGEMENT\xE2\x80\xA6"}),
    [](const auto& p) { return std::string(p.param.code); });

}  // namespace
}  // namespace game
