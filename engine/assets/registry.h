#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace engine {

class AssetLibrary;
class ComponentRegistry;

/// State of one scene (or template) build: where we are, for error messages, and the object
/// references that resolve once every object exists.
class LoadContext {
 public:
  LoadContext(Engine& engine, AssetLibrary& assets, std::string file)
      : engine_(engine), assets_(assets), file_(std::move(file)) {}

  [[nodiscard]] Engine& engine() const { return engine_; }
  [[nodiscard]] AssetLibrary& assets() const { return assets_; }
  [[nodiscard]] const std::string& file() const { return file_; }
  /// The file the current object came from (an included file names itself in messages).
  void setFile(std::string file) { file_ = std::move(file); }

  /// Where the reader is: set by the loader around each object and field.
  std::string objectName;
  std::string fieldName;
  /// Throws SceneError "FILE: object 'O', field 'F': what".
  [[noreturn]] void fail(const std::string& what) const;
  [[nodiscard]] std::string where() const;

  /// Resolves `path` (an object name, or "Parent/Child") once the whole scene is built, then
  /// calls `bind` with the object found; a name that matches nothing fails naming this field.
  void deferRef(std::string path, std::function<void(Object&)> bind);
  /// Templates of the scene, by name.
  std::map<std::string, TemplateRef, std::less<>> templates;
  /// Objects of this build by path from its root ("Cannon/Muzzle") and by plain name.
  void addObject(const std::string& path, Object& o);
  /// Resolves every deferred reference; called by the loader.
  void resolveRefs();
  /// The registry building the current component (set by ComponentRegistry::create); method
  /// bindings look up method tables through it.
  const ComponentRegistry* registry = nullptr;

 private:
  struct Deferred {
    std::string path, file, objectName, fieldName;
    std::function<void(Object&)> bind;
  };
  Engine& engine_;
  AssetLibrary& assets_;
  std::string file_;
  std::vector<Deferred> deferred_;
  std::map<std::string, Object*, std::less<>> byPath_;
  std::map<std::string, Object*, std::less<>> byName_;
};

// --- field readers: one overload per authored field type ---------------------------------------
void readField(const nlohmann::json& j, bool& out, LoadContext& ctx);
void readField(const nlohmann::json& j, int& out, LoadContext& ctx);
void readField(const nlohmann::json& j, float& out, LoadContext& ctx);
void readField(const nlohmann::json& j, std::string& out, LoadContext& ctx);
void readField(const nlohmann::json& j, Vec2& out, LoadContext& ctx);
void readField(const nlohmann::json& j, Vec3& out, LoadContext& ctx);
void readField(const nlohmann::json& j, Color& out, LoadContext& ctx);
void readField(const nlohmann::json& j, Rect& out, LoadContext& ctx);
void readField(const nlohmann::json& j, ObjectRef& out, LoadContext& ctx);
void readField(const nlohmann::json& j, TemplateRef& out, LoadContext& ctx);
/// A call to a registered method, bound by name once the scene's objects exist:
///   {"target": "Manager", "component": "GuiManager", "method": "OnRepeat"}
/// "component" is optional: the first component of the target whose type has that method. An
/// unknown object, component or method fails the load. See ComponentRegistry::bindMethod.
void readField(const nlohmann::json& j, std::function<void()>& out, LoadContext& ctx);
/// A component on a referenced object; fails when the object lacks one.
void readComponentRef(const nlohmann::json& j, ObjectRef& out, LoadContext& ctx,
                      std::function<bool(Object&)> hasComponent, std::string_view typeName);
/// An asset by name from the library.
std::shared_ptr<const void> readAsset(const nlohmann::json& j, std::type_index type,
                                      LoadContext& ctx);
/// The name of an asset that is kept as a name and loaded where it is used (a sprite's picture,
/// an animator's): the library loads it now, so a missing one fails the load. null or "" is
/// none.
void readAssetName(const nlohmann::json& j, std::string& out, std::type_index type,
                   LoadContext& ctx);
template <class T>
void readAssetName(const nlohmann::json& j, std::string& out, LoadContext& ctx) {
  readAssetName(j, out, std::type_index(typeid(T)), ctx);
}
/// Fails unless a list the code reads by index has `needed` entries of what `noun` names:
/// "needs 8 clips, has 6" for ("clip", 8).
void requireEntries(std::size_t has, std::size_t needed, std::string_view noun, LoadContext& ctx);
/// An enumeration given by name or by number.
int readEnum(const nlohmann::json& j, const std::vector<std::pair<std::string, int>>& names,
             LoadContext& ctx);
/// The elements of an array, each read by `each`.
void readArray(const nlohmann::json& j, LoadContext& ctx,
               const std::function<void(const nlohmann::json&, std::size_t)>& each);
std::size_t arraySize(const nlohmann::json& j, LoadContext& ctx);

/// Names of an enumeration, for the files: specialise for every authored enum.
template <class E>
struct EnumNames;

template <class T>
void readField(const nlohmann::json& j, Ref<T>& out, LoadContext& ctx) {
  readComponentRef(
      j, out.object(), ctx, [](Object& o) { return o.getComponent<T>() != nullptr; },
      typeid(T).name());
}

template <class T>
void readField(const nlohmann::json& j, std::shared_ptr<const T>& out, LoadContext& ctx) {
  out = std::static_pointer_cast<const T>(readAsset(j, std::type_index(typeid(T)), ctx));
}

template <class E>
  requires std::is_enum_v<E>
void readField(const nlohmann::json& j, E& out, LoadContext& ctx) {
  out = static_cast<E>(readEnum(j, EnumNames<E>::names(), ctx));
}

template <class T>
void readField(const nlohmann::json& j, std::vector<T>& out, LoadContext& ctx) {
  out.clear();
  out.resize(arraySize(j, ctx));
  readArray(j, ctx, [&](const nlohmann::json& e, std::size_t i) { readField(e, out[i], ctx); });
}

/// Every component type the data files may name, with its authored fields. Fields not given
/// in a file keep the defaults of the class's member initialisers; an unknown type or field,
/// or a value of the wrong type, fails the load naming the file, the object and the field.
class ComponentRegistry {
 public:
  using FieldReader = std::function<void(Component&, const nlohmann::json&, LoadContext&)>;
  /// A method that scene files may bind by name (click bindings).
  struct Method {
    std::function<void(Component&)> call;
    /// The component of the registered type on an object, or nullptr: bound calls look it up
    /// afresh every time.
    std::function<Component*(Object&)> find;
  };
  /// A check of a whole component once its fields are read, failing through the context; it
  /// sees the component's entry in the file as well.
  using Check = std::function<void(const Component&, const nlohmann::json&, LoadContext&)>;
  struct Type {
    std::function<std::unique_ptr<Component>()> make;
    unsigned hooks = 0;
    std::map<std::string, FieldReader, std::less<>> fields;
    std::map<std::string, Method, std::less<>> methods;
    std::vector<std::pair<std::string, Check>> checks;  // by the field a failure names
  };

  template <class T>
  class Entry {
   public:
    explicit Entry(Type& type) : type_(type) {}
    template <class M>
    Entry& field(std::string name, M T::*member) {
      type_.fields[std::move(name)] = [member](Component& c, const nlohmann::json& j,
                                               LoadContext& ctx) {
        readField(j, static_cast<T&>(c).*member, ctx);
      };
      return *this;
    }
    /// A field read by hand (a value that is not a plain member).
    Entry& custom(std::string name, std::function<void(T&, const nlohmann::json&, LoadContext&)> f) {
      type_.fields[std::move(name)] = [f = std::move(f)](Component& c, const nlohmann::json& j,
                                                         LoadContext& ctx) {
        f(static_cast<T&>(c), j, ctx);
      };
      return *this;
    }
    /// A check that runs once every field given is read, also when `field` is not given (a list
    /// the code indexes must be long enough, say); its failure names `field`.
    Entry& check(std::string field, std::function<void(const T&, LoadContext&)> f) {
      type_.checks.emplace_back(
          std::move(field),
          [f = std::move(f)](const Component& c, const nlohmann::json&, LoadContext& ctx) {
            f(static_cast<const T&>(c), ctx);
          });
      return *this;
    }
    /// A field the component cannot work without (a reference it follows every frame, say): a
    /// file that leaves it out or gives null fails the load naming it. Checked in the order
    /// of the other checks.
    Entry& required(std::string field) {
      Check given = [key = field](const Component&, const nlohmann::json& j, LoadContext& ctx) {
        requireGiven(key, j, ctx);
      };
      type_.checks.emplace_back(std::move(field), std::move(given));
      return *this;
    }
    /// A method without arguments that scene files may bind by name.
    Entry& method(std::string name, void (T::*fn)()) {
      type_.methods[std::move(name)] = {
          [fn](Component& c) { (static_cast<T&>(c).*fn)(); },
          [](Object& o) -> Component* { return o.getComponent<T>(); }};
      return *this;
    }

   private:
    Type& type_;
  };

  template <class T>
  Entry<T> add(std::string name) {
    byType_.emplace(std::type_index(typeid(T)), name);
    Type& t = types_[name];
    t.make = [] { return std::make_unique<T>(); };
    if constexpr (std::is_base_of_v<Behaviour, T>) t.hooks = hookBitsOf<T>();
    return Entry<T>(t);
  }

  [[nodiscard]] const Type* find(std::string_view name) const;
  /// Makes a component of that type, reads its fields from `j` and adds it to `o`.
  Component& create(const std::string& name, const nlohmann::json& j, Object& o,
                    LoadContext& ctx) const;

  /// Binds method `method` of a component on `target`: the first component whose type is
  /// `component`, or with an empty `component` the first whose type has that method.
  /// Components made in code count by their C++ type. The call holds the target by ObjectRef
  /// and finds the component each time, so once the target is gone it does nothing. Returns an
  /// empty function when there is no such method, saying why in `whyNot` if given.
  [[nodiscard]] std::function<void()> bindMethod(Object& target, std::string_view component,
                                                 std::string_view method,
                                                 std::string* whyNot = nullptr) const;
  /// The registered name of a component's type: the one it was made under, else its C++
  /// type's; nullptr for an unregistered type.
  [[nodiscard]] const std::string* typeNameOf(const Component& c) const;

 private:
  static void requireGiven(const std::string& key, const nlohmann::json& j, LoadContext& ctx);

  std::map<std::string, Type, std::less<>> types_;
  std::map<std::type_index, std::string> byType_;  // the first name registered for each class
};

}  // namespace engine
