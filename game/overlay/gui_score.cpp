#include "game/overlay/gui_score.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/assets/strings.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/gui/gui.h"
#include "engine/tween/tweens.h"
#include "game/access/contrast_look.h"
#include "game/access/level_pace.h"
#include "game/custom/custom_play.h"
#include "game/overlay/gui_pause_button.h"
#include "game/play/score.h"

namespace game {
namespace {

using Handler = Score::Action;

// A float near the top of int's range rounds past it; the count shows the end it stops at.
int nearest(float v) {
  return static_cast<int>(std::clamp(std::lround(v), long{std::numeric_limits<int>::min()},
                                     long{std::numeric_limits<int>::max()}));
}

/// "Level7" as the screen says it in `words`; a scene that is not a numbered level keeps its
/// name.
std::string levelTitle(engine::Engine& engine, const engine::Strings& words,
                       const std::string& sceneName) {
  constexpr std::string_view kLevel = "Level";
  // A custom level shows its own title; a test play says it is one.
  if (const auto title = CustomPlay::titleOf(engine, sceneName))
    return title->empty() ? std::string(words.text("custom.testPlay")) : *title;
  // The daily level's scene is named by its date ("Daily-2027-01-03"); its title is the word.
  if (sceneName.rfind("Daily-", 0) == 0) return std::string(words.text("daily.name"));
  const std::string number = sceneName.substr(std::min(sceneName.size(), kLevel.size()));
  if (sceneName.rfind(kLevel, 0) != 0 || number.empty() ||
      number.find_first_not_of("0123456789") != std::string::npos)
    return sceneName;
  return words.format("level.name", {number});
}

}  // namespace

void GuiScore::AutoResize(int screenWidth, int screenHeight) {
  game::AutoResize(screenWidth, screenHeight);
}

void GuiScore::start() {
  resolutions = kReferenceResolution;
  scoreChangedConnection =
      Score::OnScoreChanged.subscribe(Handler::bind<&GuiScore::Score_OnScoreChanged>(this));
  timeZeroConnection =
      Score::OnTimeZero.subscribe(Handler::bind<&GuiScore::Score_OnTimeZero>(this));
  timeChangedConnection =
      Score::OnTimeChanged.subscribe(Handler::bind<&GuiScore::Score_OnTimeChanged>(this));
  positionScore1 = {-1000, 20, 128, 128};
  positionScore2 = {90, 20, 128, 128};
  timeleft = 1;
  // Read as the level starts, as the cannon reads it: the clock's kind holds for the level.
  untimed = playOptionsOf(engine()).clock == ClockAssist::untimed;
  levelName = levelTitle(engine(), engine::Strings::of(engine()), engine().sceneName());
  UpdateScoreDisplay(0);
  showClock(Score::Time);
}

void GuiScore::showClock(int seconds) {
  const engine::Strings& strings = engine::Strings::of(engine());
  if (clockSaid && seconds == clockSeconds && strings.generation() == clockWords) return;
  clockSeconds = seconds;
  clockWords = strings.generation();
  clockSaid = true;
  // An untimed clock says so in the seconds' place: they do not run down.
  timeString = untimed ? std::string(strings.text("assist.untimed"))
                       : strings.format("level.seconds", {std::to_string(seconds)});
}

void GuiScore::fixedUpdate() {
  if (!IsShowing) return;
  if (!clockChanged) showClock(Score::Time);
  timerOneSec();
}

void GuiScore::timerOneSec() {
  // run is a one-way latch: once it is 1 the countdown stops and the slide cannot start again.
  if (run == 0) timeleft -= engine().time().fixedDeltaTime;
  if (timeleft < 0 && run == 0) {
    // The easing overshoots, so the labels swing slightly past x 90 before they settle there.
    engine::Tweens::of(engine()).value(object(), positionScore1, positionScore2,
                             {.ease = engine::Ease::EaseInOutBack},
                             [this](const engine::Rect& r) { MoveLabelScore(r); });
    run = 1;
  }
}

void GuiScore::MoveLabelScore(const engine::Rect& r) {
  positionScore = r;
  positionScoreShift = {r.x - 2, r.y - 10, r.width, r.height};
  positionScoreLevel = {r.x + 400, r.y, r.width, r.height};
  positionScoreLevelShift = {r.x - 2 + 400, r.y - 10, r.width, r.height};
  positionPointsTexture = {r.x - 85, r.y - 10, 64, 64};
  // Larger text needs more room between the score and the clock under it.
  const auto* gui = engine().module<engine::Gui>();
  rowScale = gui ? std::max(gui->textScale(), 1.0f) : 1.0f;
  positionTime.x = r.x;
  positionTime.y = r.y + kRowGap * rowScale;
  positionTimeShift.x = positionTime.x - 2;
  positionTimeShift.y = positionTime.y - 10;
  positionTimeTexture = {positionTime.x - 85, positionTime.y - 10, 64, 64};
}

engine::Rect GuiScore::hudBand() const {
  // From the screen's left edge to past the level name, from the top to under the target line
  // (which stands under the clock), sliding in with the labels.
  const float right = positionScoreLevel.x + kBandPastLevelName;
  const float bottom = positionTime.y + positionTime.height + kBandUnderClock;
  return {0, 0, std::max(right, 0.0f), bottom};
}

void GuiScore::onGui() {
  AutoResize(resolutions.width, resolutions.height);
  if (!IsShowing) return;
  auto* gui = engine().module<engine::Gui>();
  if (!gui) return;
  // Looked at each pass, so a language picked while paused shows at once.
  showClock(clockChanged ? clockSeconds : Score::Time);
  const engine::Strings& strings = engine::Strings::of(engine());
  if (!levelNameSaid || levelNameWords != strings.generation() ||
      levelNameScene != engine().sceneName()) {
    levelName = levelTitle(engine(), strings, engine().sceneName());
    levelNameScene = engine().sceneName();
    levelNameWords = strings.generation();
    levelNameSaid = true;
  }
  if (std::max(gui->textScale(), 1.0f) != rowScale)
    MoveLabelScore(positionScore);  // the text size changed (from the pause screen)
  ScoreStyleZ1.normal.textColor = {g, 1, g, 1};
  // High contrast: the labels stand on a solid band, whatever the backdrop behind them. Not
  // while paused: the screens shown over a paused level reach up under the labels.
  if (ContrastLook::highContrast(engine()) && !GuiPauseButton::IsPause)
    gui->fillRect(hudBand(), ContrastLook::kHudBand);
  if (Points) gui->drawTexture(positionPointsTexture, Points);
  gui->label(positionScore, scoreDisplay, ScoreStyleZ0);
  gui->label(positionScoreShift, scoreDisplay, ScoreStyleZ1);
  if (gui->textScale() > 1) {
    // Larger text would reach the cannon: the name keeps to its room, smaller where it must.
    engine::GuiStyle back = ScoreStyleZ0, front = ScoreStyleZ1;
    back.shrinkToFit = front.shrinkToFit = true;
    back.fitGroup = front.fitGroup = "hud.levelName";
    const auto room = [](engine::Rect r) {
      r.width = kLevelNameRoom;
      return r;
    };
    gui->label(room(positionScoreLevel), levelName, back);
    gui->label(room(positionScoreLevelShift), levelName, front);
  } else {
    gui->label(positionScoreLevel, levelName, ScoreStyleZ0);
    gui->label(positionScoreLevelShift, levelName, ScoreStyleZ1);
  }
  if (TimeTexture) gui->drawTexture(positionTimeTexture, TimeTexture);
  gui->label(positionTime, timeString, ScoreStyleZ0);
  gui->label(positionTimeShift, timeString, ScoreStyleZ1);
}

void GuiScore::Score_OnScoreChanged(int total, int different) {
  engine::Tweens& tweens = engine::Tweens::of(engine());
  tweens.stopAll(object());
  // The count starts from the previous total: with total 120 and different 20 it runs from 100 to
  // 120.
  tweens.value(object(), static_cast<float>(total - different), static_cast<float>(total),
               {.time = kCountSeconds}, [this](float v) { UpdateScoreDisplay(nearest(v)); });
  // Runs in whole hundredths beside the count and ends at 100, which leaves the text white again.
  tweens.value(object(), 0.0f, 100.0f, {.time = kCountSeconds},
               [this](float v) { UpdateScoreDisplayColorG(nearest(v)); });
}

void GuiScore::Score_OnTimeChanged(int total, int /*different*/) {
  // From here on the label shows the totals the event delivers and no longer reads Score::Time.
  clockChanged = true;
  showClock(total);
}

void GuiScore::Score_OnTimeZero(int /*total*/, int /*different*/) { object().setActive(false); }

void GuiScore::UpdateScoreDisplay(int newScore) { scoreDisplay = std::to_string(newScore); }

void GuiScore::UpdateScoreDisplayColorG(int newG) { g = static_cast<float>(newG) / 100.0f; }

void GuiScore::onDestroy() {
  scoreChangedConnection.disconnect();
  timeChangedConnection.disconnect();
  timeZeroConnection.disconnect();
  engine::guarded(log(), engine::GuardLog::Message, [&] {
    engine::Tweens::of(engine()).stopAll(object());
    engine().destroy(object());
  });
}

}  // namespace game
