#pragma once

#include <cstddef>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/background_job.h"
#include "engine/core/module.h"

namespace engine {

class AudioBackend;
class Engine;

/// The background music: one looping song at a time, asked for by the scenes' MusicTrack
/// components. A song renders on a worker thread the first time it is asked for and starts
/// when it is ready, so loading a scene never waits for it; asking for the song that already
/// plays leaves it playing where it is. Music goes through the Audio module's backend, below
/// the effects by `kGain` and under the same listener volume. A backend without a device gets
/// the song's name only, and nothing is rendered for it.
class Music final : public Module {
 public:
  /// Music's level against the effects.
  static constexpr float kGain = 0.35f;

  Music(Engine& engine, std::filesystem::path soundsDir,
        int sampleRate = AudioClip::kDefaultSampleRate);
  ~Music() override;

  /// Wants the song `name` (assets/sounds/NAME.json); a bad name or recipe writes one line to
  /// the game log and the music that plays goes on.
  void play(const std::string& name);
  /// The song last asked for, playing or still rendering.
  [[nodiscard]] const std::string& wanted() const { return wanted_; }
  /// The song sounding now (empty before the first is ready).
  [[nodiscard]] const std::string& playing() const { return playing_; }
  /// Every start of a song, in order (the latest kMaxStarts): a song that goes on across
  /// scenes is there once.
  [[nodiscard]] const std::vector<std::string>& started() const { return started_; }
  static constexpr std::size_t kMaxStarts = 256;
  /// Blocks until what is rendering has finished, then starts it (tests, benchmarks).
  void finishRendering();

  void lateUpdate(float scaledDelta) override;

 private:
  struct Render {
    std::future<std::shared_ptr<const AudioClip>> result;
    BackgroundJob worker;
  };
  [[nodiscard]] AudioBackend* backend() const;
  void collect(bool wait);
  void start(const std::string& name, const std::shared_ptr<const AudioClip>& clip);

  Engine& engine_;
  std::filesystem::path dir_;
  int sampleRate_;
  std::string wanted_;
  std::string playing_;
  std::map<std::string, std::shared_ptr<const AudioClip>> ready_;
  std::map<std::string, Render> rendering_;
  std::vector<std::string> started_;
  std::set<std::string> failed_;  // reported once, not again on every scene that asks
};

}  // namespace engine
