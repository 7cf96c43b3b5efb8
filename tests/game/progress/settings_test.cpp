#include "game/progress/settings.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "engine/assets/strings.h"
#include "engine/audio/audio.h"
#include "game/lang/language.h"
#include "tests/support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using game::SettingValues;
using game::Settings;

class SettingsTest : public testing_support::GameFixture {
 protected:
  [[nodiscard]] std::string file() { return engine().platform().persistentDataPath + "/settings.json"; }
  [[nodiscard]] static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  /// The values in effect: the audio module's levels and the platform's fullscreen.
  void expectApplied(const SettingValues& v) {
    const auto* audio = engine().module<engine::Audio>();
    ASSERT_NE(audio, nullptr);
    EXPECT_FLOAT_EQ(audio->effectsVolume(), v.effectsVolume);
    EXPECT_FLOAT_EQ(audio->musicVolume(), v.musicVolume);
    EXPECT_FLOAT_EQ(audio->masterVolume(), 1) << "the listener's volume is not a setting";
    EXPECT_EQ(engine().platform().fullscreen, v.fullscreen);
    EXPECT_EQ(Settings::ReduceMotion(), v.reduceMotion);
    EXPECT_EQ(game::Language::Current(), v.language.empty() ? "en" : v.language)
        << "the fixture's system speaks English";
  }
};

struct LoadCase {
  const char* name;
  std::optional<std::string> stored;  ///< the file's bytes; none: no file
  SettingValues expected;
  /// The one line the load writes, after "FILE: "; none: it writes nothing.
  std::optional<std::string> line;
  bool keptAside = false;  ///< the bytes end up in settings.json.damaged
};

class SettingsLoadTest : public SettingsTest, public testing::WithParamInterface<LoadCase> {};

TEST_P(SettingsLoadTest, ReadsAppliesAndLogsOnce) {
  const LoadCase& c = GetParam();
  if (c.stored) write(file(), *c.stored);
  engine().log().clear();
  Settings::Load();

  EXPECT_EQ(Settings::Values(), c.expected);
  expectApplied(c.expected);
  if (c.line) {
    ASSERT_EQ(logLines().size(), 1u);
    const std::string expected = file() + ": " + *c.line;
    if (c.keptAside) {  // goes on with the kept copy's name (see below)
      EXPECT_EQ(logLines()[0].substr(0, expected.size()), expected);
    } else {
      EXPECT_EQ(logLines()[0], expected);
    }
  } else {
    EXPECT_TRUE(logLines().empty()) << logLines().front();
  }
  if (c.keptAside) {
    EXPECT_EQ(read(file() + ".damaged"), *c.stored) << "nothing the player had is lost";
    EXPECT_FALSE(fs::exists(file()));
  } else {
    EXPECT_FALSE(fs::exists(file() + ".damaged"));
    EXPECT_EQ(fs::exists(file()), c.stored.has_value()) << "a load writes nothing";
    if (c.stored) {
      EXPECT_EQ(read(file()), *c.stored);
    }
  }
}

const std::string kKept = "; kept the damaged file as ";

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsLoadTest,
    testing::Values(
        LoadCase{"noFileMeansDefaults", std::nullopt, {}, std::nullopt},
        LoadCase{"everyField",
                 R"({"version": 1, "effectsVolume": 0.3, "musicVolume": 0.6, "fullscreen": true,
                     "reduceMotion": true})",
                 {0.3f, 0.6f, true, true}, std::nullopt},
        LoadCase{"missingFieldsKeepTheirDefaults", R"({"version": 1, "musicVolume": 0})",
                 {1, 0, false, false}, std::nullopt},
        LoadCase{"aLaterVersionIsReadForWhatItShares",
                 R"({"version": 2, "reduceMotion": true, "colourBlind": true})",
                 {1, 1, false, true}, std::nullopt},
        LoadCase{"volumesOutOfRangeAreClampedInOneLine",
                 R"({"version": 1, "effectsVolume": 1.5, "musicVolume": -0.25})",
                 {1, 0, false, false},
                 "a volume goes from 0 to 1; effectsVolume 1.5 became 1.0, musicVolume -0.25 became 0.0"},
        LoadCase{"cutShort", std::string("{\"version\": 1, \"effe"), {},
                 "not valid JSON at byte 21" + kKept, true},
        LoadCase{"notAnObject", std::string("[true]"), {}, "expected an object at the top" + kKept,
                 true},
        LoadCase{"noVersion", std::string(R"({"fullscreen": true})"), {},
                 "version is missing" + kKept, true},
        LoadCase{"switchNotABool", std::string(R"({"version": 1, "fullscreen": "yes"})"), {},
                 "fullscreen is \"yes\", expected true or false" + kKept, true},
        LoadCase{"volumeNotANumber", std::string(R"({"version": 1, "musicVolume": "loud"})"), {},
                 "musicVolume is \"loud\", expected a number" + kKept, true},
        LoadCase{"aLanguageChosen", R"({"version": 1, "language": "fr"})",
                 {.language = "fr"}, std::nullopt},
        LoadCase{"languageUnknown", std::string(R"({"version": 1, "language": "es"})"), {},
                 "language is \"es\", expected one of en, de, fr" + kKept, true},
        LoadCase{"languageNotAString", std::string(R"({"version": 1, "language": 7})"), {},
                 "language is 7, expected one of en, de, fr" + kKept, true}),
    [](const auto& p) { return std::string(p.param.name); });

// The damaged cases' line goes on with the kept copy's name.
class SettingsDamagedLineTest : public SettingsTest {};

TEST_F(SettingsDamagedLineTest, NamesTheKeptCopyAndTheDefaults) {
  write(file(), "{");
  engine().log().clear();
  Settings::Load();
  ASSERT_EQ(logLines().size(), 1u);
  EXPECT_EQ(logLines()[0], file() + ": not valid JSON at byte 2" + kKept + file() +
                               ".damaged and took the default settings");
}

TEST_F(SettingsTest, AChangeIsAppliedAndStoredAndReadBackTheSame) {
  Settings::Load();
  const SettingValues chosen{0.7f, 0.2f, true, true};
  Settings::Change(chosen);
  expectApplied(chosen);
  EXPECT_EQ(read(file()), Settings::toText(chosen));
  EXPECT_NE(read(file()).find("\"effectsVolume\": 0.7,"), std::string::npos)
      << "a tenth stays a tenth in the file:\n" << read(file());

  Settings::resetStatics();
  Settings::Load();
  EXPECT_EQ(Settings::Values(), chosen);
}

// "language" is written only once the player has picked one, so files of the system's choice
// stay as earlier builds wrote them.
TEST_F(SettingsTest, ALanguageIsStoredOnlyWhenChosenAndSpokenAtOnce) {
  Settings::Load();
  EXPECT_EQ(Settings::toText({}).find("language"), std::string::npos);
  Settings::Change({.language = "de"});
  EXPECT_EQ(engine::Strings::text("menu.quit"), "Beenden");
  EXPECT_NE(read(file()).find("\"language\": \"de\""), std::string::npos) << read(file());
  Settings::resetStatics();
  Settings::Load();
  EXPECT_EQ(Settings::Values().language, "de");
  Settings::Change({});
  EXPECT_EQ(read(file()), Settings::toText({}));
  EXPECT_EQ(engine::Strings::text("menu.quit"), "Quit");
}

TEST_F(SettingsTest, ChangesClampAndOnlyAChangeWrites) {
  Settings::Load();
  Settings::Change({});
  EXPECT_FALSE(fs::exists(file())) << "the defaults again are no change";
  Settings::Change({.effectsVolume = 3, .musicVolume = -1});
  EXPECT_EQ(Settings::Values(), (SettingValues{1, 0, false, false}));
  EXPECT_EQ(read(file()), Settings::toText({1, 0, false, false}));
}

TEST_F(SettingsTest, AChangeAfterADamagedFileWritesAFreshOneAndKeepsTheCopy) {
  write(file(), "garbage");
  Settings::Load();
  Settings::Change({.musicVolume = 0.5f});
  EXPECT_EQ(read(file() + ".damaged"), "garbage");
  EXPECT_EQ(read(file()), Settings::toText({.musicVolume = 0.5f}));
}

TEST_F(SettingsTest, FullscreenSwitchedOnThePlatformIsStored) {
  Settings::Load();
  ASSERT_TRUE(engine().platform().fullscreenChanged) << "the platform tells the settings";
  engine().platform().fullscreenChanged(true);
  EXPECT_TRUE(Settings::Values().fullscreen);
  EXPECT_EQ(read(file()), Settings::toText({.fullscreen = true}));
}

TEST_F(SettingsTest, TheWindowIsAskedThroughThePlatform) {
  std::optional<bool> asked;
  engine().platform().setFullscreen = [&](bool on) {
    asked = on;
    engine().platform().fullscreen = on;
  };
  Settings::Load();
  EXPECT_EQ(asked, false);
  Settings::Change({.fullscreen = true});
  EXPECT_EQ(asked, true);
}

}  // namespace
