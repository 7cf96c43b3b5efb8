#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/math.h"

namespace engine {

class LoadContext;
class Texture;

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

/// The look of a control in one state.
struct GuiStyleState {
  Color textColor{0, 0, 0, 1};
  std::shared_ptr<const Texture> background;  ///< stretched over the control; none: nothing
};

/// How a control looks: font, size, colours and backgrounds per state, alignment, fixed size.
/// Sizes are in reference units; the GUI matrix scales them like everything else.
struct GuiStyle {
  std::string name;
  std::string font = "DejaVu Sans:style=Bold";  ///< a fontconfig pattern
  float fontSize = 32;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = false;
  GuiStyleState normal, hover, active;
  float fixedWidth = 0;   ///< 0: not fixed (layout uses the content's size)
  float fixedHeight = 0;
  Rect padding{};         ///< left, top, right, bottom (x, y, width, height of the Rect)
  Rect margin{};          ///< the same order; the gap layout leaves around the control
};

/// A named set of styles plus the defaults for labels, buttons and boxes.
struct GuiSkin {
  std::string name;
  GuiStyle label, button, box;
  std::map<std::string, GuiStyle, std::less<>> styles;
  [[nodiscard]] const GuiStyle* find(std::string_view styleName) const;
};

/// Scene fields: a style is "skinName/styleName" (a copy of that skin's style) or an object of
/// style fields; a skin is a name from assets/skins.
void readField(const nlohmann::json& j, GuiStyle& out, LoadContext& ctx);

/// Lets `assets` load GuiSkin by name from skinsDir/NAME.json; pictures come from the library's
/// Texture loader. Errors throw SceneError naming the file and the field.
class AssetLibrary;
void addSkinLoader(AssetLibrary& assets, std::filesystem::path skinsDir);

}  // namespace engine
