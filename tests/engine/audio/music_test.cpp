#include "engine/audio/music.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_library.h"
#include "engine/assets/registry.h"
#include "engine/assets/scene_loader.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_components.h"
#include "engine/audio/silent_backend.h"
#include "engine/audio/song_recipe.h"
#include "engine/audio/synthesizer.h"
#include "engine/core/engine.h"
#include "tests/support/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

const fs::path kSounds = fs::path(CANDYBEAM_ASSET_DIR) / "sounds";

// Stands for a device: wants samples and keeps what it was given to loop.
class LoopRecorder final : public AudioBackend {
 public:
  struct Loop {
    std::string name;
    // Holding the pointer keeps the clip alive, so two equal addresses mean the same clip and not
    // a reused piece of memory.
    std::shared_ptr<const AudioClip> clip;
    float volume;
  };
  // In call order, one entry for each playMusic() call; a song that merely goes on adds none.
  std::vector<Loop> loops;

  void playOneShot(const PlayRequest&) override {}
  void play(const PlayRequest&) override {}
  void stop(AudioSourceId) override {}
  [[nodiscard]] bool isPlaying(AudioSourceId) const override { return false; }
  void releaseSource(AudioSourceId) override {}
  void setMasterVolume(float) override {}
  void setGains(float, float) override {}
  void playMusic(std::string_view name, const std::shared_ptr<const AudioClip>& clip,
                 float volume) override {
    // The name is copied because a string_view does not own its characters, and the entry outlives
    // the call.
    loops.push_back({std::string(name), clip, volume});
  }
  void stopMusic() override {}
};

// Every case holds with songs rendered on worker threads and in slices of the frames.
class MusicTest : public testing::TestWithParam<SongThreads> {
 protected:
  void open(std::unique_ptr<AudioBackend> backend, const fs::path& sounds = kSounds) {
    engine_.addModule(std::make_unique<Audio>(engine_, std::move(backend)));
    music_ = &engine_.addModule(std::make_unique<Music>(engine_, sounds, 8000, GetParam()));
    registerAudioComponents(registry_);
    engine_.log().setKeepLines(true);
  }
  // A scene whose only object asks for `song`, loaded and run for a frame.
  void enterScene(const std::string& name, const std::string& song) {
    const std::string text = R"({"objects": [{"name": "Music", "components": [
        {"type": "MusicTrack", "clip": ")" + song + R"("}]}]})";
    engine_.loadScene(name, loader_.readText(text, name + ".json"));
    engine_.frame(1.0f / 60);
  }

  Engine engine_;
  AssetLibrary assets_;
  ComponentRegistry registry_;
  // Declared after registry_ and assets_ because members are built in that order and this one is
  // handed both.
  SceneLoader loader_{registry_, assets_, kSounds};
  Music* music_ = nullptr;
};

TEST_P(MusicTest, WithoutADeviceOnlyTheNameGoesOutAndNothingRenders) {
  auto silent = std::make_unique<SilentBackend>();
  SilentBackend* out = silent.get();
  open(std::move(silent));
  enterScene("Menu", "music_menu");
  // Started within the frame: there was nothing to wait for.
  EXPECT_EQ(music_->playing(), "music_menu");
  EXPECT_EQ(out->music(), "music_menu");
  EXPECT_FLOAT_EQ(out->musicVolume(), Music::kGain);
  EXPECT_TRUE(engine_.log().lines().empty());
}

// Menu to menu and level to level of a world go on; a new song starts from its beginning; a
// song heard before is not rendered again.
TEST_P(MusicTest, ASongThatGoesOnAcrossScenesIsNotRestarted) {
  auto recorder = std::make_unique<LoopRecorder>();
  LoopRecorder* out = recorder.get();
  open(std::move(recorder));
  enterScene("Menu", "music_menu");
  music_->finishRendering();
  ASSERT_EQ(out->loops.size(), 1u);
  EXPECT_EQ(out->loops[0].name, "music_menu");
  ASSERT_TRUE(out->loops[0].clip);
  EXPECT_FLOAT_EQ(out->loops[0].volume, Music::kGain);

  enterScene("Menu", "music_menu");
  enterScene("Level1", "music_world1");
  music_->finishRendering();
  enterScene("Level2", "music_world1");
  enterScene("Menu", "music_menu");
  music_->finishRendering();
  ASSERT_EQ(out->loops.size(), 3u);
  EXPECT_EQ(out->loops[1].name, "music_world1");
  EXPECT_EQ(out->loops[2].name, "music_menu");
  EXPECT_EQ(out->loops[2].clip, out->loops[0].clip) << "rendered once, kept";
  EXPECT_EQ(music_->started(), (std::vector<std::string>{"music_menu", "music_world1", "music_menu"}));
}

// Leaving before a song is ready: it must not start over the song of the scene now shown.
TEST_P(MusicTest, OnlyTheSongLastAskedForStarts) {
  auto recorder = std::make_unique<LoopRecorder>();
  LoopRecorder* out = recorder.get();
  open(std::move(recorder));
  music_->play("music_world2");
  music_->play("music_world3");
  music_->finishRendering();
  ASSERT_EQ(out->loops.size(), 1u);
  EXPECT_EQ(out->loops[0].name, "music_world3");
}

TEST_P(MusicTest, ABadSongIsOneLineAndTheOldSongPlaysOn) {
  testing_support::TempFolder dir("candybeam_music");
  fs::copy_file(kSounds / "music_menu.json", fs::path(dir.path()) / "music_menu.json");
  std::ofstream(fs::path(dir.path()) / "broken.json")
      << R"({"tempo": 120, "bars": 1, "instruments": {"i": {"wave": "sine"}},
            "tracks": [{"instrument": "i", "notes": "C4 C4 Q4 C4"}]})";
  for (const bool device : {true, false}) {
    SCOPED_TRACE(device ? "device" : "no device");
    Engine engine;
    engine.log().setKeepLines(true);
    std::unique_ptr<AudioBackend> backend;
    if (device)
      backend = std::make_unique<LoopRecorder>();
    else
      backend = std::make_unique<SilentBackend>();
    engine.addModule(std::make_unique<Audio>(engine, std::move(backend)));
    Music& music = engine.addModule(std::make_unique<Music>(engine, dir.path(), 8000, GetParam()));
    music.play("music_menu");
    music.finishRendering();
    music.play("broken");
    music.finishRendering();
    music.play("broken");  // told once
    music.play("../music_menu");
    music.finishRendering();
    const auto& lines = engine.log().lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (fs::path(dir.path()) / "broken.json").string() +
                            ": field 'tracks[0].notes': note 3 'Q4': 'Q4' is not a pitch "
                            "(C4, F#5, Bb3), '-' or 'x'");
    EXPECT_EQ(lines[1], "music: '../music_menu' is not a song name");
    EXPECT_EQ(music.playing(), "music_menu");
    EXPECT_EQ(music.started(), std::vector<std::string>{"music_menu"});
  }
}

// Without threads the frames render the song: it starts once whole, with the very samples of
// a render in one go, and the frames before it go on as usual.
TEST_P(MusicTest, ASongStartsWholeWithTheSamplesOfARenderInOneGo) {
  auto recorder = std::make_unique<LoopRecorder>();
  LoopRecorder* out = recorder.get();
  open(std::move(recorder));
  enterScene("Menu", "music_menu");
  for (int frame = 0; frame < 100000 && out->loops.empty(); ++frame) {
    EXPECT_EQ(music_->playing(), "");
    engine_.frame(1.0f / 60);
  }
  if (GetParam() == SongThreads::None) {
    EXPECT_EQ(out->loops.size(), 1u) << "the frames render it";
  }
  music_->finishRendering();  // a worker may still be at it
  ASSERT_EQ(out->loops.size(), 1u);
  EXPECT_EQ(music_->playing(), "music_menu");
  const AudioClip whole =
      synthesizeSong(loadSongRecipe(kSounds / "music_menu.json"), "music_menu", 8000);
  ASSERT_TRUE(out->loops[0].clip);
  EXPECT_EQ(out->loops[0].clip->samples(), whole.samples());
}

INSTANTIATE_TEST_SUITE_P(Threads, MusicTest,
                         testing::Values(SongThreads::Worker, SongThreads::None),
                         [](const testing::TestParamInfo<SongThreads>& threads) {
                           return threads.param == SongThreads::Worker ? "Worker" : "Slices";
                         });

}  // namespace
}  // namespace engine
