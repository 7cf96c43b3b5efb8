// Placeholder until the skin files land.
#include "engine/gui/style.h"

#include "engine/assets/registry.h"

namespace engine {

const GuiStyle* GuiSkin::find(std::string_view styleName) const {
  const auto it = styles.find(styleName);
  return it == styles.end() ? nullptr : &it->second;
}

void readField(const nlohmann::json&, GuiStyle&, LoadContext& ctx) { ctx.fail("styles are not readable yet"); }
void addSkinLoader(AssetLibrary&, std::filesystem::path) {}

}  // namespace engine
