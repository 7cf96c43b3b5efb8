#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// A sound effect ready to play: mono 16-bit PCM at a fixed sample rate. Clips are immutable
/// assets, shared through `std::shared_ptr<const AudioClip>`.
class AudioClip final {
 public:
  static constexpr int kDefaultSampleRate = 44100;

  AudioClip(std::string name, std::vector<std::int16_t> samples,
            int sampleRate = kDefaultSampleRate);

  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] const std::vector<std::int16_t>& samples() const { return samples_; }
  [[nodiscard]] int sampleRate() const { return sampleRate_; }
  /// Length in seconds.
  [[nodiscard]] float duration() const;

 private:
  std::string name_;
  std::vector<std::int16_t> samples_;
  int sampleRate_;
};

}  // namespace engine
