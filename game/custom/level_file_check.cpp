/*
 * Decides whether the text of a custom level may be used and throws CustomLevelError at the first
 * thing it refuses. shape() parses the text, holds its keys, includes and overrides to fixed lists
 * and sends a Walker through the object tree to count blocks. load() runs shape() first, then
 * checkNames(), which relies on the form shape() has proved, and last has the scene loader build
 * the scene. check() goes through load(), drops the scene and returns the description from
 * shape().
 */
#include "game/custom/level_file_check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "engine/assets/scene_loader.h"
#include "engine/base/json_text.h"
#include "engine/base/regular_file.h"
#include "engine/base/text_escape.h"
#include "engine/core/scene.h"
#include "game/custom/custom_levels.h"

namespace game {
namespace {

using json = nlohmann::json;

constexpr const char* kCommon = "include/level_common";
// Bounds the digit checkIncludes accepts. The refusal texts there and the list of parts in
// checkNames spell the worlds out, so they must change along with it, and a single digit stops at
// 9.
constexpr int kWorlds = 3;
/// A title longer than this is no title the editor wrote (it allows 32 characters).
constexpr std::size_t kMostTitleBytes = 256;
/// Blocks sit on the field, which spans about 24 by 14 units around the origin.
constexpr double kMostOffset = 50;
/// Children nest this deep in the shipped levels at most (a rail's block, a timer's counter).
constexpr int kMostDepth = 3;
/// Blocks, rails and their paths: each block takes at most two top-level objects.
constexpr std::size_t kMostObjects = 2 * LevelFileCheck::kMostBlocks;

/// The components blocks are made of in the shipped levels.
constexpr std::array<std::string_view, 7> kBlockComponents = {
    "Cube", "BoxCollider", "AudioSource", "Sprite", "TextLabel", "MoveLoop", "PathPoint"};

// Never returns, so the code after a call may count on the condition that was tested before it.
[[noreturn]] void refuse(const std::string& label, const std::string& what) {
  throw CustomLevelError(engine::escaped(label, engine::kMessageLength) + ": " + what);
}

/// A plain name: letters, digits, '_' and '-', as the assets and the objects are named.
bool plainName(const std::string& s) {
  // Spelled-out ASCII ranges keep the answer free of the locale. An empty name fails, as does one
  // of 65 characters; "a/b" and ".." fail on '/' and '.'.
  return !s.empty() && s.size() <= 64 && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
}

std::string kinds() {
  std::string out;
  for (const auto k : kBlockComponents) out += (out.empty() ? "" : ", ") + std::string(k);
  return out;
}

/// An asset's name must not be a path: the loaders put it into one.
void assetName(const json& value, const std::string& label, const std::string& where) {
  if (value.is_string() && !plainName(value.get<std::string>()))
    refuse(label, where + " is " + engine::quote(value.get<std::string>()) +
                      ", not a plain asset name (letters, digits, _ and -)");
}

// Goes down the tree of one level's objects, depth first. The counts add up over repeated calls of
// object(), so one walker serves a whole level and the next level needs a new one.
class Walker {
 public:
  explicit Walker(const std::string& label) : label_(label) {}

  void object(const json& node, const std::string& where, int depth) {
    if (!node.is_object()) refuse(label_, where + " is not an object");
    if (const auto n = node.find("name"); n != node.end() && n->is_string() && !plainName(*n))
      refuse(label_, where + ".name is " + engine::quote(n->get<std::string>()) +
                         ", not a plain name (letters, digits, _ and -)");
    // A "Candy" raises both counts, a "CandyEnemy" the block count alone: two of the first and one
    // of the second give 3 blocks and 2 sweets.
    if (const auto tag = node.find("tag"); tag != node.end() && tag->is_string()) {
      const std::string t = tag->get<std::string>();
      if (t == "Candy" || t == "CandyEnemy") ++blocks;
      if (t == "Candy") ++sweets;
    }
    // The negated <= would refuse a NaN too, since comparing one gives false. 50 and -50 pass,
    // 50.5 does not; entries that are not numbers are skipped.
    if (const auto p = node.find("position"); p != node.end() && p->is_array())
      for (const json& v : *p)
        if (v.is_number() && !(std::abs(v.get<double>()) <= kMostOffset))
          refuse(label_, where + ".position is off the field (more than " +
                             std::to_string(static_cast<int>(kMostOffset)) + " units out)");
    if (const auto s = node.find("scale"); s != node.end() && s->is_array())
      for (const json& v : *s)
        if (v.is_number() && !(std::abs(v.get<double>()) <= 10))
          refuse(label_, where + ".scale is larger than 10");
    if (const auto comps = node.find("components"); comps != node.end() && comps->is_array())
      for (std::size_t i = 0; i < comps->size(); ++i)
        component((*comps)[i], where + ".components[" + std::to_string(i) + "]");
    if (const auto kids = node.find("children"); kids != node.end() && kids->is_array()) {
      // Top-level objects have depth 0, so one at depth 2 may have children and one at depth 3 may
      // not, though an empty list passes. Testing before the recursion keeps it at most four calls
      // deep.
      if (!kids->empty() && depth + 1 > kMostDepth)
        refuse(label_, where + ".children nest deeper than a level's blocks do (" +
                           std::to_string(kMostDepth) + ")");
      for (std::size_t i = 0; i < kids->size(); ++i)
        object((*kids)[i], where + ".children[" + std::to_string(i) + "]", depth + 1);
    }
  }

  int blocks = 0;
  int sweets = 0;

 private:
  void component(const json& c, const std::string& where) {
    if (!c.is_object()) return;  // the loader names what is wrong with it
    const auto type = c.find("type");
    if (type == c.end() || !type->is_string()) return;
    const std::string t = type->get<std::string>();
    if (std::find(kBlockComponents.begin(), kBlockComponents.end(), t) == kBlockComponents.end())
      refuse(label_, where + ": component " + engine::quote(t) +
                         " is not one blocks are made of (" + kinds() + ")");
    for (const auto& [key, value] : c.items()) {
      const std::string field = where + "." + key;
      // The keys are matched letter for letter as the scene text spells them; changing a spelling
      // here alone would end the name test for that field.
      if ((t == "Sprite" && key == "art") || (t == "AudioSource" && key == "clip") ||
          (t == "Cube" && key == "particleExlopsion"))
        assetName(value, label_, field);
      if (t == "Cube" && key == "Zvuky" && value.is_array())
        for (std::size_t i = 0; i < value.size(); ++i)
          assetName(value[i], label_, field + "[" + std::to_string(i) + "]");
      if (value.is_number() && !(std::abs(value.get<double>()) <= 100000))
        refuse(label_, field + " is out of range (at most 100000 either way)");
    }
  }

  // A reference, so the label must outlive the walker.
  const std::string& label_;
};

/// The overrides a level makes: the cannon's clock, target and swing, and the star thresholds.
void checkOverrides(const json& list, const std::string& label) {
  // One row for each component that may be overridden. A row with fewer than three fields is
  // filled up with nullptr, which the search must skip before it compares.
  struct Allowed {
    const char* object;
    const char* component;
    std::array<const char*, 3> fields;
  };
  static constexpr std::array<Allowed, 2> kAllowed = {{
      {"Cannon", "RotateCannon", {"LevelTime", "LevelMinScore", "stepAngle"}},
      {"Outcome", "LevelStars", {"TwoStars", "ThreeStars", nullptr}},
  }};
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& o = list[i];
    const std::string where = "overrides[" + std::to_string(i) + "]";
    // contains() has to come before [] here, because [] with a missing key is undefined on a const
    // json. By the time the size is tested the three keys are known to be there, so it turns away
    // a further one.
    if (!o.is_object() || !o.contains("object") || !o["object"].is_string() ||
        !o.contains("component") || !o["component"].is_string() || !o.contains("fields") ||
        !o["fields"].is_object() || o.size() != 3)
      refuse(label, where + ": expected {\"object\": ..., \"component\": ..., \"fields\": {...}}");
    const auto allowed = std::find_if(kAllowed.begin(), kAllowed.end(), [&](const Allowed& a) {
      return o["object"] == a.object && o["component"] == a.component;
    });
    if (allowed == kAllowed.end())
      refuse(label, where +
                        ": a level overrides only Cannon's RotateCannon and Outcome's "
                        "LevelStars, not " +
                        engine::quote(o["object"].get<std::string>()) + "'s " +
                        engine::quote(o["component"].get<std::string>()));
    for (const auto& [key, value] : o["fields"].items()) {
      const std::string& name = key;  // a lambda may not capture a structured binding (C++17)
      if (std::none_of(allowed->fields.begin(), allowed->fields.end(),
                       [&name](const char* f) { return f && name == f; }))
        refuse(label, where + ".fields." + key + ": not a field a level overrides");
      // The type is tested first, so 5.0 and "5" are refused before get() is called. An unsigned
      // number too large for long long turns negative in the conversion and falls to the < 0 test.
      if (!value.is_number_integer() || value.get<long long>() < 0 ||
          value.get<long long>() > 100000)
        refuse(label, where + ".fields." + key + " is " + engine::quote(value.dump()) +
                          ", expected a whole number from 0 to 100000");
    }
  }
}

/// The world of the level's includes: exactly the common part and one world.
int checkIncludes(const json& list, const std::string& label) {
  bool common = false;
  int world = 0;
  for (const json& name : list) {
    const std::string n = name.is_string() ? name.get<std::string>() : name.dump();
    if (n == kCommon && !common) {
      common = true;
      continue;
    }
    // "include/world2" has 14 characters with the digit at index 13, which gives world 2. The size
    // test comes first and makes n[13] a valid index.
    const bool isWorld =
        n.size() == 14 && n.rfind("include/world", 0) == 0 && n[13] >= '1' && n[13] < '1' + kWorlds;
    if (isWorld && world == 0) {
      world = n[13] - '0';
      continue;
    }
    // A second level_common or a second world ends up here as well, since the tests above accept
    // them once.
    refuse(label, "include " + engine::quote(n) +
                      " is not one of the shared parts (include/level_common once, one of "
                      "include/world1..3)");
  }
  if (!common) refuse(label, "include: needs \"include/level_common\" (the cannon and the clock)");
  if (world == 0) refuse(label, "include: needs a world (include/world1..3)");
  return world;
}

}  // namespace

// The loader is kept by reference and must outlive this object.
LevelFileCheck::LevelFileCheck(const engine::SceneLoader& loader, std::filesystem::path scenesDir)
    : loader_(loader), scenesDir_(std::move(scenesDir)) {}

LevelFileShape LevelFileCheck::shape(std::string_view text, const std::string& label) {
  // Tested before parsing, so an oversized text costs no parse. 262144 bytes pass and one more is
  // refused; the shift by 10 turns the limit into the 256 of the message.
  if (text.size() > kMostFileBytes)
    refuse(label,
           "larger than the " + std::to_string(kMostFileBytes >> 10) + " KB a level file may have");
  json doc;
  try {
    doc = engine::parseJson(text);
  } catch (const engine::JsonTextError& err) {
    refuse(label, err.what());
  }
  if (!doc.is_object()) refuse(label, "not a level: expected a JSON object");
  static const std::set<std::string, std::less<>> kKeys = {"comment", "include", "overrides",
                                                           "objects"};
  // After this loop include, overrides and objects are arrays wherever they are present, which
  // checkIncludes, checkOverrides and the walk take for granted.
  for (const auto& [key, value] : doc.items()) {
    if (!kKeys.count(key))
      refuse(label, "unknown key " + engine::quote(key) +
                        " (a level has comment, include, overrides and objects)");
    if (key != "comment" && !value.is_array()) refuse(label, key + " must be an array");
  }
  LevelFileShape shape;
  if (const auto c = doc.find("comment"); c != doc.end()) {
    if (!c->is_string()) refuse(label, "comment must be a string (the level's title)");
    shape.title = c->get<std::string>();
    if (shape.title.size() > kMostTitleBytes)
      refuse(label, "comment is longer than " + std::to_string(kMostTitleBytes) + " bytes");
    // The cast matters where char is signed: the bytes of UTF-8 letters, 0x80 and up, would be
    // negative there and pass for control characters.
    if (std::any_of(shape.title.begin(), shape.title.end(),
                    [](char ch) { return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f; }))
      refuse(label, "comment holds a control character");
  }
  const auto inc = doc.find("include");
  if (inc == doc.end()) refuse(label, "not a level: no include of \"include/level_common\"");
  shape.world = checkIncludes(*inc, label);
  if (const auto o = doc.find("overrides"); o != doc.end()) checkOverrides(*o, label);
  const auto objects = doc.find("objects");
  if (objects == doc.end() || objects->empty()) refuse(label, "not a level: no blocks");
  // This counts top-level objects and can run before the walk; the limit on blocks has to wait for
  // it, as children count too.
  if (objects->size() > kMostObjects)
    refuse(label, "objects: more than " + std::to_string(kMostObjects) + " objects");
  Walker walk(label);
  for (std::size_t i = 0; i < objects->size(); ++i)
    walk.object((*objects)[i], "objects[" + std::to_string(i) + "]", 0);
  if (walk.blocks > kMostBlocks)
    refuse(label, "objects: " + std::to_string(walk.blocks) + " blocks, more than the " +
                      std::to_string(kMostBlocks) + " a level may have");
  if (walk.sweets == 0) refuse(label, "not a level: no candy (no block tagged \"Candy\")");
  shape.blocks = walk.blocks;
  return shape;
}

void LevelFileCheck::checkNames(std::string_view text, const std::string& label) const {
  // A block named like a part of the shared files would be found in its stead ("Outcome").
  std::set<std::string> shared;
  // The names of all three worlds are gathered, whichever one the level includes. The try sits
  // inside the loop, so one unreadable part leaves the others' names in force.
  for (const std::string part : {"level_common", "world1", "world2", "world3"}) {
    try {
      const json doc = engine::parseJson(
          engine::readRegularFile(scenesDir_ / "include" / (part + ".json"), 1 << 20));
      if (const auto objs = doc.find("objects"); objs != doc.end() && objs->is_array())
        for (const json& o : *objs)
          if (o.is_object() && o.contains("name") && o["name"].is_string())
            shared.insert(o["name"].get<std::string>());
    } catch (const std::exception&) {
      // a shared part that cannot be read fails the loader's check below, naming it
    }
  }
  // Parsed again without a guard, and [] below needs "objects" to exist; both rest on shape()
  // having accepted the same text before.
  const json doc = engine::parseJson(text);
  const json& objects = doc["objects"];
  for (std::size_t i = 0; i < objects.size(); ++i)
    if (const auto n = objects[i].find("name");
        n != objects[i].end() && n->is_string() && shared.count(n->get<std::string>()))
      refuse(label, "objects[" + std::to_string(i) + "].name " +
                        engine::quote(n->get<std::string>()) + " is a name the shared parts use");
}

// load() runs first for its refusals and its scene is freed at once; shape() then parses the text
// again for the description to return.
LevelFileShape LevelFileCheck::check(std::string_view text, const std::string& label) const {
  (void)load(text, label);
  return shape(text, label);
}

std::unique_ptr<engine::SceneData> LevelFileCheck::load(std::string_view text,
                                                        const std::string& label) const {
  (void)shape(text, label);
  checkNames(text, label);
  try {
    return loader_.readText(text, label);
  } catch (const std::exception& err) {
    // Turns the loader's exceptions into the one error type of these checks. The label is not put
    // in front here, as readText was given it.
    throw CustomLevelError(engine::escaped(err.what(), engine::kMessageLength));
  }
}

}  // namespace game
