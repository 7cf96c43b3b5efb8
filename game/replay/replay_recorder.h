#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/module.h"
#include "engine/core/scene.h"
#include "engine/core/static_event.h"
#include "engine/input/keys.h"
#include "engine/platform/input_feed.h"
#include "game/replay/replay_file.h"

namespace engine {
class Engine;
}

namespace game {

class RotateCannon;

/// Keeps every level played as a replay: from the frame a level loads, the seed its random
/// numbers start from, the engine's clocks, the settings that change play, each frame's length,
/// the input fed and the keys a module presses (the bot), until the level ends; then the run is
/// written to the data folder's replays (see ReplayShelf) in the background.
///
/// It watches the input feed, reads the scenes through the scene source it wraps (a level that
/// loads starts afresh from a seed of its own), and sits in the module list right after the
/// players it records, with keysBefore() right before them.
class ReplayRecorder final : public engine::Module, public engine::FeedWatcher {
 public:
  struct Setup {
    std::string gameVersion;
    std::filesystem::path scenesDir;
    std::uint64_t seed = 1;  ///< the run's seed; each level after the first gets its own from it
  };
  ReplayRecorder(engine::Engine& engine, Setup setup);
  ~ReplayRecorder() override;
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  /// The scene source that reads through `inner` and starts a recording for every level.
  [[nodiscard]] engine::SceneSource wrap(engine::SceneSource inner);
  /// The run's first scene, loaded without the scene source at frame 0, is the level `name` read
  /// from `file`; its random numbers start from the run's seed.
  void firstLevel(const std::string& name, const std::filesystem::path& file);
  /// A module to add right before the players, which notes the keys held before they press.
  [[nodiscard]] std::unique_ptr<engine::Module> keysBefore();
  /// While off (a replay plays), nothing is recorded and the scene source reseeds nothing.
  void setOn(bool on);

  void frameBegins(long frame) override;
  bool admit(const engine::InputEvent& event, bool live) override;
  void lateUpdate(float scaledDelta) override;

  /// The seed the `n`-th level of a run (from 1) starts from.
  [[nodiscard]] static std::uint64_t levelSeed(std::uint64_t runSeed, std::uint64_t n);

 private:
  class KeysBefore;
  struct Starting {
    std::string level;
    std::filesystem::path file;
    std::uint64_t seed = 1;
  };

  void levelLoading(const std::string& name, const std::filesystem::path& file, bool reseed);
  void begin();
  void noteKeys();
  void noteGhost();
  void timeZero(int total, int different);
  void finish();

  engine::Engine& engine_;
  Setup setup_;
  bool on_ = true;
  std::uint64_t levelsStarted_ = 0;
  ReplayClock clockBefore_;
  std::vector<engine::InputEvent> frameEvents_;  // this frame's, until a level takes them
  std::optional<Starting> starting_;
  std::optional<ReplayData> take_;  // the level being recorded
  engine::Ref<RotateCannon> cannon_;  // the recorded level's, for its beam
  bool ended_ = false;
  ReplayResult result_;
  std::array<bool, engine::kKeyCount> held_{};
  engine::Connection timeZero_;
};

}  // namespace game
