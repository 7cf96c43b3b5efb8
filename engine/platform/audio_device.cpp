#include "engine/platform/audio_device.h"

#include <SDL.h>

#include "engine/audio/silent_backend.h"

namespace engine {

std::unique_ptr<AudioBackend> openAudioBackend(
    bool headless, const std::function<void(std::string_view)>& diagnostics) {
  if (headless) {
    // Nothing here opens a device, but SDL must never pick a real one in a headless run.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    return std::make_unique<SilentBackend>();
  }
  return openMixerOrSilent(diagnostics);
}

}  // namespace engine
