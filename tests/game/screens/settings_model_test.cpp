/*
 * Checks the settings screen's model against the settings in effect and against settings.json. An
 * action case puts its starting values in effect, makes a model, acts on one row through it and
 * sees that nothing in effect moves until apply(), after which the settings and the stored file
 * both hold the expected values. A text case changes nothing through the model and compares the
 * words it gives. Since a model starts from the settings in effect when it is made,
 * settings().Change() has to come before model().
 */
#include "game/screens/settings_model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "game/progress/progress_save.h"
#include "game/progress/settings.h"
#include "tests/support/game_fixture.h"

namespace {

using game::Setting;
using game::Settings;
using game::SettingsModel;
using game::SettingValues;

class SettingsModelTest : public testing_support::GameFixture {
 protected:
  SettingsModel model() { return SettingsModel(engine()); }
  /// What settings.json holds once the queued saves are done; the defaults when there is none.
  SettingValues stored() {
    // Saves are queued, so they are finished before the file is looked for; otherwise a save still
    // waiting could pass for no file at all, and the defaults would be compared.
    game::finishSaves(engine());
    const std::string file = settings().path();
    if (!std::filesystem::exists(file)) return {};
    std::ifstream in(file, std::ios::binary);
    return Settings::fromText(std::string(std::istreambuf_iterator<char>(in), {}), file).values;
  }
};

/// The volumes to the float (a tenth stepped is not the literal's float), the rest exactly.
void expectSame(const SettingValues& actual, const SettingValues& expected, const char* what) {
  // EXPECT_FLOAT_EQ allows 4 units in the last place, enough for a step's rounding but far less
  // than a hundredth. A field added to SettingValues needs its own line in this function, or a
  // difference in it goes unseen here.
  EXPECT_FLOAT_EQ(actual.effectsVolume, expected.effectsVolume) << what;
  EXPECT_FLOAT_EQ(actual.musicVolume, expected.musicVolume) << what;
  EXPECT_EQ(actual.fullscreen, expected.fullscreen) << what;
  EXPECT_EQ(actual.reduceMotion, expected.reduceMotion) << what;
  EXPECT_EQ(actual.language, expected.language) << what;
}

TEST_F(SettingsModelTest, EveryRowAndTheTitleHaveWords) {
  EXPECT_NE(model().title(), "settings.title");
  for (const game::SettingRow& row : SettingsModel::rows()) {
    // The addresses are compared: row() has to hand out the table's own entry, and two entries for
    // one setting could not both pass.
    EXPECT_EQ(&SettingsModel::row(row.setting), &row) << row.id;
    EXPECT_NE(model().name(row.setting), row.name) << row.id << ": no words for " << row.name;
  }
}

// --- the actions ------------------------------------------------------------------------------

enum class Act { down, up, toggle };

// Fields a case leaves out keep their defaults, in `after` as well as in `before`:
// EffectsUpStopsAtFull starts at 1 and expects {}, which holds because the default effects volume
// is full.
struct ActionCase {
  const char* name;
  SettingValues before;
  Setting setting;
  Act act;
  SettingValues after;  // in effect and stored
};
void PrintTo(const ActionCase& c, std::ostream* os) { *os << c.name; }

class SettingsModelActions : public SettingsModelTest,
                             public ::testing::WithParamInterface<ActionCase> {};

TEST_P(SettingsModelActions, ChangeTheModelsValuesThenApplyingStoresThem) {
  const ActionCase& c = GetParam();
  settings().Change(c.before);
  const SettingValues before = settings().Values();
  SettingsModel m = model();
  if (c.act == Act::toggle)
    m.toggle(c.setting);
  else
    m.step(c.setting, c.act == Act::up ? 1 : -1);
  EXPECT_EQ(settings().Values(), before) << "nothing in effect before apply()";
  // This second model is made while `m` still holds its change, so it shows the settings in
  // effect. The rows not acted on must read alike in both; in the language cases that also means a
  // language chosen but not yet applied leaves the other rows' words alone.
  SettingsModel unchanged = model();
  for (const game::SettingRow& row : SettingsModel::rows()) {
    if (row.setting == c.setting) continue;
    EXPECT_EQ(m.value(row.setting), unchanged.value(row.setting)) << row.id;
  }
  m.apply();
  expectSame(settings().Values(), c.after, "in effect");
  expectSame(stored(), c.after, "stored");
  EXPECT_EQ(model().value(c.setting), m.value(c.setting)) << "the model showed what came";
}

// Volumes stop at their ends while the language goes round: from the system's choice, up gives en
// and down gives fr, and up from fr gives the system's choice again. A volume between tenths is
// first taken to the nearest one: 0.34 counts as 0.3 and one step up makes 0.4, where adding a
// plain tenth would give 0.44.
INSTANTIATE_TEST_SUITE_P(
    Rows, SettingsModelActions,
    ::testing::Values(
        ActionCase{"EffectsDownATenth", {}, Setting::effects, Act::down, {.effectsVolume = 0.9f}},
        ActionCase{"EffectsUpStopsAtFull", {.effectsVolume = 1}, Setting::effects, Act::up, {}},
        ActionCase{"MusicDownStopsAtSilence",
                   {.musicVolume = 0},
                   Setting::music,
                   Act::down,
                   {.musicVolume = 0}},
        ActionCase{"MusicBetweenTenthsStepsFromTheNearestTenth",
                   {.musicVolume = 0.34f},
                   Setting::music,
                   Act::up,
                   {.musicVolume = 0.4f}},
        ActionCase{"FullscreenOn", {}, Setting::fullscreen, Act::toggle, {.fullscreen = true}},
        ActionCase{"ReduceMotionOff",
                   {.reduceMotion = true},
                   Setting::reduceMotion,
                   Act::toggle,
                   {.reduceMotion = false}},
        ActionCase{
            "LanguageFromTheSystemToTheFirst", {}, Setting::language, Act::up, {.language = "en"}},
        ActionCase{"LanguageFromTheSystemBackToTheLast",
                   {},
                   Setting::language,
                   Act::down,
                   {.language = "fr"}},
        ActionCase{"LanguageFromTheLastRoundToTheSystem",
                   {.language = "fr"},
                   Setting::language,
                   Act::up,
                   {.language = ""}},
        // An action of another kind of row changes nothing.
        ActionCase{"AStepOfASwitch",
                   {.fullscreen = true},
                   Setting::fullscreen,
                   Act::up,
                   {.fullscreen = true}},
        ActionCase{"AToggleOfAVolume",
                   {.effectsVolume = 0.5f},
                   Setting::effects,
                   Act::toggle,
                   {.effectsVolume = 0.5f}},
        ActionCase{"AToggleOfTheLanguage",
                   {.language = "de"},
                   Setting::language,
                   Act::toggle,
                   {.language = "de"}},
        ActionCase{"AStepOfTheLink",
                   {.musicVolume = 0.2f},
                   Setting::controls,
                   Act::down,
                   {.musicVolume = 0.2f}}),
    [](const auto& p) { return std::string(p.param.name); });

// --- the texts --------------------------------------------------------------------------------

struct TextCase {
  const char* name;
  SettingValues values;
  Setting setting;
  const char* value;
  // The whole line as the language words it: French has a blank before its colon, and the link,
  // which has no value, keeps the blank after it.
  const char* nameAndValue;
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class SettingsModelTexts : public SettingsModelTest,
                           public ::testing::WithParamInterface<TextCase> {};

TEST_P(SettingsModelTexts, SayTheValueInEffectInTheLanguageInEffect) {
  const TextCase& c = GetParam();
  settings().Change(c.values);  // what a model made now starts from
  EXPECT_EQ(model().value(c.setting), c.value);
  EXPECT_EQ(model().nameAndValue(c.setting), c.nameAndValue);
}

// A volume is shown as it is, not at the nearest tenth, so 0.35 reads 35%. The French name is
// split after its escaped bytes because a hex escape takes in every hex digit that follows, and
// the `a` that comes next is one.
INSTANTIATE_TEST_SUITE_P(
    Rows, SettingsModelTexts,
    ::testing::Values(
        TextCase{"AVolumeInPercent",
                 {.effectsVolume = 0.8f},
                 Setting::effects,
                 "80%",
                 "Effects volume: 80%"},
        TextCase{"ASilentVolume", {.musicVolume = 0}, Setting::music, "0%", "Music volume: 0%"},
        TextCase{"AVolumeFromTheFileAsItIs",
                 {.musicVolume = 0.35f},
                 Setting::music,
                 "35%",
                 "Music volume: 35%"},
        TextCase{"ASwitchOn", {.fullscreen = true}, Setting::fullscreen, "On", "Fullscreen: On"},
        TextCase{"ASwitchOff", {}, Setting::reduceMotion, "Off", "Reduce motion: Off"},
        TextCase{"ASwitchInGerman",
                 {.reduceMotion = true, .language = "de"},
                 Setting::reduceMotion,
                 "An",
                 "Weniger Bewegung: An"},
        TextCase{"TheSystemsLanguage", {}, Setting::language, "System", "Language: System"},
        TextCase{"ALanguageByItsOwnName",
                 {.language = "fr"},
                 Setting::language,
                 "Fran\xC3\xA7"
                 "ais",
                 "Langue : Fran\xC3\xA7"
                 "ais"},
        TextCase{"TheLinkHasNoValue", {}, Setting::controls, "", "Controls: "}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
