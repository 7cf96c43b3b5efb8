#pragma once

#include <atomic>
#include <filesystem>
#include <string>

#include "engine/core/background_job.h"
#include "game/daily/daily_check.h"
#include "game/daily/daily_generator.h"
#include "game/editor/level_draft.h"

namespace game {

struct PublishVerdict {
  int botWins = 0;    ///< of kCheckSeeds (20), with the proposed target
  int humanWins = 0;  ///< of kHumanSeeds runs of the model of a person, with the proposed target
  int humanRuns = 0;
  int humanMedian = 0;
  DailyTargets proposed;  ///< target and star thresholds, as targetsFrom sets them
  std::string scene;      ///< the draft's scene text with the proposed target and stars
  std::string failure;    ///< why the check could not play the draft (empty: it could)
  bool cancelled = false;
  [[nodiscard]] bool publishable() const {
    return failure.empty() && !cancelled && botWins >= kLeastBotWins;
  }
};

/// Plays the draft's scene with the bot over kCheckSeeds seeds and the model of a person (the
/// daily check's playDailyScene and targetsFrom), on a thread of its own; poll it each frame.
/// The person plays kHumanSeeds runs against a target out of reach to set the target from
/// their median, then both play against the proposed target and stars. Going away cancels and
/// waits for the run in play.
class PublishCheck {
 public:
  /// Runs played in all: the person's probe runs, then the bot's, then the person's again.
  static constexpr int kRuns = kHumanSeeds + kCheckSeeds + kHumanSeeds;

  PublishCheck(std::filesystem::path assetDir, LevelDraft draft);
  ~PublishCheck();
  PublishCheck(const PublishCheck&) = delete;
  PublishCheck& operator=(const PublishCheck&) = delete;

  [[nodiscard]] bool done() const { return done_; }
  /// 0 to 1, by runs played.
  [[nodiscard]] float progress() const;
  /// The figures once done() (before then: an empty verdict).
  [[nodiscard]] const PublishVerdict& verdict() const;
  /// Stops after the run in play; the verdict is then cancelled.
  void cancel() { cancelled_ = true; }
  /// Returns once the check has ended (for tests and the command line).
  void wait();

 private:
  void run(const std::filesystem::path& assetDir, const LevelDraft& draft);

  std::atomic<int> played_{0};
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> done_{false};
  std::atomic<bool> ranHere_{false};
  PublishVerdict result_;           // written by the job only, read only once done_
  const PublishVerdict pending_{};  // what verdict() gives before then
  engine::BackgroundJob job_;       // last: it is waited for before the rest goes
};

}  // namespace game
