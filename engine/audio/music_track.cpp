/*
 * Hands the track's clip to the Music module, if there is one.
 */
#include "engine/audio/music_track.h"

#include "engine/audio/music.h"
#include "engine/core/engine.h"

namespace engine {

void MusicTrack::start() {
  if (Music* music = engine().module<Music>()) music->play(clip);
}

}  // namespace engine
