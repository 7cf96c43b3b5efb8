/*
 * Turns JSON into GuiStyle and GuiSkin values, for skin files and for style fields in scenes. Both
 * routes fill a StyleSource with callbacks for errors, pictures, fonts and base styles, and then
 * share readStyle(). readSkin() resolves the styles of one file recursively, while readField()
 * takes named styles from skins in the asset library. addSkinLoader() ties the file route to the
 * library: it reads the text, parses it and hands the JSON to readSkin(). Errors travel as
 * exceptions that carry the dotted path of the field at fault.
 */
#include "engine/gui/style.h"

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "engine/assets/asset_library.h"
#include "engine/base/json_text.h"
#include "engine/assets/registry.h"
#include "engine/core/color_text.h"
#include "engine/base/regular_file.h"
#include "engine/core/scene.h"
#include "engine/base/text_escape.h"
#include "engine/assets/font_file.h"
#include "engine/assets/texture.h"

namespace engine {
namespace {

using json = nlohmann::json;

// A skin is a few kilobytes of JSON; a file far larger than this is not one.
constexpr std::size_t kMaxSkinBytes = 1 << 20;

// Serves both the lookup and the list of known names in the error message, which follows this
// order.
constexpr std::array<std::pair<const char*, TextAnchor>, 9> kAnchors{{
    {"UpperLeft", TextAnchor::UpperLeft},
    {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},
    {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter},
    {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},
    {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight},
}};

// The words carry their article because wrongType() puts them straight after "got".
std::string kindOf(const json& j) {
  switch (j.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
      return "a number";
    case json::value_t::string:
      return "a string";
    case json::value_t::array:
      return "an array";
    case json::value_t::object:
      return "an object";
    default:
      return "something else";
  }
}

// Keys come from the file and end up in messages, so they are escaped here. An empty path, as for
// an inline style in a scene, adds no leading dot.
std::string join(const std::string& path, const std::string& key) {
  return path.empty() ? escaped(key) : path + "." + escaped(key);
}

/// Skin files and scene fields read styles alike but report errors and find pictures and base
/// styles their own way.
struct StyleSource {
  /// Throws; `field` is the dotted path inside the style ("normal.textColor").
  std::function<void(const std::string& field, const std::string& what)> fail;
  // Returns the named picture or leaves through fail().
  std::function<std::shared_ptr<const Texture>(const std::string& name, const std::string& field)>
      picture;
  /// Fails unless the font pattern finds a font.
  std::function<void(const std::string& pattern, const std::string& field)> font;
  // Returns a finished style by value, which readStyle() then changes as its own copy.
  std::function<GuiStyle(const std::string& base, const std::string& field)> base;
};

// Being noreturn lets readers such as readAnchor() end on a failure without returning a value,
// which a call through std::function alone would not allow.
[[noreturn]] void fail(const StyleSource& src, const std::string& field, const std::string& what) {
  src.fail(field, what);
  throw SceneError(field + ": " + what);  // a source's fail always throws; this keeps it so
}

[[noreturn]] void wrongType(const StyleSource& src, const std::string& field, const json& j,
                            const std::string& expected) {
  fail(src, field, "expected " + expected + ", got " + kindOf(j));
}

// With `positive` set, 0 is refused, as for a font size; otherwise 0 is allowed, as for edges and
// fixed sizes.
float readNumber(const json& j, const std::string& field, const StyleSource& src, bool positive) {
  if (!j.is_number()) wrongType(src, field, j, "a number");
  const double d = j.get<double>();
  // Tested while still a double: 1e39 is finite there but does not fit a float, and converting it
  // would be undefined.
  if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max())
    fail(src, field, "number out of range");
  if (positive ? d <= 0 : d < 0)
    fail(src, field, positive ? "expected a number above 0" : "expected a number of 0 or more");
  return static_cast<float>(d);
}

std::string readString(const json& j, const std::string& field, const StyleSource& src) {
  if (!j.is_string()) wrongType(src, field, j, "a string");
  return j.get<std::string>();
}

/// "#rrggbb", "#rrggbbaa", or 3 or 4 numbers from 0 to 1, as scene colours are written.
Color readColor(const json& j, const std::string& field, const StyleSource& src) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if (const auto color = parseHexColor(s)) return *color;
    fail(src, field,
         R"(expected a colour like "#ff8800" or "#ff880080", got ")" + escaped(s) + "\"");
  }
  if (!j.is_array() || j.size() < 3 || j.size() > 4)
    wrongType(src, field, j, "a colour (\"#rrggbb\" or 3 or 4 numbers)");
  // Alpha starts at 1, so a colour given as three numbers is opaque.
  std::array<float, 4> v{0, 0, 0, 1};
  for (std::size_t i = 0; i < j.size(); ++i)
    v[i] = readNumber(j[i], field + "[" + std::to_string(i) + "]", src, false);
  return {v[0], v[1], v[2], v[3]};
}

/// [left, top, right, bottom], kept in a Rect's x, y, width, height.
Rect readEdges(const json& j, const std::string& field, const StyleSource& src) {
  if (!j.is_array() || j.size() != 4) wrongType(src, field, j, "an array of 4 numbers");
  std::array<float, 4> v{};
  for (std::size_t i = 0; i < 4; ++i)
    v[i] = readNumber(j[i], field + "[" + std::to_string(i) + "]", src, false);
  return {v[0], v[1], v[2], v[3]};
}

TextAnchor readAnchor(const json& j, const std::string& field, const StyleSource& src) {
  const std::string s = readString(j, field, src);
  // Fills up as the loop passes each name, so by the time the search has failed it lists them all.
  std::string known;
  for (const auto& [name, anchor] : kAnchors) {
    if (s == name) return anchor;
    known += (known.empty() ? "" : ", ") + std::string(name);
  }
  fail(src, field, "unknown alignment " + quote(s) + " (one of: " + known + ")");
}

// Touches only the fields that are given, so `out` must already hold the look to inherit. A null
// background removes an inherited picture, whereas leaving the key out keeps it.
void readState(const json& j, GuiStyleState& out, const std::string& path, const StyleSource& src) {
  if (!j.is_object()) wrongType(src, path, j, "an object with textColor and background");
  for (const auto& [key, value] : j.items()) {
    const std::string field = join(path, key);
    if (key == "textColor") {
      out.textColor = readColor(value, field, src);
    } else if (key == "background") {
      out.background =
          value.is_null() ? nullptr : src.picture(readString(value, field, src), field);
    } else {
      fail(src, field, "unknown field");
    }
  }
}

/// Reads a STYLE object over `start` (or over its base).
GuiStyle readStyle(const json& j, const std::string& path, const StyleSource& src,
                   const GuiStyle& start) {
  if (!j.is_object()) wrongType(src, path, j, "a style object");
  GuiStyle out = start;
  const auto base = j.find("base");
  // The base replaces the whole starting style, so it has to be read before the loop; later it
  // would wipe out the style's own fields.
  if (base != j.end()) {
    const std::string field = join(path, "base");
    out = src.base(readString(*base, field, src), field);
  }
  for (const auto& [key, value] : j.items()) {
    const std::string field = join(path, key);
    if (key == "font") {
      out.font = readString(value, field, src);
      if (out.font.empty()) fail(src, field, "expected a font name, got an empty string");
      // Checked while loading, so a pattern that finds no font is reported with its field.
      src.font(out.font, field);
    } else if (key == "fontSize") {
      out.fontSize = readNumber(value, field, src, true);
    } else if (key == "alignment") {
      out.alignment = readAnchor(value, field, src);
    } else if (key == "wordWrap") {
      if (!value.is_boolean()) wrongType(src, field, value, "true or false");
      out.wordWrap = value.get<bool>();
    } else if (key == "shrinkToFit") {
      if (!value.is_boolean()) wrongType(src, field, value, "true or false");
      out.shrinkToFit = value.get<bool>();
    } else if (key == "fitGroup") {
      out.fitGroup = readString(value, field, src);
    } else if (key == "caption") {
      out.caption = readString(value, field, src);
    } else if (key == "focusFrame") {
      // As with a background, null drops the frame that came from the base.
      out.focusFrame =
          value.is_null() ? nullptr : src.picture(readString(value, field, src), field);
    } else if (key == "fixedWidth") {
      out.fixedWidth = readNumber(value, field, src, false);
    } else if (key == "fixedHeight") {
      out.fixedHeight = readNumber(value, field, src, false);
    } else if (key == "padding") {
      out.padding = readEdges(value, field, src);
    } else if (key == "margin") {
      // These four keys are read outside the loop, so they only have to get past the unknown-field
      // error.
      out.margin = readEdges(value, field, src);
    } else if (key != "base" && key != "normal" && key != "hover" && key != "active") {
      fail(src, field, "unknown field");
    }
  }
  // States after the rest: without a base, the states not given look like "normal".
  if (const auto n = j.find("normal"); n != j.end())
    readState(*n, out.normal, join(path, "normal"), src);
  // Without a base, a style that gives only a red normal.textColor is red when hovered and active
  // too. With a base, those states keep the base's look even if "normal" changes. This must come
  // before the two reads below, which lay their own fields over the copy.
  if (base == j.end()) out.hover = out.active = out.normal;
  if (const auto h = j.find("hover"); h != j.end())
    readState(*h, out.hover, join(path, "hover"), src);
  if (const auto a = j.find("active"); a != j.end())
    readState(*a, out.active, join(path, "active"), src);
  return out;
}

// These names stand at the top level of a skin file and are always available as bases, even when
// the file leaves them out.
bool isDefaultName(std::string_view name) {
  return name == "label" || name == "button" || name == "box";
}

/// Reads a whole skin file; styles may name their bases in any order.
GuiSkin readSkin(const json& j, const std::string& skinName, const std::string& file,
                 AssetLibrary& assets) {
  const GuiSkin defaults = GuiSkin::defaults();
  StyleSource src;
  src.fail = [&file](const std::string& field, const std::string& what) {
    throw SceneError(file + ": " + (field.empty() ? "" : field + ": ") + what);
  };
  // What the library throws is raised again through fail(), so that the message also names the
  // file and the field.
  src.picture = [&assets, &src](const std::string& name, const std::string& field) {
    try {
      return assets.get<Texture>(name);
    } catch (const std::exception& e) {
      fail(src, field, e.what());
    }
  };
  src.font = [&assets, &src](const std::string& pattern, const std::string& field) {
    try {
      checkFont(assets, pattern);
    } catch (const std::exception& e) {
      fail(src, field, e.what());
    }
  };
  if (!j.is_object()) wrongType(src, "", j, "a skin object");
  const json* styles = nullptr;
  // Top-level keys are checked before a style is resolved, and `styles` is kept as a pointer into
  // `j`, which outlives its use here.
  for (const auto& [key, value] : j.items()) {
    if (key == "styles") {
      if (!value.is_object()) wrongType(src, key, value, "an object of named styles");
      styles = &value;
    } else if (!isDefaultName(key)) {
      fail(src, escaped(key), "unknown field");
    }
  }

  // Finished styles are kept so that a base shared by several styles is read once; `inProgress`
  // holds the names on the current chain of bases.
  std::map<std::string, GuiStyle, std::less<>> done;
  std::set<std::string, std::less<>> inProgress;
  // Recursion runs through readStyle() and src.base. For a style "big" with base "button",
  // resolve("big") calls readStyle(), which asks for "button" with the field "styles.big.base",
  // gets the finished button and lays the fields of "big" over it.
  std::function<GuiStyle(const std::string&, const std::string&)> resolve =
      [&](const std::string& name, const std::string& askedBy) -> GuiStyle {
    if (const auto it = done.find(name); it != done.end()) return it->second;
    const json* node = nullptr;
    std::string path;
    GuiStyle start = defaults.label;
    // A default name that the file does not mention leaves `node` null and yields the built-in
    // style unchanged. Other named styles start from the built-in label, not from the skin's own
    // one.
    if (isDefaultName(name)) {
      path = name;
      if (const auto it = j.find(name); it != j.end()) node = &*it;
      start = name == "button" ? defaults.button : name == "box" ? defaults.box : defaults.label;
    } else if (styles && styles->contains(name)) {
      path = "styles." + escaped(name);
      node = &(*styles)[name];
    } else {
      fail(src, askedBy, "no style named " + quote(name) + " in this skin");
    }
    // If a is based on b and b on a, resolving a marks both, and the second request for a fails
    // here, blamed on b's base field. Without the check the recursion would not end.
    if (inProgress.count(name)) fail(src, askedBy, "base " + quote(name) + " leads back to itself");
    inProgress.insert(name);
    GuiStyle style = node ? readStyle(*node, path, src, start) : start;
    inProgress.erase(name);
    // Set after reading, because a style copied from a base arrives with the base's name.
    style.name = name;
    return done[name] = std::move(style);
  };
  // Has to be in place before the first resolve() below, since a style with a base calls it from
  // readStyle().
  src.base = resolve;

  GuiSkin skin;
  skin.name = skinName;
  skin.label = resolve("label", "label");
  skin.button = resolve("button", "button");
  skin.box = resolve("box", "box");
  if (styles) {
    for (const auto& [key, value] : styles->items()) {
      // resolve() would take such a name for the top-level style and never read this entry, so the
      // clash is refused.
      if (isDefaultName(key))
        fail(src, "styles." + key, "the name is taken by the skin's own " + key + " style");
      skin.styles[key] = resolve(key, "styles." + escaped(key));
    }
  }
  return skin;
}

}  // namespace

// The pointer leads into this skin, so it is good only while the skin lives and its styles stay as
// they are. An unknown name gives null.
const GuiStyle* GuiSkin::find(std::string_view styleName) const {
  if (const auto it = styles.find(styleName); it != styles.end()) return &it->second;
  if (styleName == "label") return &label;
  if (styleName == "button") return &button;
  if (styleName == "box") return &box;
  return nullptr;
}

GuiSkin GuiSkin::defaults() {
  GuiSkin skin;
  skin.name = "default";
  // The shared starting look for skin files and, through the label, for inline styles in scenes:
  // white text of size 32 in each state.
  for (GuiStyle* s : {&skin.label, &skin.button, &skin.box}) {
    s->fontSize = 32;
    s->normal.textColor = s->hover.textColor = s->active.textColor = Color{1, 1, 1, 1};
  }
  skin.label.name = "label";
  skin.button.name = "button";
  skin.button.alignment = TextAnchor::MiddleCenter;
  skin.box.name = "box";
  skin.box.alignment = TextAnchor::UpperCenter;
  return skin;
}

// Accepts a reference such as "menu/Title" or an inline style object. `out` is assigned only once
// the whole style has been read, so a failure leaves it as it was.
void readField(const nlohmann::json& j, GuiStyle& out, LoadContext& ctx) {
  StyleSource src;
  src.fail = [&ctx](const std::string& field, const std::string& what) {
    // The field is empty when the value itself is at fault, and then the message goes without a
    // prefix.
    ctx.fail(field.empty() ? what : field + ": " + what);
  };
  // "skin/Style" from the library, for a named style and for an inline style's base alike.
  auto named = [&ctx, &src](const std::string& ref, const std::string& field) -> GuiStyle {
    // Split at the first slash: "menu/Title" means style "Title" of skin "menu". "menu", "/Title"
    // and "menu/" are refused, as either part would be absent.
    const auto slash = ref.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == ref.size())
      fail(src, field, R"(expected "skin/Style", got ")" + escaped(ref) + "\"");
    const std::string skinName = ref.substr(0, slash), styleName = ref.substr(slash + 1);
    // Holds the skin while `style` points into it; the caller receives a copy and does not depend
    // on the skin afterwards.
    std::shared_ptr<const GuiSkin> skin;
    try {
      skin = ctx.assets().get<GuiSkin>(skinName);
    } catch (const std::exception& e) {
      fail(src, field, e.what());
    }
    const GuiStyle* style = skin->find(styleName);
    if (!style) fail(src, field, "skin " + quote(skinName) + " has no style " + quote(styleName));
    return *style;
  };
  src.picture = [&ctx, &src](const std::string& name, const std::string& field) {
    try {
      return ctx.assets().get<Texture>(name);
    } catch (const std::exception& e) {
      fail(src, field, e.what());
    }
  };
  src.font = [&ctx, &src](const std::string& pattern, const std::string& field) {
    try {
      checkFont(ctx.assets(), pattern);
    } catch (const std::exception& e) {
      fail(src, field, e.what());
    }
  };
  // An inline style's base is therefore written "skin/Style", unlike in a skin file, where a base
  // is a plain name from the same file.
  src.base = named;

  if (j.is_string()) {
    out = named(j.get<std::string>(), "");
  } else if (j.is_object()) {
    out = readStyle(j, "", src, GuiSkin::defaults().label);
  } else {
    wrongType(src, "", j, "a style (\"skin/Style\" or an object of style fields)");
  }
}

void addSkinLoader(AssetLibrary& assets, std::filesystem::path skinsDir) {
  // The loader lives inside `assets`, so holding the library by reference is safe.
  assets.addLoader<GuiSkin>([&assets, dir = std::move(skinsDir)](const std::string& name) {
    // The name becomes part of a path, so separators and ".." are refused to keep the lookup
    // inside the skins folder. "menu" leads to menu.json there; a name like "a..b" is turned down
    // as well.
    if (name.empty() || name.find_first_of("/\\") != std::string::npos ||
        name.find("..") != std::string::npos)
      throw SceneError("skin " + quote(name) + ": not a skin name");
    const auto path = dir / (name + ".json");
    // This escaped and shortened form is for messages only; the file is opened through `path`.
    const std::string file = escaped(path.string(), kMessageLength);
    std::string text;
    try {
      text = readRegularFile(path, kMaxSkinBytes);
    } catch (const FileReadError& e) {
      // A missing file gets its own wording; for other read errors the reader's message is passed
      // on as it is.
      if (e.kind() == FileReadError::Kind::missing) throw SceneError(file + ": no such skin");
      throw SceneError(e.what());
    }
    json j;
    try {
      j = parseJson(text);
    } catch (const JsonTextError& e) {
      // Parse errors become SceneError with the file in front, the same form that readSkin() gives
      // its own.
      throw SceneError(file + ": " + e.what());
    }
    // readSkin() asks the same library for textures, so loading a skin can run other loaders
    // before this one returns. The result is shared as const: those who use the skin copy styles
    // out of it and do not change it.
    return std::make_shared<const GuiSkin>(readSkin(j, name, file, assets));
  });
}

}  // namespace engine
