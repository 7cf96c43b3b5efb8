#pragma once

#include <string>
#include <typeindex>

#include "engine/assets/asset_library.h"

namespace engine {

/// A font as scenes and skins name it, by fontconfig pattern ("DejaVu Sans:style=Bold"): the
/// file the font lookup found for it. The renderer opens fonts itself; this asset is how a
/// scene check learns that every font it names is there.
struct FontFile {
  std::string path;
};

/// Lets `assets` find FontFile by pattern. A pattern that finds no font throws SceneError naming
/// the pattern and the file fontconfig offered instead.
void addFontLoader(AssetLibrary& assets);

/// Throws SceneError unless `pattern` finds a font. A library without the font lookup (a test of
/// the GUI alone) takes every pattern on trust.
inline void checkFont(AssetLibrary& assets, const std::string& pattern) {
  if (assets.hasLoader(std::type_index(typeid(FontFile)))) (void)assets.get<FontFile>(pattern);
}

}  // namespace engine
