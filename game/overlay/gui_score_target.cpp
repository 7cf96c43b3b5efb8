/*
 * Draws the level's target score under the clock of the GuiScore on the same object. Each pass
 * places the line from that display's current layout, so it slides in with the clock, but the text
 * is rebuilt only when the target or the strings' generation changes.
 */
#include "game/overlay/gui_score_target.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/assets/strings.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/gui/gui.h"
#include "game/overlay/gui_score.h"
#include "game/play/score.h"

namespace game {

std::string GuiScoreTarget::text() const {
  return engine::Strings::of(engine()).format("level.target",
                                              {std::to_string(Score::PointsMinInLevel)});
}

engine::Rect GuiScoreTarget::position() const {
  const auto* display = object().getComponent<GuiScore>();
  // With no GuiScore, the box ends at x = -1000 + 450 = -550, off the left edge.
  const engine::Rect time = display ? display->layout().time : engine::Rect{-1000, 5, 450, 128};
  // The time label's text is centred in its 128-unit box: the line starts under that text,
  // and further down as larger text reaches lower.
  const auto* gui = engine().module<engine::Gui>();
  // A scale of 1.5 adds half of kGrowDrop; 1 or less adds nothing.
  const float grown = gui ? std::max(gui->textScale(), 1.0f) - 1 : 0;
  return {time.x, time.y + kBelowTime + grown * kGrowDrop, time.width, kHeight};
}

void GuiScoreTarget::onGui() {
  GuiScore::AutoResize(kReferenceResolution.width, kReferenceResolution.height);
  if (!GuiScore::IsShowing) return;
  auto* gui = engine().module<engine::Gui>();
  if (!gui) return;
  const engine::Rect r = position();
  const unsigned words = engine::Strings::of(engine()).generation();
  if (!lineSaid_ || lineTarget_ != Score::PointsMinInLevel || lineWords_ != words) {
    line_ = text();
    lineTarget_ = Score::PointsMinInLevel;
    lineWords_ = words;
    lineSaid_ = true;
  }
  gui->label(r, line_, TargetStyleZ0);
  gui->label({r.x - 2, r.y - 6, r.width, r.height}, line_, TargetStyleZ1);
}

}  // namespace game
