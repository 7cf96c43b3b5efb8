#pragma once

namespace engine {

class ComponentRegistry;

/// Adds "AudioSource" (fields "volume", "clip" by sound name) and "MusicTrack" (field "clip",
/// a song's name) for the data files.
void registerAudioComponents(ComponentRegistry& registry);

}  // namespace engine
