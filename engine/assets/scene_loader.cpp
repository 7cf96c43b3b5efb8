/*
 * Reads scene files into SceneData that can be built into an engine again and again. Text is
 * parsed, its includes are merged in, overrides are written into the component nodes, and the
 * resulting JSON document goes to a JsonScene, which splits off its templates. A Builder then
 * walks the nodes and makes objects and components through the ComponentRegistry, with a
 * LoadContext carrying the position for messages. Before a scene is returned, it and its templates
 * are built once in a scratch engine, so mistakes surface at load time. Merged nodes carry
 * "$file", so a message names the file they came from.
 */
#include "engine/assets/scene_loader.h"

#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/assets/asset_library.h"
#include "engine/base/json_text.h"
#include "engine/assets/registry.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/base/regular_file.h"
#include "engine/base/text_escape.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using TemplateMap = std::map<std::string, TemplateRef, std::less<>>;

// The scene itself is at depth 0. A file at depth 8 can still be merged, but an "include" key of
// its own fails.
constexpr int kMaxIncludeDepth = 8;
// Root objects are at depth 0, so a chain of 33 objects is the longest that builds. findNode walks
// to the same limit.
constexpr int kMaxObjectDepth = 32;
/// Set on objects merged in from an include: the file they came from. Files may not use it.
constexpr const char* kSourceKey = "$file";

// Refuses "$file" at whatever level the parser reports a key, so a "$file" met later was put there
// by the loader and its value can be taken as a file name.
json parseText(std::string_view text, const std::string& label) {
  try {
    return parseJson(text, [&](const std::string& key) {
      if (key == kSourceKey)
        throw SceneError(escaped(label, kMessageLength) + ": the key '" + kSourceKey +
                         "' is the loader's own");
    });
  } catch (const JsonTextError& e) {
    throw SceneError(escaped(label, kMessageLength) + ": " + e.what());
  }
}

std::string readWhole(const fs::path& file) {
  try {
    return readRegularFile(file, SceneLoader::kMostFileBytes);
  } catch (const FileReadError& e) {
    const std::string shown = escaped(file.string(), kMessageLength);
    switch (e.kind()) {
      case FileReadError::Kind::missing:
        throw SceneError(shown + ": cannot open the file");
      case FileReadError::Kind::notAFile:
        // A folder would read as nothing and a pipe might never end: only a file is a scene.
        throw SceneError(shown + ": not a file");
      case FileReadError::Kind::tooLarge:
        // Shifting by 20 bits turns bytes into MiB.
        throw SceneError(shown + ": larger than the " +
                         std::to_string(SceneLoader::kMostFileBytes >> 20) +
                         " MiB a scene file may have");
      // Leaves the switch for the throw below, which passes on the reader's own message.
      case FileReadError::Kind::unreadable:
        break;
    }
    throw SceneError(e.what());
  }
}

void expectObject(const json& j, const std::string& where) {
  if (!j.is_object()) throw SceneError(where + ": expected a JSON object");
}

// Null means the key is absent. A key given as JSON null yields a pointer to that null, so the
// field reader gets to refuse it. The pointer holds only while `j` is not changed.
const json* member(const json& j, const char* key) {
  const auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

/// Builds objects from checked JSON nodes.
class Builder {
 public:
  Builder(const ComponentRegistry& registry, LoadContext& ctx) : registry_(registry), ctx_(ctx) {}

  // Makes the object, then its components, then its children, depth first. The context's file,
  // object and field are set before each step that can fail and the file is put back at the end,
  // so the caller goes on with its own. References stay open until the caller runs resolveRefs.
  Object& build(const json& node, Object* parent, const std::string& parentPath, int depth = 0) {
    static const std::set<std::string, std::less<>> kKeys = {
        "name", "tag", "active", "position", "rotation", "scale", "components", "children",
        kSourceKey};
    // Worked out before the node is checked so that failures can name the object. Asking a
    // non-object whether it contains a key gives false, so such a node is called "Object" until it
    // is refused below.
    const std::string name = node.contains("name") && node["name"].is_string()
                                 ? node["name"].get<std::string>()
                                 : std::string("Object");
    // "Muzzle" under "Cannon" becomes "Cannon/Muzzle", the form references and overrides use.
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    // Objects merged in from an include name their own file in messages.
    const std::string outerFile = ctx_.file();
    if (node.is_object())
      if (const auto src = node.find(kSourceKey); src != node.end() && src->is_string())
        ctx_.setFile(src->get<std::string>());
    ctx_.objectName = path;
    ctx_.fieldName.clear();
    if (!node.is_object()) ctx_.fail("expected a JSON object");
    if (const json* n = member(node, "name"); n && !n->is_string()) {
      ctx_.fieldName = "name";
      std::string ignored;
      readField(*n, ignored, ctx_);  // fails naming what was given instead
    }
    for (const auto& [key, value] : node.items()) {
      if (!kKeys.count(key)) {
        ctx_.fieldName = key;
        ctx_.fail("unknown key");
      }
    }
    // The object is created only after its keys are checked, and registered before its components
    // are read, so that references can find it.
    Object& o = ctx_.engine().createObject(name, parent);
    ctx_.addObject(path, o);
    if (const json* tag = member(node, "tag")) {
      std::string t;
      ctx_.fieldName = "tag";
      readField(*tag, t, ctx_);
      o.setTag(std::move(t));
    }
    Vec3 v{};
    if (const json* p = member(node, "position")) {
      ctx_.fieldName = "position";
      readField(*p, v, ctx_);
      o.transform().setLocalPosition(v);
    }
    if (const json* r = member(node, "rotation")) {
      ctx_.fieldName = "rotation";
      readField(*r, v, ctx_);
      o.transform().setLocalRotation(Quat::euler(v));
    }
    if (const json* s = member(node, "scale")) {
      ctx_.fieldName = "scale";
      v = {1, 1, 1};
      readField(*s, v, ctx_);
      // The reader fills a missing third number with 0, which would flatten the object: [2, 3] has
      // to become (2, 3, 1).
      if (s->is_array() && s->size() == 2) v.z = 1;
      o.transform().setLocalScale(v);
    }
    if (const json* comps = member(node, "components")) {
      ctx_.fieldName = "components";
      if (!comps->is_array()) ctx_.fail("expected an array");
      for (const json& c : *comps) {
        // create leaves the field name empty, so the position is set again for each component.
        ctx_.objectName = path;
        ctx_.fieldName = "components";
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
          ctx_.fail("each component needs a \"type\"");
        // A component may come from another file than its object: an override marks it with the
        // overriding file. The object's file is put back after it is built.
        const std::string objectFile = ctx_.file();
        if (const auto src = c.find(kSourceKey); src != c.end() && src->is_string())
          ctx_.setFile(src->get<std::string>());
        registry_.create(c["type"].get<std::string>(), c, o, ctx_);
        ctx_.setFile(objectFile);
      }
    }
    if (const json* kids = member(node, "children")) {
      // Components have changed the position since; an error about the list belongs to this
      // object.
      ctx_.objectName = path;
      ctx_.fieldName = "children";
      if (!kids->is_array()) ctx_.fail("expected an array");
      // Checked before going down, so the recursion never follows the file further.
      if (!kids->empty() && depth + 1 > kMaxObjectDepth)
        ctx_.fail("children nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
      for (const json& k : *kids) build(k, &o, path, depth + 1);
    }
    // The children left their own path here.
    ctx_.objectName = path;
    // Applied last, so components and children are already attached when the object is switched on
    // or off.
    if (const json* a = member(node, "active")) {
      bool active = true;
      ctx_.fieldName = "active";
      readField(*a, active, ctx_);
      o.setActive(active);
    }
    ctx_.fieldName.clear();
    ctx_.setFile(outerFile);
    return o;
  }

 private:
  const ComponentRegistry& registry_;
  LoadContext& ctx_;
};

// One template of a scene, kept as JSON and read anew for each instance. The registry and the
// asset library are held by reference and must outlive it.
class JsonTemplate final : public Template {
 public:
  JsonTemplate(std::string name, json node, std::string file, const ComponentRegistry& registry,
               AssetLibrary& assets)
      : name_(std::move(name)),
        node_(std::move(node)),
        file_(std::move(file)),
        registry_(registry),
        assets_(assets) {}

  // Weak because the map itself holds the templates; a shared pointer back would make a cycle that
  // is never freed.
  void setSiblings(std::weak_ptr<const TemplateMap> siblings) { siblings_ = std::move(siblings); }

  Object& build(Engine& engine, Object* parent) const override {
    // Each instance gets a fresh context, so its references look among its own objects first and
    // do not mix with those of other instances.
    LoadContext ctx(engine, assets_, file_);
    // Lets components in this template name the other templates of the scene, or this one.
    if (auto all = siblings_.lock()) ctx.templates = *all;
    Builder builder(registry_, ctx);
    Object& root = builder.build(node_, parent, "");
    // Has to wait for the whole tree, since a component may refer to a child built after it.
    ctx.resolveRefs();
    return root;
  }
  [[nodiscard]] const std::string& name() const override { return name_; }

 private:
  std::string name_;
  json node_;
  std::string file_;
  const ComponentRegistry& registry_;
  AssetLibrary& assets_;
  std::weak_ptr<const TemplateMap> siblings_;
};

// A merged and checked document, split into root objects and templates. It stays unchanged by
// building, so the same scene can be built into the scratch engine and later into others.
class JsonScene final : public SceneData {
 public:
  JsonScene(json doc, std::string file, const ComponentRegistry& registry, AssetLibrary& assets)
      : doc_(std::move(doc)), file_(std::move(file)), registry_(registry), assets_(assets) {
    auto map = std::make_shared<TemplateMap>();
    std::vector<std::shared_ptr<JsonTemplate>> made;
    if (const auto ts = doc_.find("templates"); ts != doc_.end()) {
      for (std::size_t i = 0; i < ts->size(); ++i) {
        json& t = (*ts)[i];
        if (!t.is_object() || !t.contains("name") || !t["name"].is_string())
          throw SceneError(escaped(file_, kMessageLength) + ": templates[" + std::to_string(i) +
                           "]: needs a \"name\"");
        // Copied out before the node is moved away below.
        std::string name = t["name"].get<std::string>();
        // Each template keeps its own node; the document has no more use for it.
        auto tmpl = std::make_shared<JsonTemplate>(name, std::move(t), file_, registry_, assets_);
        // emplace keeps the first template of a name. Included templates come ahead of the file's
        // own in the merged list.
        map->emplace(std::move(name), tmpl);
        made.push_back(std::move(tmpl));
      }
      doc_.erase(ts);
    }
    // Done after the loop so that a template can name one that comes later in the list.
    for (auto& t : made) t->setSiblings(map);
    templates_ = std::move(map);
  }

  void build(Engine& engine) const override {
    LoadContext ctx(engine, assets_, file_);
    // Filled before the first object is built, because template names are looked up as soon as a
    // field is read.
    ctx.templates = *templates_;
    Builder builder(registry_, ctx);
    if (const json* objs = member(doc_, "objects"))
      for (const json& node : *objs) builder.build(node, nullptr, "");
    // Runs after the last root object, so an object may refer to one further down the file.
    ctx.resolveRefs();
  }

  /// Builds every template once, off-stage, so a broken template fails at load time.
  void checkTemplates(Engine& scratch) const {
    // build also resolves references, so a bad reference inside a template fails here too.
    for (const auto& [name, t] : *templates_) t->build(scratch, nullptr);
  }

 private:
  json doc_;
  std::string file_;
  const ComponentRegistry& registry_;
  AssetLibrary& assets_;
  std::shared_ptr<const TemplateMap> templates_;
};

// Guarantees that the keys present, apart from "comment", are arrays. The code after it loops over
// them without asking again.
void checkTopLevel(const json& doc, const std::string& file) {
  expectObject(doc, escaped(file, kMessageLength));
  static const std::set<std::string, std::less<>> kKeys = {"include", "templates", "objects",
                                                           "overrides", "comment"};
  for (const auto& [key, value] : doc.items()) {
    if (!kKeys.count(key))
      throw SceneError(escaped(file, kMessageLength) + ": unknown key " + quote(key));
    if (key != "comment" && !value.is_array())
      throw SceneError(escaped(file, kMessageLength) + ": " + quote(key) + " must be an array");
  }
}

/// Finds the node of an object by its path ("Cannon/Muzzle") among `objects`.
json* findNode(json& objects, std::string_view path) {
  json* list = &objects;
  // Each round handles one part of the path: for "Cannon/Muzzle" it finds "Cannon" in the list,
  // then goes on with its children and "Muzzle". A children value that is not an array ends the
  // loop without a result.
  for (int depth = 0; depth <= kMaxObjectDepth && list->is_array(); ++depth) {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    json* found = nullptr;
    for (json& node : *list) {
      const json* name = node.is_object() ? member(node, "name") : nullptr;
      // The first match is taken and not revisited: with two objects called "Cannon", only the
      // first one's children are searched. Nodes without a name cannot be found, though they are
      // built as "Object".
      if (name && name->is_string() && name->get_ref<const std::string&>() == head) {
        found = &node;
        break;
      }
    }
    if (!found) return nullptr;
    // No slash left: this was the last part of the path.
    if (slash == std::string_view::npos) return found;
    const auto kids = found->find("children");
    if (kids == found->end()) return nullptr;
    list = &*kids;
    path.remove_prefix(slash + 1);
  }
  return nullptr;
}

/// Moves the overrides' values into the components they name; the overrides are used up.
void applyOverrides(json& doc, const std::string& file) {
  const auto overrides = doc.find("overrides");
  if (overrides == doc.end()) return;
  json& objects = doc["objects"];
  for (std::size_t i = 0; i < overrides->size(); ++i) {
    json& o = (*overrides)[i];
    const std::string where =
        escaped(file, kMessageLength) + ": overrides[" + std::to_string(i) + "]";
    if (!o.is_object() || !o.contains("object") || !o["object"].is_string() ||
        !o.contains("component") || !o["component"].is_string() || !o.contains("fields") ||
        !o["fields"].is_object())
      throw SceneError(where + ": expected {\"object\": ..., \"component\": ..., \"fields\": {...}}");
    const std::string path = o["object"].get<std::string>();
    const std::string type = o["component"].get<std::string>();
    json* node = findNode(objects, path);
    if (!node) throw SceneError(where + ": no object named " + quote(path));
    json* comp = nullptr;
    if (const auto comps = node->find("components"); comps != node->end() && comps->is_array())
      for (json& c : *comps)
        if (c.is_object() && c.contains("type") && c["type"] == type) comp = &c;
    if (!comp)
      throw SceneError(where + ": object " + quote(path) + " has no component " + quote(type));
    json& fields = o["fields"];
    // A value replaces the whole field, so an overridden array is not merged with the old one. A
    // field the component did not give is added.
    for (auto f = fields.begin(); f != fields.end(); ++f) (*comp)[f.key()] = std::move(f.value());
    (*comp)[kSourceKey] = file;  // a bad overridden value is the overriding file's fault
  }
  doc.erase(overrides);
}

/// Moves the nodes of `from[key]` to the end of `to`, marked with the file they came from.
void moveNodes(json& from, const char* key, const std::string* source, json& to) {
  const auto list = from.find(key);
  if (list == from.end() || !list->is_array()) return;
  for (json& node : *list) {
    // A node from a deeper include is already marked and keeps its mark, so messages name the file
    // it was written in. A null `source` leaves the file's own nodes unmarked; they belong to the
    // file being read.
    if (source && node.is_object() && !node.contains(kSourceKey)) node[kSourceKey] = *source;
    to.push_back(std::move(node));
  }
}

/// The file's includes merged in ahead of its own objects and templates. `merged` holds every
/// file of the scene so far: a file merged twice would make its objects twice, so any file met
/// again (included twice, or back up its own chain) is an error.
json resolveIncludes(json doc, const std::string& file, const fs::path& scenesDir, int depth,
                     std::set<fs::path>& merged) {
  // Done first, since the rest relies on the keys being arrays.
  checkTopLevel(doc, file);
  const auto inc = doc.find("include");
  if (inc == doc.end()) return doc;
  const std::string self = escaped(file, kMessageLength);
  if (depth >= kMaxIncludeDepth) throw SceneError(self + ": includes nest too deep");
  json objects = json::array();
  json templates = json::array();
  for (const json& name : *inc) {
    if (!name.is_string()) throw SceneError(self + ": 'include' takes file names");
    const std::string n = name.get<std::string>();
    // An absolute path appended to scenesDir would replace it. The test for ".." looks at the
    // whole text, so "a..b" is refused as well.
    if (n.find("..") != std::string::npos || (!n.empty() && n[0] == '/'))
      throw SceneError(self + ": include " + quote(n) + " must stay inside the scenes folder");
    const auto path = scenesDir / (n + ".json");
    const std::string shown = escaped(path.string(), kMessageLength);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
      throw SceneError(self + ": include " + quote(n) + ": cannot open " + shown);
    // The canonical form makes "hud" and "./hud" the same entry. If it cannot be had, the path as
    // written has to do.
    fs::path key = fs::weakly_canonical(path, ec);
    if (ec) key = path;
    // Entered before the file is read, so a chain that leads back to it stops here instead of
    // recursing.
    if (!merged.insert(key).second)
      throw SceneError(self + ": include " + quote(n) + ": " + shown +
                       " is already part of this scene (each file is merged once)");
    json sub = resolveIncludes(parseText(readWhole(path), path.string()), path.string(), scenesDir,
                               depth + 1, merged);
    // An included file's overrides are applied to its own merged tree before the nodes move out.
    // Those of the including file come later and win where both set a field.
    applyOverrides(sub, path.string());
    const std::string source = path.string();
    moveNodes(sub, "objects", &source, objects);
    moveNodes(sub, "templates", &source, templates);
  }
  // The file's own nodes go in after the included ones, which fixes the order objects are built
  // in.
  moveNodes(doc, "objects", nullptr, objects);
  moveNodes(doc, "templates", nullptr, templates);
  doc.erase("include");
  doc["objects"] = std::move(objects);
  doc["templates"] = std::move(templates);
  return doc;
}

}  // namespace

SceneLoader::SceneLoader(const ComponentRegistry& registry, AssetLibrary& assets,
                         std::filesystem::path scenesDir)
    : registry_(registry), assets_(assets), scenesDir_(std::move(scenesDir)) {}

// Text has no file of its own, so `self` is empty.
std::unique_ptr<SceneData> SceneLoader::readText(std::string_view text,
                                                 const std::string& label) const {
  return readGuarded(text, label, {});
}

// Turns failures of reading and checking into a SceneError with an escaped message of limited
// length, so callers have one type to catch.
std::unique_ptr<SceneData> SceneLoader::readGuarded(std::string_view text, const std::string& label,
                                                    const std::filesystem::path& self) const {
  try {
    return readChecked(text, label, self);
  } catch (const SceneError& e) {
    // Whatever a reader let through unquoted, the message stays one plain line.
    throw SceneError(escaped(e.what(), kMessageLength));
  } catch (const std::exception& e) {
    // A shape the checks above did not foresee still names the file, never escapes raw.
    throw SceneError(escaped(label + ": " + e.what(), kMessageLength));
  }
}

std::unique_ptr<SceneData> SceneLoader::readChecked(std::string_view text, const std::string& label,
                                                    const std::filesystem::path& self) const {
  std::set<fs::path> merged;
  // The scene counts as merged from the start, so an include that leads back to it is refused.
  if (!self.empty()) {
    std::error_code ec;
    const fs::path key = fs::weakly_canonical(self, ec);
    merged.insert(ec ? self : key);
  }
  json doc = resolveIncludes(parseText(text, label), label, scenesDir_, 0, merged);
  // Gives the overrides a list to search, and a scene without objects an empty one.
  if (!doc.contains("objects")) doc["objects"] = json::array();
  applyOverrides(doc, label);
  auto scene = std::make_unique<JsonScene>(std::move(doc), label, registry_, assets_);
  {
    // Off-stage build: every type, field, reference and asset is checked here. The scratch
    // engine never becomes current, so the game's static helpers keep seeing the running one.
    Engine scratch{Engine::Scratch{}};
    // The scene goes first: a template's reference by plain name may fall back to the engine, and
    // the scene's objects are there by then.
    scene->build(scratch);
    scene->checkTemplates(scratch);
  }
  // The scratch engine is gone by now; the scene keeps only JSON and templates. Assets loaded
  // during the check stay cached in the library for the real build.
  return scene;
}

std::unique_ptr<SceneData> SceneLoader::readFile(const std::filesystem::path& file) const {
  // The file is read before readGuarded is entered, so errors in opening it come straight from
  // readWhole.
  return readGuarded(readWhole(file), file.string(), file);
}

std::unique_ptr<SceneData> SceneLoader::read(const std::string& name) const {
  return readFile(scenesDir_ / (name + ".json"));
}

SceneSource SceneLoader::source() const {
  // Captures this loader by pointer: the loader must outlive the function it hands out.
  return [this](const std::string& name) { return read(name); };
}

}  // namespace engine
