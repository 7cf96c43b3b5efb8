/*
 * Checks the model behind the play options screen: its pages and rows, what stepping or toggling a
 * row does to the options, and how values read in different languages. A model edits its own copy
 * of the options; apply() then puts the copy into effect and has it saved, and the fixture reads
 * the settings file back to confirm it. Two tables carry most of the cases, one of actions and one
 * of texts.
 */
#include "game/screens/play_options_model.h"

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

using game::ClockAssist;
using game::PlayOption;
using game::PlayOptions;
using game::PlayOptionsModel;
using game::SwitchMode;

class PlayOptionsModelTest : public testing_support::GameFixture {
 protected:
  // Takes its options from the settings as they are at the call, so settings have to be changed
  // before a model is made, not after.
  PlayOptionsModel model() { return PlayOptionsModel(engine()); }
  // Replaces the play options and the language and leaves the remaining settings as they were,
  // since it starts from the current values.
  void start(const PlayOptions& play, std::string language = {}) {
    game::SettingValues v = settings().Values();
    v.play = play;
    v.language = std::move(language);
    settings().Change(v);
  }
  /// The play options settings.json holds once the queued saves are done.
  PlayOptions stored() {
    // Saves are queued, so they have to finish before the file is looked at; otherwise it could be
    // absent or still hold the earlier options.
    game::finishSaves(engine());
    const std::string file = settings().path();
    // No file counts as default options, so a case that ends at the defaults passes whether or not
    // anything was written.
    if (!std::filesystem::exists(file)) return {};
    std::ifstream in(file, std::ios::binary);
    return game::Settings::fromText(std::string(std::istreambuf_iterator<char>(in), {}), file)
        .values.play;
  }
};

TEST_F(PlayOptionsModelTest, TwoPagesHoldEveryRowOnceAndEveryRowHasWords) {
  const auto first = PlayOptionsModel::page(0);
  const auto second = PlayOptionsModel::page(1);
  EXPECT_EQ(first.size(), 6u) << "the switch and timing";
  EXPECT_EQ(second.size(), 6u) << "sight and sound";
  EXPECT_EQ(first.size() + second.size(), PlayOptionsModel::rows().size());
  // Comparing data pointers shows that it is the same stretch of rows, not merely an equal one.
  EXPECT_EQ(PlayOptionsModel::page(7).data(), second.data()) << "a page past the end is the last";
  // Getting the lookup key back in place of words is how a missing text shows itself.
  EXPECT_NE(model().title(), "play.title");
  for (int p = 0; p < PlayOptionsModel::kPageCount; ++p)
    EXPECT_EQ(model().pageName(p).rfind("play.", 0), std::string::npos) << p;
  for (const game::PlayOptionRow& row : PlayOptionsModel::rows()) {
    // The address is compared, not the content: if two rows named the same option, the lookup
    // could return just one of them and the other would fail here.
    EXPECT_EQ(&PlayOptionsModel::row(row.option), &row) << row.id;
    EXPECT_NE(model().name(row.option), row.name) << row.id << ": no words for " << row.name;
    EXPECT_NE(row.kind, game::SettingKind::link) << row.id;
  }
  // Pages count from 0 in the code and from 1 on the screen, so page 1 reads 2/2.
  EXPECT_EQ(model().pageHeading(1), "Sight and sound  2/2");
  // The turn button names the page it leads to, not the one it stands on: page 0 shows the heading
  // of page 1.
  EXPECT_EQ(model().turnText(0), "Sight and sound \u2192");
  EXPECT_EQ(model().turnText(1), "\u2190 Switch and timing");
}

// --- the actions ------------------------------------------------------------------------------

enum class Act { down, up, toggle };

// Fields left out of before and after hold their defaults, and after is compared as a whole, so a
// case also fails when an option it does not mention has changed.
struct ActionCase {
  // Used as the generated test's name, so it has to be unique within the suite and made of
  // letters, digits and underscores.
  const char* name;
  PlayOptions before;
  PlayOption option;
  Act act;
  PlayOptions after;  // in effect and stored
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type; without it a failing case would be printed as raw bytes.
void PrintTo(const ActionCase& c, std::ostream* os) { *os << c.name; }

class PlayOptionsModelActions : public PlayOptionsModelTest,
                                public ::testing::WithParamInterface<ActionCase> {};

TEST_P(PlayOptionsModelActions, ChangeTheCopyThenApplyingPutsThemInEffectAndStoresThem) {
  const ActionCase& c = GetParam();
  start(c.before);
  PlayOptionsModel m = model();
  // The two calls are kept apart so that the table can also send a row the wrong kind of action, a
  // toggle to a stepper or a step to a toggle, and expect no change.
  if (c.act == Act::toggle)
    m.toggle(c.option);
  else
    m.step(c.option, c.act == Act::up ? 1 : -1);
  // Shows that the edit went to the model's copy; a model that wrote straight through to the
  // settings would pass the later checks but not this one.
  EXPECT_EQ(settings().Values().play, c.before) << "nothing in effect before apply()";
  EXPECT_EQ(m.options(), c.after);
  m.apply();
  EXPECT_EQ(settings().Values().play, c.after) << "in effect";
  EXPECT_EQ(stored(), c.after) << "stored";
}

// Rows behave in two ways at their ends. Choices go round: the switch steps from two to off, and
// the speed from 50 up to its default. Amounts stop: the scan time moves by 500 between 500 and
// 3000, the cool-down by 50 between 0 and 500. A scan time off the grid is first taken to its
// nearest step: 1234 is 234 from 1000 and 266 from 1500, so it counts as 1000, and one step up
// gives 1500.
INSTANTIATE_TEST_SUITE_P(
    Rows, PlayOptionsModelActions,
    ::testing::Values(
        ActionCase{
            "SwitchOffToOne", {}, PlayOption::switchMode, Act::up, {.switchMode = SwitchMode::one}},
        ActionCase{"SwitchGoesRoundFromTwoToOff",
                   {.switchMode = SwitchMode::two},
                   PlayOption::switchMode,
                   Act::up,
                   {}},
        ActionCase{"SwitchGoesRoundBackFromOffToTwo",
                   {},
                   PlayOption::switchMode,
                   Act::down,
                   {.switchMode = SwitchMode::two}},
        ActionCase{"ScanHalfASecondUp", {}, PlayOption::scanPace, Act::up, {.scanMs = 2000}},
        ActionCase{"ScanStopsAtItsLongest",
                   {.scanMs = 3000},
                   PlayOption::scanPace,
                   Act::up,
                   {.scanMs = 3000}},
        ActionCase{"ScanStopsAtItsShortest",
                   {.scanMs = 500},
                   PlayOption::scanPace,
                   Act::down,
                   {.scanMs = 500}},
        ActionCase{"ScanFromTheFileStepsFromTheNearestStep",
                   {.scanMs = 1234},
                   PlayOption::scanPace,
                   Act::up,
                   {.scanMs = 1500}},
        ActionCase{"CoolDownFromOff", {}, PlayOption::coolDown, Act::up, {.coolDownMs = 50}},
        ActionCase{"CoolDownStopsAtOff", {}, PlayOption::coolDown, Act::down, {}},
        ActionCase{"CoolDownStopsAtItsLongest",
                   {.coolDownMs = 500},
                   PlayOption::coolDown,
                   Act::up,
                   {.coolDownMs = 500}},
        ActionCase{
            "FireOnReleaseEitherWay", {}, PlayOption::fireOn, Act::down, {.fireOnRelease = true}},
        ActionCase{
            "FireOnPressGoingRound", {.fireOnRelease = true}, PlayOption::fireOn, Act::up, {}},
        ActionCase{"SpeedSlowerFirst", {}, PlayOption::gameSpeed, Act::up, {.gameSpeed = 80}},
        ActionCase{
            "SpeedGoesRoundFromTheSlowest", {.gameSpeed = 50}, PlayOption::gameSpeed, Act::up, {}},
        ActionCase{"SpeedGoesRoundBackToTheSlowest",
                   {},
                   PlayOption::gameSpeed,
                   Act::down,
                   {.gameSpeed = 50}},
        ActionCase{"ClockLonger", {}, PlayOption::clock, Act::up, {.clock = ClockAssist::longer}},
        ActionCase{"ClockGoesRoundFromNoLimit",
                   {.clock = ClockAssist::untimed},
                   PlayOption::clock,
                   Act::up,
                   {}},
        ActionCase{"ClockBackFromNormalIsNoLimit",
                   {},
                   PlayOption::clock,
                   Act::down,
                   {.clock = ClockAssist::untimed}},
        ActionCase{"AimLineOn", {}, PlayOption::aimLine, Act::toggle, {.aimLine = true}},
        ActionCase{"CaptionsOn", {}, PlayOption::captions, Act::toggle, {.captions = true}},
        ActionCase{
            "HighContrastOff", {.highContrast = true}, PlayOption::highContrast, Act::toggle, {}},
        ActionCase{
            "LimitFlashesOn", {}, PlayOption::limitFlashes, Act::toggle, {.limitFlashes = true}},
        ActionCase{"TextSizeUpATenth", {}, PlayOption::textSize, Act::up, {.textSize = 110}},
        ActionCase{"TextSizeStopsAtItsLargest",
                   {.textSize = 150},
                   PlayOption::textSize,
                   Act::up,
                   {.textSize = 150}},
        ActionCase{"TextSizeStopsAtItsSmallest", {}, PlayOption::textSize, Act::down, {}},
        // An action of another kind of row changes nothing.
        ActionCase{"AToggleOfAStepper",
                   {.scanMs = 1000},
                   PlayOption::scanPace,
                   Act::toggle,
                   {.scanMs = 1000}},
        ActionCase{
            "AStepOfAToggle", {.aimLine = true}, PlayOption::aimLine, Act::up, {.aimLine = true}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PlayOptionsModelTest, AStepLeavesTheOtherSettingsAsTheyAre) {
  game::SettingValues v = settings().Values();
  // Both values lie outside the play options, so they would be lost if apply() rebuilt the
  // settings from the options alone.
  v.musicVolume = 0.3f;
  v.reduceMotion = true;
  settings().Change(v);
  PlayOptionsModel m = model();
  m.step(PlayOption::gameSpeed, 1);
  m.apply();
  EXPECT_FLOAT_EQ(settings().Values().musicVolume, 0.3f);
  EXPECT_TRUE(settings().Values().reduceMotion);
  EXPECT_EQ(settings().Values().play.gameSpeed, 80);
}

// --- the texts --------------------------------------------------------------------------------

struct TextCase {
  const char* name;
  // The options are put into effect as they stand, without stepping, so a value between steps can
  // be tried too.
  PlayOptions play;
  const char* language;
  PlayOption option;
  const char* value;
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

// A parameterised fixture has a single parameter type, so the texts need a class of their own
// beside the one for actions.
class PlayOptionsModelTexts : public PlayOptionsModelTest,
                              public ::testing::WithParamInterface<TextCase> {};

TEST_P(PlayOptionsModelTexts, SayTheValueInEffectInTheLanguageInEffect) {
  const TextCase& c = GetParam();
  // Has to come before model(), which reads the options and language that this puts into effect.
  start(c.play, c.language);
  EXPECT_EQ(model().value(c.option), c.value);
}

// Times are stored in milliseconds and shown in seconds to one decimal, with a zero decimal
// dropped: 1500 reads 1.5 s and 3000 reads 3 s. A value off the grid is rounded for display, not
// moved to a step: 1234 reads 1.2 s, though stepping counts it as 1000. The decimal mark follows
// the language, in the clock's factor as well as in the seconds, so German has 0,5 s and ×1,5. The
// cool-down stays in milliseconds, and its zero reads as a word.
INSTANTIATE_TEST_SUITE_P(
    Rows, PlayOptionsModelTexts,
    ::testing::Values(
        TextCase{"SwitchOff", {}, "", PlayOption::switchMode, "Off"},
        TextCase{"TwoSwitches",
                 {.switchMode = SwitchMode::two},
                 "",
                 PlayOption::switchMode,
                 "Two switches"},
        TextCase{"ScanInTenths", {}, "", PlayOption::scanPace, "1.5 s"},
        TextCase{"ScanInWholeSeconds", {.scanMs = 3000}, "", PlayOption::scanPace, "3 s"},
        TextCase{"ScanFromTheFileToTheTenth", {.scanMs = 1234}, "", PlayOption::scanPace, "1.2 s"},
        TextCase{"ScanWithTheGermanComma", {.scanMs = 500}, "de", PlayOption::scanPace, "0,5 s"},
        TextCase{"CoolDownOff", {}, "", PlayOption::coolDown, "Off"},
        TextCase{"CoolDownInMilliseconds", {.coolDownMs = 200}, "", PlayOption::coolDown, "200 ms"},
        TextCase{"FireOnPress", {}, "", PlayOption::fireOn, "Press"},
        TextCase{"FireOnRelease", {.fireOnRelease = true}, "fr", PlayOption::fireOn, "Relâcher"},
        TextCase{"SpeedInPercent", {.gameSpeed = 60}, "", PlayOption::gameSpeed, "60%"},
        TextCase{"ClockNormal", {}, "", PlayOption::clock, "Normal"},
        TextCase{"ClockLonger", {.clock = ClockAssist::longer}, "", PlayOption::clock, "×1.5"},
        TextCase{
            "ClockLongerInGerman", {.clock = ClockAssist::longer}, "de", PlayOption::clock, "×1,5"},
        TextCase{"ClockTwice", {.clock = ClockAssist::twice}, "", PlayOption::clock, "×2"},
        TextCase{"NoLimit", {.clock = ClockAssist::untimed}, "", PlayOption::clock, "No limit"},
        TextCase{"AToggleOn", {.captions = true}, "", PlayOption::captions, "On"},
        TextCase{"AToggleOffInFrench", {}, "fr", PlayOption::limitFlashes, "Non"},
        TextCase{"TextSizeInPercent", {.textSize = 130}, "", PlayOption::textSize, "130%"}),
    [](const auto& p) { return std::string(p.param.name); });

// The phrase is the row's name, a colon and the same text that value() gives for it, here On for a
// toggle that is set.
TEST_F(PlayOptionsModelTest, ANameAndValueInOnePhrase) {
  start({.aimLine = true});
  EXPECT_EQ(model().nameAndValue(PlayOption::aimLine), "Aim line: On");
}

}  // namespace
