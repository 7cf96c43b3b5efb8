/*
 * Stands between the game's sound sources and the backend that plays them. Each request has its
 * volume clamped and, if it comes from a source, carries an id given on first use; the backend
 * knows sources only by that id. The three volume levels are kept here and pushed to the backend
 * on every change. When an object is destroyed, its sources' voices are handed back.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <stdexcept>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace engine {
namespace {

float unitRange(float v) {
  return v >= 0 ? std::min(v, 1.0f) : 0.0f;  // NaN fails the test and becomes 0 too
}

}  // namespace

Audio::Audio(Engine& engine, std::unique_ptr<AudioBackend> backend)
    : engine_(engine), backend_(std::move(backend)) {
  if (!backend_) throw std::invalid_argument("Audio needs a backend");
  // Pushes the starting levels, so the backend agrees with the getters before any setter is
  // called.
  backend_->setMasterVolume(masterVolume_);
  backend_->setGains(effectsVolume_, musicVolume_);
}

void Audio::setMasterVolume(float volume) {
  masterVolume_ = unitRange(volume);
  backend_->setMasterVolume(masterVolume_);
}

void Audio::setEffectsVolume(float volume) {
  effectsVolume_ = unitRange(volume);
  backend_->setGains(effectsVolume_, musicVolume_);
}

void Audio::setMusicVolume(float volume) {
  musicVolume_ = unitRange(volume);
  backend_->setGains(effectsVolume_, musicVolume_);
}

AudioSourceId Audio::idOf(AudioSource& source) {
  // Counting up before assigning makes the first id 1, since 0 means "no source".
  if (source.id_ == 0) source.id_ = ++lastId_;
  return source.id_;
}

PlayRequest Audio::request(AudioSource& source, const std::shared_ptr<const AudioClip>& clip,
                           float volume) {
  return PlayRequest{clip, unitRange(volume), idOf(source), source.object().name()};
}

void Audio::playOneShot(const std::shared_ptr<const AudioClip>& clip, float volume) {
  if (clip) backend_->playOneShot(PlayRequest{clip, unitRange(volume), 0, {}});
}

void Audio::playOneShot(AudioSource& source, const std::shared_ptr<const AudioClip>& clip,
                        float volume) {
  if (clip) backend_->playOneShot(request(source, clip, volume));
}

void Audio::play(AudioSource& source, const std::shared_ptr<const AudioClip>& clip, float volume) {
  // A null clip leaves the source's current sound running; AudioSource::play() calls stop() itself
  // in that case.
  if (clip) backend_->play(request(source, clip, volume));
}

void Audio::stop(AudioSource& source) {
  // An id of 0 means the source has never sent a request, so the backend has no voice for it.
  if (source.id_ != 0) backend_->stop(source.id_);
}

bool Audio::isPlaying(const AudioSource& source) const {
  return source.id_ != 0 && backend_->isPlaying(source.id_);
}

// Sounds run in real time: a slowed or paused game does not stretch them.
void Audio::lateUpdate(float /*scaledDelta*/) {
  backend_->advance(engine_.time().unscaledDeltaTime);
}

void Audio::onObjectDestroyed(Object& object) {
  for (const auto& c : object.components())
    if (auto* s = dynamic_cast<AudioSource*>(c.get()); s && s->id_ != 0)
      backend_->releaseSource(s->id_);
}

}  // namespace engine
