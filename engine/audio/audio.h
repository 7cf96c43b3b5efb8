#pragma once

#include <memory>

#include "engine/audio/audio_backend.h"
#include "engine/core/module.h"

namespace engine {

class AudioSource;
class Engine;

/// The engine's sound module: owns the backend, the listener's master volume, and passes on the
/// play requests of AudioSource components.
class Audio final : public Module {
 public:
  Audio(Engine& engine, std::unique_ptr<AudioBackend> backend);

  /// The listener's volume, 0..1 (starts at 1).
  [[nodiscard]] float masterVolume() const { return masterVolume_; }
  /// Clamped to 0..1.
  void setMasterVolume(float volume);

  /// The player's level for effects, 0..1 (starts at 1); under the listener's volume.
  [[nodiscard]] float effectsVolume() const { return effectsVolume_; }
  /// The player's level for music, 0..1 (starts at 1); under the listener's volume.
  [[nodiscard]] float musicVolume() const { return musicVolume_; }
  /// Each clamped to 0..1.
  void setEffectsVolume(float volume);
  void setMusicVolume(float volume);

  [[nodiscard]] AudioBackend& backend() const { return *backend_; }

  /// A sound that belongs to no object (a GUI click, say).
  void playOneShot(const std::shared_ptr<const AudioClip>& clip, float volume = 1);

  // Requests from sources; AudioSource's own methods are the usual way in.
  void playOneShot(AudioSource& source, const std::shared_ptr<const AudioClip>& clip, float volume);
  void play(AudioSource& source, const std::shared_ptr<const AudioClip>& clip, float volume);
  void stop(AudioSource& source);
  [[nodiscard]] bool isPlaying(const AudioSource& source) const;

  void lateUpdate(float scaledDelta) override;
  void onObjectDestroyed(Object& object) override;

 private:
  AudioSourceId idOf(AudioSource& source);
  PlayRequest request(AudioSource& source, const std::shared_ptr<const AudioClip>& clip,
                      float volume);

  Engine& engine_;
  std::unique_ptr<AudioBackend> backend_;
  float masterVolume_ = 1;
  float effectsVolume_ = 1;
  float musicVolume_ = 1;
  AudioSourceId lastId_ = 0;
};

}  // namespace engine
