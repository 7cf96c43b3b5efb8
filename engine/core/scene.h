#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

class Engine;
class Object;

/// A bad scene or asset file. The message names the file, the object and the field.
class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// An authored object that code copies at run time.
class Template {
 public:
  virtual ~Template() = default;
  /// Builds a fresh copy (no hooks run yet), under `parent` if given.
  virtual Object& build(Engine& engine, Object* parent) const = 0;
  [[nodiscard]] virtual const std::string& name() const = 0;
};
using TemplateRef = std::shared_ptr<const Template>;

/// A scene read and checked, ready to be built. Building creates the objects and wires their
/// fields; the engine runs the hooks afterwards.
class SceneData {
 public:
  virtual ~SceneData() = default;
  virtual void build(Engine& engine) const = 0;
};

/// Reads the scene of that name; throws SceneError when it cannot.
using SceneSource = std::function<std::unique_ptr<SceneData>(const std::string& name)>;

}  // namespace engine
