/*
 * Maps the JSON fields of a scene onto the widgets' members, and makes upright child copies of
 * templates. Registration builds one entry per widget type: plain members bind directly, while
 * values that need checking, a name lookup, a null case or a setter go through small reader
 * functions. Button and Label hold the same text look, so one shared helper adds those fields to
 * both. The readers report bad values through the load context they are handed, so registering
 * touches no scene data itself.
 */
#include "engine/widgets/widget_components.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/registry.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/assets/font_file.h"
#include "engine/assets/texture.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/text_look.h"

namespace engine {
namespace {

// Scene spellings of the text anchors, paired with their enum values as ints because readEnum
// works on ints; the alignment reader casts the result back. The table is built on the first call
// and lives until exit, so the returned reference stays valid. An anchor left out here can't be
// named in a scene.
const std::vector<std::pair<std::string, int>>& anchorNames() {
  static const std::vector<std::pair<std::string, int>> names = {
      {"UpperLeft", static_cast<int>(TextAnchor::UpperLeft)},
      {"UpperCenter", static_cast<int>(TextAnchor::UpperCenter)},
      {"UpperRight", static_cast<int>(TextAnchor::UpperRight)},
      {"MiddleLeft", static_cast<int>(TextAnchor::MiddleLeft)},
      {"MiddleCenter", static_cast<int>(TextAnchor::MiddleCenter)},
      {"MiddleRight", static_cast<int>(TextAnchor::MiddleRight)},
      {"LowerLeft", static_cast<int>(TextAnchor::LowerLeft)},
      {"LowerCenter", static_cast<int>(TextAnchor::LowerCenter)},
      {"LowerRight", static_cast<int>(TextAnchor::LowerRight)},
  };
  return names;
}

// Tells "no colour" from a colour: JSON null empties the optional, anything else is read as a
// Color.
void readOptional(const nlohmann::json& j, std::optional<Color>& out, LoadContext& ctx) {
  if (j.is_null()) {
    out.reset();
    return;
  }
  // Read into a fresh Color, so components never mix with those of a colour set earlier, and out
  // changes only once the read has returned.
  Color c;
  readField(j, c, ctx);
  out = c;
}

/// The text-look fields shared by buttons and labels; `colorField` names the text colour.
template <class T>
void addTextFields(ComponentRegistry::Entry<T>& entry, TextLook T::*look, std::string colorField) {
  // Each reader captures the pointer to member by value, so it can run long after this function
  // has returned and finds the look inside whichever widget it is given.
  entry
      .custom("font",
              [look](T& t, const nlohmann::json& j, LoadContext& ctx) {
                std::string font;
                readField(j, font, ctx);
                if (font.empty()) ctx.fail("expected a font name, got an empty string");
                try {
                  // Checked while loading and before the name is stored; what checkFont throws is
                  // passed on as a load failure with the same message.
                  checkFont(ctx.assets(), font);
                } catch (const std::exception& e) {
                  ctx.fail(e.what());
                }
                (t.*look).font = std::move(font);
              })
      .custom("fontSize",
              [look](T& t, const nlohmann::json& j, LoadContext& ctx) {
                readField(j, (t.*look).fontSize, ctx);
                // Written as "not above 0" so that a NaN is refused along with 0 and negative
                // sizes.
                if (!((t.*look).fontSize > 0)) ctx.fail("expected a number above 0");
              })
      .custom(std::move(colorField),
              [look](T& t, const nlohmann::json& j, LoadContext& ctx) {
                readField(j, (t.*look).color, ctx);
              })
      .custom("alignment",
              [look](T& t, const nlohmann::json& j, LoadContext& ctx) {
                (t.*look).alignment = static_cast<TextAnchor>(readEnum(j, anchorNames(), ctx));
              })
      .custom("wordWrap", [look](T& t, const nlohmann::json& j,
                                 LoadContext& ctx) { readField(j, (t.*look).wordWrap, ctx); })
      .custom("shrinkToFit", [look](T& t, const nlohmann::json& j,
                                    LoadContext& ctx) { readField(j, (t.*look).shrinkToFit, ctx); })
      .custom("fitGroup", [look](T& t, const nlohmann::json& j, LoadContext& ctx) {
        readField(j, (t.*look).fitGroup, ctx);
      });
}

}  // namespace

void registerWidgetComponents(ComponentRegistry& r) {
  r.add<Panel>("Panel")
      .field("size", &Panel::size)
      .field("picture", &Panel::picture)
      .field("color", &Panel::color)
      .field("background", &Panel::background)
      .field("blocksPointer", &Panel::blocksPointer);

  // Kept in a variable because addTextFields takes the entry by non-const reference.
  auto button = r.add<Button>("Button");
  button.field("size", &Button::size)
      .field("picture", &Button::picture)
      .field("highlightPicture", &Button::highlightPicture)
      .field("focusFrame", &Button::focusFrame)
      .field("color", &Button::color)
      .custom("highlightColor", [](Button& b, const nlohmann::json& j,
                                   LoadContext& ctx) { readOptional(j, b.highlightColor, ctx); })
      .field("text", &Button::text)
      .field("textKey", &Button::textKey)
      .custom("highlightTextColor",
              [](Button& b, const nlohmann::json& j, LoadContext& ctx) {
                readOptional(j, b.highlightTextColor, ctx);
              })
      .field("interactable", &Button::interactable)
      .field("highlightEnabled", &Button::highlightEnabled)
      .field("onClick", &Button::onClick);
  // The text colour is "textColor" here because "color" already names Button::color; a label has
  // no such clash and uses "color".
  addTextFields(button, &Button::look, "textColor");

  auto label = r.add<Label>("Label");
  label.field("size", &Label::size)
      .custom("text", [](Label& l, const nlohmann::json& j, LoadContext& ctx) {
        // Goes through a local because the text is handed over by setText, not written to a
        // member.
        std::string text;
        readField(j, text, ctx);
        l.setText(std::move(text));
      })
      .field("key", &Label::key);
  addTextFields(label, &Label::look, "color");
}

Object& addWidgetChild(Object& parent, const Template& t) {
  Object& copy = parent.engine().instantiate(t, parent);
  // Must follow instantiate, which brings in the template's own values. Both are local, so the
  // parent's still apply: under a parent of scale 2, a template scaled 0.5 would show at 1, and
  // after the reset shows at 2.
  copy.transform().setLocalRotation(Quat{});
  copy.transform().setLocalScale({1, 1, 1});
  return copy;
}

}  // namespace engine
