#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/math.h"
#include "engine/draw/text_anchor.h"

namespace engine {

class LoadContext;
class Texture;

/// The look of a control in one state.
struct GuiStyleState {
  Color textColor{0, 0, 0, 1};
  std::shared_ptr<const Texture> background;  ///< stretched over the control; none: nothing
};

/// How a control looks: font, size, colours and backgrounds per state, alignment, fixed size.
/// Sizes are in reference units; the GUI matrix scales them like everything else.
struct GuiStyle {
  static constexpr const char* kDefaultFont = "DejaVu Sans:style=Bold";
  std::string name;
  std::string font = kDefaultFont;  ///< a fontconfig pattern
  float fontSize = 32;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = false;
  bool shrinkToFit = false;  ///< a text too big for its control is drawn smaller until it fits
  /// Controls whose styles name the same group draw their texts at one shared size.
  std::string fitGroup;
  /// A string-table key: a control drawn with no text of its own shows these words as part of
  /// its look, in the player's language. Empty: nothing.
  std::string caption;
  GuiStyleState normal, hover, active;
  /// Drawn around a button while the keys' highlight is on it, stretched over the button's
  /// rectangle grown by a tenth of its size on every side, so the art can follow the button's
  /// own outline. None: the GUI's plain gold frame.
  std::shared_ptr<const Texture> focusFrame;
  float fixedWidth = 0;  ///< 0: not fixed (layout uses the content's size)
  float fixedHeight = 0;
  Rect padding{};  ///< left, top, right, bottom (x, y, width, height of the Rect)
  Rect margin{};   ///< the same order; the gap layout leaves around the control
};

/// A named set of styles plus the defaults for labels, buttons and boxes.
struct GuiSkin {
  std::string name;
  GuiStyle label, button, box;
  std::map<std::string, GuiStyle, std::less<>> styles;
  /// A style of `styles`, else "label", "button" or "box"; nullptr when there is none.
  [[nodiscard]] const GuiStyle* find(std::string_view styleName) const;
  /// The skin the GUI uses until a behaviour sets one: plain white text of size 32, no
  /// backgrounds; labels upper left, buttons middle centre, boxes upper centre.
  [[nodiscard]] static GuiSkin defaults();
};

/// Scene fields: a style is "skinName/styleName" (a copy of that skin's style) or an object of
/// style fields (its "base" then names a "skin/Style" to start from; without one it starts from
/// the default label); a skin is a name from assets/skins.
void readField(const nlohmann::json& j, GuiStyle& out, LoadContext& ctx);

/// Lets `assets` load GuiSkin by name from skinsDir/NAME.json; pictures come from the library's
/// Texture loader. Errors throw SceneError naming the file and the field.
///
///   { "label": STYLE, "button": STYLE, "box": STYLE, "styles": { "Name": STYLE, ... } }
///   STYLE = { "base": "OtherStyle", "font": "DejaVu Sans:style=Bold", "fontSize": 48,
///             "alignment": "MiddleCenter", "wordWrap": false, "shrinkToFit": false,
///             "fitGroup": "", "caption": "string.key", "focusFrame": "picture_name",
///             "normal": STATE, "hover": STATE, "active": STATE,
///             "fixedWidth": 0, "fixedHeight": 0, "padding": [l, t, r, b], "margin": [l, t, r, b] }
///   STATE = { "textColor": "#rrggbb[aa]", "background": "picture_name" }
/// Every key is optional. A style starts from its base (a style of the same skin, "label",
/// "button" or "box"), else from the default skin's style of its kind ("styles" entries: the
/// label). Without a base, a state the style leaves out copies its "normal" state.
class AssetLibrary;
void addSkinLoader(AssetLibrary& assets, std::filesystem::path skinsDir);

}  // namespace engine
