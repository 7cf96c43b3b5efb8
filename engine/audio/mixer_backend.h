#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

struct Mix_Chunk;

namespace engine {

/// Sounds through SDL_mixer on the default audio device. Clips become mixer chunks on first
/// play and stay cached. One-shots share a pool of channels (the oldest is cut off when all are
/// busy); a source that uses `play` gets a channel of its own until it is released. Music loops
/// on one more channel of its own rather than SDL_mixer's music stream, which the master volume
/// would not reach. Only one
/// mixer backend may be open at a time (SDL_mixer's device is global).
class MixerBackend final : public AudioBackend {
 public:
  /// Opens the device; throws std::runtime_error with SDL's reason when it cannot.
  MixerBackend();
  ~MixerBackend() override;

  void playOneShot(const PlayRequest& request) override;
  void play(const PlayRequest& request) override;
  void stop(AudioSourceId source) override;
  [[nodiscard]] bool isPlaying(AudioSourceId source) const override;
  void releaseSource(AudioSourceId source) override;
  void setMasterVolume(float volume) override;
  void setGains(float effects, float music) override;
  void playMusic(std::string_view name, const std::shared_ptr<const AudioClip>& clip,
                 float volume) override;
  void stopMusic() override;
  /// The music voice is sounding.
  [[nodiscard]] bool musicPlaying() const;

  /// The channel the music loops on.
  [[nodiscard]] int musicChannel() const { return musicChannel_; }

  /// The sample rate SDL_mixer opened the device at.
  [[nodiscard]] int deviceRate() const { return deviceRate_; }

 private:
  struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const;
  };
  struct Cached {
    std::shared_ptr<const AudioClip> clip;  // keeps the key's address from being reused
    // The chunk's own samples when it was made from them; declared first, so the chunk (which
    // halts what plays it) goes before them.
    std::vector<std::int16_t> frames;
    std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
  };
  Mix_Chunk* chunkFor(const std::shared_ptr<const AudioClip>& clip);
  int channelOf(AudioSourceId source);
  void start(int channel, Mix_Chunk* chunk, float volume);
  void setVolume(int channel, float volume);

  std::unordered_map<const AudioClip*, Cached> chunks_;
  std::unordered_map<AudioSourceId, int> ownChannels_;
  std::vector<int> freeOwnChannels_;
  // Each channel's volume as asked, before the player's gain for its kind.
  std::vector<float> asked_;
  float effectsGain_ = 1;
  float musicGain_ = 1;
  int channelCount_ = 0;
  int musicChannel_ = -1;
  int deviceRate_ = 0;
  bool deviceS16Stereo_ = false;  // clips at the device's rate go in without a conversion
};

}  // namespace engine
