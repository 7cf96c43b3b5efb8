/*
 * Takes settings from bytes on disk to the running engine and back again. A test writes
 * settings.json or leaves it out, calls Load, and compares the values held, the state of audio,
 * platform, input and language, the log lines and the bytes left on disk. Changes arrive either
 * through Change or through the platform's callbacks, and both ways end in a stored file. The
 * values are static, so a test of a round trip has to reset them before it loads again, and Load
 * runs before the first Change.
 */
#include "game/progress/settings.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "engine/assets/strings.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "game/lang/language.h"
#include "tests/support/game_fixture.h"

// g++ 12 at -O3 takes the strings inside the table of cases below for read before they are
// made (a false alarm of its -Wmaybe-uninitialized, gone in g++ 13).
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace {

namespace fs = std::filesystem;
using game::SettingValues;
using game::Settings;

class SettingsTest : public testing_support::GameFixture {
 protected:
  // Every test reads and writes through this one path; the damaged copy is the same path with
  // ".damaged" added.
  [[nodiscard]] std::string file() { return engine().platform().persistentDataPath + "/settings.json"; }
  // Takes the bytes unchanged, so comparisons are exact. A file that cannot be opened gives an
  // empty string, which is why the tests ask fs::exists separately.
  [[nodiscard]] static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Replaces the whole file. The temporary stream closes at the end of the statement, so the bytes
  // are on disk before the caller goes on to Load.
  static void write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  /// The values in effect: the audio module's levels and the platform's fullscreen.
  void expectApplied(const SettingValues& v) {
    // A failed ASSERT returns from this helper only, which is also why the helper returns void;
    // the calling test carries on with its own checks.
    const auto* audio = engine().module<engine::Audio>();
    ASSERT_NE(audio, nullptr);
    EXPECT_FLOAT_EQ(audio->effectsVolume(), v.effectsVolume);
    EXPECT_FLOAT_EQ(audio->musicVolume(), v.musicVolume);
    EXPECT_FLOAT_EQ(audio->masterVolume(), 1) << "the listener's volume is not a setting";
    EXPECT_EQ(engine().platform().fullscreen, v.fullscreen);
    EXPECT_EQ(Settings::ReduceMotion(), v.reduceMotion);
    const engine::Input& in = engine().input();
    // The sizes are compared first because the loop below walks the expected buttons and would not
    // notice an extra one in effect.
    EXPECT_EQ(in.mapping().buttons.size(), in.defaultMapping().buttons.size());
    // The expected keys are worked out from the default mapping plus the chosen controls, so a
    // slot the player left alone is checked against its default key.
    for (const auto& b : game::ControlSlots::mapping(in.defaultMapping(), v.controls).buttons)
      EXPECT_EQ(in.mapping().button(b.name)->keys, b.keys) << b.name << " as bound";
    // An empty language means the player has not chosen, and the system's language is spoken
    // instead.
    EXPECT_EQ(game::Language::Current(), v.language.empty() ? "en" : v.language)
        << "the fixture's system speaks English";
  }
};

struct Bound {
  game::ControlAction action;
  game::ControlDevice device;
  engine::Key key;
};
/// The defaults with these keys bound.
SettingValues bound(std::initializer_list<Bound> keys) {
  // Starts from the defaults, so an action and device not named in the list keep their default
  // key.
  SettingValues v;
  for (const Bound& b : keys) v.controls.at(b.action, b.device) = b.key;
  return v;
}
using A = game::ControlAction;
using D = game::ControlDevice;
using K = engine::Key;

// One stored file and all that a load should make of it: the values, the log line and what becomes
// of the file.
struct LoadCase {
  const char* name;
  std::optional<std::string> stored;  ///< the file's bytes; none: no file
  // For a refused file this is the plain defaults, even where only one field was wrong: nothing is
  // taken from the fields that were right.
  SettingValues expected;
  /// The one line the load writes, after "FILE: "; none: it writes nothing.
  std::optional<std::string> line;
  // Set only together with stored and line: there must be bytes to keep, and the log must say why
  // they were refused.
  bool keptAside = false;  ///< the bytes end up in settings.json.damaged
};

class SettingsLoadTest : public SettingsTest, public testing::WithParamInterface<LoadCase> {};

TEST_P(SettingsLoadTest, ReadsAppliesAndLogsOnce) {
  const LoadCase& c = GetParam();
  if (c.stored) write(file(), *c.stored);
  // Drops lines logged while the fixture started, so that the count below covers this load alone.
  engine().log().clear();
  Settings::Load();

  EXPECT_EQ(Settings::Values(), c.expected);
  expectApplied(c.expected);
  if (c.line) {
    // An assertion rather than an expectation, since the code below indexes the first line.
    ASSERT_EQ(logLines().size(), 1u);
    const std::string expected = file() + ": " + *c.line;
    // Compares only the first expected.size() characters. A shorter line still fails, because
    // substr then returns less than the expected text.
    if (c.keptAside) {  // goes on with the kept copy's name (see below)
      EXPECT_EQ(logLines()[0].substr(0, expected.size()), expected);
    } else {
      EXPECT_EQ(logLines()[0], expected);
    }
  } else {
    // The streamed front() is evaluated only when the check fails, so it is not called on an empty
    // list.
    EXPECT_TRUE(logLines().empty()) << logLines().front();
  }
  if (c.keptAside) {
    EXPECT_EQ(read(file() + ".damaged"), *c.stored) << "nothing the player had is lost";
    // The bytes are moved, not copied: after a refused load the original name is free for a fresh
    // file.
    EXPECT_FALSE(fs::exists(file()));
  } else {
    EXPECT_FALSE(fs::exists(file() + ".damaged"));
    // Covers both accepted cases: a file that was there stays, and a missing one is not created
    // with defaults.
    EXPECT_EQ(fs::exists(file()), c.stored.has_value()) << "a load writes nothing";
    if (c.stored) {
      // A clamped volume or a control left out is corrected in memory only; the stored text keeps
      // what it said.
      EXPECT_EQ(read(file()), *c.stored);
    }
  }
}

// A std::string, so that + can join it to the literals in the table; two literals could not be
// added to each other.
const std::string kKept = "; kept the damaged file as ";

// The cases fall into three groups. Some files are taken silently, including a later version with
// unknown fields. Some are taken with one line: a volume of 1.5 becomes 1.0, and "space" for Fire1
// is left out while the pad key beside it is kept. The rest are refused whole and kept aside. Byte
// positions count from 1: the text of cutShort is 20 bytes long, so the parser fails at byte 21,
// just past its end. Two actions given the same key in one file are refused, unlike a clash with a
// key the game already holds.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsLoadTest,
    testing::Values(
        LoadCase{"noFileMeansDefaults", std::nullopt, {}, std::nullopt},
        LoadCase{"everyField",
                 R"({"version": 1, "effectsVolume": 0.3, "musicVolume": 0.6, "fullscreen": true,
                     "reduceMotion": true})",
                 {0.3f, 0.6f, true, true},
                 std::nullopt},
        LoadCase{"theWindowsPlace",
                 R"({"version": 1, "window": {"x": -40, "y": 30, "width": 800, "height": 450}})",
                 {.window = engine::WindowPlacement{-40, 30, 800, 450}}, std::nullopt},
        LoadCase{"windowNotAnObject", std::string(R"({"version": 1, "window": [1, 2]})"), {},
                 "window is [1,2], expected an object" + kKept, true},
        LoadCase{"windowWithoutAWidth",
                 std::string(R"({"version": 1, "window": {"x": 1, "y": 2, "height": 3}})"), {},
                 "window.width is missing" + kKept, true},
        LoadCase{"windowOfNoHeight",
                 std::string(R"({"version": 1, "window": {"x": 1, "y": 2, "width": 3, "height": 0}})"),
                 {}, "window.height is 0, expected a whole number from 1" + kKept, true},
        LoadCase{"windowAtAFraction",
                 std::string(R"({"version": 1, "window": {"x": 1.5, "y": 2, "width": 3, "height": 4}})"),
                 {}, "window.x is 1.5, expected a whole number" + kKept, true},
        LoadCase{"missingFieldsKeepTheirDefaults",
                 R"({"version": 1, "musicVolume": 0})",
                 {1, 0, false, false},
                 std::nullopt},
        LoadCase{"aLaterVersionIsReadForWhatItShares",
                 R"({"version": 2, "reduceMotion": true, "colourBlind": true})",
                 {1, 1, false, true},
                 std::nullopt},
        LoadCase{"volumesOutOfRangeAreClampedInOneLine",
                 R"({"version": 1, "effectsVolume": 1.5, "musicVolume": -0.25})",
                 {1, 0, false, false},
                 "a volume goes from 0 to 1; effectsVolume 1.5 became 1.0, musicVolume -0.25 "
                 "became 0.0"},
        LoadCase{"cutShort",
                 std::string("{\"version\": 1, \"effe"),
                 {},
                 "not valid JSON at byte 21" + kKept,
                 true},
        LoadCase{"notAnObject",
                 std::string("[true]"),
                 {},
                 "expected an object at the top" + kKept,
                 true},
        LoadCase{"noVersion",
                 std::string(R"({"fullscreen": true})"),
                 {},
                 "version is missing" + kKept,
                 true},
        LoadCase{"switchNotABool",
                 std::string(R"({"version": 1, "fullscreen": "yes"})"),
                 {},
                 "fullscreen is \"yes\", expected true or false" + kKept,
                 true},
        LoadCase{"volumeNotANumber",
                 std::string(R"({"version": 1, "musicVolume": "loud"})"),
                 {},
                 "musicVolume is \"loud\", expected a number" + kKept,
                 true},
        LoadCase{"controls",
                 R"({"version": 1, "controls": {"Fire1": {"keyboard": "f", "remote": "media play"},
                                                "Cancel": {"pad": "joystick button 3"}}})",
                 bound({{A::fire, D::keyboard, K::F},
                        {A::fire, D::remote, K::MediaPlay},
                        {A::back, D::pad, K::JoystickButton3}}),
                 std::nullopt},
        LoadCase{"controlsALaterBuildKnowsArePassedOver",
                 R"({"version": 2, "controls": {"Jump": {"keyboard": "j"},
                                                "Pause": {"glove": "x", "pad": "joystick button 4"}}})",
                 bound({{A::pause, D::pad, K::JoystickButton4}}), std::nullopt},
        LoadCase{
            "controlsTheGameOrAnotherActionHasAreLeftOut",
            R"({"version": 1, "controls": {"Fire1": {"keyboard": "space", "pad": "joystick button 3"},
                                                "Cancel": {"keyboard": "p"}}})",
            bound({{A::fire, D::pad, K::JoystickButton3}}),
            "the game or another action has the key of controls.Fire1.keyboard \"space\", "
            "controls.Cancel.keyboard \"p\"; the default stands there"},
        LoadCase{"controlsNotAnObject",
                 std::string(R"({"version": 1, "controls": []})"),
                 {},
                 "controls is [], expected an object" + kKept,
                 true},
        LoadCase{"controlsOfAnActionNotAnObject",
                 std::string(R"({"version": 1, "controls": {"Pause": "p"}})"),
                 {},
                 "controls.Pause is \"p\", expected an object" + kKept,
                 true},
        LoadCase{"controlsKeyNotAString",
                 std::string(R"({"version": 1, "controls": {"Fire1": {"pad": 2}}})"),
                 {},
                 "controls.Fire1.pad is 2, expected a key's name" + kKept,
                 true},
        LoadCase{"controlsNoSuchKey",
                 std::string(R"({"version": 1, "controls": {"Fire1": {"keyboard": "hyper"}}})"),
                 {},
                 "controls.Fire1.keyboard is \"hyper\", which is no key's name" + kKept,
                 true},
        LoadCase{
            "controlsKeyOfAnotherDevice",
            std::string(
                R"({"version": 1, "controls": {"Fire1": {"keyboard": "joystick button 3"}}})"),
            {},
            "controls.Fire1.keyboard is \"joystick button 3\", which is not a keyboard key" + kKept,
            true},
        LoadCase{
            "controlsOneKeyForTwoActions",
            std::string(
                R"({"version": 1, "controls": {"Fire1": {"keyboard": "f"}, "Pause": {"keyboard": "f"}}})"),
            {},
            "controls.Pause.keyboard is \"f\", which controls.Fire1.keyboard has too" + kKept,
            true},
        LoadCase{"aLanguageChosen", R"({"version": 1, "language": "fr"})",
                 {.language = "fr"}, std::nullopt},
        LoadCase{"languageUnknown", std::string(R"({"version": 1, "language": "es"})"), {},
                 "language is \"es\", expected one of en, de, fr" + kKept, true},
        LoadCase{"languageNotAString", std::string(R"({"version": 1, "language": 7})"), {},
                 "language is 7, expected one of en, de, fr" + kKept, true}),
    [](const auto& p) { return std::string(p.param.name); });

// The damaged cases' line goes on with the kept copy's name.
class SettingsDamagedLineTest : public SettingsTest {};

// Checks the full line once, where the table above compares only its beginning.
TEST_F(SettingsDamagedLineTest, NamesTheKeptCopyAndTheDefaults) {
  // The shortest broken object: one byte is read, and the error is found at byte 2.
  write(file(), "{");
  engine().log().clear();
  Settings::Load();
  ASSERT_EQ(logLines().size(), 1u);
  EXPECT_EQ(logLines()[0], file() + ": not valid JSON at byte 2" + kKept + file() +
                               ".damaged and took the default settings");
}

TEST_F(SettingsTest, AChangeIsAppliedAndStoredAndReadBackTheSame) {
  Settings::Load();
  // Keys for two different actions on two devices, so the round trip covers more than one slot of
  // the controls.
  SettingValues chosen =
      bound({{A::pause, D::keyboard, K::K}, {A::back, D::remote, K::MediaRewind}});
  chosen.effectsVolume = 0.7f;
  chosen.musicVolume = 0.2f;
  chosen.fullscreen = chosen.reduceMotion = true;
  Settings::Change(chosen);
  expectApplied(chosen);
  EXPECT_EQ(read(file()), Settings::toText(chosen));
  // The comma is part of the search: 0.7f widened to double is about 0.69999999, and a value
  // printed with such digits would not match.
  EXPECT_NE(read(file()).find("\"effectsVolume\": 0.7,"), std::string::npos)
      << "a tenth stays a tenth in the file:\n" << read(file());

  // Forgets the values in memory, so that what Load returns can come only from the file.
  Settings::resetStatics();
  Settings::Load();
  EXPECT_EQ(Settings::Values(), chosen);
}

// "language" is written only once the player has picked one, so files of the system's choice
// stay as earlier builds wrote them.
TEST_F(SettingsTest, ALanguageIsStoredOnlyWhenChosenAndSpokenAtOnce) {
  Settings::Load();
  // Default values have an empty language, and the writer leaves the field out rather than storing
  // an empty string.
  EXPECT_EQ(Settings::toText({}).find("language"), std::string::npos);
  Settings::Change({.language = "de"});
  // No second Load comes between, so the change alone has switched the string table.
  EXPECT_EQ(engine::Strings::text("menu.quit"), "Beenden");
  EXPECT_NE(read(file()).find("\"language\": \"de\""), std::string::npos) << read(file());
  Settings::resetStatics();
  Settings::Load();
  EXPECT_EQ(Settings::Values().language, "de");
  // Going back to the defaults clears the choice: the field leaves the file and the texts return
  // to the system's English.
  Settings::Change({});
  EXPECT_EQ(read(file()), Settings::toText({}));
  EXPECT_EQ(engine::Strings::text("menu.quit"), "Quit");
}

TEST_F(SettingsTest, ChangesClampAndOnlyAChangeWrites) {
  Settings::Load();
  Settings::Change({});
  EXPECT_FALSE(fs::exists(file())) << "the defaults again are no change";
  // 3 is cut to 1 and -1 to 0. The effects volume thus ends at its default, and the music volume
  // is what makes this a change worth storing.
  Settings::Change({.effectsVolume = 3, .musicVolume = -1});
  EXPECT_EQ(Settings::Values(), (SettingValues{1, 0, false, false}));
  // The file holds the clamped values, not the ones asked for.
  EXPECT_EQ(read(file()), Settings::toText({1, 0, false, false}));
}

TEST_F(SettingsTest, AChangeAfterADamagedFileWritesAFreshOneAndKeepsTheCopy) {
  // Load moves these bytes aside, so the Change that follows writes under a free name and cannot
  // overwrite them.
  write(file(), "garbage");
  Settings::Load();
  Settings::Change({.musicVolume = 0.5f});
  EXPECT_EQ(read(file() + ".damaged"), "garbage");
  EXPECT_EQ(read(file()), Settings::toText({.musicVolume = 0.5f}));
}

TEST_F(SettingsTest, FullscreenSwitchedOnThePlatformIsStored) {
  Settings::Load();
  // Checked before the call below, since an empty callback could not be called. Load is what sets
  // it.
  ASSERT_TRUE(engine().platform().fullscreenChanged) << "the platform tells the settings";
  // Plays the part of a player switching the window outside the settings: the new state has to
  // reach both the values and the file.
  engine().platform().fullscreenChanged(true);
  EXPECT_TRUE(Settings::Values().fullscreen);
  EXPECT_EQ(read(file()), Settings::toText({.fullscreen = true}));
}

TEST_F(SettingsTest, TheWindowsPlaceGoesToThePlatformAndComesBackStored) {
  // The later comparison is with this text and not with toText, so a needless rewrite in the
  // writer's own layout would show.
  const std::string stored =
      R"({"version": 1, "window": {"x": 10, "y": 20, "width": 900, "height": 500}})";
  write(file(), stored);
  Settings::Load();
  EXPECT_EQ(engine().platform().windowPlacement, (engine::WindowPlacement{10, 20, 900, 500}));
  ASSERT_TRUE(engine().platform().windowPlaced);
  // Reports the place already stored. The settings must compare before writing, or each such
  // report would touch the disk.
  engine().platform().windowPlaced({10, 20, 900, 500});
  EXPECT_EQ(read(file()), stored) << "the same place again writes nothing";
  // A real move is stored at once. The negative x is a valid place; only width and height have to
  // be at least 1.
  engine().platform().windowPlaced({-5, 0, 1024, 600});
  EXPECT_EQ(read(file()), Settings::toText({.window = engine::WindowPlacement{-5, 0, 1024, 600}}));
}

TEST_F(SettingsTest, TheWindowIsAskedThroughThePlatform) {
  // Optional, so that "asked for false" can be told from "not asked at all".
  std::optional<bool> asked;
  engine().platform().setFullscreen = [&](bool on) {
    asked = on;
    engine().platform().fullscreen = on;
  };
  Settings::Load();
  // Load asks even when the value is the default, so the window follows the settings from the
  // start.
  EXPECT_EQ(asked, false);
  Settings::Change({.fullscreen = true});
  EXPECT_EQ(asked, true);
}

}  // namespace
