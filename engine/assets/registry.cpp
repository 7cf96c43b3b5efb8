/*
 * Turns parsed JSON into typed component fields, and names the file, object and field when
 * something in it is wrong. ComponentRegistry::create finds the component type, runs the field
 * reader of each key, then the type's checks, and gives the finished component to its object.
 * Readers share one LoadContext: fieldName must be set before a reader runs, since fail() builds
 * its message from it. Object references and method calls are queued through deferRef and bound in
 * resolveRefs, once the objects exist. The queued functions hold the address of the field they
 * fill, so a component must stay where it is until then.
 */
#include "engine/assets/registry.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/assets/asset_library.h"
#include "engine/core/color_text.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/base/text_escape.h"

namespace engine {
namespace {

// The texts carry their article because they complete a sentence: "expected a string, got an
// array".
std::string kindOf(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a boolean";
    // The JSON library stores signed and unsigned integers as separate types; to a file author
    // they are the same.
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "an integer";
    case nlohmann::json::value_t::number_float: return "a number";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::array: return "an array";
    case nlohmann::json::value_t::object: return "an object";
    default: return "something else";
  }
}

/// "Target" for the mangled name of engine::test::Target: the class as a file author knows it.
std::string readableTypeName(std::string_view mangled) {
  // __cxa_demangle needs a NUL-terminated string, which a string_view does not promise.
  const std::string raw(mangled);
  int status = 0;
  // The demangler allocates its result with malloc, so it has to be released with free, not
  // delete.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(raw.c_str(), nullptr, nullptr, &status), std::free);
  // A name that cannot be demangled is shown as it came.
  std::string name = status == 0 && demangled ? std::string(demangled.get()) : raw;
  if (const auto colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
  return name;
}

// Does not return, so a reader may use the value as the checked type right after the call.
[[noreturn]] void wrongType(const nlohmann::json& j, const char* expected, LoadContext& ctx) {
  ctx.fail(std::string("expected ") + expected + ", got " + kindOf(j));
}

// Reads through double to catch what a float cannot hold: 1e39 is a fine double but is beyond the
// largest float, so it fails here instead of being narrowed. Integers are accepted too.
float number(const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_number()) wrongType(j, "a number", ctx);
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max())
    ctx.fail("number out of range");
  return static_cast<float>(d);
}

// Reads an array of `min` to `max` numbers. Callers index the result up to `min` without checking,
// and must test size() for the optional ones after it. A bad element fails under the name of the
// whole field, without its index.
std::vector<float> numbers(const nlohmann::json& j, std::size_t min, std::size_t max,
                           const char* expected, LoadContext& ctx) {
  if (!j.is_array()) wrongType(j, expected, ctx);
  if (j.size() < min || j.size() > max)
    ctx.fail(std::string("expected ") + expected + ", got " + std::to_string(j.size()) +
             (j.size() == 1 ? " element" : " elements"));
  std::vector<float> out;
  for (const auto& e : j) out.push_back(number(e, ctx));
  return out;
}

}  // namespace

// --- LoadContext ----------------------------------------------------------------------------

// Names come from the file: escaped, and cut where a hostile file makes them long.
std::string LoadContext::where() const {
  constexpr std::size_t kNameLength = 120;
  std::string w = escaped(file_, kMessageLength);
  // An empty name leaves its part out, so the message shrinks to the file alone while no object is
  // being read.
  if (!objectName.empty()) w += ": object " + quote(objectName, kNameLength);
  if (!fieldName.empty()) w += ", field " + quote(fieldName, kNameLength);
  return w;
}

void LoadContext::fail(const std::string& what) const {
  // `what` may carry file text its maker did not quote (an asset loader's path, say).
  throw SceneError(where() + ": " + escaped(what, kMessageLength));
}

// The position is copied now: when resolveRefs runs, the context has long moved on to other
// objects, and a failure must name the field that holds the reference.
void LoadContext::deferRef(std::string path, std::function<void(Object&)> bind) {
  deferred_.push_back({std::move(path), file_, objectName, fieldName, std::move(bind)});
}

// emplace keeps the first entry, so a second object with the same path is still built but cannot
// be reached by that path. The maps hold plain pointers; the objects have to live until
// resolveRefs is done.
void LoadContext::addObject(const std::string& path, Object& o) {
  byPath_.emplace(path, &o);
  byName_.emplace(o.name(), &o);  // the first of a name wins
}

void LoadContext::resolveRefs() {
  for (auto& d : deferred_) {
    // A path from the root of this build is tried first, then a plain name within it, then the
    // whole engine. A template's own "Muzzle" therefore wins over one already in the running
    // scene. "Cannon/Muzzle" is not looked for in the engine, because of its slash.
    Object* target = nullptr;
    if (auto it = byPath_.find(d.path); it != byPath_.end()) target = it->second;
    else if (auto n = byName_.find(d.path); n != byName_.end()) target = n->second;
    else if (d.path.find('/') == std::string::npos) target = engine_.findByName(d.path);
    // Put back before both fail and bind, since a bind function may fail through this context as
    // well.
    file_ = d.file;
    objectName = d.objectName;
    fieldName = d.fieldName;
    if (!target) fail("no object named " + quote(d.path));
    d.bind(*target);
  }
  // Emptied so that a second call does not bind the same fields again.
  deferred_.clear();
  objectName.clear();
  fieldName.clear();
}

// --- readers --------------------------------------------------------------------------------

void readField(const nlohmann::json& j, bool& out, LoadContext& ctx) {
  if (!j.is_boolean()) wrongType(j, "true or false", ctx);
  out = j.get<bool>();
}

void readField(const nlohmann::json& j, int& out, LoadContext& ctx) {
  // Goes by how the number is stored: 3.0 is a floating-point value in JSON and is refused.
  if (!j.is_number_integer()) wrongType(j, "an integer", ctx);
  const auto v = j.get<std::int64_t>();
  // Must look at the unsigned value: 2^64 - 1 turns into -1 in `v` and would pass the range test
  // below.
  if (j.is_number_unsigned() && j.get<std::uint64_t>() > std::numeric_limits<int>::max())
    ctx.fail("integer out of range");
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    ctx.fail("integer out of range");
  out = static_cast<int>(v);
}

void readField(const nlohmann::json& j, float& out, LoadContext& ctx) { out = number(j, ctx); }

void readField(const nlohmann::json& j, std::string& out, LoadContext& ctx) {
  if (!j.is_string()) wrongType(j, "a string", ctx);
  out = j.get<std::string>();
}

void readField(const nlohmann::json& j, Vec2& out, LoadContext& ctx) {
  const auto v = numbers(j, 2, 2, "an array of 2 numbers", ctx);
  out = {v[0], v[1]};
}

void readField(const nlohmann::json& j, Vec3& out, LoadContext& ctx) {
  // Two numbers leave z at 0: [3, 4] reads as (3, 4, 0). A caller for whom 0 is the wrong default,
  // such as a scale, has to correct it afterwards.
  const auto v = numbers(j, 2, 3, "an array of 2 or 3 numbers", ctx);
  out = {v[0], v[1], v.size() > 2 ? v[2] : 0.0f};
}

void readField(const nlohmann::json& j, Rect& out, LoadContext& ctx) {
  const auto v = numbers(j, 4, 4, "an array of 4 numbers", ctx);
  out = {v[0], v[1], v[2], v[3]};
}

void readField(const nlohmann::json& j, Color& out, LoadContext& ctx) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    const auto color = parseHexColor(s);
    if (!color) ctx.fail("expected a colour like \"#ff8800\" or \"#ff880080\", got " + quote(s));
    out = *color;
    return;
  }
  const auto v = numbers(j, 3, 4, "a colour (\"#rrggbb\" or 3 or 4 numbers)", ctx);
  // Three numbers give an opaque colour: [1, 0.5, 0] gets alpha 1.
  out = {v[0], v[1], v[2], v.size() > 3 ? v[3] : 1.0f};
}

// null clears the reference at once; a name leaves `out` as it was until resolveRefs binds it.
void readField(const nlohmann::json& j, ObjectRef& out, LoadContext& ctx) {
  if (j.is_null()) {
    out.reset();
    return;
  }
  if (!j.is_string()) wrongType(j, "an object name", ctx);
  ctx.deferRef(j.get<std::string>(), [&out](Object& o) { out = ObjectRef(&o); });
}

void readComponentRef(const nlohmann::json& j, ObjectRef& out, LoadContext& ctx,
                      std::function<bool(Object&)> hasComponent, std::string_view typeName) {
  if (j.is_null()) {
    out.reset();
    return;
  }
  if (!j.is_string()) wrongType(j, "an object name", ctx);
  const std::string path = j.get<std::string>();
  // Made readable here and captured by value, because the string_view need not last until the
  // reference is resolved.
  const std::string type = readableTypeName(typeName);
  ctx.deferRef(path, [&out, &ctx, path, type, has = std::move(hasComponent)](Object& o) {
    // Whether the target has the component can be asked only now: while fields are being read, the
    // target may not exist yet or may still lack its components.
    if (!has(o)) ctx.fail("object " + quote(path) + " has no " + type + " component");
    out = ObjectRef(&o);
  });
}

void readField(const nlohmann::json& j, TemplateRef& out, LoadContext& ctx) {
  if (j.is_null()) {
    out.reset();
    return;
  }
  if (!j.is_string()) wrongType(j, "a template name", ctx);
  const auto name = j.get<std::string>();
  // Unlike objects, templates are looked up at once, so ctx.templates has to be filled before the
  // first component is built.
  const auto it = ctx.templates.find(name);
  if (it == ctx.templates.end()) ctx.fail("no template named " + quote(name));
  out = it->second;
}

void readField(const nlohmann::json& j, std::function<void()>& out, LoadContext& ctx) {
  if (!j.is_object()) wrongType(j, R"(a method call {"target": ..., "method": ...})", ctx);
  // Empty strings stand for keys not given. That works because the loop refuses an empty value.
  std::string target, component, method;
  for (const auto& [key, value] : j.items()) {
    std::string* part = key == "target"      ? &target
                        : key == "component" ? &component
                        : key == "method"    ? &method
                                             : nullptr;
    if (!part)
      ctx.fail("unknown key " + quote(key) + " (a method call has target, component, method)");
    if (!value.is_string() || value.get_ref<const std::string&>().empty())
      ctx.fail(quote(key) + ": expected a name, got " +
               (value.is_string() ? std::string("an empty string") : kindOf(value)));
    *part = value.get<std::string>();
  }
  if (target.empty()) ctx.fail(R"(a method call needs a "target")");
  if (method.empty()) ctx.fail(R"(a method call needs a "method")");
  const ComponentRegistry* registry = ctx.registry;
  // Only create sets the registry, and the lookup below and the deferred binding both need it.
  if (!registry) ctx.fail("a method call can only be read while building components");
  // What the registry alone can tell fails here, before any object exists.
  if (!component.empty()) {
    const ComponentRegistry::Type* type = registry->find(component);
    if (!type) ctx.fail("unknown component type " + quote(component));
    if (!type->methods.count(method))
      ctx.fail(escaped(component) + " has no method " + quote(method));
  }
  // Stays empty until resolveRefs binds it; calling it before then would throw
  // std::bad_function_call.
  out = nullptr;
  ctx.deferRef(target, [&out, &ctx, registry, component, method](Object& o) {
    // With no component named, a missing method shows up only here, when the target's components
    // can be searched. bindMethod gives the reason in `why`.
    std::string why;
    out = registry->bindMethod(o, component, method, &why);
    if (!out) ctx.fail(why);
  });
}

std::shared_ptr<const void> readAsset(const nlohmann::json& j, std::type_index type,
                                      LoadContext& ctx) {
  if (j.is_null()) return nullptr;
  if (!j.is_string()) wrongType(j, "an asset name", ctx);
  // The type check stays outside the try: its error already names the position and would get it a
  // second time from the catch. Errors of the library know only the asset, so they gain file,
  // object and field here.
  try {
    return ctx.assets().get(type, j.get<std::string>());
  } catch (const std::exception& e) {
    ctx.fail(e.what());
  }
}

void readAssetName(const nlohmann::json& j, std::string& out, std::type_index type,
                   LoadContext& ctx) {
  if (j.is_null()) {
    out.clear();
    return;
  }
  if (!j.is_string()) wrongType(j, "an asset name", ctx);
  out = j.get<std::string>();
  // Loaded now, though the name is what is kept: the cache serves the later use, and a missing
  // asset fails here instead of at its first use.
  if (!out.empty()) (void)readAsset(j, type, ctx);
}

void requireEntries(std::size_t has, std::size_t needed, std::string_view noun, LoadContext& ctx) {
  if (has < needed)
    ctx.fail("needs " + std::to_string(needed) + " " + std::string(noun) +
             (needed == 1 ? "" : "s") + ", has " + std::to_string(has));
}

// A number counts only if it is listed: with the values 0 and 1 known, 2 fails. The enum reader
// casts the result without a further check and relies on this.
int readEnum(const nlohmann::json& j, const std::vector<std::pair<std::string, int>>& names,
             LoadContext& ctx) {
  if (j.is_number_integer()) {
    // An unsigned value past the signed range would wrap: 2^64 - 1 must not read as -1.
    if (j.is_number_unsigned() && j.get<std::uint64_t>() > std::numeric_limits<int>::max())
      ctx.fail("no value " + std::to_string(j.get<std::uint64_t>()));
    const auto v = j.get<std::int64_t>();
    for (const auto& [n, value] : names)
      if (value == v) return value;
    ctx.fail("no value " + std::to_string(v));
  }
  if (!j.is_string()) wrongType(j, "a name", ctx);
  const auto s = j.get<std::string>();
  for (const auto& [n, value] : names)
    if (n == s) return value;
  // The message lists the known names in table order, so the author can pick the right one.
  std::string known;
  for (const auto& [n, value] : names) known += (known.empty() ? "" : ", ") + n;
  ctx.fail("unknown value " + quote(s) + " (one of: " + known + ")");
}

// Separate from readArray so that a vector can be sized before its elements are read. Growing it
// during the read would move elements whose addresses deferred references hold.
std::size_t arraySize(const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_array()) wrongType(j, "an array", ctx);
  return j.size();
}

void readArray(const nlohmann::json& j, LoadContext& ctx,
               const std::function<void(const nlohmann::json&, std::size_t)>& each) {
  // Kept aside because the name is rebuilt for each element and nested arrays add to it: the first
  // entry of the third element reads as "Type.field[2][0]".
  const std::string field = ctx.fieldName;
  for (std::size_t i = 0; i < j.size(); ++i) {
    ctx.fieldName = field + "[" + std::to_string(i) + "]";
    each(j[i], i);
  }
  // Restored so that a later failure names the whole field and not its last element.
  ctx.fieldName = field;
}

// --- registry -------------------------------------------------------------------------------

const ComponentRegistry::Type* ComponentRegistry::find(std::string_view name) const {
  // The pointer stays valid while more types are added, since a std::map does not move its
  // entries.
  const auto it = types_.find(name);
  return it == types_.end() ? nullptr : &it->second;
}

Component& ComponentRegistry::create(const std::string& name, const nlohmann::json& j, Object& o,
                                     LoadContext& ctx) const {
  const Type* type = find(name);
  if (!type) {
    ctx.fieldName = "type";
    ctx.fail("unknown component type " + quote(name));
  }
  std::unique_ptr<Component> c = type->make();
  // Remembers the name used in the file, so typeNameOf can tell apart two names registered for one
  // class.
  c->typeName_ = name;
  ctx.registry = this;
  for (const auto& [key, value] : j.items()) {
    if (key == "type" || key == "$file") continue;  // "$file": where the loader found it
    ctx.fieldName = name + "." + key;
    const auto f = type->fields.find(key);
    if (f == type->fields.end()) ctx.fail("unknown field");
    f->second(*c, value, ctx);
  }
  // Runs after the last field, so a check may compare fields with each other. It runs for absent
  // fields too, which is how `required` notices them.
  for (const auto& [field, check] : type->checks) {
    ctx.fieldName = name + "." + field;
    check(*c, j, ctx);
  }
  ctx.fieldName.clear();
  // Reached only when the fields and checks have passed; a failure before this destroys the
  // component and leaves the object without it. Moving the unique_ptr does not move the component,
  // so the field addresses held by deferred references stay right.
  return o.addComponent(std::move(c), type->hooks);
}

void ComponentRegistry::requireGiven(const std::string& key, const nlohmann::json& j,
                                     LoadContext& ctx) {
  const auto it = j.find(key);
  if (it == j.end() || it->is_null()) ctx.fail("not set; the component cannot work without it");
}

const std::string* ComponentRegistry::typeNameOf(const Component& c) const {
  if (!c.typeName().empty() && find(c.typeName())) return &c.typeName();
  // For components made in code: typeid gives the dynamic class, and byType_ the first name it was
  // registered under.
  const auto it = byType_.find(std::type_index(typeid(c)));
  return it == byType_.end() ? nullptr : &it->second;
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the order the files write them in
std::function<void()> ComponentRegistry::bindMethod(Object& target, std::string_view component,
                                                    std::string_view method,
                                                    std::string* whyNot) const {
  bool named = false;  // a component of the asked-for type is there
  for (const auto& c : target.components()) {
    const std::string* name = typeNameOf(*c);
    if (!name || (!component.empty() && *name != component)) continue;
    named = true;
    const auto& methods = find(*name)->methods;
    const auto m = methods.find(method);
    if (m == methods.end()) {
      // A named component without the method ends the search. With no name given, a later
      // component of the target may still have it.
      if (!component.empty()) break;
      continue;
    }
    // The target by handle and the component looked up per call: a call never outlives them.
    return [ref = ObjectRef(&target), bound = m->second] {
      Object* o = ref.get();
      if (!o) return;
      if (Component* found = bound.find(*o)) bound.call(*found);
    };
  }
  // Three causes are told apart: no component offers the method, the named component is not there,
  // or it is there without the method.
  if (whyNot) {
    const std::string object = "object " + quote(target.name());
    if (component.empty())
      *whyNot = "no component of " + object + " has a method " + quote(method);
    else if (!named)
      *whyNot = object + " has no " + escaped(component) + " component";
    else
      *whyNot = escaped(component) + " has no method " + quote(method);
  }
  // An empty function tests as false, which is how the caller sees that nothing was bound.
  return {};
}

}  // namespace engine
