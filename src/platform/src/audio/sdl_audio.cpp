/*
 * Plays sound through an SDL audio device. The game side decodes clips, caches them and changes
 * the mixer's voices, while SDL's audio thread pulls mixed frames through callback(). Both use the
 * same mixer_, which has no lock of its own, so each change to it after opening is made under the
 * device lock. Call open() to get a backend; it returns null when there is no device.
 */
#include "audio/sdl_audio.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/audio.h"
#include "platform/log.h"

namespace plat::audio {

namespace {

// Holds the device lock for a scope.
class DeviceLock {
 public:
  explicit DeviceLock(SDL_AudioDeviceID d) : d_(d) { SDL_LockAudioDevice(d_); }
  ~DeviceLock() { SDL_UnlockAudioDevice(d_); }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID d_;
};

// ALSA prints its own complaints straight to standard error when a machine
// has no sound card; the one warning in our log says it better. Standard
// error is parked on /dev/null for the scope.
class QuietStandardError {
 public:
  QuietStandardError() {
    // Flushed before the switch, so text already buffered still reaches the real standard error.
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    // Redirects only if the original was saved, since the destructor could not bring it back
    // otherwise.
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

// Returns the whole file as float samples, or null with the reason in error. The file's own sample
// rate is kept, because the mixer resamples while playing.
std::shared_ptr<ClipSamples> decodeWav(const std::filesystem::path& file, std::string& error) {
  SDL_AudioSpec format;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(file.string().c_str(), &format, &buffer, &length)) {
    error = SDL_GetError();
    return nullptr;
  }
  // Files with more than two channels are converted down to stereo, as the mixer reads at most
  // two.
  const int channels = std::min<int>(format.channels, 2);
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_F32SYS, static_cast<Uint8>(channels),
                        format.freq) < 0) {
    error = SDL_GetError();
    SDL_FreeWAV(buffer);
    return nullptr;
  }
  // SDL converts in place, so the buffer must hold the largest size the data reaches on the way,
  // which is the length times len_mult. The max keeps room for the plain copy when nothing needs
  // converting.
  std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
  std::memcpy(work.data(), buffer, length);
  SDL_FreeWAV(buffer);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // Sizes are in bytes: 1000 bytes of 16-bit mono are 500 samples and become 2000 bytes, hence 500
  // floats. Without a conversion len_cvt is not used and the loaded length counts.
  const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
  auto clip = std::make_shared<ClipSamples>();
  clip->channels = channels;
  clip->rate = format.freq;
  clip->samples.resize(bytes / sizeof(float));
  std::memcpy(clip->samples.data(), work.data(), clip->samples.size() * sizeof(float));
  return clip;
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open() {
  // On failure here no backend exists yet, so nothing quits a subsystem that never started.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::warning(std::string("no sound device (") + SDL_GetError() + "); the game plays silently");
    return nullptr;
  }
  // From here the backend owns the subsystem reference (its destructor quits it).
  std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
  SDL_AudioSpec want{}, have{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;  // about 21 ms a callback
  want.callback = &SdlAudioBackend::callback;
  // The callback gets a raw pointer. It stays valid when the unique_ptr is moved, since the object
  // itself does not move.
  want.userdata = backend.get();
  // Opened paused: nothing calls back before the first voice.
  {
    QuietStandardError quiet;
    // Only the frequency may differ from the request. SDL converts the rest, so the callback can
    // count on stereo floats, and the mixer must be told the rate in have.
    backend->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  }
  if (backend->device_ == 0) {
    log::warning(std::string("no sound device (") + SDL_GetError() + "); the game plays silently");
    return nullptr;
  }
  backend->rate_ = have.freq;
  backend->mixer_.setOutputRate(have.freq);
  log::info("sound on " + std::string(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") + " at " +
            std::to_string(have.freq) + " Hz");
  return backend;
}

SdlAudioBackend::SdlAudioBackend() : mixer_(rate_) {}

SdlAudioBackend::~SdlAudioBackend() {
  // Closing the device first ends the callbacks while mixer_ still exists; members are destroyed
  // only after this body.
  if (device_) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Runs on SDL's audio thread, with the device lock already held by SDL. The size comes in bytes:
// 8192 bytes are 1024 frames of two 4-byte floats.
void SdlAudioBackend::callback(void* self, Uint8* stream, int bytes) {
  auto* backend = static_cast<SdlAudioBackend*>(self);
  const size_t frames = static_cast<size_t>(bytes) / (2 * sizeof(float));
  backend->mixer_.mix(reinterpret_cast<float*>(stream), frames);
}

std::shared_ptr<const ClipSamples> SdlAudioBackend::samplesFor(const AudioClip& clip) {
  // A clip without a file, as registerClip() makes, is silent without a warning.
  if (clip.file.empty() || unreadable_.count(clip.file)) return nullptr;
  auto it = cache_.find(clip.file);
  if (it != cache_.end()) return it->second;
  std::string error;
  std::shared_ptr<const ClipSamples> samples = decodeWav(clip.file, error);
  if (!samples) {
    // Remembers the failure, so a bad file is decoded and reported once and not at every play.
    unreadable_.insert(clip.file);
    log::warning("sound clip '" + clip.name + "' (" + clip.file.string() + ") cannot be decoded: " + error);
    return nullptr;
  }
  // Keyed by file, so clips with different names share samples. Voices hold the same shared
  // pointer and copy no sound data.
  cache_.emplace(clip.file, samples);
  return samples;
}

void SdlAudioBackend::play(VoiceId voice, const AudioClip& clip, const VoiceSettings& settings) {
  // Decoding comes before the lock; reading a file while holding it would keep the callback
  // waiting and could make the sound stutter.
  std::shared_ptr<const ClipSamples> samples = samplesFor(clip);
  if (!samples) return;
  DeviceLock lock(device_);
  mixer_.play(voice, std::move(samples), settings);
  // The first voice starts the device; it was opened paused.
  SDL_PauseAudioDevice(device_, 0);
}

void SdlAudioBackend::stop(VoiceId voice) {
  // Once the lock is released, no later callback mixes this voice. An id that has no voice is
  // harmless, because the mixer's erase then does nothing.
  DeviceLock lock(device_);
  mixer_.stop(voice);
}

void SdlAudioBackend::update(VoiceId voice, const VoiceSettings& settings) {
  DeviceLock lock(device_);
  mixer_.update(voice, settings);
}

void SdlAudioBackend::setListener(Vec3 position, Quat rotation) {
  DeviceLock lock(device_);
  mixer_.setListener(position, rotation);
}

}  // namespace plat::audio
