#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/assets/asset_library.h"
#include "engine/assets/registry.h"
#include "engine/assets/scene_loader.h"
#include "engine/core/engine.h"

namespace engine {

struct RuntimeOptions {
  std::filesystem::path assetDir;  ///< holds scenes/, sounds/, art/, skins/, input.json
  bool headless = true;            ///< silent audio, no devices; else the sound device if any
  std::uint64_t seed = 1;
  bool debugView = false;
  /// The GUI lays text out with the real fonts, the ones the renderer draws with, so a run
  /// without pictures places every control where the window would. Off: the GUI's quick guess
  /// (tests).
  bool fontMeasure = false;
  /// The engine's own diagnostics (no sound device, say); unset: standard error.
  std::function<void(std::string_view)> diagnostics;
};

/// The engine put together: the asset library with its loaders (sounds, pictures, skins,
/// fonts), the component registry with every engine component, the scene loader, the input
/// mapping from assetDir/input.json (the defaults when there is none), and the engine with its
/// modules, each made here and in this order: physics, tweens, audio, music, the debug view,
/// the GUI, the widgets, the screen notice, the particle system and the scene's drawing (see
/// Frame for who draws what, whichever order they were made in), then the string table
/// (engine::Strings, a service without hooks, empty until the game uses a language). A missing
/// default font throws std::runtime_error when `fontMeasure` is asked for. The game adds its
/// own components to `registry()`, its services and its scene list to the engine. A bad
/// input.json throws InputMappingError.
class Runtime {
 public:
  explicit Runtime(const RuntimeOptions& options);
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;
  ~Runtime();

  [[nodiscard]] Engine& engine() { return *engine_; }
  [[nodiscard]] AssetLibrary& assets() { return assets_; }
  [[nodiscard]] ComponentRegistry& registry() { return registry_; }
  [[nodiscard]] const SceneLoader& loader() const { return loader_; }
  [[nodiscard]] const std::filesystem::path& assetDir() const { return assetDir_; }

 private:
  std::filesystem::path assetDir_;
  AssetLibrary assets_;
  ComponentRegistry registry_;
  SceneLoader loader_;
  std::unique_ptr<Engine> engine_;  // last member: it goes first, while assets still exist
};

/// Adds every engine component type (colliders, audio sources, cameras, sprites, lines, text
/// labels, animators, particle effects) to the registry.
void registerEngineComponents(ComponentRegistry& registry);

}  // namespace engine
