/*
 * Turns a song's JSON text into a SongRecipe whose tracks list their notes for the whole song,
 * repeats already written out. loadSongRecipe reads the file and passes the text to
 * parseSongRecipe, which checks tempo and length, then reads the instruments by name, then the
 * tracks that refer to them. For each track, readNotes turns the note string into one repeat, with
 * pitchHz for named pitches, and parseSongRecipe copies that repeat until the song is filled. Code
 * after a call to RecipeReader::fail counts on it not returning.
 */
#include "engine/audio/song_recipe.h"

#include <cctype>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string_view>

#include "engine/audio/recipe_reader.h"
#include "engine/base/number_text.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

using nlohmann::json;
using recipe::kWaves;
using recipe::RecipeReader;

constexpr float kMinHz = 1, kMaxHz = 22050;
// A note's length after ':', in beats: a 256th note of a 4/4 bar up to four whole bars.
constexpr float kShortestBeats = 1.0f / 64, kLongestBeats = 64;

// The layer is a template: its length and end pitch are filled in for each note when the song is
// rendered.
struct Instrument {
  SoundLayer layer;
  float sweep = 1;
  float gate = 0.9f;
  bool ownPitch = false;  // has a "frequency" for "x" notes
};

Instrument readInstrument(const RecipeReader& r, const json& j, const std::string& at) {
  if (!j.is_object()) r.fail(at, "expected an object");
  r.onlyFields(j, at, {"wave", "volume", "gate", "sweep", "frequency", "envelope"});
  Instrument in;
  const auto wave = j.find("wave");
  if (wave == j.end()) r.fail(RecipeReader::join(at, "wave"), "missing");
  in.layer.wave = r.choice(*wave, RecipeReader::join(at, "wave"), "wave", kWaves);
  in.layer.volume = r.number(j, at, "volume", 1, 0, 1);
  // A gate above 1 lets a note ring on under the ones after it: at 4, a one-beat note sounds for
  // four beats.
  in.gate = r.number(j, at, "gate", in.gate, 0.05f, 4);
  in.sweep = r.number(j, at, "sweep", 1, 0.01f, 100);
  in.layer.curve = SweepCurve::Exponential;
  if (j.contains("frequency")) {
    in.layer.startHz = r.number(j, at, "frequency", 0, kMinHz, kMaxHz);
    in.ownPitch = true;
  }
  // The envelope and each field in it may be left out and then keep SoundLayer's defaults.
  // "length" is not accepted, because a note's beats and the gate decide it.
  const std::string envAt = RecipeReader::join(at, "envelope");
  if (const auto env = j.find("envelope"); env != j.end()) {
    if (!env->is_object()) r.fail(envAt, "expected an object");
    r.onlyFields(*env, envAt, {"attack", "decay", "sustain", "release"});
    in.layer.attack = r.number(*env, envAt, "attack", in.layer.attack, 0, 4);
    in.layer.decay = r.number(*env, envAt, "decay", in.layer.decay, 0, 4);
    in.layer.sustain = r.number(*env, envAt, "sustain", in.layer.sustain, 0, 1);
    in.layer.release = r.number(*env, envAt, "release", in.layer.release, 0, 4);
  }
  return in;
}

// "C4" is middle C; A4 is 440 Hz. Returns NaN for anything that is not a pitch.
float pitchHz(std::string_view name) {
  // Semitones above C, since octave numbers change at C and not at A.
  static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2) return std::nanf("");
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  if (letter < 'A' || letter > 'G') return std::nanf("");
  int semitone = kSemitone[letter - 'A'];
  std::size_t i = 1;
  if (name[i] == '#') ++semitone, ++i;
  else if (name[i] == 'b') --semitone, ++i;
  // The octave is one digit and must end the name, so "C10" fails. The length is tested first,
  // which keeps "C#" from being read past its end.
  if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i])))
    return std::nanf("");
  const int octave = name[i] - '0';
  // Semitones from A4, with A at 9 above C. Bb3 is 11 - 1 = 10, then 10 - 9 - 12 = -11, about 233
  // Hz. An accidental may cross the octave: Cb4 comes out at -10, the same as B3.
  const int fromA4 = semitone - 9 + (octave - 4) * 12;
  return 440.0f * std::pow(2.0f, static_cast<float>(fromA4) / 12.0f);
}

// One pass over a track's "notes": its notes within one repeat, and the repeat's length.
struct Pattern {
  std::vector<SongNote> notes;
  float beats = 0;
};

// Walks the words with p.beats as the clock: it is where the next note starts and, at the end, the
// length of the repeat. Notes and rests move it on; bar lines only check it.
Pattern readNotes(const RecipeReader& r, const std::string& text, const std::string& at,
                  const Instrument& in, int beatsPerBar) {
  Pattern p;
  std::istringstream words(text);
  std::string word;
  for (int index = 1; words >> word; ++index) {
    const std::string where = "note " + std::to_string(index) + " " + quote(word);
    if (word == "|") {
      const float bar = p.beats / static_cast<float>(beatsPerBar);
      // The slack is for lengths that don't add up exactly. In a 4-beat bar, three notes of 0.3333
      // end 0.000025 of a bar short and pass; three of 0.333 end 0.00025 short and fail.
      if (std::abs(bar - std::round(bar)) > 1e-4f) {
        std::ostringstream why;
        why << where << ": a bar line after " << p.beats << " beats, not at the end of a bar";
        r.fail(at, why.str());
      }
      continue;
    }
    float beats = 1;
    std::string pitches = word;
    if (const auto colon = word.find(':'); colon != std::string::npos) {
      pitches = word.substr(0, colon);
      // Read the same whatever the C locale: "0.75" must not stop at the point.
      const std::optional<float> length = readFloat(std::string_view(word).substr(colon + 1));
      // The finite test is needed because NaN would slip through both range comparisons.
      if (!length || !std::isfinite(*length) || *length < kShortestBeats || *length > kLongestBeats)
        r.fail(at, where + ": the length after ':' must be a number of beats from 1/64 to 64");
      beats = *length;
    }
    if (pitches != "-") {
      std::istringstream chord(pitches);
      std::string one;
      while (std::getline(chord, one, '+')) {
        float hz;
        if (one == "x") {
          if (!in.ownPitch) r.fail(at, where + ": 'x' needs a \"frequency\" on the instrument");
          hz = in.layer.startHz;
        } else {
          hz = pitchHz(one);
          if (std::isnan(hz))
            r.fail(at, where + ": " + quote(one) + " is not a pitch (C4, F#5, Bb3), '-' or 'x'");
        }
        p.notes.push_back({p.beats, beats, hz});
      }
    }
    p.beats += beats;
  }
  // Lengths are at least 1/64, so this catches a string that is empty or has only bar lines, and
  // parseSongRecipe can divide by p.beats. A track of rests alone gets through.
  if (p.beats <= 0) r.fail(at, "no notes");
  return p;
}

}  // namespace

// Looks for the key only; parseSongRecipe checks its value. Text that is not valid JSON gives
// false rather than an exception.
bool looksLikeSong(std::string_view text) {
  try {
    const json root = parseJson(text);
    return root.is_object() && root.contains("tempo");
  } catch (const JsonTextError&) {
    return false;
  }
}

SongRecipe parseSongRecipe(std::string_view text, const std::string& file) {
  const json root = recipe::parseRecipeJson(text, file);
  if (!root.is_object())
    throw SceneError(escaped(file, kMessageLength) + ": expected a JSON object with \"tempo\"");
  const RecipeReader r(file);
  r.onlyFields(root, "", {"tempo", "beatsPerBar", "bars", "instruments", "tracks"});
  SongRecipe song;
  song.tempo = r.number(root, "", "tempo", std::nanf(""), 30, 300);
  song.beatsPerBar = static_cast<int>(r.number(root, "", "beatsPerBar", 4, 1, 16));
  song.bars = static_cast<int>(r.number(root, "", "bars", std::nanf(""), 1, 64));
  // The ranges alone would allow 64 bars of 16 beats at tempo 30, which is 2048 s.
  if (song.seconds() > SongRecipe::kMaxSeconds)
    r.fail("bars", "the song would run longer than the longest allowed (90 s)");

  const auto instruments = root.find("instruments");
  if (instruments == root.end()) r.fail("instruments", "missing");
  if (!instruments->is_object() || instruments->empty())
    r.fail("instruments", "expected an object of named instruments");
  std::map<std::string, Instrument, std::less<>> named;
  for (const auto& [name, j] : instruments->items())
    named.emplace(name, readInstrument(r, j, RecipeReader::join("instruments", name)));

  const auto tracks = root.find("tracks");
  if (tracks == root.end()) r.fail("tracks", "missing");
  if (!tracks->is_array() || tracks->empty()) r.fail("tracks", "expected an array of tracks");
  const float songBeats = static_cast<float>(song.bars * song.beatsPerBar);
  // Each note is rendered on its own: the render's work grows with both of these.
  std::size_t notesInAll = 0;
  double soundingBeats = 0;
  for (std::size_t i = 0; i < tracks->size(); ++i) {
    const std::string at = "tracks[" + std::to_string(i) + "]";
    const json& t = (*tracks)[i];
    if (!t.is_object()) r.fail(at, "expected an object");
    r.onlyFields(t, at, {"instrument", "volume", "notes"});
    const auto inst = t.find("instrument");
    if (inst == t.end() || !inst->is_string())
      r.fail(RecipeReader::join(at, "instrument"), "expected the name of an instrument");
    const auto found = named.find(inst->get<std::string>());
    if (found == named.end())
      r.fail(RecipeReader::join(at, "instrument"),
             "no instrument " + quote(inst->get<std::string>()));
    const auto notes = t.find("notes");
    if (notes == t.end() || !notes->is_string())
      r.fail(RecipeReader::join(at, "notes"), "expected a string of notes");

    SongTrack track;
    track.instrument = found->second.layer;
    // Scales this track's copy, so other tracks on the same instrument keep its level: 0.5 with a
    // track volume of 0.8 gives 0.4.
    track.instrument.volume *= r.number(t, at, "volume", 1, 0, 1);
    track.sweep = found->second.sweep;
    track.gate = found->second.gate;
    const std::string notesAt = RecipeReader::join(at, "notes");
    const Pattern p =
        readNotes(r, notes->get<std::string>(), notesAt, found->second, song.beatsPerBar);
    const float repeats = songBeats / p.beats;
    // With 32 song beats, a pattern of 8 repeats 4 times and one of 12 fails at 2.67. The lengths
    // are compared too, because a pattern over 10,000 times too long has a ratio so near 0 that it
    // would pass as whole.
    if (p.beats > songBeats + 1e-4f || std::abs(repeats - std::round(repeats)) > 1e-4f) {
      std::ostringstream why;
      why << "the notes last " << p.beats << " beats, which does not divide the song's "
          << songBeats;
      r.fail(notesAt, why.str());
    }
    const int times = static_cast<int>(std::lround(repeats));
    notesInAll += p.notes.size() * static_cast<std::size_t>(times);
    // Checked before the copies are made, so a huge repeat count is refused before it takes up
    // memory.
    if (notesInAll > SongRecipe::kMaxNotes)
      r.fail(notesAt, "the song would play more than " + std::to_string(SongRecipe::kMaxNotes) +
                          " notes in all");
    for (int k = 0; k < times; ++k)
      for (SongNote n : p.notes) {
        n.beat += static_cast<float>(k) * p.beats;
        // Overlapping notes count separately: a chord of three one-beat notes at gate 0.9 adds 2.7
        // beats.
        soundingBeats += n.beats * track.gate;
        track.notes.push_back(n);
      }
    if (soundingBeats * song.secondsPerBeat() > SongRecipe::kMaxSoundingSeconds) {
      std::ostringstream why;
      why << "the notes add up to more than " << SongRecipe::kMaxSoundingSeconds << " s of sound";
      r.fail(notesAt, why.str());
    }
    song.tracks.push_back(std::move(track));
  }
  return song;
}

SongRecipe loadSongRecipe(const std::filesystem::path& path) {
  return parseSongRecipe(recipe::readRecipeText(path, "song recipe"), path.string());
}

}  // namespace engine
