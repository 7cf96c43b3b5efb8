#include "game/progress/progress_save.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <latch>
#include <optional>
#include <string>
#include <thread>

#include "engine/base/file_lock.h"
#include "engine/core/save_queue.h"
#include "engine/gui/screen_notice.h"
#include "game/play/score.h"
#include "game/progress/level_scores.h"
#include "game/progress/levels.h"
#include "game/progress/settings.h"
#include "tests/support/game_fixture.h"

namespace {

using game::Levels;
using game::LevelScores;
using game::Score;
using game::Settings;

std::string read(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

/// One of the game's three files: a save of it in an engine and what it must then hold.
struct SavedFile {
  const char* name;
  const char* file;
  std::function<void(engine::Engine&)> save;
  const char* holds;  ///< a part of the saved file's text
  std::function<const std::optional<std::string>&(engine::Engine&)> saveError;
};

void PrintTo(const SavedFile& f, std::ostream* os) { *os << f.name; }

const SavedFile kFiles[] = {
    {"levels", "levels.xml",
     [](engine::Engine&) {
       Score::BestScore = 120;
       Levels::SaveLevels(9);
     },
     "<MaxAllowLevel>9</MaxAllowLevel>",
     [](engine::Engine&) -> const std::optional<std::string>& { return Levels::SaveError(); }},
    {"scores", "scores.json", [](engine::Engine& e) { LevelScores::of(e).RecordLevel(7, 230, 2); },
     "\"best\": 230",
     [](engine::Engine& e) -> const std::optional<std::string>& {
       return LevelScores::of(e).SaveError();
     }},
    {"settings", "settings.json",
     [](engine::Engine& e) {
       game::SettingValues v = Settings::of(e).Values();
       v.musicVolume = 0.3f;
       Settings::of(e).Change(v);
     },
     "\"musicVolume\": 0.3",
     [](engine::Engine& e) -> const std::optional<std::string>& {
       return Settings::of(e).SaveError();
     }},
};

/// The game as it runs: its saves go through the engine's queue.
class QueuedSaveTest : public testing_support::GameFixture,
                       public testing::WithParamInterface<SavedFile> {
 protected:
  QueuedSaveTest() { engine().addModule(std::make_unique<engine::SaveQueue>()); }
  [[nodiscard]] std::string path() {
    return engine().platform().persistentDataPath + "/" + GetParam().file;
  }
};

TEST_P(QueuedSaveTest, ReturnsWhileAnotherHoldsTheLockAndLandsOnceDone) {
  const SavedFile& f = GetParam();
  {
    // Another copy of the game saving the same file: a save here used to wait for it, up to
    // the lock's 3 s, on the frame.
    const engine::FileLock other(path());
    f.save(engine());
    EXPECT_EQ(read(path()).find(f.holds), std::string::npos) << "not written under another's lock";
    EXPECT_FALSE(f.saveError(engine()));
  }
  game::finishSaves(engine());
  EXPECT_NE(read(path()).find(f.holds), std::string::npos) << read(path());
  EXPECT_FALSE(f.saveError(engine()));
}

TEST_P(QueuedSaveTest, AFailureReachesSaveErrorAndTheScreenOnceDone) {
  const SavedFile& f = GetParam();
  std::filesystem::create_directory(engine::FileLock::lockFileOf(path()));  // no lock to be had
  f.save(engine());
  EXPECT_FALSE(f.saveError(engine())) << "known once the save is done";
  game::finishSaves(engine());
  ASSERT_TRUE(f.saveError(engine()));
  EXPECT_NE(f.saveError(engine())->find(path()), std::string::npos) << *f.saveError(engine());
  ASSERT_FALSE(logLines().empty());
  EXPECT_EQ(logLines().back(), *f.saveError(engine()));
  const auto* notice = engine().module<engine::ScreenNotice>();
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->showing());
  EXPECT_EQ(notice->text(), "Progress could not be saved: " + *f.saveError(engine()));
}

INSTANTIATE_TEST_SUITE_P(Files, QueuedSaveTest, testing::ValuesIn(kFiles),
                         [](const auto& p) { return std::string(p.param.name); });

class QueuedProgressTest : public testing_support::GameFixture {
 protected:
  QueuedProgressTest() { engine().addModule(std::make_unique<engine::SaveQueue>()); }
  [[nodiscard]] std::string folder() { return engine().platform().persistentDataPath; }

  /// Holds `file`'s lock on a thread of its own until a little after `release` is counted down,
  /// so that a save queued meanwhile is still waiting when the test goes on.
  std::jthread holdLock(const std::string& file, std::latch& held, std::latch& release) {
    return std::jthread([file, &held, &release] {
      const engine::FileLock lock(file);
      held.count_down();
      release.wait();
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    });
  }
};

TEST_F(QueuedProgressTest, AReadInTheSameRunNeverSeesAnOlderFileThanWasSaved) {
  Score::BestScore = 0;
  Levels::LoadLevels();  // the first start: level 1
  game::finishSaves(engine());
  std::latch held(1), release(1);
  auto other = holdLock(folder() + "/levels.xml", held, release);
  held.wait();
  Score::BestScore = 120;
  Levels::SaveLevels(9);
  scores().RecordLevel(4, 80, 1);
  release.count_down();
  // The loads replace the best score with the stored one: the queued save's, not the old file's.
  Levels::LoadLevels();
  scores().LoadScores();
  EXPECT_EQ(Score::BestScore, 120);
  EXPECT_EQ(Levels::MaxAllowLevel(), 9);
  EXPECT_EQ(scores().Of(4), (game::LevelRecord{80, 1}));
}

TEST_F(QueuedProgressTest, QuittingWithASaveQueuedLeavesTheFileWritten) {
  const std::string dataDir = folder() + "/quit";
  std::filesystem::create_directory(dataDir);
  std::latch held(1), release(1);
  std::jthread other;
  {
    engine::RuntimeOptions o;
    o.assetDir = CANDYBEAM_ASSET_DIR;
    engine::Runtime run(o);  // the current engine until it ends
    run.engine().platform().persistentDataPath = dataDir;
    run.engine().addModule(std::make_unique<engine::SaveQueue>());
    other = holdLock(dataDir + "/levels.xml", held, release);
    held.wait();
    Score::BestScore = 75;
    Levels::SaveLevels(3);
    release.count_down();  // it lets go soon after; the run ends now, with the save waiting
  }
  EXPECT_NE(read(dataDir + "/levels.xml").find("<MaxAllowLevel>3</MaxAllowLevel>"),
            std::string::npos);
  EXPECT_NE(read(dataDir + "/levels.xml").find("<BestScore>75</BestScore>"), std::string::npos);
}

}  // namespace
