#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "engine/audio/recipe_reader.h"
#include "engine/audio/song_recipe.h"
#include "engine/audio/song_render.h"
#include "engine/audio/synthesizer.h"
#include "engine/core/scene.h"
#include "tests/support/comma_locale.h"
#include "tests/support/hostile_files.h"
#include "tests/support/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

const fs::path kSounds = fs::path(CANDYBEAM_ASSET_DIR) / "sounds";

// A two-bar song: a held chord over the bar line, a drum with its own pitch, a track that
// repeats.
constexpr const char* kSmall = R"({"tempo": 120, "beatsPerBar": 4, "bars": 2,
  "instruments": {"keys": {"wave": "triangle", "volume": 0.5, "gate": 1,
                           "envelope": {"attack": 0.01, "release": 0.1}},
                  "drum": {"wave": "sine", "frequency": 100, "sweep": 0.5}},
  "tracks": [{"instrument": "keys", "notes": "C4 E4:0.5 -:2.5 | A4+C5:2 -:2"},
             {"instrument": "drum", "volume": 0.5, "notes": "x - - -"}]})";

TEST(SongRecipe, ReadsNotesChordsRestsAndRepeats) {
  const SongRecipe s = parseSongRecipe(kSmall, "small.json");
  EXPECT_FLOAT_EQ(s.tempo, 120);
  EXPECT_EQ(s.bars, 2);
  EXPECT_DOUBLE_EQ(s.seconds(), 4.0);
  ASSERT_EQ(s.tracks.size(), 2u);
  const auto& keys = s.tracks[0].notes;
  ASSERT_EQ(keys.size(), 4u);  // C4, E4, and the chord's two pitches
  EXPECT_NEAR(keys[0].hz, 261.63f, 0.01f);
  EXPECT_FLOAT_EQ(keys[1].beat, 1);
  EXPECT_FLOAT_EQ(keys[1].beats, 0.5f);
  EXPECT_FLOAT_EQ(keys[2].beat, 4);
  EXPECT_FLOAT_EQ(keys[2].hz, 440);
  EXPECT_NEAR(keys[3].hz, 523.25f, 0.01f);
  EXPECT_FLOAT_EQ(s.tracks[0].gate, 1);
  // The one-bar drum fills both bars at the instrument's own pitch, swept down.
  const auto& drum = s.tracks[1];
  ASSERT_EQ(drum.notes.size(), 2u);
  EXPECT_FLOAT_EQ(drum.notes[1].beat, 4);
  EXPECT_FLOAT_EQ(drum.notes[1].hz, 100);
  EXPECT_FLOAT_EQ(drum.sweep, 0.5f);
  EXPECT_FLOAT_EQ(drum.instrument.volume, 0.5f);
}

struct BadSong {
  const char* text;
  const char* message;  // all that follows "assets/sounds/song.json: "
};

class SongRecipeErrors : public testing::TestWithParam<BadSong> {};

// Every mistake is one line naming the file and the place in it.
TEST_P(SongRecipeErrors, NameTheFileAndThePlace) {
  try {
    (void)parseSongRecipe(GetParam().text, "assets/sounds/song.json");
    FAIL() << "no error";
  } catch (const SceneError& e) {
    const std::string what = e.what();
    EXPECT_EQ(what, std::string("assets/sounds/song.json: ") + GetParam().message);
    EXPECT_EQ(what.find('\n'), std::string::npos);
  }
}

#define SONG(TRACKS) \
  R"({"tempo": 120, "bars": 1, "instruments": {"i": {"wave": "sine"}}, "tracks": [)" TRACKS "]}"

INSTANTIATE_TEST_SUITE_P(
    Cases, SongRecipeErrors,
    testing::Values(
        BadSong{R"({"bars": 1})", "field 'tempo': missing"},
        BadSong{R"({"tempo": 1000, "bars": 1})", "field 'tempo': must be between 30 and 300, got 1000"},
        BadSong{R"({"tempo": 30, "bars": 64, "instruments": {}})",
                "field 'bars': the song would run longer than the longest allowed (90 s)"},
        BadSong{R"({"tempo": 120, "bars": 1, "tracks": []})", "field 'instruments': missing"},
        BadSong{R"({"tempo": 120, "bars": 1, "instruments": {"i": {"wave": "hum"}}})",
                "field 'instruments.i.wave': unknown wave 'hum' (sine, square, triangle, saw, noise)"},
        BadSong{R"({"tempo": 120, "bars": 1, "instruments": {"i": {"wave": "sine",
                  "envelope": {"length": 1}}}})",
                "field 'instruments.i.envelope.length': unknown field"},
        BadSong{SONG(R"({"instrument": "j", "notes": "C4"})"),
                "field 'tracks[0].instrument': no instrument 'j'"},
        BadSong{SONG(R"({"instrument": "i", "notes": "C4 C4"}, {"instrument": "i", "notes": "C4 H4 C4 C4"})"),
                "field 'tracks[1].notes': note 2 'H4': 'H4' is not a pitch (C4, F#5, Bb3), '-' or 'x'"},
        BadSong{SONG(R"({"instrument": "i", "notes": "C4:0"})"),
                "field 'tracks[0].notes': note 1 'C4:0': the length after ':' must be a number of "
                "beats from 1/64 to 64"},
        BadSong{SONG(R"({"instrument": "i", "notes": "C4:1e99 -:3"})"),
                "field 'tracks[0].notes': note 1 'C4:1e99': the length after ':' must be a number "
                "of beats from 1/64 to 64"},
        BadSong{SONG(R"({"instrument": "i", "notes": "C4:0.01 -:3.99"})"),
                "field 'tracks[0].notes': note 1 'C4:0.01': the length after ':' must be a number "
                "of beats from 1/64 to 64"},
        // Text from the file is escaped and cut short: the message stays one short line.
        BadSong{SONG(R"({"instrument": "i", "notes": "C4 H4\u0007:2 C4"})"),
                "field 'tracks[0].notes': note 2 'H4\\x07:2': 'H4\\x07' is not a pitch (C4, F#5, "
                "Bb3), '-' or 'x'"},
        BadSong{R"({"tempo": 120, "bars": 1, "instruments": {"i\u000a": {"wave": "hum"}}})",
                "field 'instruments.i\\x0A.wave': unknown wave 'hum' (sine, square, triangle, saw, "
                "noise)"},
        BadSong{SONG(R"({"instrument": "i", "notes": "C4 x"})"),
                "field 'tracks[0].notes': note 2 'x': 'x' needs a \"frequency\" on the instrument"},
        BadSong{SONG(R"({"instrument": "i", "notes": "C4 C4 C4"})"),
                "field 'tracks[0].notes': the notes last 3 beats, which does not divide the song's 4"},
        BadSong{SONG(R"({"instrument": "i", "notes": "C4 | C4 C4 C4"})"),
                "field 'tracks[0].notes': note 2 '|': a bar line after 1 beats, not at the end of a bar"},
        BadSong{SONG(R"({"instrument": "i", "notes": ""})"), "field 'tracks[0].notes': no notes"}));

#undef SONG

// A note's length reads the same where the C library writes "0,75": a German player's song
// must neither lose its fractions nor be refused.
TEST(SongRecipe, ReadsLengthsTheSameUnderADecimalCommaLocale) {
  const testing_support::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma here";
  const SongRecipe s = parseSongRecipe(
      R"({"tempo": 120, "bars": 1, "instruments": {"i": {"wave": "sine"}},
          "tracks": [{"instrument": "i", "notes": "C4:0.75 E4:0.25 -:3"}]})",
      "song.json");
  ASSERT_EQ(s.tracks.size(), 1u);
  const auto& notes = s.tracks[0].notes;
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].beats, 0.75f);
  EXPECT_EQ(notes[1].beat, 0.75f);
  EXPECT_EQ(notes[1].beats, 0.25f);
  try {
    (void)parseSongRecipe(
        R"({"tempo": 120, "bars": 1, "instruments": {"i": {"wave": "sine"}},
            "tracks": [{"instrument": "i", "notes": "C4:0,75 E4:0.25 -:3"}]})",
        "assets/sounds/song.json");
    FAIL() << "a comma read as a point";
  } catch (const SceneError& e) {
    EXPECT_EQ(std::string(e.what()),
              "assets/sounds/song.json: field 'tracks[0].notes': note 1 'C4:0,75': the length "
              "after ':' must be a number of beats from 1/64 to 64");
  }
}

// A JSON error's text is the parser's; only the start is ours.
TEST(SongRecipe, BrokenJsonNamesTheFile) {
  try {
    (void)parseSongRecipe("{\"tempo\": 120,", "assets/sounds/song.json");
    FAIL();
  } catch (const SceneError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("assets/sounds/song.json: not valid JSON", 0), 0u);
  }
  EXPECT_THROW((void)loadSongRecipe(kSounds / "no_such_song.json"), SceneError);
}

// Each note is rendered on its own: a short file must not make a render that never ends.
TEST(SongRecipe, ASongThatWouldTakeForeverToRenderIsRefused) {
  const auto chord = [](int pitches, const char* beats) {
    std::string notes = "C4";
    for (int i = 1; i < pitches; ++i) notes += "+C4";
    return notes + ":" + beats;
  };
  const std::string manyNotes =  // 300 pitches 256 times over
      R"({"tempo": 120, "bars": 1, "instruments": {"i": {"wave": "sine"}},
          "tracks": [{"instrument": "i", "notes": ")" + chord(300, "0.015625") + R"("}]})";
  const std::string longNotes =  // 20 pitches held through an 88 s song
      R"({"tempo": 30, "bars": 11, "instruments": {"i": {"wave": "sine", "gate": 4}},
          "tracks": [{"instrument": "i", "notes": ")" + chord(20, "4") + R"("}]})";
  const std::pair<std::string, const char*> cases[] = {
      {manyNotes, "field 'tracks[0].notes': the song would play more than 65536 notes in all"},
      {longNotes, "field 'tracks[0].notes': the notes add up to more than 5760 s of sound"}};
  for (const auto& [text, message] : cases) {
    try {
      (void)parseSongRecipe(text, "song.json");
      FAIL() << message;
    } catch (const SceneError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("song.json: ") + message);
    }
  }
}

class HostileSongFiles : public testing::TestWithParam<testing_support::HostileFile> {};

// Refused in one line naming the file: no crash, no wait on a FIFO, no read past the limit.
TEST_P(HostileSongFiles, AreRefusedInOneLineNamingTheFile) {
  testing_support::TempFolder dir("candybeam-songs");
  const fs::path file = fs::path(dir.path()) / "music_menu.json";
  const auto watch = GetParam().make(file);
  try {
    (void)loadSongRecipe(file);
    FAIL() << "read";
  } catch (const SceneError& e) {
    testing_support::expectNamedInOneLine(e.what(), file, GetParam().words);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileSongFiles,
                         testing::ValuesIn(testing_support::hostileJsonFiles(
                             R"({"tempo": 120, "bars": 1, "instruments": {"i": {"wave": )", "}}}",
                             recipe::kMaxRecipeBytes)),
                         testing_support::hostileName);

// Largest step between neighbouring samples inside the clip: the seam may be no worse.
int largestStep(const std::vector<std::int16_t>& s) {
  int step = 0;
  for (std::size_t i = 1; i < s.size(); ++i) step = std::max(step, std::abs(s[i] - s[i - 1]));
  return step;
}

TEST(SongSynthesis, ALoopIsExactlyItsBarsAndRingingNotesWrapRound) {
  const SongRecipe s = parseSongRecipe(kSmall, "small.json");
  const AudioClip clip = synthesizeSong(s, "small", 8000);
  EXPECT_EQ(clip.samples().size(), 4u * 8000u);
  // A note on the last beat held for two: half of it rings past the end.
  const SongRecipe ringing = parseSongRecipe(R"({"tempo": 120, "bars": 1,
      "instruments": {"i": {"wave": "sine", "gate": 2, "envelope": {"release": 0.3}}},
      "tracks": [{"instrument": "i", "notes": "-:3 A4"}]})",
                                             "ringing.json");
  const AudioClip loop = synthesizeSong(ringing, "ringing", 8000);
  ASSERT_EQ(loop.samples().size(), 2u * 8000u);
  // The note starts at 1.5 s and lasts 1 s, so its second half sounds at the loop's start.
  int early = 0;
  for (std::size_t i = 0; i < 3000; ++i) early = std::max(early, std::abs(int{loop.samples()[i]}));
  EXPECT_GT(early, 10000);
  const auto& p = loop.samples();
  EXPECT_LE(std::abs(p.front() - p.back()), largestStep(p));
}

// A song rendered a piece at a time is the song rendered whole, whatever the pieces: a piece
// that ends inside a note, at a note's end, inside the peak scan or the PCM.
class SongInPieces : public testing::TestWithParam<std::size_t> {};

TEST_P(SongInPieces, GivesTheSamplesOfTheWholeRender) {
  const SongRecipe song = loadSongRecipe(kSounds / "music_world1.json");
  const AudioClip whole = synthesizeSong(song, "music_world1", 8000);
  SongRender render(song, "music_world1", 8000);
  EXPECT_THROW((void)render.take(), std::logic_error);
  std::size_t pieces = 1;
  while (!render.advance(GetParam())) ++pieces;
  EXPECT_TRUE(render.done());
  EXPECT_GE(pieces, 2u * whole.samples().size() / GetParam()) << "every piece kept to its budget";
  const AudioClip clip = render.take();
  EXPECT_EQ(clip.name(), "music_world1");
  EXPECT_EQ(clip.sampleRate(), 8000);
  EXPECT_EQ(clip.samples(), whole.samples());
}

INSTANTIATE_TEST_SUITE_P(Budgets, SongInPieces, testing::Values(1, 7, 4096, 4097, 100000));

TEST(SongInPieces, ASongOfRestsIsSilenceOfItsLength) {
  const SongRecipe song = parseSongRecipe(R"({"tempo": 120, "bars": 1,
      "instruments": {"i": {"wave": "sine"}}, "tracks": [{"instrument": "i", "notes": "- - - -"}]})",
                                          "rests.json");
  SongRender render(song, "rests", 8000);
  while (!render.advance(1000)) {
  }
  const AudioClip clip = render.take();
  EXPECT_EQ(clip.samples(), std::vector<std::int16_t>(2 * 8000, 0));
}

// The game's own songs: each is 8 to 16 bars, loud enough, within the headroom, and its last
// sample leads into its first as smoothly as any two neighbours inside it.
TEST(GameSongs, EverySongLoopsSeamlessly) {
  int songs = 0;
  for (const char* name : {"music_menu", "music_world1", "music_world2", "music_world3"}) {
    SCOPED_TRACE(name);
    const auto path = kSounds / (std::string(name) + ".json");
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_TRUE(looksLikeSong(text.str()));
    SongRecipe song;
    ASSERT_NO_THROW(song = loadSongRecipe(path));
    EXPECT_GE(song.bars, 8);
    EXPECT_LE(song.bars, 16);
    const AudioClip clip = synthesizeSong(song, name);
    const auto expected = std::llround(song.seconds() * AudioClip::kDefaultSampleRate);
    EXPECT_EQ(static_cast<long long>(clip.samples().size()), expected);
    int peak = 0;
    for (std::int16_t v : clip.samples()) peak = std::max(peak, std::abs(int{v}));
    EXPECT_GT(peak, 0.5 * 32767);
    EXPECT_LE(peak, static_cast<int>(kSynthPeak * 32767) + 1);
    const auto& s = clip.samples();
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep(s));
    ++songs;
  }
  EXPECT_EQ(songs, 4);
}

}  // namespace
}  // namespace engine
