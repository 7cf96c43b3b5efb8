// Feeds arbitrary bytes to the song reader: it must either read a song or throw SceneError in
// one line, and every song it reads is one that looks like a song, lasts no longer than the
// longest allowed and plays no more notes than a render may take, all inside the loop.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/audio/song_recipe.h"
#include "engine/core/scene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::SongRecipe song;
  try {
    song = engine::parseSongRecipe(text, "fuzz.json");
  } catch (const engine::SceneError& e) {
    if (std::string_view(e.what()).find('\n') != std::string_view::npos) std::abort();
    return 0;
  }
  if (!engine::looksLikeSong(text)) std::abort();
  if (song.seconds() > engine::SongRecipe::kMaxSeconds + 1e-3) std::abort();
  const float beats = static_cast<float>(song.bars * song.beatsPerBar);
  std::size_t notes = 0;
  for (const engine::SongTrack& track : song.tracks) {
    notes += track.notes.size();
    for (const engine::SongNote& n : track.notes)
      if (n.beat < 0 || n.beat >= beats + 1e-3f || n.beats <= 0) std::abort();
  }
  if (notes > engine::SongRecipe::kMaxNotes) std::abort();
  return 0;
}
