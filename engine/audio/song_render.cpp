/*
 * Renders a song in steps that the caller sizes. The constructor makes a mix one loop long and
 * sets up the first note. advance() then spends its budget adding notes to the mix, finding the
 * peak and converting to PCM, and what one stage leaves goes to the next. nextNote() moves on to
 * the following note, or to the peak scan after the last, and take() hands over the clip at the
 * end.
 */
#include "engine/audio/song_render.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace engine {
namespace {

/// The longest piece of a note rendered before it is added to the mix.
constexpr std::size_t kPiece = 4096;

}  // namespace

// Tempo and length are read from song_, as the parameter has been moved from, so song_ and rate_
// must stay declared before mix_. At least one sample keeps the modulo in nextNote() from dividing
// by zero.
SongRender::SongRender(SongRecipe song, std::string name, int sampleRate)
    : song_(std::move(song)),
      name_(std::move(name)),
      rate_(sampleRate),
      beat_(60.0 / song_.tempo),
      mix_(std::max<std::size_t>(1, samplesFor(song_.seconds())), 0.0f) {
  nextNote();
}

std::size_t SongRender::samplesFor(double seconds) const {
  return static_cast<std::size_t>(std::llround(seconds * rate_));
}

void SongRender::nextNote() {
  // A loop, not an if: a track made of rests has no notes and is skipped.
  while (track_ < song_.tracks.size() && note_ >= song_.tracks[track_].notes.size()) {
    ++track_;
    note_ = 0;
  }
  if (track_ == song_.tracks.size()) {
    voice_.reset();
    stage_ = Stage::Peak;
    return;
  }
  const SongTrack& track = song_.tracks[track_];
  const SongNote& n = track.notes[note_];
  SoundLayer l = track.instrument;
  l.startHz = n.hz;
  l.endHz = std::clamp(n.hz * track.sweep, 1.0f, 22050.0f);
  l.length = static_cast<float>(n.beats * beat_ * track.gate);
  noteLeft_ = std::max<std::size_t>(1, samplesFor(l.length));
  // A new seed for each note, so repeated noise hits differ, yet the same song renders the same.
  seed_ = seed_ * 747796405u + 2891336453u;
  voice_.emplace(l, seed_, rate_);
  // A note ringing past the end comes back in at the start: the loop has no seam.
  at_ = samplesFor(n.beat * beat_) % mix_.size();
}

bool SongRender::advance(std::size_t budget) {
  while (budget > 0 && stage_ == Stage::Notes) {
    const std::size_t count = std::min({budget, noteLeft_, kPiece});
    piece_.assign(count, 0.0f);
    voice_->render(piece_.data(), count);
    for (float v : piece_) {
      mix_[at_] += v;
      if (++at_ == mix_.size()) at_ = 0;
    }
    budget -= count;
    noteLeft_ -= count;
    if (noteLeft_ == 0) {
      ++note_;
      nextNote();
    }
  }
  if (stage_ == Stage::Peak) {
    const std::size_t count = std::min(budget, mix_.size() - done_);
    for (const std::size_t end = done_ + count; done_ < end; ++done_)
      peak_ = std::max(peak_, std::abs(mix_[done_]));
    budget -= count;
    if (done_ == mix_.size()) {
      // Quiet songs are raised too: a peak of 0.445 gives gain 2, and 1.78 gives 0.5. A song of
      // rests peaks at 0 and keeps gain 1.
      gain_ = peak_ > 0 ? kSynthPeak / peak_ : 1.0f;  // every song as loud as the next
      pcm_.resize(mix_.size());
      done_ = 0;
      stage_ = Stage::Pcm;
    }
  }
  if (stage_ == Stage::Pcm) {
    const std::size_t count = std::min(budget, mix_.size() - done_);
    for (const std::size_t end = done_ + count; done_ < end; ++done_)
      pcm_[done_] = pcmSample(mix_[done_], gain_);
    if (done_ == mix_.size()) {
      mix_ = {};
      stage_ = Stage::Done;
    }
  }
  return done();
}

// Moves the name and samples out, so it can give the song only once.
AudioClip SongRender::take() {
  if (!done())
    throw std::logic_error("SongRender::take: the song '" + name_ + "' is not whole yet");
  return AudioClip(std::move(name_), std::move(pcm_), rate_);
}

}  // namespace engine
