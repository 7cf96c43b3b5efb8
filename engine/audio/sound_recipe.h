#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class Wave { Sine, Square, Triangle, Saw, Noise };
enum class SweepCurve { Linear, Exponential };

/// One voice of a sound: an oscillator with a pitch sweep, shaped by an envelope.
struct SoundLayer {
  Wave wave = Wave::Sine;
  /// Pitch at the layer's start and end, in Hz; equal for a steady tone. For noise it is the
  /// rate new random values are drawn at, so a low rate gives a dark rumble.
  float startHz = 440;
  float endHz = 440;
  SweepCurve curve = SweepCurve::Linear;
  // Envelope, in seconds; the release ends at `length`, so it is part of it.
  float attack = 0.005f;
  float decay = 0;
  float sustain = 1;  ///< level held after the decay, 0..1
  float release = 0.05f;
  float length = 0;
  float volume = 1;  ///< peak level of the layer, 0..1
  float start = 0;   ///< offset from the sound's start, in seconds
};

/// A synthesiser recipe as read from assets/sounds/NAME.json:
///   {"layers": [{"wave": "sine", "frequency": 440 | {"start": 440, "end": 880,
///                "curve": "linear" | "exponential"},
///                "envelope": {"attack": 0.01, "decay": 0.1, "sustain": 0.5, "release": 0.2,
///                             "length": 0.5},
///                "volume": 0.5, "start": 0.0}]}
/// Only "wave" and "envelope.length" are required (noise needs no frequency).
struct SoundRecipe {
  std::vector<SoundLayer> layers;
  /// Longest a recipe may run: anything longer is a typo, not a sound effect.
  static constexpr float kMaxSeconds = 10;
  /// Most layers a recipe may stack; the game's richest effects use nine.
  static constexpr std::size_t kMaxLayers = 64;
};

/// Parses a recipe; a malformed one throws SceneError "FILE: field 'PATH': what" (and nothing
/// else, whatever the text).
[[nodiscard]] SoundRecipe parseSoundRecipe(std::string_view text, const std::string& file);
/// Reads and parses a recipe file; a missing file, or anything but a file of at most 1 MiB,
/// throws SceneError naming the path.
[[nodiscard]] SoundRecipe loadSoundRecipe(const std::filesystem::path& path);

}  // namespace engine
