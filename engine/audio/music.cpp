/*
 * Gets a requested song rendered and hands it to the audio backend once it is ready. play records
 * the wanted name, then starts a finished clip or queues a render, either on a worker or in slices
 * on this thread. lateUpdate collects finished workers and advances the slices, and a result
 * starts only if its song is still the wanted one. Finished clips stay in ready_ for later
 * requests, and names in failed_ are not tried again.
 */
#include "engine/audio/music.h"

#include <chrono>
#include <exception>
#include <utility>

#include "engine/audio/audio.h"
#include "engine/audio/song_recipe.h"
#include "engine/audio/song_render.h"
#include "engine/audio/synthesizer.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace {

/// Samples rendered between looks at the clock: a few hundredths of a millisecond.
constexpr std::size_t kSliceSamples = 2048;

}  // namespace

Music::Music(Engine& engine, std::filesystem::path soundsDir, int sampleRate, SongThreads threads)
    : engine_(engine), dir_(std::move(soundsDir)), sampleRate_(sampleRate), threads_(threads) {}

// The workers join as the renders go; a render that is half done finishes first.
Music::~Music() = default;

AudioBackend* Music::backend() const {
  Audio* audio = engine_.module<Audio>();
  return audio ? &audio->backend() : nullptr;
}

void Music::play(const std::string& name) {
  // An empty name also returns here, unreported, while nothing is wanted yet.
  if (name == wanted_ || failed_.count(name)) return;
  if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." ||
      name == "..") {
    engine_.log().write("music: '" + name + "' is not a song name");
    failed_.insert(name);
    return;
  }
  AudioBackend* out = backend();
  if (!out) return;
  const auto path = dir_ / (name + ".json");
  if (!out->wantsMusicSamples()) {
    // Nothing to hear, but a broken song still shows, and at the same point in every run.
    try {
      (void)loadSongRecipe(path);
    } catch (const std::exception& e) {
      engine_.log().write(e.what());
      failed_.insert(name);
      return;
    }
    wanted_ = name;
    start(name, nullptr);
    return;
  }
  wanted_ = name;
  if (const auto it = ready_.find(name); it != ready_.end()) {
    start(name, it->second);
    return;
  }
  // Reached when a song is asked for again after another was wanted meanwhile; its render was not
  // cancelled.
  if (rendering_.count(name) || slicing_.count(name)) return;  // starts when it is ready
  if (threads_ == SongThreads::None) {
    slicing_[name].recipe = path;
    return;
  }
  // The task keeps a failure in the future, which collect() reports; the job never throws.
  auto task = std::make_shared<std::packaged_task<std::shared_ptr<const AudioClip>()>>(
      [path, name, rate = sampleRate_] {
        return std::make_shared<const AudioClip>(
            synthesizeSong(loadSongRecipe(path), name, rate));
      });
  Render& r = rendering_[name];
  r.result = task->get_future();
  // The job shares the task by pointer, which keeps the lambda copyable; a packaged_task itself
  // can only be moved.
  r.worker = BackgroundJob([task] { (*task)(); });
}

void Music::start(const std::string& name, const std::shared_ptr<const AudioClip>& clip) {
  if (AudioBackend* out = backend()) out->playMusic(name, clip, kGain);
  playing_ = name;
  if (started_.size() == kMaxStarts) started_.erase(started_.begin());
  started_.push_back(name);
}

void Music::collect(bool wait) {
  for (auto it = rendering_.begin(); it != rendering_.end();) {
    auto& [name, r] = *it;
    // With `wait` set this check is skipped, and get() below blocks until the worker is done.
    if (!wait && r.result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      ++it;
      continue;
    }
    try {
      ready_[name] = r.result.get();
      if (name == wanted_) start(name, ready_[name]);
    } catch (const std::exception& e) {
      engine_.log().write(e.what());
      failed_.insert(name);
      if (name == wanted_) wanted_ = playing_;  // the old song plays on
    }
    it = rendering_.erase(it);
  }
}

void Music::slice(std::optional<std::chrono::microseconds> budget) {
  using Clock = std::chrono::steady_clock;
  // With no budget the end is never reached, so the loop runs until no song is left.
  const auto end = budget ? Clock::now() + *budget : Clock::time_point::max();
  while (!slicing_.empty() && Clock::now() < end) {
    auto it = slicing_.find(wanted_);
    if (it == slicing_.end()) it = slicing_.begin();
    auto& [name, s] = *it;
    try {
      if (!s.render)
        s.render = std::make_unique<SongRender>(loadSongRecipe(s.recipe), name, sampleRate_);
    } catch (const std::exception& e) {
      engine_.log().write(e.what());
      failed_.insert(name);
      if (name == wanted_) wanted_ = playing_;  // the old song plays on
      // `name` refers into this entry, so the erase comes after its last use.
      slicing_.erase(it);
      continue;
    }
    // The clock is read between steps of 2048 samples, not within one. A render that runs out of
    // time stays in slicing_ and goes on from there at the next call.
    while (!s.render->advance(kSliceSamples))
      if (Clock::now() >= end) return;
    ready_[name] = std::make_shared<const AudioClip>(s.render->take());
    if (name == wanted_) start(name, ready_[name]);
    slicing_.erase(it);
  }
}

void Music::finishRendering() {
  // threads_ is fixed at construction, so only one of these two calls ever has work.
  collect(true);
  slice(std::nullopt);
}

void Music::lateUpdate(float /*scaledDelta*/) {
  if (!rendering_.empty()) collect(false);
  if (!slicing_.empty()) slice(kSliceBudget);
}

}  // namespace engine
