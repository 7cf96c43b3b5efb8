#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/audio/audio_backend.h"

namespace engine {

/// The sound the engine plays through: silence for a headless run (and SDL told never to pick
/// a real device), else the mixer on the default device, or silence with one line on
/// `diagnostics` when no device opens.
[[nodiscard]] std::unique_ptr<AudioBackend> openAudioBackend(
    bool headless, const std::function<void(std::string_view)>& diagnostics);

}  // namespace engine
