/*
 * Registers a loader that turns a picture name into an immutable Texture holding the SVG text and
 * its own size. The loader checks the name, reads the whole file and has svgSize() search the text
 * for the size; nothing is rasterised here. A refused name, a file that does not open or a size
 * that is missing or not positive throws SceneError.
 */
#include "engine/render/texture.h"

#include <fstream>
#include <regex>
#include <sstream>

#include "engine/assets/asset_library.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

/// The picture's own size: its viewBox, else its width and height attributes.
bool svgSize(const std::string& svg, float& w, float& h) {
  static const std::regex viewBox(R"re(viewBox\s*=\s*"\s*([-0-9.eE]+)[\s,]+([-0-9.eE]+)[\s,]+([0-9.eE]+)[\s,]+([0-9.eE]+)\s*")re");
  static const std::regex width(R"re(<svg[^>]*\swidth\s*=\s*"([0-9.]+))re");
  static const std::regex height(R"re(<svg[^>]*\sheight\s*=\s*"([0-9.]+))re");
  std::smatch m;
  // "0 0 64 32" gives 64 by 32; the first two numbers, the origin, are ignored. A zero-sized
  // viewBox fails without trying the attributes.
  if (std::regex_search(svg, m, viewBox)) {
    w = std::stof(m[3].str());
    h = std::stof(m[4].str());
    return w > 0 && h > 0;
  }
  std::smatch mw, mh;
  // Both attributes are needed, and a unit is ignored: "48px" reads as 48.
  if (std::regex_search(svg, mw, width) && std::regex_search(svg, mh, height)) {
    w = std::stof(mw[1].str());
    h = std::stof(mh[1].str());
    return w > 0 && h > 0;
  }
  return false;
}

}  // namespace

void addTextureLoader(AssetLibrary& assets, std::filesystem::path artDir) {
  assets.addLoader<Texture>([dir = std::move(artDir)](const std::string& name) {
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos)
      throw SceneError("picture '" + name + "': not a picture name");
    const auto path = dir / (name + ".svg");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SceneError(path.string() + ": no such picture");
    std::stringstream ss;
    ss << in.rdbuf();
    std::string svg = ss.str();
    float w = 0, h = 0;
    if (svg.find("<svg") == std::string::npos || !svgSize(svg, w, h))
      throw SceneError(path.string() + ": not an SVG picture with a size (viewBox)");
    return std::make_shared<const Texture>(name, std::move(svg), w, h);
  });
}

}  // namespace engine
