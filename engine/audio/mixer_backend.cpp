/*
 * Turns play requests into SDL_mixer channel calls. A clip is first made into a mixer chunk,
 * cached by the clip's address, then started on a channel: one from the shared one-shot pool, one
 * kept for a source, or the music channel. Both ways of starting a sound go through setVolume,
 * which records the asked volume so that setGains can work out the levels again later. The
 * constructor opens the device and lays out the channels; the destructor frees the chunks before
 * it closes the device.
 */
#include "engine/audio/mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

// Channels 0 to 15 form the one-shot pool, 16 is the music, and those from 17 on are added one at
// a time for sources.
constexpr int kOneShotChannels = 16;
constexpr int kOneShotTag = 0;
constexpr int kOwnTag = 1;
constexpr int kMusicTag = 2;

// Rounds to the nearest step of the mixer's 0..128 scale: 0.35 gives 44.8 and so 45. The clamp
// also keeps out negative values, which Mix_Volume takes as a query that changes nothing.
int mixerVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Least significant byte first, as WAV needs on any machine: 44100 (0xAC44) in 4 bytes gives 44 AC
// 00 00.
void putLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// SDL_mixer converts a WAV to the device's format as it loads it, so a clip goes through one.
std::vector<std::uint8_t> toWav(const AudioClip& clip) {
  const auto rate = static_cast<std::uint32_t>(clip.sampleRate());
  const auto dataBytes = static_cast<std::uint32_t>(clip.samples().size() * 2);
  std::vector<std::uint8_t> wav;
  wav.reserve(44 + dataBytes);
  const auto tag = [&](const char* four) { wav.insert(wav.end(), four, four + 4); };
  tag("RIFF");
  putLe(wav, 36 + dataBytes, 4);
  tag("WAVE");
  tag("fmt ");
  putLe(wav, 16, 4);  // fmt chunk size
  putLe(wav, 1, 2);   // PCM
  putLe(wav, 1, 2);   // mono
  putLe(wav, rate, 4);
  putLe(wav, rate * 2, 4);  // bytes per second
  putLe(wav, 2, 2);         // bytes per frame
  putLe(wav, 16, 2);        // bits per sample
  tag("data");
  putLe(wav, dataBytes, 4);
  for (std::int16_t s : clip.samples()) putLe(wav, static_cast<std::uint16_t>(s), 2);
  return wav;
}

}  // namespace

void MixerBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

MixerBackend::MixerBackend() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    throw std::runtime_error(std::string("SDL audio: ") + SDL_GetError());
  // ALSA without a card lets the subsystem start and fails only here.
  if (Mix_OpenAudio(AudioClip::kDefaultSampleRate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    // Copied before the subsystem quits, since later SDL calls may change the error text. The
    // subsystem is closed here because no destructor runs for an object whose constructor throws.
    const std::string why = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    throw std::runtime_error("SDL_mixer: " + why);
  }
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&deviceRate_, &format, &channels);
  deviceS16Stereo_ = format == AUDIO_S16SYS && channels == 2;
  channelCount_ = Mix_AllocateChannels(kOneShotChannels + 1);
  Mix_GroupChannels(0, kOneShotChannels - 1, kOneShotTag);
  musicChannel_ = kOneShotChannels;
  Mix_GroupChannel(musicChannel_, kMusicTag);
}

MixerBackend::~MixerBackend() {
  Mix_HaltChannel(-1);
  // Chunks must go while the mixer is still open; left to the member's own destruction they would
  // be freed after Mix_CloseAudio.
  chunks_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerBackend::chunkFor(const std::shared_ptr<const AudioClip>& clip) {
  if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second.chunk.get();
  if (deviceS16Stereo_ && clip->sampleRate() == deviceRate_ && !clip->samples().empty()) {
    // Already in the device's format but for the second channel: a long song goes in at once,
    // where the WAV route would hold up its frame converting it.
    Cached c{clip, {}, nullptr};
    const std::vector<std::int16_t>& mono = clip->samples();
    c.frames.resize(mono.size() * 2);
    for (std::size_t i = 0; i < mono.size(); ++i) c.frames[2 * i] = c.frames[2 * i + 1] = mono[i];
    // The chunk borrows these samples rather than copying them. Moving `c` into the map keeps the
    // vector's buffer where it is, so the pointer stays good for as long as the entry lives.
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.frames.data()),
                                         static_cast<Uint32>(c.frames.size() * 2));
    if (!chunk) return nullptr;
    c.chunk.reset(chunk);
    return chunks_.emplace(clip.get(), std::move(c)).first->second.chunk.get();
  }
  const std::vector<std::uint8_t> wav = toWav(*clip);
  SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) return nullptr;  // a clip that cannot load stays silent rather than failing play
  chunks_.emplace(clip.get(), Cached{clip, {}, std::unique_ptr<Mix_Chunk, ChunkDeleter>(chunk)});
  return chunk;
}

void MixerBackend::setVolume(int channel, float volume) {
  if (channel >= static_cast<int>(asked_.size())) asked_.resize(channel + 1, 1.0f);
  asked_[channel] = volume;
  Mix_Volume(channel, mixerVolume(volume * (channel == musicChannel_ ? musicGain_ : effectsGain_)));
}

void MixerBackend::start(int channel, Mix_Chunk* chunk, float volume) {
  // Volume first, so the first mixed buffer is already at the right level.
  setVolume(channel, volume);
  Mix_PlayChannel(channel, chunk, 0);
}

void MixerBackend::playOneShot(const PlayRequest& request) {
  if (!request.clip) return;
  Mix_Chunk* chunk = chunkFor(request.clip);
  if (!chunk) return;
  int channel = Mix_GroupAvailable(kOneShotTag);
  // A negative channel means the whole pool is busy; starting on the oldest one then replaces its
  // sound.
  if (channel < 0) channel = Mix_GroupOldest(kOneShotTag);
  if (channel < 0) return;
  start(channel, chunk, request.volume);
}

int MixerBackend::channelOf(AudioSourceId source) {
  if (auto it = ownChannels_.find(source); it != ownChannels_.end()) return it->second;
  int channel;
  if (!freeOwnChannels_.empty()) {
    channel = freeOwnChannels_.back();
    freeOwnChannels_.pop_back();
  } else {
    // Indexes start at 0, so the count before growing is the new channel's index: 17 for the first
    // source.
    channel = channelCount_;
    channelCount_ = Mix_AllocateChannels(channelCount_ + 1);
    Mix_GroupChannel(channel, kOwnTag);
  }
  ownChannels_.emplace(source, channel);
  return channel;
}

void MixerBackend::play(const PlayRequest& request) {
  if (!request.clip) return;
  Mix_Chunk* chunk = chunkFor(request.clip);
  if (!chunk) return;
  // The channel is looked up only once the chunk exists, so a clip that fails to load takes none.
  start(channelOf(request.source), chunk, request.volume);
}

void MixerBackend::stop(AudioSourceId source) {
  if (auto it = ownChannels_.find(source); it != ownChannels_.end()) Mix_HaltChannel(it->second);
}

bool MixerBackend::isPlaying(AudioSourceId source) const {
  const auto it = ownChannels_.find(source);
  return it != ownChannels_.end() && Mix_Playing(it->second) != 0;
}

void MixerBackend::releaseSource(AudioSourceId source) {
  const auto it = ownChannels_.find(source);
  if (it == ownChannels_.end()) return;
  Mix_HaltChannel(it->second);
  freeOwnChannels_.push_back(it->second);
  ownChannels_.erase(it);
}

void MixerBackend::playMusic(std::string_view /*name*/,
                             const std::shared_ptr<const AudioClip>& clip, float volume) {
  // Halted before the checks, so a null or unloadable clip leaves silence instead of the old song.
  Mix_HaltChannel(musicChannel_);
  if (!clip) return;
  Mix_Chunk* chunk = chunkFor(clip);
  if (!chunk) return;
  setVolume(musicChannel_, volume);
  Mix_PlayChannel(musicChannel_, chunk, -1);
}

void MixerBackend::stopMusic() { Mix_HaltChannel(musicChannel_); }

bool MixerBackend::musicPlaying() const { return Mix_Playing(musicChannel_) != 0; }

void MixerBackend::setMasterVolume(float volume) { Mix_MasterVolume(mixerVolume(volume)); }

void MixerBackend::setGains(float effects, float music) {
  effectsGain_ = effects;
  musicGain_ = music;
  // Sets each channel again from its asked volume: 0.5 under an effects gain of 0.5 becomes 0.25,
  // or 32 of 128.
  for (int channel = 0; channel < static_cast<int>(asked_.size()); ++channel)
    setVolume(channel, asked_[channel]);
}

}  // namespace engine
