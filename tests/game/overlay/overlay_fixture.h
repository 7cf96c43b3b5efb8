#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/silent_backend.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/tween/tweens.h"
#include "game/overlay/camera_fade.h"
#include "game/overlay/gui_pause_button.h"
#include "game/overlay/gui_start_counter.h"
#include "game/overlay/overlay_components.h"
#include "tests/support/cannon_scene.h"
#include "tests/support/game_fixture.h"

namespace game {
/// Raises the overlay's signals as their owners do.
struct OverlaySignalsAccess {
  static void go() { CameraFade::raiseOnGo(); }
  static void start() { GuiStartCounter::raiseOnStart(); }
  static void pause() { GuiPauseButton::raiseOnClickedPause(); }
  static void mute() { GuiPauseButton::raiseOnClickedMute(); }
};
}  // namespace game

namespace testing_support {


/// Counts how often a no-argument event reached it.
struct Counter {
  int calls = 0;
  void hit() { ++calls; }
};

/// The game fixture with the overlay's behaviours registered and an immediate-mode GUI whose
/// draw list the tests read.
class OverlayFixture : public GameFixture {
 protected:
  OverlayFixture() {
    game::registerOverlayComponents(runtime().registry());
    if (!engine().module<engine::Gui>()) engine().addModule(std::make_unique<engine::Gui>(engine()));
  }

  [[nodiscard]] engine::Gui& gui() { return *engine().module<engine::Gui>(); }
  [[nodiscard]] engine::Tweens& tweens() { return *engine().module<engine::Tweens>(); }
  [[nodiscard]] engine::SilentBackend& audio() {
    return dynamic_cast<engine::SilentBackend&>(engine().module<engine::Audio>()->backend());
  }
  [[nodiscard]] std::vector<std::string> playedClips() {
    std::vector<std::string> out;
    for (const auto& r : audio().played()) out.push_back(r.clip);
    return out;
  }

  /// Loads a scene with a frame of `dt` (the fixture's `load` always runs a 1/60 s frame).
  void loadWith(std::string_view json, float dt) {
    engine().loadScene("Test", runtime().loader().readText(json, "test.json"));
    engine().input().beginFrame();
    engine().frame(dt);
  }
  /// One frame of exactly one physics step.
  void step(int n = 1) { frames(n, engine::Time::kFixedDelta); }

  /// Texts the last repaint pass drew, in drawing order.
  [[nodiscard]] std::vector<std::string> drawnTexts() {
    std::vector<std::string> out;
    for (const auto& c : gui().drawList().commands)
      if (c.kind == engine::DrawCommand::Kind::Text) out.push_back(c.text);
    return out;
  }
  [[nodiscard]] int drawnCount(std::string_view text) {
    const auto t = drawnTexts();
    return static_cast<int>(std::count(t.begin(), t.end(), text));
  }

  /// A press and a release at a screen pixel, in two frames.
  void click(float x, float y) {
    engine().input().beginFrame();
    engine().input().pointerDown(x, y);
    engine().frame(kFrame);
    engine().input().beginFrame();
    engine().input().pointerUp(x, y);
    engine().frame(kFrame);
  }

  /// Whether the GUI runs passes and draws; the first implementation was a placeholder that
  /// did neither. Asked before a test loads its scene (it runs one frame of its own).
  [[nodiscard]] bool guiDraws() {
    engine::Object& o = engine().createObject("GuiProbe");
    o.addComponent<Probe>();
    engine().finishCreation(o);
    frames(1);
    const bool drew = !gui().drawList().commands.empty();
    engine().destroy(o);
    frames(1);
    return drew;
  }

 private:
  struct Probe final : engine::Behaviour {
    void onGui() override {
      engine().module<engine::Gui>()->label({0, 0, 100, 40}, "probe", engine::GuiStyle{});
    }
  };
};

}  // namespace testing_support

/// Skips a test that needs the GUI to draw and hit-test.
#define SKIP_WITHOUT_GUI()                                                                   \
  do {                                                                                       \
    if (!guiDraws()) GTEST_SKIP() << "the immediate-mode GUI is still the drawing-free placeholder"; \
  } while (false)
