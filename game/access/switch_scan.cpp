#include "game/access/switch_scan.h"

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/widgets/button.h"
#include "engine/widgets/widget_canvas.h"
#include "game/access/switch_keys.h"
#include "game/overlay/gui_pause_button.h"
#include "game/play/rotate_cannon.h"
#include "game/progress/play_options.h"
#include "game/progress/settings.h"

namespace game {
namespace {

/// The object every level names its cannon.
constexpr const char* kCannonName = "Cannon";

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
  // FNV-1a over the value's bytes: stable and cheap for a screenful of buttons.
  for (int i = 0; i < 8; ++i) {
    h ^= (v >> (8 * i)) & 0xFF;
    h *= 0x100000001b3ULL;
  }
  return h;
}

}  // namespace

RotateCannon* SwitchScan::cannon() {
  if (!cannon_) {
    engine::Object* o = engine_.findByName(kCannonName);
    if (!o || !o->getComponent<RotateCannon>()) return nullptr;
    cannon_ = o;
  }
  return cannon_->getComponent<RotateCannon>();
}

SwitchScan::Kit SwitchScan::kitNow(const RotateCannon* level) const {
  const auto* gui = engine_.module<engine::Gui>();
  const auto* canvas = engine_.module<engine::WidgetCanvas>();
  const bool widgets = canvas && !canvas->shownButtons().empty();
  if (level) {
    // In a level only the pause screen (and what it opens) and the outcome panels are
    // scanned: the overlay's buttons during the countdown and play are not the switch's.
    if (GuiPauseButton::IsPause) return gui ? Kit::gui : Kit::none;
    if (!level->state().allowStartGame && widgets) return Kit::widgets;
    return Kit::none;
  }
  if (gui && gui->focusTargetCount() > 0) return Kit::gui;
  return widgets ? Kit::widgets : Kit::none;
}

std::uint64_t SwitchScan::screenOf(Kit kit) const {
  if (kit == Kit::gui) {
    const auto* gui = engine_.module<engine::Gui>();
    return gui && gui->focusTargetCount() > 0 ? gui->focusTargetsHash() : 0;
  }
  if (kit == Kit::widgets) {
    const auto* canvas = engine_.module<engine::WidgetCanvas>();
    if (!canvas) return 0;
    const std::vector<engine::Button*> shown = canvas->shownButtons();
    if (shown.empty()) return 0;
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const engine::Button* b : shown) {
      const engine::ObjectId id = b->object().id();
      h = mix(h, (std::uint64_t{id.generation} << 32) | id.index);
    }
    return h;
  }
  return 0;
}

void SwitchScan::withhold(bool pauseKey) {
  if (withheldPause_ == pauseKey) return;
  withheldPause_ = pauseKey;
  std::vector<std::string> buttons{"Submit"};
  if (pauseKey) buttons.emplace_back(GuiPauseButton::kPauseButton);
  engine_.input().withhold(std::move(buttons), true);
}

bool SwitchScan::counts(double now, int coolDownMs) {
  if (lastCounted_ && (now - *lastCounted_) * 1000.0 < coolDownMs) return false;
  lastCounted_ = now;
  return true;
}

void SwitchScan::lateUpdate(float /*scaledDelta*/) {
  const PlayOptions& options = Settings::of(engine_).Values().play;
  if (options.switchMode == SwitchMode::off) {
    if (withheldPause_) engine_.input().withhold({}, false);
    withheldPause_.reset();
    kit_ = Kit::none;
    return;
  }
  const double now = engine_.time().unscaledTime;
  RotateCannon* level = cannon();
  const Kit kit = kitNow(level);
  // With two switches the step switch is the pause key; where buttons are scanned it steps.
  withhold(options.switchMode == SwitchMode::two && kit != Kit::none);
  if (kit != kit_) {
    kit_ = kit;
    screen_ = 0;
    armed_ = false;
    showAsked_ = false;
  }
  if (kit == Kit::none) {
    if (level && level->state().allowStartGame && !GuiPauseButton::IsPause)
      holdToPause(options, now);
    else
      holding_ = holdPaused_ = false;
    return;
  }
  holding_ = holdPaused_ = false;
  scan(kit, options, now);
}

void SwitchScan::holdToPause(const PlayOptions& options, double now) {
  const engine::Input& in = engine_.input();
  if (!SwitchKeys::press(in, SwitchKeys::Edge::held)) {
    holding_ = holdPaused_ = false;
    return;
  }
  if (!holding_ && SwitchKeys::press(in, SwitchKeys::Edge::down)) {
    holding_ = true;
    holdStart_ = now;
  }
  if (options.switchMode != SwitchMode::one || !holding_ || holdPaused_) return;
  if (now - holdStart_ >= SwitchKeys::kLongHoldSeconds) {
    holdPaused_ = true;
    GuiPauseButton::pressPauseKey();
  }
}

void SwitchScan::scan(Kit kit, const PlayOptions& options, double now) {
  const double period = options.scanMs / 1000.0;
  const std::uint64_t screen = screenOf(kit);
  if (screen == 0) return;
  const bool newScreen = screen != screen_;
  if (newScreen) {
    // Another screen: its first button stays twice as long, and a press begun before it
    // showed is not its own.
    screen_ = screen;
    nextStep_ = now + 2 * period;
    armed_ = false;
  }
  showHighlight(kit);
  const engine::Input& in = engine_.input();
  if (options.switchMode == SwitchMode::one && now >= nextStep_) {
    step(kit);
    nextStep_ = now + period;
  }
  // The step that brought the screen (the pause key) is not a step on it.
  if (options.switchMode == SwitchMode::two && !newScreen && SwitchKeys::stepDown(in) &&
      counts(now, options.coolDownMs))
    step(kit);
  if (SwitchKeys::press(in, SwitchKeys::Edge::down)) armed_ = counts(now, options.coolDownMs);
  if (SwitchKeys::press(in, SwitchKeys::Edge::up) && armed_) {
    armed_ = false;
    press(kit);
    nextStep_ = now + period;  // the pressed button stays lit for a whole step
  }
}

void SwitchScan::showHighlight(Kit kit) {
  if (kit == Kit::gui) {
    auto* gui = engine_.module<engine::Gui>();
    if (gui->focusRect()) {
      showAsked_ = false;
      return;
    }
    // Shown where the screen put the focus, or when it put it nowhere, on the first button.
    if (showAsked_)
      gui->stepFocus();
    else
      gui->showFocus();
    showAsked_ = !showAsked_;
    return;
  }
  auto* canvas = engine_.module<engine::WidgetCanvas>();
  if (!canvas->keyHighlight() || canvas->pointerLeads()) canvas->stepHighlight();
}

void SwitchScan::step(Kit kit) {
  if (kit == Kit::gui)
    engine_.module<engine::Gui>()->stepFocus();
  else
    engine_.module<engine::WidgetCanvas>()->stepHighlight();
}

void SwitchScan::press(Kit kit) {
  if (kit == Kit::gui)
    engine_.module<engine::Gui>()->pressFocus();
  else
    engine_.module<engine::WidgetCanvas>()->pressHighlight();
}

}  // namespace game
