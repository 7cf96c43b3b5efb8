#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/song_recipe.h"
#include "engine/audio/synthesizer.h"

namespace engine {

/// A song rendered a piece at a time, for a loop that cannot wait for a whole song in one frame
/// (a browser's, which has no thread to give it). Pieces of any sizes give exactly the samples
/// of synthesizeSong(), which is this render done in one go: every note in order, wrapped
/// round the loop, then scaled to peak at kSynthPeak.
class SongRender {
 public:
  /// A budget that finishes any song.
  static constexpr std::size_t kWholeSong = std::numeric_limits<std::size_t>::max();

  SongRender(SongRecipe song, std::string name, int sampleRate = AudioClip::kDefaultSampleRate);

  /// Does about `budget` samples' worth of work (a note's sample, then a sample scanned for the
  /// peak and one turned to PCM, each counts one); true once the song is whole.
  bool advance(std::size_t budget);
  [[nodiscard]] bool done() const { return stage_ == Stage::Done; }
  /// The whole song, once advance() said so; the render holds nothing after.
  [[nodiscard]] AudioClip take();

 private:
  enum class Stage { Notes, Peak, Pcm, Done };
  [[nodiscard]] std::size_t samplesFor(double seconds) const;
  /// Sets up the voice of the note at track_, note_, or moves on to the peak after the last.
  void nextNote();

  SongRecipe song_;
  std::string name_;
  int rate_;
  double beat_;
  Stage stage_ = Stage::Notes;
  std::vector<float> mix_;
  std::vector<float> piece_;  // one piece of a note, before it goes into the mix
  std::size_t track_ = 0, note_ = 0;
  std::optional<LayerVoice> voice_;
  std::size_t noteLeft_ = 0;  // samples of the note still to render
  std::size_t at_ = 0;        // where in the loop its next sample goes
  std::uint32_t seed_ = 0x51ed270bu;
  std::size_t done_ = 0;  // samples of the mix scanned, or turned to PCM
  float peak_ = 0;
  float gain_ = 1;
  std::vector<std::int16_t> pcm_;
};

}  // namespace engine
