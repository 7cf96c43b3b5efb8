/*
 * Holds the samples of one sound and derives its length from their count and rate.
 */
#include "engine/audio/audio_clip.h"

#include <stdexcept>
#include <utility>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate) {
  // Also keeps the division in duration() away from zero.
  if (sampleRate_ <= 0) throw std::invalid_argument("AudioClip: sample rate must be positive");
}

float AudioClip::duration() const {
  return static_cast<float>(static_cast<double>(samples_.size()) / sampleRate_);
}

}  // namespace engine
