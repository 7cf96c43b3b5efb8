/*
 * Registers a loader that resolves a font pattern to its file without opening the font; a failed
 * lookup's std::runtime_error leaves as a SceneError with the same text.
 */
#include "engine/assets/font_file.h"

#include <memory>
#include <stdexcept>

#include "engine/assets/asset_library.h"
#include "engine/core/scene.h"
#include "engine/render/font_library.h"

namespace engine {

void addFontLoader(AssetLibrary& assets) {
  assets.addLoader<FontFile>([](const std::string& pattern) {
    try {
      return std::make_shared<const FontFile>(FontFile{FontLibrary::locate(pattern)});
    } catch (const std::runtime_error& e) {
      throw SceneError(e.what());
    }
  });
}

}  // namespace engine
