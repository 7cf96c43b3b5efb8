#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/sound_recipe.h"

namespace engine {

/// One note of a track: when it starts and how long it is held, in beats from the song's start.
struct SongNote {
  float beat = 0;
  float beats = 1;
  float hz = 440;
};

/// A track: every note it plays over the whole song, all in one instrument. The instrument is a
/// SoundLayer whose pitch, start and length each note fills in; `sweep` bends a note's pitch
/// to `sweep` times its start by its end (a falling kick drum, say).
struct SongTrack {
  SoundLayer instrument;
  float sweep = 1;
  float gate = 0.9f;  ///< part of a note's beats that it sounds, release included
  std::vector<SongNote> notes;
};

/// A looping piece of music as read from assets/sounds/NAME.json:
///   {"tempo": 132, "beatsPerBar": 4, "bars": 8,
///    "instruments": {"lead": {"wave": "square", "volume": 0.5, "gate": 0.8, "sweep": 1,
///                             "frequency": 150,
///                             "envelope": {"attack": 0.01, "decay": 0.1, "sustain": 0.6,
///                                          "release": 0.05}}},
///    "tracks": [{"instrument": "lead", "volume": 0.8,
///                "notes": "C5 E5 G5:2 | - C5+E5:0.5 x:0.5"}]}
/// A note is a pitch (C4, F#5, Bb3), a chord of pitches joined by "+", "-" for a rest, or "x" for
/// the instrument's own "frequency" (drums); ":BEATS" holds it that long (1 when left out). "|"
/// marks a bar and is checked to fall on one. A track shorter than the song repeats; its length
/// must divide the song's. Notes that ring past the end wrap round to the start, so the song
/// loops without a seam.
struct SongRecipe {
  float tempo = 120;  ///< beats per minute
  int beatsPerBar = 4;
  int bars = 8;
  std::vector<SongTrack> tracks;

  [[nodiscard]] double secondsPerBeat() const { return 60.0 / tempo; }
  [[nodiscard]] double seconds() const { return bars * beatsPerBar * secondsPerBeat(); }
  static constexpr float kMaxSeconds = 90;
  /// Most notes a song may play over all its tracks (the game's own play a few hundred), and
  /// the longest they may sound end to end: a hostile file cannot make a render that never ends.
  static constexpr std::size_t kMaxNotes = 1 << 16;
  static constexpr double kMaxSoundingSeconds = 64 * kMaxSeconds;
};

/// Whether a recipe file's text is a song rather than a sound effect (it has a "tempo").
[[nodiscard]] bool looksLikeSong(std::string_view text);

/// Parses a song; a malformed one throws SceneError "FILE: field 'PATH': what" in one line (and
/// nothing else, whatever the text).
[[nodiscard]] SongRecipe parseSongRecipe(std::string_view text, const std::string& file);
/// Reads and parses a song file; a missing file, or anything but a file of at most 1 MiB,
/// throws SceneError naming the path.
[[nodiscard]] SongRecipe loadSongRecipe(const std::filesystem::path& path);

}  // namespace engine
