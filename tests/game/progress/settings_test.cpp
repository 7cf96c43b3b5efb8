/*
 * Checks how the player's settings travel between settings.json, the values in effect and the
 * running engine. The tests write bytes to the file, load them, and compare the values, the log
 * and what audio, input, language and platform then hold; other tests change a value and compare
 * the file with the text Settings::toText gives. A table of files drives the load tests, where a
 * damaged file has to be moved aside and the defaults taken. A second table spoils the data folder
 * so that a save fails. Tests call Load before Change or a platform callback, as later changes are
 * measured against what was loaded.
 */
#include "game/progress/settings.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/strings.h"
#include "engine/audio/audio.h"
#include "engine/gui/screen_notice.h"
#include "engine/input/input.h"
#include "game/lang/language.h"
#include "game/progress/xml_helper.h"
#include "tests/support/game_fixture.h"
#include "tests/support/hostile_json.h"

// g++ 12 at -O3 takes the strings inside the table of cases below for read before they are
// made (a false alarm of its -Wmaybe-uninitialized, gone in g++ 13).
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace {

namespace fs = std::filesystem;
using game::SettingValues;
using game::Settings;
using testing_support::deepJsonIn;
using testing_support::kHugeJsonString;
using testing_support::kQuotedOfHuge;
using testing_support::tooDeepJson;

// Shared ground for the settings tests: raw access to the file's bytes, so a test sees what is on
// disk and not what Settings believes, and one check that the values have reached the engine.
class SettingsTest : public testing_support::GameFixture {
 protected:
  // Built anew at each call from the path the platform holds at that moment. Once a test clears
  // that path, this names a file at the root of the disk, so it must not be used after that.
  [[nodiscard]] std::string file() { return engine().platform().persistentDataPath + "/settings.json"; }
  // Binary mode keeps the bytes as they are, which the exact comparisons need. A file that is not
  // there reads as an empty string and raises no error, so a test that cares about the difference
  // has to ask fs::exists.
  [[nodiscard]] static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Replaces whatever the file held. The stream is a temporary, closed at the end of the
  // statement, so the bytes are out before the next line loads them.
  static void write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  /// The values in effect: the audio module's levels and the platform's fullscreen.
  void expectApplied(const SettingValues& v) {
    // The ASSERT below ends this helper only; the calling test goes on after it with a failure
    // recorded.
    const auto* audio = engine().module<engine::Audio>();
    ASSERT_NE(audio, nullptr);
    EXPECT_FLOAT_EQ(audio->effectsVolume(), v.effectsVolume);
    EXPECT_FLOAT_EQ(audio->musicVolume(), v.musicVolume);
    EXPECT_FLOAT_EQ(audio->masterVolume(), 1) << "the listener's volume is not a setting";
    EXPECT_EQ(engine().platform().fullscreen, v.fullscreen);
    EXPECT_EQ(settings().ReduceMotion(), v.reduceMotion);
    const engine::Input& in = engine().input();
    // The loop below walks the expected buttons only, so a surplus button in the mapping in effect
    // would go unseen without this comparison of the sizes.
    EXPECT_EQ(in.mapping().buttons.size(), in.defaultMapping().buttons.size());
    // The expected keys are the default mapping with the chosen slots laid over it. A button whose
    // slots were left alone must therefore still have its default keys.
    for (const auto& b : game::ControlSlots::mapping(in.defaultMapping(), v.controls).buttons)
      EXPECT_EQ(in.mapping().button(b.name)->keys, b.keys) << b.name << " as bound";
    // An empty language means that the player chose none and the system's language counts, so the
    // empty string itself is never what is expected to be spoken.
    EXPECT_EQ(language().Current(), v.language.empty() ? "en" : v.language)
        << "the fixture's system speaks English";
  }
};

// One key for one slot; a slot is an action together with a device, so an action can have a
// different key on the keyboard, the pad and the remote.
struct Bound {
  game::ControlAction action;
  game::ControlDevice device;
  engine::Key key;
};
/// The defaults with these keys bound.
SettingValues bound(std::initializer_list<Bound> keys) {
  // Starts from default values, so slots that are not listed stay as they are by default. For a
  // slot listed twice the later key wins.
  SettingValues v;
  for (const Bound& b : keys) v.controls.at(b.action, b.device) = b.key;
  return v;
}
using A = game::ControlAction;
using D = game::ControlDevice;
using K = engine::Key;

// One file and what loading it must give. Three outcomes are told apart: no line means read in
// silence, a line alone means read with a correction, and a line with keptAside means refused,
// with the defaults in effect.
struct LoadCase {
  const char* name;
  // Empty text and no file are different cases here: only nullopt leaves the file unwritten.
  std::optional<std::string> stored;  ///< the file's bytes; none: no file
  SettingValues expected;
  /// The one line the load writes, after "FILE: "; none: it writes nothing. A damaged file's
  /// line goes on with where the file went (see kKept).
  std::optional<std::string> line;
  // Set only together with stored and line, as the test reads both without asking once this is
  // true.
  bool keptAside = false;  ///< the bytes end up in settings.json.damaged
};

// The joint between a case's own words and the copy's path. The expected line is the file's path,
// the case's line, this, the path again, then ".damaged and took the default settings".
const std::string kKept = "; kept the damaged file as ";

/// The names in the data folder that start with "settings.json.damaged".
std::vector<std::string> keptCopies(const std::string& folder) {
  // Matching the start of the name also finds further copies, whose names go on after ".damaged".
  // The folder is listed in no particular order, so callers may compare the number and the
  // contents but not the positions.
  std::vector<std::string> out;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().rfind("settings.json.damaged", 0) == 0)
      out.push_back(entry.path().string());
  return out;
}

// Joins the fixture with the table's parameter. It is a class of its own because GoogleTest does
// not allow TEST_F and TEST_P in one suite.
class SettingsLoadTest : public SettingsTest, public testing::WithParamInterface<LoadCase> {};

// Runs each case through the load, and takes the damaged ones further: the copy, the reader on its
// own, a change that writes a fresh file, and a save that meets the damaged bytes again. The order
// matters, as every step builds on the files the one before left behind.
TEST_P(SettingsLoadTest, ReadsAppliesAndLogsOnce) {
  const LoadCase& c = GetParam();
  if (c.stored) write(file(), *c.stored);
  // Lines logged while the game started would spoil the count of one below, so the log is emptied
  // right before the load.
  engine().log().clear();
  settings().Load();

  // Two separate questions: the values Settings reports, and whether they were handed on to the
  // engine. For a damaged file both must be the defaults.
  EXPECT_EQ(settings().Values(), c.expected);
  expectApplied(c.expected);
  if (c.line) {
    // An ASSERT, since the next line reads the first entry, which must exist.
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_EQ(logLines()[0], file() + ": " + *c.line +
                                 (c.keptAside ? kKept + file() + ".damaged and took the default settings" : ""));
  } else {
    // The text after the check is only built when it fails, that is when there is a line, so
    // front() is not called on an empty list.
    EXPECT_TRUE(logLines().empty()) << logLines().front();
  }
  // A file that was read, even one with a volume put right, stays where it is with its bytes
  // untouched; the corrected value is not written back by the load.
  if (!c.keptAside) {
    EXPECT_FALSE(fs::exists(file() + ".damaged"));
    EXPECT_EQ(fs::exists(file()), c.stored.has_value()) << "a load writes nothing";
    if (c.stored) {
      EXPECT_EQ(read(file()), *c.stored);
    }
    // From here on the case is a damaged file, so the stored bytes and the line are both present.
    return;
  }
  // The bytes must be the same to the last one, and the original name must be free, which shows a
  // move and not a copy.
  EXPECT_EQ(read(file() + ".damaged"), *c.stored) << "nothing the player had is lost";
  EXPECT_FALSE(fs::exists(file()));

  // The reader itself: a damaged file in one short line, nothing else.
  try {
    (void)Settings::fromText(*c.stored, "settings.json");
    // Reached only when fromText returns instead of throwing. An exception of another type is not
    // caught below and fails the test as well.
    ADD_FAILURE() << "read as settings";
  } catch (const game::XmlError& err) {
    EXPECT_EQ(err.kind(), game::XmlError::Kind::Damaged);
    // The reader puts the name it was given in front, here the bare "settings.json", where the
    // load's log line has the full path. What it says about the damage is the same in both.
    EXPECT_EQ(std::string(err.what()), "settings.json: " + *c.line);
    // Matters for the huge and the deeply nested cases, where a message quoting the whole value
    // would grow with the file.
    EXPECT_LT(std::string(err.what()).size(), 300u) << "however much the file holds";
  }

  // The game goes on: the next change is stored.
  settings().Change({.musicVolume = 0.5f});
  // The damaged file has been moved away, so it must not stand in the way of this save.
  EXPECT_FALSE(settings().SaveError()) << settings().SaveError().value_or("");
  EXPECT_EQ(read(file()), Settings::toText({.musicVolume = 0.5f}));

  // A save that meets such a file (another copy of the game wrote it since the load) keeps it
  // aside too, and saves.
  write(file(), *c.stored);
  // The volume differs from the 0.5 now in effect. The same value again would be no change,
  // nothing would be saved, and the damaged bytes would stay unnoticed.
  settings().Change({.musicVolume = 0.25f});
  EXPECT_FALSE(settings().SaveError()) << settings().SaveError().value_or("");
  EXPECT_EQ(read(file()), Settings::toText({.musicVolume = 0.25f}));
  const std::vector<std::string> kept = keptCopies(engine().platform().persistentDataPath);
  // One copy from the load and one from the save: the second has to take another name, as writing
  // over the first would lose what the player had.
  ASSERT_EQ(kept.size(), 2u);
  for (const std::string& copy : kept) EXPECT_EQ(read(copy), *c.stored) << copy;
  // The log has grown since it was cleared, so the save's line is the last one.
  EXPECT_LT(logLines().back().size(), 400u) << "the save's line is short too";
}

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
                 {.window = engine::WindowPlacement{-40, 30, 800, 450}},
                 std::nullopt},
        LoadCase{"playOptions",
                 R"({"version": 1, "play": {"switch": "two", "scanMs": 2500, "gameSpeed": 60,
                     "clock": "untimed", "aimLine": true, "coolDownMs": 300,
                     "fireOnRelease": true, "captions": true, "textSize": 150,
                     "highContrast": true, "limitFlashes": true, "ghostBeam": true}})",
                 {.play = {game::SwitchMode::two, 2500, 60, game::ClockAssist::untimed, true, 300,
                           true, true, 150, true, true, true}},
                 std::nullopt},
        LoadCase{"playNotAnObject",
                 std::string(R"({"version": 1, "play": true})"),
                 {},
                 "play is true, expected an object",
                 true},
        LoadCase{"aSpeedNotOffered",
                 std::string(R"({"version": 1, "play": {"gameSpeed": 70}})"),
                 {},
                 "play.gameSpeed is 70, expected one of 100, 80, 60, 50",
                 true},
        LoadCase{"aCoolDownTooLong",
                 std::string(R"({"version": 1, "play": {"coolDownMs": 501}})"),
                 {},
                 "play.coolDownMs is 501, expected a whole number from 0 to 500",
                 true},
        LoadCase{"anUnknownSwitchMode",
                 std::string(R"({"version": 1, "play": {"switch": "three"}})"),
                 {},
                 "play.switch is \"three\", expected one of \"off\", \"one\", \"two\"",
                 true},
        LoadCase{"aTextSizeNotANumber",
                 std::string(R"({"version": 1, "play": {"textSize": "big"}})"),
                 {},
                 "play.textSize is \"big\", expected a whole number from 100 to 150",
                 true},
        LoadCase{"windowNotAnObject",
                 std::string(R"({"version": 1, "window": [1, 2]})"),
                 {},
                 "window is an array, expected an object",
                 true},
        LoadCase{"windowWithoutAWidth",
                 std::string(R"({"version": 1, "window": {"x": 1, "y": 2, "height": 3}})"),
                 {},
                 "window.width is missing",
                 true},
        LoadCase{
            "windowOfNoHeight",
            std::string(R"({"version": 1, "window": {"x": 1, "y": 2, "width": 3, "height": 0}})"),
            {},
            "window.height is 0, expected a whole number from 1",
            true},
        LoadCase{
            "windowAtAFraction",
            std::string(R"({"version": 1, "window": {"x": 1.5, "y": 2, "width": 3, "height": 4}})"),
            {},
            "window.x is 1.5, expected a whole number",
            true},
        LoadCase{"missingFieldsKeepTheirDefaults",
                 R"({"version": 1, "musicVolume": 0})",
                 {1, 0, false, false},
                 std::nullopt},
        // Rewritten as version 1, a later build's file would lose what that build added.
        LoadCase{"aLaterVersionIsKeptAside",
                 std::string(R"({"version": 2, "reduceMotion": true, "colourBlind": true})"),
                 {},
                 "version is 2, this game knows up to 1",
                 true},
        LoadCase{"versionUnknown",
                 std::string(R"({"version": 99, "musicVolume": 0.2})"),
                 {},
                 "version is 99, this game knows up to 1",
                 true},
        LoadCase{"versionZero",
                 std::string(R"({"version": 0})"),
                 {},
                 "version is 0, expected a whole number from 1 to 1",
                 true},
        LoadCase{"versionUnsignedHuge",
                 std::string(R"({"version": 18446744073709551615})"),
                 {},
                 "version is 18446744073709551615, expected a whole number from 1 to 1",
                 true},
        LoadCase{"volumesOutOfRangeAreClampedInOneLine",
                 R"({"version": 1, "effectsVolume": 1.5, "musicVolume": -0.25})",
                 {1, 0, false, false},
                 "a volume goes from 0 to 1; effectsVolume 1.5 became 1.0, musicVolume -0.25 "
                 "became 0.0"},
        LoadCase{"cutShort",
                 std::string("{\"version\": 1, \"effe"),
                 {},
                 "not valid JSON at byte 21",
                 true},
        LoadCase{"notAnObject", std::string("[true]"), {}, "expected an object at the top", true},
        LoadCase{
            "noVersion", std::string(R"({"fullscreen": true})"), {}, "version is missing", true},
        LoadCase{"switchNotABool",
                 std::string(R"({"version": 1, "fullscreen": "yes"})"),
                 {},
                 "fullscreen is \"yes\", expected true or false",
                 true},
        LoadCase{"theFireHintSeenAmongFieldsOfALaterBuild",
                 R"({"version": 1, "fireHintSeen": true, "colourBlind": true})",
                 {.fireHintSeen = true},
                 std::nullopt},
        LoadCase{"fireHintSeenNotABool",
                 std::string(R"({"version": 1, "fireHintSeen": 1})"),
                 {},
                 "fireHintSeen is 1, expected true or false",
                 true},
        LoadCase{"volumeNotANumber",
                 std::string(R"({"version": 1, "musicVolume": "loud"})"),
                 {},
                 "musicVolume is \"loud\", expected a number",
                 true},
        LoadCase{"controls",
                 R"({"version": 1, "controls": {"Fire1": {"keyboard": "f", "remote": "media play"},
                                                "Cancel": {"pad": "joystick button 3"}}})",
                 bound({{A::fire, D::keyboard, K::F},
                        {A::fire, D::remote, K::MediaPlay},
                        {A::back, D::pad, K::JoystickButton3}}),
                 std::nullopt},
        LoadCase{"controlsOfUnknownNamesArePassedOver",
                 R"({"version": 1, "controls": {"Jump": {"keyboard": "j"},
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
                 "controls is an array, expected an object",
                 true},
        LoadCase{"controlsOfAnActionNotAnObject",
                 std::string(R"({"version": 1, "controls": {"Pause": "p"}})"),
                 {},
                 "controls.Pause is \"p\", expected an object",
                 true},
        LoadCase{"controlsKeyNotAString",
                 std::string(R"({"version": 1, "controls": {"Fire1": {"pad": 2}}})"),
                 {},
                 "controls.Fire1.pad is 2, expected a key's name",
                 true},
        LoadCase{"controlsNoSuchKey",
                 std::string(R"({"version": 1, "controls": {"Fire1": {"keyboard": "hyper"}}})"),
                 {},
                 "controls.Fire1.keyboard is \"hyper\", which is no key's name",
                 true},
        LoadCase{"controlsKeyOfAnotherDevice",
                 std::string(
                     R"({"version": 1, "controls": {"Fire1": {"keyboard": "joystick button 3"}}})"),
                 {},
                 "controls.Fire1.keyboard is \"joystick button 3\", which is not a keyboard key",
                 true},
        LoadCase{
            "controlsOneKeyForTwoActions",
            std::string(
                R"({"version": 1, "controls": {"Fire1": {"keyboard": "f"}, "Pause": {"keyboard": "f"}}})"),
            {},
            "controls.Pause.keyboard is \"f\", which controls.Fire1.keyboard has too",
            true},
        LoadCase{"aLanguageChosen",
                 R"({"version": 1, "language": "fr"})",
                 {.language = "fr"},
                 std::nullopt},
        LoadCase{"languageUnknown",
                 std::string(R"({"version": 1, "language": "es"})"),
                 {},
                 "language is \"es\", expected one of en, de, fr",
                 true},
        LoadCase{"languageNotAString",
                 std::string(R"({"version": 1, "language": 7})"),
                 {},
                 "language is 7, expected one of en, de, fr",
                 true},
        // Hostile files: each is one short line, the file kept aside, and the game goes on.
        LoadCase{
            "windowXUnsignedHuge",
            std::string(
                R"({"version": 1, "window": {"x": 18446744073709551615, "y": 0, "width": 8, "height": 8}})"),
            {},
            "window.x is 18446744073709551615, expected a whole number that fits a 32-bit integer",
            true},
        LoadCase{
            "windowYBelowTheIntRange",
            std::string(
                R"({"version": 1, "window": {"x": 0, "y": -2147483649, "width": 8, "height": 8}})"),
            {},
            "window.y is -2147483649, expected a whole number that fits a 32-bit integer",
            true},
        LoadCase{
            "windowWidthUnsignedHuge",
            std::string(
                R"({"version": 1, "window": {"x": 0, "y": 0, "width": 18446744073709551615, "height": 8}})"),
            {},
            "window.width is 18446744073709551615, expected a whole number from 1 that fits a "
            "32-bit integer",
            true},
        LoadCase{"deepAtTheTop",
                 deepJsonIn("", ""),
                 {},
                 tooDeepJson("[0][0][0][0][0][0]...", "", 0),
                 true},
        LoadCase{"deepVersion",
                 deepJsonIn(R"({"version": )", "}"),
                 {},
                 tooDeepJson("version[0][0][0][0][0]...", R"({"version": )", 1),
                 true},
        LoadCase{"deepWindow",
                 deepJsonIn(R"({"version": 1, "window": )", "}"),
                 {},
                 tooDeepJson("window[0][0][0][0][0]...", R"({"version": 1, "window": )", 1),
                 true},
        LoadCase{"deepWindowX",
                 deepJsonIn(R"({"version": 1, "window": {"x": )",
                            R"(, "y": 0, "width": 8, "height": 8}})"),
                 {},
                 tooDeepJson("window.x[0][0][0][0]...", R"({"version": 1, "window": {"x": )", 2),
                 true},
        LoadCase{"deepControls",
                 deepJsonIn(R"({"version": 1, "controls": {"Fire1": {"keyboard": )", "}}}"),
                 {},
                 tooDeepJson("controls.Fire1.keyboard[0][0][0]...",
                             R"({"version": 1, "controls": {"Fire1": {"keyboard": )", 3),
                 true},
        LoadCase{"deepLanguage",
                 deepJsonIn(R"({"version": 1, "language": )", "}"),
                 {},
                 tooDeepJson("language[0][0][0][0][0]...", R"({"version": 1, "language": )", 1),
                 true},
        LoadCase{"numberPastRangeInVersion",
                 std::string(R"({"version": 1e400})"),
                 {},
                 "version is 1e400, a number too large to read",
                 true},
        LoadCase{"numberPastRangeInAVolume",
                 std::string(R"({"version": 1, "effectsVolume": 1e400})"),
                 {},
                 "effectsVolume is 1e400, a number too large to read",
                 true},
        LoadCase{"numberPastRangeInTheWindow",
                 std::string(
                     R"({"version": 1, "window": {"x": 0, "y": 0, "width": -1e999, "height": 8}})"),
                 {},
                 "window.width is -1e999, a number too large to read",
                 true},
        LoadCase{"numberPastRangeInAFieldOfALaterBuild",
                 std::string(R"({"version": 1, "colours": [[0.5, 2e308]]})"),
                 {},
                 "colours[0][1] is 2e308, a number too large to read",
                 true},
        LoadCase{"hugeLanguage",
                 R"({"version": 1, "language": ")" + kHugeJsonString + "\"}",
                 {},
                 "language is \"" + kQuotedOfHuge + "\", expected one of en, de, fr",
                 true},
        LoadCase{
            "hugeKeyName",
            R"({"version": 1, "controls": {"Fire1": {"keyboard": ")" + kHugeJsonString + "\"}}}",
            {},
            "controls.Fire1.keyboard is \"" + kQuotedOfHuge + "\", which is no key's name",
            true},
        LoadCase{"hugeSwitch",
                 R"({"version": 1, "fullscreen": ")" + kHugeJsonString + "\"}",
                 {},
                 "fullscreen is \"" + kQuotedOfHuge + "\", expected true or false",
                 true},
        LoadCase{"controlCharactersAreEscaped",
                 std::string(R"({"version": 1, "language": "\u001b]0;x\u0007"})"),
                 {},
                 "language is \"\\x1B]0;x\\x07\", expected one of en, de, fr",
                 true}),
    [](const auto& p) { return std::string(p.param.name); });

// The damaged cases' line goes on with the kept copy's name.
class SettingsDamagedLineTest : public SettingsTest {};

// Spells out the complete line for the smallest damaged file: "{" is one byte long, so the fault
// is found at byte 2, where the text ends.
TEST_F(SettingsDamagedLineTest, NamesTheKeptCopyAndTheDefaults) {
  write(file(), "{");
  engine().log().clear();
  settings().Load();
  ASSERT_EQ(logLines().size(), 1u);
  EXPECT_EQ(logLines()[0], file() + ": not valid JSON at byte 2" + kKept + file() +
                               ".damaged and took the default settings");
}

// Takes one set of values all the way round: applied to the engine, written to the file, and read
// by a second run. It mixes volumes, switches, keys and play options, so that a field forgotten in
// either direction makes the sets differ.
TEST_F(SettingsTest, AChangeIsAppliedAndStoredAndReadBackTheSame) {
  settings().Load();
  // The keys must be free ones, since a key that the game or another action has is left out on
  // reading and the round trip would not come back equal.
  SettingValues chosen =
      bound({{A::pause, D::keyboard, K::K}, {A::back, D::remote, K::MediaRewind}});
  chosen.effectsVolume = 0.7f;
  chosen.musicVolume = 0.2f;
  chosen.fullscreen = chosen.reduceMotion = true;
  chosen.play.switchMode = game::SwitchMode::one;
  chosen.play.clock = game::ClockAssist::longer;
  chosen.play.textSize = 130;
  settings().Change(chosen);
  expectApplied(chosen);
  EXPECT_EQ(read(file()), Settings::toText(chosen));
  // A float of 0.7 widened to a double is about 0.69999999, so writing it without care would fill
  // the file with digits. The comma in the search text makes sure that no digit follows the 7.
  EXPECT_NE(read(file()).find("\"effectsVolume\": 0.7,"), std::string::npos)
      << "a tenth stays a tenth in the file:\n" << read(file());
  // Searches for the whole object from brace to brace, so one more option, another order or
  // another indentation fails. The clock mode "longer" is stored as "x1.5".
  EXPECT_NE(read(file()).find(R"("play": {
    "switch": "one",
    "clock": "x1.5",
    "textSize": 130
  })"),
            std::string::npos)
      << "only the options that differ from the defaults:\n"
      << read(file());

  // The next run in the same folder reads it back.
  testing_support::GameRun next(engine().platform().persistentDataPath);
  // A separate game with its own Settings, so the values can only have come from the file and not
  // from memory.
  next.settings().Load();
  EXPECT_EQ(next.settings().Values(), chosen);
}

// "language" is written only once the player has picked one, so files of the system's choice
// stay as earlier builds wrote them.
TEST_F(SettingsTest, ALanguageIsStoredOnlyWhenChosenAndSpokenAtOnce) {
  settings().Load();
  // The default values leave the language empty, and then the key must not appear at all, not even
  // with an empty value.
  EXPECT_EQ(Settings::toText({}).find("language"), std::string::npos);
  // A text from the string table is checked straight after the change, with no load in between, as
  // the language has to switch while the game runs.
  settings().Change({.language = "de"});
  EXPECT_EQ(strings().text("menu.quit"), "Beenden");
  EXPECT_NE(read(file()).find("\"language\": \"de\""), std::string::npos) << read(file());
  settings().Load();
  EXPECT_EQ(settings().Values().language, "de");
  // Default values take the choice back: the file is rewritten without the key and not removed,
  // and the system's English is spoken again.
  settings().Change({});
  EXPECT_EQ(read(file()), Settings::toText({}));
  EXPECT_EQ(strings().text("menu.quit"), "Quit");
}

// "fireHintSeen" is written once the hint has shown, and only then; a later change of another
// setting keeps it.
TEST_F(SettingsTest, TheFireHintsShowingIsStoredOnceAndKeptByLaterChanges) {
  settings().Load();
  EXPECT_EQ(Settings::toText({}).find("fireHintSeen"), std::string::npos);
  // Goes past Change, so both the value and the file are checked: the showing has to be stored at
  // once and not wait for the next change.
  settings().FireHintShown();
  EXPECT_TRUE(settings().Values().fireHintSeen);
  EXPECT_EQ(read(file()), Settings::toText({.fireHintSeen = true}));
  EXPECT_NE(read(file()).find("\"fireHintSeen\": true"), std::string::npos) << read(file());

  // Change takes a whole set of values, so fields left out would go back to their defaults.
  // Editing a copy of the current values is what carries fireHintSeen along.
  SettingValues v = settings().Values();
  v.musicVolume = 0.5f;
  settings().Change(v);
  settings().Load();
  EXPECT_EQ(settings().Values(), (SettingValues{.musicVolume = 0.5f, .fireHintSeen = true}));
}

// With no file the load gives the defaults, so the first change equals what is in effect and must
// not create a file. The second is clamped before it is kept and stored: 3 becomes 1 and -1
// becomes 0, in memory and on disk alike.
TEST_F(SettingsTest, ChangesClampAndOnlyAChangeWrites) {
  settings().Load();
  settings().Change({});
  EXPECT_FALSE(fs::exists(file())) << "the defaults again are no change";
  settings().Change({.effectsVolume = 3, .musicVolume = -1});
  EXPECT_EQ(settings().Values(), (SettingValues{1, 0, false, false}));
  EXPECT_EQ(read(file()), Settings::toText({1, 0, false, false}));
}

// The change must neither be refused because of the earlier damage nor touch the copy: afterwards
// both files stand side by side.
TEST_F(SettingsTest, AChangeAfterADamagedFileWritesAFreshOneAndKeepsTheCopy) {
  write(file(), "garbage");
  settings().Load();
  settings().Change({.musicVolume = 0.5f});
  EXPECT_EQ(read(file() + ".damaged"), "garbage");
  EXPECT_EQ(read(file()), Settings::toText({.musicVolume = 0.5f}));
}

// One way to make a save fail. The functions capture nothing and so convert to plain function
// pointers; they get the data folder's path as their argument.
struct FailingFolder {
  const char* name;
  void (*spoil)(const std::string& folder);
  // Only a part of the message, as the path in front of it differs from run to run.
  const char* reason;
  // True where the obstacle consists of file permissions, which do not hold root back; the save
  // would then succeed.
  bool rootIgnores = false;
};

class FailingSettingsTest : public SettingsTest, public testing::WithParamInterface<FailingFolder> {};

// As a failed save of the scores: a change that cannot be stored says so, in the log and on the
// screen, instead of looking stored and being gone at the next start.
TEST_P(FailingSettingsTest, IsReportedAndShownAndTheValueStaysForTheRun) {
  const FailingFolder& c = GetParam();
  if (c.rootIgnores && ::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  const std::string stored = Settings::toText({.musicVolume = 0.4f});
  // Written and loaded while the folder is still in order, so that only the save meets the
  // obstacle, and there is a known file to compare with afterwards.
  write(file(), stored);
  settings().Load();
  const std::string folder = engine().platform().persistentDataPath;
  c.spoil(folder);

  settings().Change({.musicVolume = 0.9f});

  // Given back before the checks, because a failed ASSERT leaves the test at once and would leave
  // a read-only folder behind. The last save below needs the right to write as well.
  fs::permissions(folder, fs::perms(0755));
  ASSERT_TRUE(settings().SaveError()) << "the save failed and says so";
  const std::string& message = *settings().SaveError();
  // The message has to begin with the file's full path, so that the player can tell which file it
  // is about.
  EXPECT_EQ(message.rfind(file() + ": ", 0), 0u) << message;
  EXPECT_NE(message.find(c.reason), std::string::npos) << message;
  // One text serves all three places: SaveError, the last log line and, behind a fixed opening,
  // the notice on the screen.
  EXPECT_EQ(logLines().back(), message);
  const auto* notice = engine().module<engine::ScreenNotice>();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->text(), "Progress could not be saved: " + message);
  // A failed save must not leave a half-written file: the 0.4 from before is still there whole,
  // while 0.9 is in effect.
  EXPECT_EQ(read(file()), stored) << "the stored file is unchanged";
  EXPECT_EQ(settings().Values(), (SettingValues{.musicVolume = 0.9f})) << "in effect for the run";
  expectApplied({.musicVolume = 0.9f});

  // Clears the obstacle where a folder has the lock's name; where it is an ordinary file it is
  // simply removed. Without this the next save would fail for the same reason.
  fs::remove_all(file() + ".lock");
  // Another value than the 0.9 in effect, as only a real change leads to a save and can clear the
  // error.
  settings().Change({.musicVolume = 0.8f});
  EXPECT_FALSE(settings().SaveError()) << "a save that works clears it";
  EXPECT_EQ(read(file()), Settings::toText({.musicVolume = 0.8f}));
}

// The two cases stop the save at different steps. A folder under the lock's name cannot be opened
// for writing, even by root; in a read-only folder the lock opens and the temporary file is what
// fails.
INSTANTIATE_TEST_SUITE_P(
    Folders, FailingSettingsTest,
    testing::Values(
        FailingFolder{"lockFileIsAFolder",
                      [](const std::string& dir) { fs::create_directory(dir + "/settings.json.lock"); },
                      "cannot open its lock file"},
        FailingFolder{"readOnlyFolder",
                      [](const std::string& dir) {
                        // Must come before the permissions change: the lock then exists and can be
                        // opened, so the save gets as far as creating its temporary file. In the
                        // other order the lock could not be created and another message would
                        // appear.
                        std::ofstream(dir + "/settings.json.lock");
                        // Reading and entering stay allowed, so files in the folder can still be
                        // read; only creating, renaming and removing entries is barred.
                        fs::permissions(dir, fs::perms(0555));
                      },
                      "cannot create a temporary file: Permission denied", true}),
    [](const auto& p) { return std::string(p.param.name); });

// The path is cleared after the load, so only the save has no place to write. The new value must
// still take effect, and the error must at least name the file.
TEST_F(SettingsTest, WithoutADataFolderTheValueStaysAndTheFailureIsKept) {
  settings().Load();
  engine().platform().persistentDataPath.clear();
  settings().Change({.reduceMotion = true});
  EXPECT_TRUE(settings().ReduceMotion());
  ASSERT_TRUE(settings().SaveError());
  EXPECT_NE(settings().SaveError()->find("settings.json"), std::string::npos);
}

// The test plays the platform's part by calling the callback itself, as when the window is
// switched from outside the game. The callback has to be set first, hence the ASSERT before the
// call.
TEST_F(SettingsTest, FullscreenSwitchedOnThePlatformIsStored) {
  settings().Load();
  ASSERT_TRUE(engine().platform().fullscreenChanged) << "the platform tells the settings";
  engine().platform().fullscreenChanged(true);
  EXPECT_TRUE(settings().Values().fullscreen);
  EXPECT_EQ(read(file()), Settings::toText({.fullscreen = true}));
}

// The stored text is written by hand on one line, while toText spreads objects over several lines.
// A needless rewrite would therefore change the bytes even though the values are equal, and the
// comparison would catch it.
TEST_F(SettingsTest, TheWindowsPlaceGoesToThePlatformAndComesBackStored) {
  const std::string stored =
      R"({"version": 1, "window": {"x": 10, "y": 20, "width": 900, "height": 500}})";
  write(file(), stored);
  settings().Load();
  EXPECT_EQ(engine().platform().windowPlacement, (engine::WindowPlacement{10, 20, 900, 500}));
  ASSERT_TRUE(engine().platform().windowPlaced);
  engine().platform().windowPlaced({10, 20, 900, 500});
  EXPECT_EQ(read(file()), stored) << "the same place again writes nothing";
  // A negative x is a valid place, as on a screen to the left of the main one, and must be stored
  // as it is.
  engine().platform().windowPlaced({-5, 0, 1024, 600});
  EXPECT_EQ(read(file()), Settings::toText({.window = engine::WindowPlacement{-5, 0, 1024, 600}}));
}

TEST_F(SettingsTest, TheWindowIsAskedThroughThePlatform) {
  // Optional, so that not being asked at all differs from being asked for false; a plain bool
  // starting as false would let the first check pass by itself.
  std::optional<bool> asked;
  // Must be set before Load, because the load is already expected to ask for the stored mode, here
  // the default, a window.
  engine().platform().setFullscreen = [&](bool on) {
    asked = on;
    engine().platform().fullscreen = on;
  };
  settings().Load();
  EXPECT_EQ(asked, false);
  settings().Change({.fullscreen = true});
  EXPECT_EQ(asked, true);
}

}  // namespace
