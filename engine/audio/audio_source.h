#pragma once

#include <memory>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

class Audio;

/// A sound emitter on an object. It plays through the engine's Audio module; in an engine
/// without one it stays quiet. One-shots overlap and outlive the object; what `play` started
/// stops with `stop`, the next `play`, or the object's destruction.
class AudioSource final : public Component {
 public:
  /// 0..1, applied when a sound starts.
  float volume = 1;

  void setClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }
  [[nodiscard]] const std::shared_ptr<const AudioClip>& clip() const { return clip_; }

  /// Plays `clip` once over whatever else is sounding; `volumeScale` multiplies `volume`.
  void playOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale = 1);
  /// Plays this source's own clip from the beginning, cutting off the previous `play`.
  void play();
  void stop();
  /// What `play` started is still sounding.
  [[nodiscard]] bool isPlaying() const;

 private:
  friend class Audio;
  [[nodiscard]] Audio* audio() const;

  std::shared_ptr<const AudioClip> clip_;
  AudioSourceId id_ = 0;  // given by the Audio module on first use
};

}  // namespace engine
