/*
 * Tries the real sound device first and falls back to silence when MixerBackend's constructor
 * throws std::runtime_error.
 */
#include "engine/audio/audio_backend.h"

#include <stdexcept>
#include <string>

#include "engine/audio/mixer_backend.h"
#include "engine/audio/silent_backend.h"

namespace engine {

std::unique_ptr<AudioBackend> openMixerOrSilent(
    const std::function<void(std::string_view)>& diagnostics) {
  try {
    return std::make_unique<MixerBackend>();
  } catch (const std::runtime_error& e) {
    // The callback is optional; calling an empty std::function would throw from here.
    if (diagnostics)
      diagnostics(std::string("audio: no sound device (") + e.what() + "); playing silently");
    return std::make_unique<SilentBackend>();
  }
}

}  // namespace engine
