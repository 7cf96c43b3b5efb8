#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class AssetLibrary;

/// A picture from assets/art: the SVG text, rasterised by the renderer at whatever size it is
/// drawn. Immutable; shared as std::shared_ptr<const Texture>.
class Texture final {
 public:
  Texture(std::string name, std::string svg, float width, float height)
      : name_(std::move(name)), svg_(std::move(svg)), width_(width), height_(height) {}

  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] const std::string& svg() const { return svg_; }
  /// The picture's own size (its viewBox), in its own units.
  [[nodiscard]] float width() const { return width_; }
  [[nodiscard]] float height() const { return height_; }

 private:
  std::string name_;
  std::string svg_;
  float width_, height_;
};

/// Lets `assets` load Texture by name: "candy_score" is artDir/candy_score.svg. A missing or
/// unreadable picture throws SceneError naming the path it looked for.
void addTextureLoader(AssetLibrary& assets, std::filesystem::path artDir);

}  // namespace engine
