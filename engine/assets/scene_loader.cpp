#include "engine/assets/scene_loader.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/assets/asset_library.h"
#include "engine/assets/registry.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace engine {
namespace {

using json = nlohmann::json;
using TemplateMap = std::map<std::string, TemplateRef, std::less<>>;

constexpr int kMaxIncludeDepth = 8;
constexpr int kMaxObjectDepth = 64;
/// Set on objects merged in from an include: the file they came from.
constexpr const char* kSourceKey = "$file";

std::string describeParseError(const json::parse_error& e) {
  std::string what = e.what();
  // Drop the library's "[json.exception.parse_error.101] " prefix.
  if (const auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
  return what;
}

json parseText(std::string_view text, const std::string& label) {
  try {
    return json::parse(text);
  } catch (const json::parse_error& e) {
    throw SceneError(label + ": " + describeParseError(e));
  }
}

json parseFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SceneError(file.string() + ": cannot open the file");
  std::stringstream ss;
  ss << in.rdbuf();
  return parseText(ss.str(), file.string());
}

void expectObject(const json& j, const std::string& where) {
  if (!j.is_object()) throw SceneError(where + ": expected a JSON object");
}

const json* member(const json& j, const char* key) {
  const auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

/// Builds objects from checked JSON nodes.
class Builder {
 public:
  Builder(const ComponentRegistry& registry, LoadContext& ctx) : registry_(registry), ctx_(ctx) {}

  Object& build(const json& node, Object* parent, const std::string& parentPath, int depth = 0) {
    static const std::set<std::string, std::less<>> kKeys = {
        "name", "tag", "active", "position", "rotation", "scale", "components", "children",
        kSourceKey};
    const std::string name = node.contains("name") && node["name"].is_string()
                                 ? node["name"].get<std::string>()
                                 : std::string("Object");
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
    if (depth > kMaxObjectDepth) ctx_.fail("children nest deeper than " + std::to_string(kMaxObjectDepth));
    for (const auto& [key, value] : node.items()) {
      if (!kKeys.count(key)) {
        ctx_.fieldName = key;
        ctx_.fail("unknown key");
      }
    }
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
      if (s->is_array() && s->size() == 2) v.z = 1;
      o.transform().setLocalScale(v);
    }
    if (const json* comps = member(node, "components")) {
      ctx_.fieldName = "components";
      if (!comps->is_array()) ctx_.fail("expected an array");
      for (const json& c : *comps) {
        ctx_.objectName = path;
        ctx_.fieldName = "components";
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
          ctx_.fail("each component needs a \"type\"");
        const std::string objectFile = ctx_.file();
        if (const auto src = c.find(kSourceKey); src != c.end() && src->is_string())
          ctx_.setFile(src->get<std::string>());
        registry_.create(c["type"].get<std::string>(), c, o, ctx_);
        ctx_.setFile(objectFile);
      }
    }
    if (const json* kids = member(node, "children")) {
      ctx_.objectName = path;
      ctx_.fieldName = "children";
      if (!kids->is_array()) ctx_.fail("expected an array");
      for (const json& k : *kids) build(k, &o, path, depth + 1);
    }
    ctx_.objectName = path;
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

class JsonTemplate final : public Template {
 public:
  JsonTemplate(std::string name, json node, std::string file, const ComponentRegistry& registry,
               AssetLibrary& assets)
      : name_(std::move(name)),
        node_(std::move(node)),
        file_(std::move(file)),
        registry_(registry),
        assets_(assets) {}

  void setSiblings(std::weak_ptr<const TemplateMap> siblings) { siblings_ = std::move(siblings); }

  Object& build(Engine& engine, Object* parent) const override {
    LoadContext ctx(engine, assets_, file_);
    if (auto all = siblings_.lock()) ctx.templates = *all;
    Builder builder(registry_, ctx);
    Object& root = builder.build(node_, parent, "");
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

class JsonScene final : public SceneData {
 public:
  JsonScene(json doc, std::string file, const ComponentRegistry& registry, AssetLibrary& assets)
      : doc_(std::move(doc)), file_(std::move(file)), registry_(registry), assets_(assets) {
    auto map = std::make_shared<TemplateMap>();
    std::vector<std::shared_ptr<JsonTemplate>> made;
    if (const json* ts = member(doc_, "templates")) {
      for (std::size_t i = 0; i < ts->size(); ++i) {
        const json& t = (*ts)[i];
        if (!t.is_object() || !t.contains("name") || !t["name"].is_string())
          throw SceneError(file_ + ": templates[" + std::to_string(i) + "]: needs a \"name\"");
        const std::string name = t["name"].get<std::string>();
        auto tmpl = std::make_shared<JsonTemplate>(name, t, file_, registry_, assets_);
        map->emplace(name, tmpl);
        made.push_back(tmpl);
      }
    }
    for (auto& t : made) t->setSiblings(map);
    templates_ = std::move(map);
  }

  void build(Engine& engine) const override {
    LoadContext ctx(engine, assets_, file_);
    ctx.templates = *templates_;
    Builder builder(registry_, ctx);
    if (const json* objs = member(doc_, "objects"))
      for (const json& node : *objs) builder.build(node, nullptr, "");
    ctx.resolveRefs();
  }

  /// Builds every template once, off-stage, so a broken template fails at load time.
  void checkTemplates(Engine& scratch) const {
    for (const auto& [name, t] : *templates_) t->build(scratch, nullptr);
  }

 private:
  json doc_;
  std::string file_;
  const ComponentRegistry& registry_;
  AssetLibrary& assets_;
  std::shared_ptr<const TemplateMap> templates_;
};

void checkTopLevel(const json& doc, const std::string& file) {
  expectObject(doc, file);
  static const std::set<std::string, std::less<>> kKeys = {"include", "templates", "objects",
                                                           "overrides", "comment"};
  for (const auto& [key, value] : doc.items()) {
    if (!kKeys.count(key)) throw SceneError(file + ": unknown key '" + key + "'");
    if (key != "comment" && !value.is_array())
      throw SceneError(file + ": '" + key + "' must be an array");
  }
}

/// Finds the node of an object by its path ("Cannon/Muzzle") among `objects`.
json* findNode(json& objects, std::string_view path, int depth = 0) {
  if (depth > kMaxObjectDepth || !objects.is_array()) return nullptr;
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (json& node : objects) {
    const json* name = node.is_object() ? member(node, "name") : nullptr;
    if (!name || !name->is_string() || name->get_ref<const std::string&>() != head) continue;
    if (slash == std::string_view::npos) return &node;
    if (!node.contains("children")) return nullptr;
    return findNode(node["children"], path.substr(slash + 1), depth + 1);
  }
  return nullptr;
}

void applyOverrides(json& doc, const std::string& file) {
  const json* overrides = member(doc, "overrides");
  if (!overrides) return;
  json& objects = doc["objects"];
  for (std::size_t i = 0; i < overrides->size(); ++i) {
    const json& o = (*overrides)[i];
    const std::string where = file + ": overrides[" + std::to_string(i) + "]";
    if (!o.is_object() || !o.contains("object") || !o["object"].is_string() ||
        !o.contains("component") || !o["component"].is_string() || !o.contains("fields") ||
        !o["fields"].is_object())
      throw SceneError(where + ": expected {\"object\": ..., \"component\": ..., \"fields\": {...}}");
    const std::string path = o["object"].get<std::string>();
    const std::string type = o["component"].get<std::string>();
    json* node = findNode(objects, path);
    if (!node) throw SceneError(where + ": no object named '" + path + "'");
    json* comp = nullptr;
    if (node->contains("components"))
      for (json& c : (*node)["components"])
        if (c.is_object() && c.contains("type") && c["type"] == type) comp = &c;
    if (!comp) throw SceneError(where + ": object '" + path + "' has no component '" + type + "'");
    for (const auto& [k, v] : o["fields"].items()) (*comp)[k] = v;
    (*comp)[kSourceKey] = file;  // a bad overridden value is the overriding file's fault
  }
}

}  // namespace

SceneLoader::SceneLoader(const ComponentRegistry& registry, AssetLibrary& assets,
                         std::filesystem::path scenesDir)
    : registry_(registry), assets_(assets), scenesDir_(std::move(scenesDir)) {}

namespace {

json resolveIncludes(json doc, const std::string& file, const std::filesystem::path& scenesDir,
                     int depth) {
  checkTopLevel(doc, file);
  const json* inc = member(doc, "include");
  if (!inc) return doc;
  if (depth >= kMaxIncludeDepth) throw SceneError(file + ": includes nest too deep");
  json objects = json::array();
  json templates = json::array();
  for (const json& name : *inc) {
    if (!name.is_string()) throw SceneError(file + ": 'include' takes file names");
    const std::string n = name.get<std::string>();
    if (n.find("..") != std::string::npos || (!n.empty() && n[0] == '/'))
      throw SceneError(file + ": include '" + n + "' must stay inside the scenes folder");
    const auto path = scenesDir / (n + ".json");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
      throw SceneError(file + ": include '" + n + "': cannot open " + path.string());
    json sub = resolveIncludes(parseFile(path), path.string(), scenesDir, depth + 1);
    if (sub.contains("overrides")) applyOverrides(sub, path.string());
    auto fromFile = [&](json node) {
      if (node.is_object() && !node.contains(kSourceKey)) node[kSourceKey] = path.string();
      return node;
    };
    for (auto& o : sub.value("objects", json::array())) objects.push_back(fromFile(o));
    for (auto& t : sub.value("templates", json::array())) templates.push_back(fromFile(t));
  }
  for (auto& o : doc.value("objects", json::array())) objects.push_back(o);
  for (auto& t : doc.value("templates", json::array())) templates.push_back(t);
  doc.erase("include");
  doc["objects"] = std::move(objects);
  doc["templates"] = std::move(templates);
  return doc;
}

}  // namespace

std::unique_ptr<SceneData> SceneLoader::readText(std::string_view text,
                                                 const std::string& label) const {
  try {
    return readChecked(text, label);
  } catch (const SceneError&) {
    throw;
  } catch (const std::exception& e) {
    // A shape the checks above did not foresee still names the file, never escapes raw.
    throw SceneError(label + ": " + e.what());
  }
}

std::unique_ptr<SceneData> SceneLoader::readChecked(std::string_view text,
                                                    const std::string& label) const {
  json doc = resolveIncludes(parseText(text, label), label, scenesDir_, 0);
  if (!doc.contains("objects")) doc["objects"] = json::array();
  applyOverrides(doc, label);
  auto scene = std::make_unique<JsonScene>(std::move(doc), label, registry_, assets_);
  {
    // Off-stage build: every type, field, reference and asset is checked here.
    Engine scratch;
    scene->build(scratch);
    scene->checkTemplates(scratch);
  }
  return scene;
}

std::unique_ptr<SceneData> SceneLoader::readFile(const std::filesystem::path& file) const {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SceneError(file.string() + ": cannot open the file");
  std::stringstream ss;
  ss << in.rdbuf();
  return readText(ss.str(), file.string());
}

std::unique_ptr<SceneData> SceneLoader::read(const std::string& name) const {
  return readFile(scenesDir_ / (name + ".json"));
}

SceneSource SceneLoader::source() const {
  return [this](const std::string& name) { return read(name); };
}

}  // namespace engine
