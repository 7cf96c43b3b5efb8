/*
 * Forwards a source's calls to the engine's Audio module, which is looked up on each call; without
 * one they do nothing and isPlaying() is false.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace engine {

Audio* AudioSource::audio() const { return engine().module<Audio>(); }

void AudioSource::playOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale) {
  // The product may pass 1 and is clamped in Audio: 0.8 times a scale of 2 plays at 1.
  if (Audio* a = audio()) a->playOneShot(*this, clip, volume * volumeScale);
}

void AudioSource::play() {
  Audio* a = audio();
  if (!a) return;
  if (clip_)
    a->play(*this, clip_, volume);
  else
    a->stop(*this);  // nothing to restart, but the old sound still ends
}

void AudioSource::stop() {
  if (Audio* a = audio()) a->stop(*this);
}

bool AudioSource::isPlaying() const {
  const Audio* a = audio();
  return a && a->isPlaying(*this);
}

}  // namespace engine
