#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace engine {

/// Names an AudioSource to the backend; 0 is "no source" (a sound the game plays directly).
using AudioSourceId = std::uint32_t;

struct PlayRequest {
  std::shared_ptr<const AudioClip> clip;
  float volume = 1;  ///< 0..1, before the master volume
  AudioSourceId source = 0;
  std::string_view sourceName;  ///< the source's object, for records and diagnostics
};

/// Where sounds go: a device (SDL_mixer) or nowhere (headless). Each source has one voice of its
/// own for `play`; one-shots overlap freely on shared voices.
class AudioBackend {
 public:
  AudioBackend() = default;
  AudioBackend(const AudioBackend&) = delete;
  AudioBackend& operator=(const AudioBackend&) = delete;
  virtual ~AudioBackend() = default;

  virtual void playOneShot(const PlayRequest& request) = 0;
  /// Plays on the source's own voice, cutting off what it played there before.
  virtual void play(const PlayRequest& request) = 0;
  /// Stops the source's own voice; its one-shots play on.
  virtual void stop(AudioSourceId source) = 0;
  /// The source's own voice is sounding.
  [[nodiscard]] virtual bool isPlaying(AudioSourceId source) const = 0;
  /// The source is gone: its voice stops and may be reused. Its one-shots play out.
  virtual void releaseSource(AudioSourceId source) = 0;
  /// The listener's volume, 0..1.
  virtual void setMasterVolume(float volume) = 0;
  /// The player's levels for effects and for music, 0..1 each: every effect's volume is
  /// multiplied by `effects`, the music's by `music`, and both then by the listener's volume.
  /// They apply at once to what plays as well.
  virtual void setGains(float effects, float music) = 0;
  /// Loops `clip` on the music voice from its start, replacing what played there; `volume`
  /// (0..1) is before the master volume, which applies to music as to every other sound.
  virtual void playMusic(std::string_view name, const std::shared_ptr<const AudioClip>& clip,
                         float volume) = 0;
  virtual void stopMusic() = 0;
  /// Whether music has to be rendered for this backend; one without a device only needs names.
  [[nodiscard]] virtual bool wantsMusicSamples() const { return true; }
  /// Real time passed; a backend without a device keeps its clock with it.
  virtual void advance(float /*realSeconds*/) {}
};

/// Opens SDL_mixer on the default device; when none opens, writes one line to `diagnostics`
/// (the engine's own, not the game log) and returns a silent backend so the game plays on.
[[nodiscard]] std::unique_ptr<AudioBackend> openMixerOrSilent(
    const std::function<void(std::string_view)>& diagnostics);

}  // namespace engine
