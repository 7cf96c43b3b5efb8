#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/background_job.h"
#include "engine/core/module.h"

namespace engine {

class AudioBackend;
class Engine;
class SongRender;

/// Where songs render: on worker threads, or, in a build that has none (a browser's), on the
/// frame's own thread, a slice of each frame at a time.
enum class SongThreads { Worker, None };

/// The background music: one looping song at a time, asked for by the scenes' MusicTrack
/// components. A song renders the first time it is asked for (on a worker thread, or without
/// threads in slices of kSliceBudget per frame) and starts when it is ready, so loading a scene
/// never waits for it and no frame is long for it; asking for the song that already
/// plays leaves it playing where it is. Music goes through the Audio module's backend, below
/// the effects by `kGain` and under the same listener volume. A backend without a device gets
/// the song's name only, and nothing is rendered for it.
class Music final : public Module {
 public:
  /// Music's level against the effects.
  static constexpr float kGain = 0.35f;

  /// Time a frame gives to songs when there are no worker threads.
  static constexpr std::chrono::microseconds kSliceBudget{3000};

  Music(Engine& engine, std::filesystem::path soundsDir,
        int sampleRate = AudioClip::kDefaultSampleRate, SongThreads threads = SongThreads::Worker);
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
  /// Renders songs on this thread, the wanted one first, until `budget` is spent (none: all).
  void slice(std::optional<std::chrono::microseconds> budget);
  void start(const std::string& name, const std::shared_ptr<const AudioClip>& clip);

  Engine& engine_;
  std::filesystem::path dir_;
  int sampleRate_;
  SongThreads threads_;
  std::string wanted_;
  std::string playing_;
  std::map<std::string, std::shared_ptr<const AudioClip>> ready_;
  std::map<std::string, Render> rendering_;
  struct Slices {
    std::filesystem::path recipe;
    std::unique_ptr<SongRender> render;  // made at the first slice, which reads the recipe
  };
  std::map<std::string, Slices> slicing_;
  std::vector<std::string> started_;
  std::set<std::string> failed_;  // reported once, not again on every scene that asks
};

}  // namespace engine
