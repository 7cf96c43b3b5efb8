// Feeds arbitrary bytes to the replay file's reader: it must either read them or throw
// ReplayError (never another exception, never a crash), and what it reads must write back as a
// file that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/replay/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  game::ReplayData replay;
  try {
    replay = game::ReplayData::fromText(bytes, "replay.cbreplay");
  } catch (const game::ReplayError&) {
    return 0;
  }
  const std::string text = replay.toText();
  if (game::ReplayData::fromText(text, "again.cbreplay").toText() != text) std::abort();
  return 0;
}
