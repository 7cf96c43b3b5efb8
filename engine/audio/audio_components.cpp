/*
 * Binds the audio components' fields to the names used in scene data.
 */
#include "engine/audio/audio_components.h"

#include <memory>

#include "engine/assets/registry.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/music_track.h"

namespace engine {

void registerAudioComponents(ComponentRegistry& registry) {
  registry.add<AudioSource>("AudioSource")
      .field("volume", &AudioSource::volume)
      .custom("clip", [](AudioSource& s, const nlohmann::json& j, LoadContext& ctx) {
        // The clip is private in AudioSource, so it is read into a local and passed through
        // setClip(), whereas MusicTrack's is bound directly as a member.
        std::shared_ptr<const AudioClip> clip;
        readField(j, clip, ctx);
        s.setClip(std::move(clip));
      });
  registry.add<MusicTrack>("MusicTrack").field("clip", &MusicTrack::clip);
}

}  // namespace engine
