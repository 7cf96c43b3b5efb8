#include "game/overlay/camera_fade.h"

#include "engine/assets/strings.h"
#include "engine/core/engine.h"
#include "engine/gui/gui.h"
#include "engine/tween/tweens.h"
#include "game/overlay/auto_resize.h"
#include "game/overlay/loading_words.h"

namespace game {

void CameraFade::AutoResize(int screenWidth, int screenHeight) {
  game::AutoResize(screenWidth, screenHeight);
}

void CameraFade::start() {
  isBlack = true;
  enable = true;
}

void CameraFade::update() {
  if (!enable) return;
  // Real time, so no time scale stretches the loading screen.
  tmpTimeCounter -= engine().time().unscaledDeltaTime;
  if (tmpTimeCounter < 0 && enable) {
    tmpTimeCounter = 0;
    enable = false;
    isBlack = false;
    if (auto* tweens = engine().module<engine::Tweens>()) {
      // A fresh, clear layer first: the menu's fade to black may have left it opaque, and a
      // fade from opaque goes back to what it was before.
      engine::CameraFadeLayer& fade = tweens->cameraFade();
      fade.setAlpha(0);
      fade.fadeFrom(1, kFadeSeconds);
    }
    OnGo.raise();
  }
}

void CameraFade::onGui() {
  AutoResize(kReferenceResolution.width, kReferenceResolution.height);
  if (!isBlack) return;
  auto* gui = engine().module<engine::Gui>();
  if (!gui) return;
  // Stretched over the whole screen, as the rest of the overlay is.
  if (BackBroundTexture) gui->drawTexture({0, 0, 1920, 1080}, BackBroundTexture);
  if (LoadingTexture) {
    constexpr engine::Rect kBand{0, 450, 1920, 200};
    gui->drawTexture(kBand, LoadingTexture);
    LoadingWords::draw(*gui, engine::Strings::of(engine()), kBand, LoadingStyleZ1, LoadingStyleZ0);
  }
  // In front of the countdown, the score and the pause buttons, which keep depth 0.
  gui->setDepth(-3);
}

}  // namespace game
