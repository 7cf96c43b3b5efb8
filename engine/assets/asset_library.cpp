#include "engine/assets/asset_library.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/base/text_escape.h"

namespace engine {

std::shared_ptr<const void> AssetLibrary::get(std::type_index type, const std::string& name) {
  // Names are file names and font patterns: a control byte is never part of one, and a NUL
  // would cut the path a loader opens (and the message it throws) short.
  if (std::any_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
      }))
    throw SceneError("asset name " + quote(name) + ": control characters are not allowed");
  const auto key = std::make_pair(type, name);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  const auto loader = loaders_.find(type);
  if (loader == loaders_.end())
    throw SceneError("no loader for assets of type " + std::string(type.name()));
  auto asset = loader->second(name);
  cache_.emplace(key, asset);
  return asset;
}

}  // namespace engine
