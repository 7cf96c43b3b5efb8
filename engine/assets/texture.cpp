#include "engine/assets/texture.h"

#include <cmath>
#include <optional>
#include <regex>
#include <string_view>

#include "engine/assets/asset_library.h"
#include "engine/base/number_text.h"
#include "engine/base/regular_file.h"
#include "engine/core/scene.h"
#include "engine/base/text_escape.h"

namespace engine {
namespace {

// The game's largest picture is about 40 KB of SVG text; the limit leaves art room to grow.
constexpr std::size_t kMaxPictureBytes = 16u << 20;
// The <svg ...> start tag holds the size; real ones are a line or two. The patterns below
// recurse once per character they walk, so they are only ever run over a tag this short.
constexpr std::size_t kMaxStartTag = 4096;

/// A size from the file: a positive, finite number; anything else refuses the picture, naming
/// the field it came from.
float side(const std::string& text, const std::string& file, std::string_view field) {
  const std::optional<float> v = readFloat(text);
  if (!v || !std::isfinite(*v) || *v <= 0)
    throw SceneError(file + ": the " + std::string(field) + " " + quote(text) +
                     " is not a positive number");
  return *v;
}

/// The picture's own size: its viewBox, else its width and height attributes, as the <svg>
/// start tag gives them.
bool svgSize(const std::string& svg, const std::string& file, float& w, float& h) {
  static const std::regex viewBox(R"re(viewBox\s*=\s*"\s*([-0-9.eE]+)[\s,]+([-0-9.eE]+)[\s,]+([0-9.eE]+)[\s,]+([0-9.eE]+)\s*")re");
  static const std::regex width(R"re(\swidth\s*=\s*"([0-9.]+))re");
  static const std::regex height(R"re(\sheight\s*=\s*"([0-9.]+))re");
  const std::size_t open = svg.find("<svg");
  const std::size_t close = open == std::string::npos ? open : svg.find('>', open);
  if (close == std::string::npos || close - open > kMaxStartTag) return false;
  const std::string tag = svg.substr(open, close - open);
  std::smatch m, mh;
  if (std::regex_search(tag, m, viewBox)) {
    w = side(m[3].str(), file, "viewBox width");
    h = side(m[4].str(), file, "viewBox height");
    return true;
  }
  if (std::regex_search(tag, m, width) && std::regex_search(tag, mh, height)) {
    w = side(m[1].str(), file, "width");
    h = side(mh[1].str(), file, "height");
    return true;
  }
  return false;
}

}  // namespace

void addTextureLoader(AssetLibrary& assets, std::filesystem::path artDir) {
  assets.addLoader<Texture>([dir = std::move(artDir)](const std::string& name) {
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos)
      throw SceneError("picture " + quote(name) + ": not a picture name");
    const auto path = dir / (name + ".svg");
    const std::string file = escaped(path.string(), kMessageLength);
    std::string svg;
    try {
      svg = readRegularFile(path, kMaxPictureBytes);
    } catch (const FileReadError& e) {
      if (e.kind() == FileReadError::Kind::missing) throw SceneError(file + ": no such picture");
      throw SceneError(e.what());
    }
    float w = 0, h = 0;
    if (!svgSize(svg, file, w, h))
      throw SceneError(file + ": not an SVG picture with a size (viewBox)");
    return std::make_shared<const Texture>(name, std::move(svg), w, h);
  });
}

}  // namespace engine
