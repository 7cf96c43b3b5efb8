#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/delegate.h"
#include "engine/core/static_event.h"
#include "engine/gui/style.h"

namespace engine {
class Texture;
}

namespace game {

/// The level's loading screen and fade from black. Covers the screen for 3 s of real time, then
/// fades the scene in from black over 1 s and raises OnGo, once per level scene.
class CameraFade final : public engine::Behaviour {
 public:
  using FadeAction = engine::Delegate<void()>;
  static inline thread_local engine::StaticEvent<CameraFade> OnGo;

  /// Real seconds the loading screen stays.
  static constexpr float kLoadingSeconds = 3;
  /// Seconds of the fade from black.
  static constexpr float kFadeSeconds = 1;

  /// The band across the middle of the loading screen.
  std::shared_ptr<const engine::Texture> LoadingTexture;
  /// The full-screen background behind the band.
  std::shared_ptr<const engine::Texture> BackBroundTexture;
  /// The band's word: its letters (Z1) and their dark rim (Z0).
  engine::GuiStyle LoadingStyleZ1, LoadingStyleZ0;

  static void AutoResize(int screenWidth, int screenHeight);

  void start() override;
  void update() override;
  void onGui() override;

  /// The loading screen is still drawn.
  [[nodiscard]] bool loading() const { return isBlack; }
  [[nodiscard]] float timeCounter() const { return tmpTimeCounter; }

 private:
  friend struct OverlaySignalsAccess;  // lets tests raise the signal as the fade would
  static void raiseOnGo() { OnGo.raise(); }

  bool enable = false;
  float tmpTimeCounter = kLoadingSeconds;
  bool isBlack = false;
};

}  // namespace game
