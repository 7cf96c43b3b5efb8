#include "game/editor/publish_check.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <utility>
#include <vector>

#include "game/progress/levels.h"

namespace game {

PublishCheck::PublishCheck(std::filesystem::path assetDir, LevelDraft draft) {
  const std::thread::id here = std::this_thread::get_id();
  job_ =
      engine::BackgroundJob([this, here, assetDir = std::move(assetDir), draft = std::move(draft)] {
        ranHere_ = std::this_thread::get_id() == here;
        try {
          run(assetDir, draft);
        } catch (const std::exception& e) {
          result_.failure = e.what();
        }
        done_ = true;
      });
  // Where no thread could be had the check ran here, through this thread's statics of a level:
  // the progress they hold is read back from the file.
  if (ranHere_) Levels::LoadLevels();
}

PublishCheck::~PublishCheck() { cancel(); }

float PublishCheck::progress() const {
  return static_cast<float>(std::min(played_.load(), kRuns)) / static_cast<float>(kRuns);
}

const PublishVerdict& PublishCheck::verdict() const { return done_ ? result_ : pending_; }

void PublishCheck::wait() { job_.wait(); }

void PublishCheck::run(const std::filesystem::path& assetDir, const LevelDraft& draft) {
  PublishVerdict& v = result_;
  const auto play = [&](const std::string& scene, int seed, DailyPlayer player) {
    if (cancelled_) {
      v.cancelled = true;
      return DailyRun{};
    }
    const DailyRun run = playDailyScene(assetDir, scene, static_cast<std::uint64_t>(seed), player);
    ++played_;
    return run;
  };

  // The person first plays against a target out of reach, so no run ends early on it; the
  // target is set from how far they get.
  LevelDraft probe = draft;
  probe.target = 100000;
  probe.twoStars = 100005;
  probe.threeStars = 100010;
  const std::string probeScene = draftSceneText(probe);
  std::vector<int> points;
  for (int seed = 1; seed <= kHumanSeeds && !v.cancelled; ++seed)
    points.push_back(play(probeScene, seed, DailyPlayer::Human).points);
  if (v.cancelled) return;
  std::sort(points.begin(), points.end());
  v.humanMedian = points[points.size() / 2];
  v.proposed = targetsFrom(v.humanMedian, draftSweetPoints(draft));

  LevelDraft proposed = draft;
  proposed.target = v.proposed.target;
  proposed.twoStars = v.proposed.twoStars;
  proposed.threeStars = v.proposed.threeStars;
  v.scene = draftSceneText(proposed);
  for (int seed = 1; seed <= kCheckSeeds && !v.cancelled; ++seed)
    if (play(v.scene, seed, DailyPlayer::Bot).won) ++v.botWins;
  for (int seed = 1; seed <= kHumanSeeds && !v.cancelled; ++seed) {
    const bool won = play(v.scene, seed, DailyPlayer::Human).won;
    if (v.cancelled) break;
    ++v.humanRuns;
    if (won) ++v.humanWins;
  }
}

}  // namespace game
