#include "game/progress/gui_manager.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <limits>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/widgets/label.h"
#include "game/access/caption_cues.h"
#include "game/access/level_pace.h"
#include "game/custom/custom_play.h"
#include "game/daily/daily_level.h"
#include "game/daily/daily_levels.h"
#include "game/play/score.h"
#include "game/progress/gui_result.h"
#include "game/progress/level_scores.h"
#include "game/progress/level_stars.h"
#include "game/progress/levels.h"
#include "game/replay/replay_director.h"
#include "game/replay/replay_recorder.h"
#include "game/replay/replay_shelf.h"

namespace game {
namespace {

constexpr std::string_view kLevelWord = "Level";

}  // namespace

bool GuiManager::isNumberedLevel(const std::string& sceneName) {
  try {
    return levelNumber(sceneName) > 0;
  } catch (const std::runtime_error&) {
    return false;
  }
}

int GuiManager::levelNumber(const std::string& sceneName) {
  std::string rest = sceneName;
  for (auto p = rest.find(kLevelWord); p != std::string::npos; p = rest.find(kLevelWord))
    rest.erase(p, kLevelWord.size());
  // Read as a decimal integer the way a number parser would: surrounding spaces and a sign are
  // fine, anything else is not a level number.
  const auto first = rest.find_first_not_of(" \t");
  const auto last = rest.find_last_not_of(" \t");
  const std::string_view digits =
      first == std::string::npos ? std::string_view() : std::string_view(rest).substr(first, last - first + 1);
  std::string_view d = digits;
  if (!d.empty() && d.front() == '+') d.remove_prefix(1);
  int value = 0;
  const auto [ptr, ec] = std::from_chars(d.data(), d.data() + d.size(), value);
  if (d.empty() || ec != std::errc() || ptr != d.data() + d.size())
    throw std::runtime_error("scene '" + sceneName + "' has no level number");
  return value;
}

void GuiManager::start() {
  timeZeroConnection =
      Score::OnTimeZero.subscribe(Score::Action::bind<&GuiManager::Score_OnTimeZero>(this));
  // A custom level or a test play reads nothing of the 45 levels' progress (nor makes its file).
  if (!CustomPlay::isCustomScene(engine())) {
    Levels::LoadLevels();
    storedBestScore = Score::BestScore;
    LevelScores::of(engine()).LoadScores();
  }
  // A scene that is not a numbered level (the daily level) keeps its results to itself: it
  // unlocks nothing and records no level; its "next" goes home.
  if (!isNumberedLevel(engine().sceneName())) {
    currentLevel = 0;
    nextLevelInt = 0;
    nextLevel = "Menu";
    return;
  }
  const int current = levelNumber(engine().sceneName());
  currentLevel = current;
  nextLevelInt = current == std::numeric_limits<int>::max() ? current : current + 1;
  nextLevel = std::string(kLevelWord) + std::to_string(nextLevelInt);
  log().write(nextLevel);
}

void GuiManager::onDestroy() { timeZeroConnection.disconnect(); }

void GuiManager::Score_OnTimeZero(int, int) {
  engine::Object* panel = nullptr;
  const bool numbered = currentLevel > 0;
  if (Score::Levelcomplied()) {
    if (numbered) Levels::SaveLevels(nextLevelInt);
    panel = WinPanel.get();
  } else {
    // A lost level must not lose a new best score: store it with the level unchanged.
    if (numbered && Score::BestScore > storedBestScore) Levels::SaveLevels(Levels::MaxAllowLevel());
    panel = LostPanel.get();
  }
  storedBestScore = std::max(storedBestScore, Score::BestScore);
  // A lost level earns no stars but may still raise the level's best points.
  const auto* rule = object().getComponent<LevelStars>();
  const int stars = !Score::Levelcomplied() ? 0
                    : rule ? rule->starsFor(Score::Points, Score::PointsMinInLevel)
                           : LevelStars().starsFor(Score::Points, Score::PointsMinInLevel);
  LevelScores& scores = LevelScores::of(engine());
  // A result earned with an assist is a record of its own; the unlock above is the same.
  const bool assisted = playedWithAssist(engine());
  // The end may be raised twice (the clock out and the last sweet gone at once): the run is one
  // run of the record table all the same.
  if (numbered && !runRecorded) {
    runRecorded = true;
    runPlace = scores.RecordLevel(currentLevel,
                                  LevelRun{Score::Points, stars, std::max(0, Score::Time),
                                           utcDate(std::chrono::system_clock::now()), assisted});
  }
  if (!panel) return;
  panel->setActive(true);
  engine::Object* score = panel->findChild("Score");
  auto* label = score ? score->getComponent<engine::Label>() : nullptr;
  if (!label) throw std::runtime_error("panel '" + panel->name() + "' has no \"Score\" label");
  label->setText(std::to_string(Score::Points));
  // The run is kept as a replay only when it is recorded (not while a replay plays), and only
  // a window's loop plays one started from a button.
  if (engine::Object* watch = panel->findChild("Watch"))
    watch->setActive(numbered && engine().module<ReplayRecorder>() && canStartReplay(engine()));
  captions::result(engine(), *panel, Score::Levelcomplied(), Score::Time <= 0);
  if (auto* result = panel->getComponent<GuiResult>()) {
    // The best of the record this run counts towards.
    const auto record = assisted ? scores.AssistedOf(currentLevel) : scores.Of(currentLevel);
    int best = record ? record->best : Score::Points;
    // The daily level's best is that day's, kept apart from the levels'.
    if (!numbered)
      best = std::max(best, DailyLevels::bestOf(engine(), engine().sceneName()).value_or(best));
    // A custom level's is its own record's, kept before this panel shows.
    if (!numbered)
      best = std::max(best, CustomPlay::bestOf(engine(), engine().sceneName()).value_or(best));
    result->show(Score::PointsMinInLevel, best, stars, assisted);
    result->showPlace(runPlace);
  }
}

void GuiManager::OnRepeat() {
  // A custom level is opened again from its file (a test play goes back to its editor).
  if (currentLevel == 0 && CustomPlay::repeat(engine())) return;
  // The daily level is made, not listed: it is opened again the way it was opened.
  if (currentLevel == 0 && openDailyLevel(engine())) return;
  engine().loadScene(engine().sceneIndex());
}

void GuiManager::OnNext() {
  if (CustomPlay::leave(engine())) return;  // a custom level has no next one
  const auto& scenes = engine().sceneList();
  if (std::find(scenes.begin(), scenes.end(), nextLevel) == scenes.end()) {
    engine().loadScene("Menu");  // the last level has no next one
    return;
  }
  engine().loadScene(nextLevel);
}

void GuiManager::OnHome() {
  if (!CustomPlay::leave(engine())) engine().loadScene("Menu");
}

void GuiManager::OnWatch() {
  if (currentLevel <= 0) return;
  // The recorder writes the run's replay in the background once the level has ended; keptOf
  // waits for it. The newest with this run's points is this run.
  const auto run =
      ReplayShelf::newestWith(ReplayShelf::keptOf(engine(), currentLevel), Score::Points);
  if (!run) {
    log().write("replay: no kept replay of Level" + std::to_string(currentLevel) + " scored " +
                std::to_string(Score::Points));
    return;
  }
  startReplay(engine(), run->file);
}

}  // namespace game
