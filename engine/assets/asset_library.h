#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

namespace engine {

/// Assets by type and name, loaded on first use and shared afterwards. Each subsystem adds a
/// loader for its own asset type (sound clips, pictures, styles); a loader throws
/// `SceneError` naming the file it looked for when the asset cannot be had. A name holding a
/// control character is refused before any loader sees it.
class AssetLibrary {
 public:
  using Loader = std::function<std::shared_ptr<const void>(const std::string& name)>;

  explicit AssetLibrary(std::filesystem::path root = {}) : root_(std::move(root)) {}
  [[nodiscard]] const std::filesystem::path& root() const { return root_; }
  void setRoot(std::filesystem::path root) { root_ = std::move(root); }
  /// Where rasterised pictures are kept across runs; empty (the default) keeps none, so
  /// nothing but the game itself writes there.
  [[nodiscard]] const std::filesystem::path& pictureCacheFolder() const { return pictureCache_; }
  void setPictureCacheFolder(std::filesystem::path folder) { pictureCache_ = std::move(folder); }

  template <class T>
  void addLoader(std::function<std::shared_ptr<const T>(const std::string&)> load) {
    loaders_[std::type_index(typeid(T))] = [load = std::move(load)](const std::string& n) {
      return std::static_pointer_cast<const void>(load(n));
    };
  }
  template <class T>
  [[nodiscard]] std::shared_ptr<const T> get(const std::string& name) {
    return std::static_pointer_cast<const T>(get(std::type_index(typeid(T)), name));
  }
  [[nodiscard]] std::shared_ptr<const void> get(std::type_index type, const std::string& name);
  [[nodiscard]] bool hasLoader(std::type_index type) const { return loaders_.count(type) != 0; }

 private:
  std::filesystem::path root_;
  std::filesystem::path pictureCache_;
  std::map<std::type_index, Loader> loaders_;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> cache_;
};

}  // namespace engine
