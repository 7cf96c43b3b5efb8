#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/delegate.h"
#include "engine/core/math.h"
#include "engine/core/static_event.h"
#include "game/overlay/auto_resize.h"

namespace engine {
class Texture;
struct GuiSkin;
}  // namespace engine

namespace game {

/// The in-level pause, menu and mute buttons in the top-right corner; each click becomes a
/// static event. Hidden on a television, where keys take their place. The "Pause" button of the
/// input mapping (P, Pause, the pad's Start, a remote's menu key) and losing the window's focus
/// during play press the pause button, buttons hidden or not; the pause screen's own buttons
/// (GuiPauseMenu) press pause and menu.
class GuiPauseButton final : public engine::Behaviour {
 public:
  using ClickAction = engine::Delegate<void()>;

  /// The buttons are drawn and can be clicked.
  static inline thread_local bool IsShowing = false;
  /// The level is paused.
  static inline thread_local bool IsPause = false;

  static inline thread_local engine::StaticEvent<GuiPauseButton> OnClickedPause;
  static inline thread_local engine::StaticEvent<GuiPauseButton> OnClickedMenu;
  static inline thread_local engine::StaticEvent<GuiPauseButton> OnClickedMute;

  static constexpr engine::Rect kPauseRect{1790, 20, 128, 128};
  static constexpr engine::Rect kMenuRect{1660, 20, 128, 128};
  static constexpr engine::Rect kMuteRect{1530, 20, 128, 128};

  /// The look of the three buttons.
  std::shared_ptr<const engine::GuiSkin> myGUISkin;
  std::shared_ptr<const engine::Texture> Mute;
  std::shared_ptr<const engine::Texture> Menu;
  std::shared_ptr<const engine::Texture> Pause;

  static void AutoResize(int screenWidth, int screenHeight);

  void start() override;
  void update() override;
  void onGui() override;

  /// Set up for a television: the buttons never show.
  [[nodiscard]] bool television() const { return isTv; }

  /// The input mapping's button that presses pause.
  static constexpr const char* kPauseButton = "Pause";
  /// Whether the pause key counts now: while the buttons show and the countdown is over, so
  /// from the start of play to the level's end.
  [[nodiscard]] static bool pauseKeyWorks();
  /// Presses pause as the pause key does, while it counts (see pauseKeyWorks): for an input
  /// that stands in for the key, like a switch held down.
  static void pressPauseKey() {
    if (pauseKeyWorks()) OnClickedPause.raise();
  }

 private:
  friend struct OverlaySignalsAccess;
  friend class GuiPauseMenu;
  static void raiseOnClickedPause() { OnClickedPause.raise(); }
  static void raiseOnClickedMenu() { OnClickedMenu.raise(); }
  static void raiseOnClickedMute() { OnClickedMute.raise(); }

  ScreenResolution resolutions;
  bool isTv = false;
};

}  // namespace game
