#pragma once

#include "engine/core/math.h"
#include "engine/core/module.h"
#include "engine/render/scene_drawing.h"

namespace engine {
class Engine;
}

namespace game {

struct PlayOptions;

/// Brings the player's sight options to the engine's drawing every frame, before the GUI
/// passes: the text size to the GUI's and the widgets' texts, and high contrast to the scene's
/// drawing (the blocks outlined, a dark layer between a level's backdrop and its field). The
/// options are read each frame, so a change from the pause screen shows at once; with both
/// off the drawing is left exactly as it was. A service of the engine, added with the game's.
class ContrastLook final : public engine::Module {
 public:
  /// The layer laid over a level's backdrop and scenery.
  static constexpr engine::Color kBackdropShade{0.05f, 0.02f, 0.09f, 0.62f};
  /// The band behind the HUD's score, clock and level name.
  static constexpr engine::Color kHudBand{0.09f, 0.04f, 0.14f, 1};
  /// The scene order from which a level's things are the field (blocks at 2, the beam at 0,
  /// the cannon above); the backdrop and scenery lie below it.
  static constexpr int kFieldOrder = 0;

  explicit ContrastLook(engine::Engine& engine) : engine_(engine) {}

  /// The scene drawing's emphasis for these options in a level (`inLevel`) or a menu.
  [[nodiscard]] static engine::SceneDrawing::Emphasis emphasisFor(const PlayOptions& options,
                                                                  bool inLevel);
  /// Whether the engine's settings ask for high contrast now (false without settings).
  [[nodiscard]] static bool highContrast(engine::Engine& engine);

  void lateUpdate(float scaledDelta) override;

 private:
  engine::Engine& engine_;
};

}  // namespace game
