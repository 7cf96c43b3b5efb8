// Feeds arbitrary bytes to the checks a player's level file passes (an imported file may be
// crafted) and to the editor's reader: each must accept the text or throw its own one-line
// error, never another exception, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/custom/custom_levels.h"
#include "game/custom/level_file_check.h"
#include "game/editor/level_draft.h"
#include "tests/fuzz/fuzz_runtime.h"

// The scene check looks fonts up; fontconfig keeps what its first lookup sets up where the
// leak checker does not see it (288 bytes, once per process).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  static const game::LevelFileCheck check(fuzzing::gameRuntime().loader(),
                                          std::string(CANDYBEAM_ASSET_DIR) + "/scenes");
  try {
    (void)check.check(text, "my-0001.json");
  } catch (const game::CustomLevelError&) {
  }
  try {
    (void)game::draftFromSceneText(text, "my-0001.json");
  } catch (const game::DraftError&) {
  }
  return 0;
}
