// Feeds arbitrary bytes to the scene loader: it must either build a scene or throw SceneError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/scene.h"
#include "engine/platform/runtime.h"
#include "game/game_setup.h"

namespace {

engine::Runtime& runtime() {
  static engine::Runtime rt([] {
    engine::RuntimeOptions o;
    o.assetDir = CANDYBEAM_ASSET_DIR;
    return o;
  }());
  static const bool registered = [] {
    game::registerGameComponents(rt.registry());
    return true;
  }();
  (void)registered;
  return rt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    auto scene = runtime().loader().readText(text, "fuzz.json");
    (void)scene;
  } catch (const engine::SceneError&) {
  }
  return 0;
}
