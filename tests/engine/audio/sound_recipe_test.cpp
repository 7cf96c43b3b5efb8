/*
 * Tests how sound recipes written in JSON become playable clips. The first part drives the parser
 * directly with text, checking the values of a good recipe and the exact wording of each refusal.
 * The middle part goes through files: hostile ones handed to the recipe loader, then small ones
 * written to a scratch folder and fetched by name from an asset library. The last part fetches the
 * game's real recipes the same way and measures the rendered samples. Refusals are expected as
 * SceneError, with a message that starts with the file's path.
 */
#include "engine/audio/sound_recipe.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>

#include "engine/assets/asset_library.h"
#include "engine/audio/audio_loader.h"
#include "engine/audio/recipe_reader.h"
#include "engine/audio/synthesizer.h"
#include "engine/core/scene.h"
#include "tests/support/hostile_files.h"
#include "tests/support/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The folder comes from a macro set at build time, so the tests do not depend on the working
// directory they are started in.
const fs::path kSounds = fs::path(CANDYBEAM_ASSET_DIR) / "sounds";

// The first layer gives sustain, volume and start values that differ from the defaults checked on
// the second, so a field the parser ignored would show up here.
TEST(SoundRecipe, ReadsEveryField) {
  const SoundRecipe r = parseSoundRecipe(R"({"layers": [
      {"wave": "saw", "frequency": {"start": 300, "end": 1200, "curve": "exponential"},
       "envelope": {"attack": 0.01, "decay": 0.1, "sustain": 0.5, "release": 0.2, "length": 0.5},
       "volume": 0.4, "start": 0.25},
      {"wave": "noise", "envelope": {"length": 0.1}}]})",
                                         "x.json");
  ASSERT_EQ(r.layers.size(), 2u);
  const SoundLayer& a = r.layers[0];
  EXPECT_EQ(a.wave, Wave::Saw);
  EXPECT_EQ(a.startHz, 300);
  EXPECT_EQ(a.endHz, 1200);
  EXPECT_EQ(a.curve, SweepCurve::Exponential);
  EXPECT_FLOAT_EQ(a.attack, 0.01f);
  EXPECT_FLOAT_EQ(a.decay, 0.1f);
  EXPECT_FLOAT_EQ(a.sustain, 0.5f);
  EXPECT_FLOAT_EQ(a.release, 0.2f);
  EXPECT_FLOAT_EQ(a.length, 0.5f);
  EXPECT_FLOAT_EQ(a.volume, 0.4f);
  EXPECT_FLOAT_EQ(a.start, 0.25f);
  // Defaults: noise needs no frequency, the envelope only a length.
  const SoundLayer& b = r.layers[1];
  EXPECT_EQ(b.wave, Wave::Noise);
  // Pins only that noise gets a high rate when the recipe names none; the exact default may change
  // without breaking this.
  EXPECT_GT(b.startHz, 10000);
  EXPECT_EQ(b.sustain, 1);
  EXPECT_EQ(b.volume, 1);
  EXPECT_EQ(b.start, 0);
}

// Both pointers refer to string literals, which live for the whole run, so rows can be copied
// freely. Neither may be null, as both are turned into std::string.
struct BadRecipe {
  const char* text;
  const char* message;  // the whole message after "assets/sounds/boom.json: "
};

// Shown in test names: the field the row is about.
void PrintTo(const BadRecipe& b, std::ostream* os) {
  // GoogleTest finds this function through the namespace of BadRecipe, so the two must stay
  // together. It takes the text between the first pair of single quotes: "field 'layers[0].wave':
  // unknown wave 'sqare'" gives layers[0].wave, and a message without quotes gives "root".
  const std::string m = b.message;
  const auto from = m.find('\'');
  *os << (from == std::string::npos ? std::string("root")
                                    : m.substr(from + 1, m.find('\'', from + 1) - from - 1));
}

class SoundRecipeErrors : public testing::TestWithParam<BadRecipe> {};

TEST_P(SoundRecipeErrors, NameTheFileAndTheField) {
  try {
    (void)parseSoundRecipe(GetParam().text, "assets/sounds/boom.json");
    FAIL() << "accepted " << GetParam().text;
  } catch (const SceneError& e) {
    // The whole message is compared, so rewording an error in the parser means changing its row in
    // the table too.
    EXPECT_EQ(std::string(e.what()), std::string("assets/sounds/boom.json: ") + GetParam().message);
  }
}

// Expands to a string literal that the compiler joins to its neighbours: the opening {"layers":
// [{"wave": "noise", then ENV, then }]} make one complete recipe. Keep the spaces around ENV, or
// it would be read as a suffix of the literal before it.
#define ENV R"("envelope": {"length": 0.2})"
// Rows mostly hold a single mistake. The one with both empty layers and "gain" also fixes the
// order: the unknown field is reported first. In the start row the limit applies to the sum, 9.9 +
// 0.2 = 10.1 s, though each value is allowed alone. In the last row the quoted value is cut after
// 40 characters, the bracket and quote included, and "..." follows.
INSTANTIATE_TEST_SUITE_P(
    Table, SoundRecipeErrors,
    testing::Values(
        BadRecipe{R"({"layers": [{"wave": "sqare", "frequency": 440, )" ENV "}]}",
                  "field 'layers[0].wave': unknown wave 'sqare' (sine, square, triangle, saw, "
                  "noise)"},
        BadRecipe{R"({"layers": [{"frequency": 440, )" ENV "}]}",
                  "field 'layers[0].wave': missing"},
        BadRecipe{R"({"layers": [{"wave": 3, "frequency": 440, )" ENV "}]}",
                  "field 'layers[0].wave': expected a string, got 3"},
        BadRecipe{R"({"layers": [{"wave": "sine", )" ENV "}]}",
                  "field 'layers[0].frequency': missing"},
        BadRecipe{R"({"layers": [{"wave": "sine", "frequency": -5, )" ENV "}]}",
                  "field 'layers[0].frequency': must be between 1 and 22050, got -5"},
        BadRecipe{R"({"layers": [{"wave": "sine", "frequency": "high", )" ENV "}]}",
                  "field 'layers[0].frequency': expected a number, got \"high\""},
        BadRecipe{R"({"layers": [{"wave": "sine", "frequency": {"start": 100}, )" ENV "}]}",
                  "field 'layers[0].frequency.end': missing"},
        BadRecipe{R"({"layers": [{"wave": "sine", "frequency": {"start": 1, "end": 2,
                   "curve": "log"}, )" ENV "}]}",
                  "field 'layers[0].frequency.curve': unknown curve 'log' (linear, exponential)"},
        BadRecipe{R"({"layers": [{"wave": "sine", "frequency": 440}]})",
                  "field 'layers[0].envelope': missing"},
        BadRecipe{R"({"layers": [{"wave": "sine", "frequency": 440, "envelope": []}]})",
                  "field 'layers[0].envelope': expected an object"},
        BadRecipe{R"({"layers": [{"wave": "noise", "envelope": {"attack": 0.1}}]})",
                  "field 'layers[0].envelope.length': missing"},
        BadRecipe{R"({"layers": [{"wave": "noise", "envelope": {"length": 0}}]})",
                  "field 'layers[0].envelope.length': must be greater than 0"},
        BadRecipe{R"({"layers": [{"wave": "noise", "envelope": {"length": 1, "sustain": 1.5}}]})",
                  "field 'layers[0].envelope.sustain': must be between 0 and 1, got 1.5"},
        BadRecipe{R"({"layers": [{"wave": "noise", "envelope": {"length": 1, "atack": 0.1}}]})",
                  "field 'layers[0].envelope.atack': unknown field"},
        BadRecipe{R"({"layers": [{"wave": "noise", )" ENV R"(, "volume": true}]})",
                  "field 'layers[0].volume': expected a number, got true"},
        BadRecipe{R"({"layers": [{"wave": "noise", )" ENV R"(, "frequncy": 3}]})",
                  "field 'layers[0].frequncy': unknown field"},
        BadRecipe{R"({"layers": [{"wave": "noise", )" ENV "}, {" ENV "}]}",
                  "field 'layers[1].wave': missing"},
        BadRecipe{R"({"layers": [{"wave": "noise", )" ENV R"(, "start": 9.9}]})",
                  "field 'layers[0].start': the layer ends after the longest sound allowed (10 s)"},
        BadRecipe{R"({"layers": [{"wave": "noise", "envelope": {"length": 1e30}}]})",
                  "field 'layers[0].envelope.length': must be between 0 and 10, got 1e+30"},
        BadRecipe{R"({"layers": [7]})", "field 'layers[0]': expected an object"},
        BadRecipe{R"({"layers": []})", "field 'layers': needs at least one layer"},
        BadRecipe{R"({"layers": {}})", "field 'layers': expected an array"},
        BadRecipe{R"({})", "field 'layers': missing"},
        BadRecipe{R"({"layers": [], "gain": 2})", "field 'gain': unknown field"},
        BadRecipe{R"([1, 2])", "expected a JSON object with \"layers\""},
        // Text from the file is escaped and cut short: the message stays one short line.
        BadRecipe{R"({"layers": [{"wave": "sq\u000aare", )" ENV "}]}",
                  "field 'layers[0].wave': unknown wave 'sq\\x0Aare' (sine, square, triangle, "
                  "saw, noise)"},
        BadRecipe{R"({"layers": [{"wave": "noise", )" ENV R"(, "vol\u0007ume": 1}]})",
                  "field 'layers[0].vol\\x07ume': unknown field"},
        BadRecipe{R"({"layers": [{"wave": "noise", )" ENV R"(, "volume": [)"
                  R"("0123456789012345678901234567890123456789"]}]})",
                  "field 'layers[0].volume': expected a number, got "
                  R"(["01234567890123456789012345678901234567...)"}));
#undef ENV

TEST(SoundRecipe, TextThatIsNotJsonNamesTheFile) {
  try {
    (void)parseSoundRecipe(R"({"layers": [)", "assets/sounds/boom.json");
    FAIL();
  } catch (const SceneError& e) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the rest of the text belongs to the JSON parser.
    EXPECT_EQ(std::string(e.what()).rfind("assets/sounds/boom.json: not valid JSON", 0), 0u)
        << e.what();
  }
}

// A recipe is rendered layer by layer: thousands of them would hold up the game for minutes.
TEST(SoundRecipe, MoreLayersThanAnyEffectNeedsAreRefused) {
  const std::string layer = R"({"wave": "noise", "envelope": {"length": 10}})";
  std::string many = R"({"layers": [)" + layer;
  // One layer is already in the text and the loop adds kMaxLayers more, so the recipe holds 65
  // against a limit of 64. Each layer keeps to the allowed length, which leaves the count as the
  // reason for refusal.
  for (std::size_t i = 1; i <= SoundRecipe::kMaxLayers; ++i) many += ", " + layer;
  try {
    (void)parseSoundRecipe(many + "]}", "boom.json");
    FAIL();
  } catch (const SceneError& e) {
    EXPECT_STREQ(e.what(), "boom.json: field 'layers': more than 64 layers");
  }
}

class HostileSoundFiles : public testing::TestWithParam<testing_support::HostileFile> {};

// Refused in one line naming the file: no crash, no wait on a FIFO, no read past the limit.
TEST_P(HostileSoundFiles, AreRefusedInOneLineNamingTheFile) {
  testing_support::TempFolder dir("candybeam-sounds");
  const fs::path file = fs::path(dir.path()) / "boom.json";
  // Held in a local until the test ends, so it outlives the load and is destroyed before the
  // folder.
  const auto watch = GetParam().make(file);
  try {
    (void)loadSoundRecipe(file);
    FAIL() << "read";
  } catch (const SceneError& e) {
    testing_support::expectNamedInOneLine(e.what(), file, GetParam().words);
  }
}

// The two strings are the halves of a recipe with a gap where the length belongs: a 1 between them
// would make it valid. The size limit is the reader's own constant, so the cases follow it when it
// changes.
INSTANTIATE_TEST_SUITE_P(Cases, HostileSoundFiles,
                         testing::ValuesIn(testing_support::hostileJsonFiles(
                             R"({"layers": [{"wave": "noise", "envelope": {"length": )", "}}]}",
                             recipe::kMaxRecipeBytes)),
                         testing_support::hostileName);

class AudioLoaderTest : public testing::Test {
 protected:
  void SetUp() override {
    // Unique per process: other build trees may run the same tests at the same time.
    dir_ =
        fs::temp_directory_path() / ("candybeam_audio_" + std::to_string(getpid()) + "_" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    // The loader is registered while the folder is still empty. Tests write their recipes
    // afterwards, so they rely on files being looked up when a clip is requested.
    addAudioLoader(assets_, dir_);
  }
  // Runs even when an ASSERT has ended the test early, so no folder is left behind by a failed
  // check.
  void TearDown() override { fs::remove_all(dir_); }
  // Takes the name without its extension, just as the library is asked for it. The temporary
  // stream closes at the end of the statement, so the text is on disk before the next call reads
  // it.
  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / (name + ".json")) << text;
  }

  fs::path dir_;
  AssetLibrary assets_;
};

TEST_F(AudioLoaderTest, SynthesisesTheNamedRecipe) {
  write("blip",
        R"({"layers": [{"wave": "sine", "frequency": 600, "envelope": {"length": 0.25}}]})");
  const auto clip = assets_.get<AudioClip>("blip");
  // Must be an ASSERT, as the lines below dereference the clip.
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "blip");
  // A clip holds a whole number of samples, so its duration is compared with a small tolerance.
  EXPECT_NEAR(clip->duration(), 0.25f, 1e-4f);
  EXPECT_EQ(clip->sampleRate(), AudioClip::kDefaultSampleRate);
}

TEST_F(AudioLoaderTest, MissingOrBadFilesNameThePath) {
  const std::string missing = (dir_ / "nope.json").string();
  try {
    (void)assets_.get<AudioClip>("nope");
    FAIL();
  } catch (const SceneError& e) {
    EXPECT_EQ(std::string(e.what()), missing + ": no such sound recipe");
  }
  write("bad", R"({"layers": [{"wave": "sqare", "envelope": {"length": 1}}]})");
  try {
    (void)assets_.get<AudioClip>("bad");
    FAIL();
  } catch (const SceneError& e) {
    EXPECT_EQ(
        std::string(e.what()).rfind((dir_ / "bad.json").string() + ": field 'layers[0].wave'", 0),
        0u)
        << e.what();
  }
  // A name that climbs out of the folder has to be refused as well; only the error's type is
  // checked.
  EXPECT_THROW((void)assets_.get<AudioClip>("../sounds/x"), SceneError);
}

// The game's own sound effects: every recipe renders, is audible, leaves headroom and starts and ends
// at silence.
TEST(GameSounds, EveryRecipeLoadsAndSoundsClean) {
  AssetLibrary assets;
  addAudioLoader(assets, kSounds);
  std::set<std::string> found;
  for (const auto& entry : fs::directory_iterator(kSounds)) {
    if (entry.path().extension() != ".json") continue;
    const std::string name = entry.path().stem().string();
    if (name.rfind("music_", 0) == 0) continue;  // songs, checked with the songs
    found.insert(name);
    SCOPED_TRACE(name);
    // Declared outside the macro below, whose statement has a scope of its own, so that the clip
    // can still be used afterwards.
    std::shared_ptr<const AudioClip> clip;
    ASSERT_NO_THROW(clip = assets.get<AudioClip>(name));
    EXPECT_GT(clip->duration(), 0.02f);
    EXPECT_LT(clip->duration(), 2.0f);
    int peak = 0;
    for (std::int16_t s : clip->samples()) peak = std::max(peak, std::abs(int{s}));
    EXPECT_GT(peak, 0.1 * 32767);
    // Casting drops the fraction of the scaled peak, and the extra 1 leaves room for a sample that
    // was rounded up.
    EXPECT_LE(peak, static_cast<int>(kSynthPeak * 32767) + 1);
    // 300 of 32767 is under 1% of full scale, low enough to count as silence at either end.
    EXPECT_LT(std::abs(int{clip->samples().front()}), 300);
    EXPECT_LT(std::abs(int{clip->samples().back()}), 300);
  }
  // The loop above checks whatever files exist, so a deleted recipe would go unnoticed there. This
  // list catches it; a new recipe passes without being added here.
  for (const char* name :
       {"time_gain", "burst", "click", "beam", "points_gain", "level_lost", "level_won",
        "target_reached", "block_burst", "countdown_beep", "countdown_go"})
    EXPECT_TRUE(found.count(name)) << "missing sound " << name;
}

}  // namespace
}  // namespace engine
