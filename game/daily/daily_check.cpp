/*
 * Picks a day's level and sets its target by playing candidates. checkDailyLevel plays each one as
 * the model of a person, turns the median into targets with targetsFrom and plays the final scene
 * as the bot. playDailyScene builds a fresh engine for a run, but the score lives in statics, so
 * runs on one thread must follow one another and a result is read before the next reset.
 */
#include "game/daily/daily_check.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/headless_loop.h"
#include "engine/platform/runtime.h"
#include "game/autoplay/auto_player.h"
#include "game/autoplay/human_player.h"
#include "game/daily/daily_date.h"
#include "game/game_setup.h"
#include "game/play/score.h"

namespace game {
namespace {

constexpr int kFps = 60;
/// Frames past the level's clock a run may take: the loading screen and countdown (about nine
/// seconds), and the seconds clocks and gift boxes add.
constexpr long kSpareFrames = 60L * kFps;

/// Hears the level end.
struct EndWatch {
  void onTimeZero(int, int) { ended = true; }
  bool ended = false;
};

// Integer division cuts toward zero, so negatives are handled apart: 13 gives 10, -7 gives -10.
int roundDownToFive(int n) { return n >= 0 ? n / 5 * 5 : -((-n + 4) / 5 * 5); }

// The key with its quotes and colon is 12 characters, and atoi skips a space after it. Without the
// key the clock counts as 60.
int levelTimeOf(const std::string& sceneText) {
  const auto at = sceneText.find("\"LevelTime\":");
  if (at == std::string::npos) return 60;
  return std::max(1, std::atoi(sceneText.c_str() + at + 12));
}

}  // namespace

DailyRun playDailyScene(const std::filesystem::path& assetDir, const std::string& sceneText,
                        std::uint64_t seed, DailyPlayer player) {
  resetGameStatics();
  engine::RuntimeOptions options;
  options.assetDir = assetDir;
  options.headless = true;
  options.seed = seed;
  options.diagnostics = [](std::string_view) {};
  engine::Runtime rt(options);
  engine::Engine& e = rt.engine();
  e.log().setSink([](std::string_view) {});
  registerGameComponents(rt.registry());
  addGameServices(e);
  if (player == DailyPlayer::Human)
    e.addModule(std::make_unique<HumanPlayer>(e, seed));
  else
    e.addModule(std::make_unique<AutoPlayer>(e));
  e.setSceneList(sceneList());
  EndWatch watch;
  const engine::Connection end =
      Score::OnTimeZero.subscribe(Score::Action::bind<&EndWatch::onTimeZero>(&watch));
  e.loadScene("Daily", rt.loader().readText(sceneText, "Daily.json"));
  engine::HeadlessLoop loop;
  loop.fps = kFps;
  // A clock of 30 gives 30 * 60 + 3600 = 5400 frames. A run that reaches this bound without
  // hearing the end counts as not won.
  loop.frames = static_cast<long>(levelTimeOf(sceneText)) * kFps + kSpareFrames;
  loop.beforeFrame = [&](long) {
    if (watch.ended) e.requestQuit();
  };
  loop.run(e);
  DailyRun run;
  run.points = Score::Points;
  run.target = Score::PointsMinInLevel;
  run.won = watch.ended && Score::Points >= Score::PointsMinInLevel;
  return run;
}

DailyTargets targetsFrom(int humanMedian, int sweetPoints) {
  DailyTargets t;
  // A median of 200 with 300 sweet points gives most 270, target 170, field 300, and stars at 220
  // and 270.
  const int most = std::max(10, roundDownToFive(sweetPoints * 9 / 10));
  t.target = std::clamp(roundDownToFive(humanMedian * 85 / 100), 10, most);
  // At least target + 10, which keeps the lower bound of both clamps below from passing the upper
  // one, as std::clamp requires.
  const int field = std::max(t.target + 10, roundDownToFive(sweetPoints));
  t.twoStars = std::clamp(roundDownToFive(t.target * 130 / 100), t.target + 5, field - 5);
  t.threeStars = std::clamp(roundDownToFive(t.target * 160 / 100), t.twoStars + 5, field);
  return t;
}

DailyVerdict checkDailyLevel(const std::filesystem::path& assetDir, const DailyDate& date,
                             const DailyCandidates& candidates) {
  DailyVerdict verdict;
  for (int attempt = 0; attempt < kMostAttempts; ++attempt) {
    const DailyLayout layout =
        candidates ? candidates(date, attempt) : generateDailyLayout(date, attempt);
    // The person's runs are played against a target out of reach, so none ends early on it.
    DailyTargets probe{100000, 100005, 100010};
    const std::string probeScene = dailySceneText(layout, probe, date.text());
    std::vector<int> points;
    for (int seed = 1; seed <= kHumanSeeds; ++seed)
      points.push_back(playDailyScene(assetDir, probeScene, seed, DailyPlayer::Human).points);
    std::sort(points.begin(), points.end());
    verdict.date = date.text();
    verdict.attempt = attempt;
    verdict.world = layout.world;
    verdict.humanMedian = points[points.size() / 2];
    verdict.targets = targetsFrom(verdict.humanMedian, layout.sweetPoints);
    // The last candidate is made easy: the day always has a level.
    if (attempt == kMostAttempts - 1) verdict.targets = targetsFrom(0, layout.sweetPoints);
    verdict.scene = dailySceneText(layout, verdict.targets, date.text());
    verdict.botWins = 0;
    // With 19 wins needed of 20, the second loss ends the loop, so botWins may stand for fewer
    // than 20 runs.
    for (int seed = 1; seed <= kCheckSeeds; ++seed) {
      if (playDailyScene(assetDir, verdict.scene, seed, DailyPlayer::Bot).won) ++verdict.botWins;
      // Stop as soon as too many seeds are lost.
      if (seed - verdict.botWins > kCheckSeeds - kLeastBotWins) break;
    }
    if (verdict.botWins >= kLeastBotWins) return verdict;
  }
  // Reached when the last candidate fell short too; it is returned all the same, with botWins
  // below kLeastBotWins.
  return verdict;
}

}  // namespace game
