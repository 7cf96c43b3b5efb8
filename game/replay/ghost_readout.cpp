#include "game/replay/ghost_readout.h"

#include <algorithm>
#include <cstdlib>

#include "engine/assets/strings.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/gui/gui.h"
#include "game/access/contrast_look.h"
#include "game/overlay/gui_pause_button.h"
#include "game/overlay/gui_score.h"
#include "game/overlay/gui_score_target.h"
#include "game/play/score.h"
#include "game/replay/ghost_run.h"

namespace game {
namespace {

// Over every world's backdrop, on the labels' dark back layer.
constexpr engine::Color kAhead{0.62f, 1.0f, 0.55f, 1};
constexpr engine::Color kBehind{1.0f, 0.66f, 0.58f, 1};
constexpr engine::Color kEven{1, 1, 1, 1};

}  // namespace

int GhostReadout::bestNow() const {
  if (!ghost) return 0;
  return ghost->track.pointsAt(engine().time().time - startedAt, ghost->best.points);
}

std::string GhostReadout::text() const {
  const int difference = Score::Points - bestNow();
  const engine::Strings& words = engine::Strings::of(engine());
  if (difference == 0) return std::string(words.text("ghost.even"));
  return words.format(difference > 0 ? "ghost.ahead" : "ghost.behind",
                      {std::to_string(std::abs(static_cast<long>(difference)))});
}

bool GhostReadout::showing() const {
  // The line goes when the target line goes: the display is put away at the level's end.
  const GuiScoreTarget* t = target.get();
  return ghost && GuiScore::IsShowing && t && t->isActiveAndEnabled();
}

void GhostReadout::onGui() {
  GuiScore::AutoResize(kReferenceResolution.width, kReferenceResolution.height);
  if (!showing()) return;
  const GuiScoreTarget* t = target.get();
  auto* gui = engine().module<engine::Gui>();
  if (!gui) return;
  const int difference = Score::Points - bestNow();
  const unsigned words = engine::Strings::of(engine()).generation();
  if (!lineSaid_ || difference != lineDifference_ || words != lineWords_) {
    line_ = text();
    lineDifference_ = difference;
    lineWords_ = words;
    lineSaid_ = true;
  }
  engine::Rect r = t->position();
  r.y += kBelowTarget * std::max(gui->textScale(), 1.0f);
  r.width = kWidth;
  // High contrast: the HUD's band reaches down behind the line too. Not while paused, as the
  // band itself is not.
  const auto* display = t->object().getComponent<GuiScore>();
  if (display && ContrastLook::highContrast(engine()) && !GuiPauseButton::IsPause) {
    const engine::Rect band = display->hudBand();
    const float top = band.y + band.height;
    gui->fillRect({band.x, top, band.width, r.y + r.height - top}, ContrastLook::kHudBand);
  }
  front.normal.textColor = difference > 0 ? kAhead : difference < 0 ? kBehind : kEven;
  gui->label(r, line_, back);
  gui->label({r.x - 2, r.y - 6, r.width, r.height}, line_, front);
}

}  // namespace game
