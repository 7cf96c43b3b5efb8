#include "engine/assets/asset_library.h"

#include "engine/core/scene.h"

namespace engine {

std::shared_ptr<const void> AssetLibrary::get(std::type_index type, const std::string& name) {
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
