/*
 * Keeps a log of plays and a countdown per source in place of sound. A play with a clip adds a
 * record and sets the source's remaining seconds; advance() runs these down, and isPlaying() reads
 * them.
 */
#include "engine/audio/silent_backend.h"

namespace engine {

void SilentBackend::record(const PlayRequest& request, Kind kind) {
  played_.push_back({request.clip ? request.clip->name() : std::string(), kind,
                     std::string(request.sourceName), request.source, request.volume});
  // Each call adds one record, so dropping one is enough.
  if (played_.size() > kMaxRecords) played_.pop_front();
}

void SilentBackend::playOneShot(const PlayRequest& request) {
  if (request.clip) record(request, Kind::OneShot);
}

void SilentBackend::play(const PlayRequest& request) {
  if (!request.clip) return;
  record(request, Kind::Play);
  // Playing again on the same source restarts its countdown.
  remaining_[request.source] = request.clip->duration();
}

void SilentBackend::stop(AudioSourceId source) { remaining_.erase(source); }

bool SilentBackend::isPlaying(AudioSourceId source) const {
  const auto it = remaining_.find(source);
  return it != remaining_.end() && it->second > 0;
}

void SilentBackend::releaseSource(AudioSourceId source) { remaining_.erase(source); }

void SilentBackend::advance(float realSeconds) {
  for (auto it = remaining_.begin(); it != remaining_.end();) {
    it->second -= realSeconds;
    // Erasing returns the next iterator, so the loop stays valid.
    it = it->second > 0 ? std::next(it) : remaining_.erase(it);
  }
}

void SilentBackend::playMusic(std::string_view name,
                              const std::shared_ptr<const AudioClip>& /*clip*/, float volume) {
  music_ = name;
  musicVolume_ = volume;
}

}  // namespace engine
