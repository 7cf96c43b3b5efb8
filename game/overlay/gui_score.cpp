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
std::string levelTitle(const engine::Strings& words, const std::string& sceneName) {
  constexpr std::string_view kLevel = "Level";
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
  levelName = levelTitle(engine::Strings::of(engine()), engine().sceneName());
  UpdateScoreDisplay(0);
  showClock(Score::Time);
}

void GuiScore::showClock(int seconds) {
  const engine::Strings& strings = engine::Strings::of(engine());
  if (clockSaid && seconds == clockSeconds && strings.generation() == clockWords) return;
  clockSeconds = seconds;
  clockWords = strings.generation();
  clockSaid = true;
  timeString = strings.format("level.seconds", {std::to_string(seconds)});
}

void GuiScore::fixedUpdate() {
  if (!IsShowing) return;
  if (!clockChanged) showClock(Score::Time);
  timerOneSec();
}

void GuiScore::timerOneSec() {
  if (run == 0) timeleft -= engine().time().fixedDeltaTime;
  if (timeleft < 0 && run == 0) {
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
  positionTime.x = r.x;
  positionTime.y = r.y + 70;
  positionTimeShift.x = positionTime.x - 2;
  positionTimeShift.y = positionTime.y - 10;
  positionTimeTexture = {positionTime.x - 85, positionTime.y - 10, 64, 64};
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
    levelName = levelTitle(strings, engine().sceneName());
    levelNameScene = engine().sceneName();
    levelNameWords = strings.generation();
    levelNameSaid = true;
  }
  ScoreStyleZ1.normal.textColor = {g, 1, g, 1};
  if (Points) gui->drawTexture(positionPointsTexture, Points);
  gui->label(positionScore, scoreDisplay, ScoreStyleZ0);
  gui->label(positionScoreShift, scoreDisplay, ScoreStyleZ1);
  gui->label(positionScoreLevel, levelName, ScoreStyleZ0);
  gui->label(positionScoreLevelShift, levelName, ScoreStyleZ1);
  if (TimeTexture) gui->drawTexture(positionTimeTexture, TimeTexture);
  gui->label(positionTime, timeString, ScoreStyleZ0);
  gui->label(positionTimeShift, timeString, ScoreStyleZ1);
}

void GuiScore::Score_OnScoreChanged(int total, int different) {
  engine::Tweens& tweens = engine::Tweens::of(engine());
  tweens.stopAll(object());
  tweens.value(object(), static_cast<float>(total - different), static_cast<float>(total),
               {.time = kCountSeconds}, [this](float v) { UpdateScoreDisplay(nearest(v)); });
  tweens.value(object(), 0.0f, 100.0f, {.time = kCountSeconds},
               [this](float v) { UpdateScoreDisplayColorG(nearest(v)); });
}

void GuiScore::Score_OnTimeChanged(int total, int /*different*/) {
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
