// The SDL2 sound device behind the audio model: voices of WAV clips decoded
// on first use (any PCM or float WAV that SDL reads, kept as floats at the
// file's own rate) and mixed on SDL's audio thread. That thread touches only
// the mixer, under the device lock; game code never runs there.
#pragma once

#include <SDL2/SDL.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "mixer.h"
#include "platform/audio_backend.h"

namespace plat::audio {

// The samples of a WAV file as floats (at most two channels, the file's
// rate); null with the reason in `error` when SDL cannot read it.
std::shared_ptr<ClipSamples> decodeWav(const std::filesystem::path& file, std::string& error);

class SdlAudioBackend final : public AudioBackend {
 public:
  // The default output device, or null (with one warning: the game is then
  // silent) when there is none.
  static std::unique_ptr<SdlAudioBackend> open();
  ~SdlAudioBackend() override;

  void play(VoiceId voice, const AudioClip& clip, const VoiceSettings& settings) override;
  void stop(VoiceId voice) override;
  void update(VoiceId voice, const VoiceSettings& settings) override;
  void setListener(Vec3 position, Quat rotation) override;

  int outputRate() const { return rate_; }

 private:
  SdlAudioBackend();
  static void callback(void* self, Uint8* stream, int bytes);
  std::shared_ptr<const ClipSamples> samplesFor(const AudioClip& clip);

  SDL_AudioDeviceID device_ = 0;
  int rate_ = 48000;
  Mixer mixer_;
  std::map<std::filesystem::path, std::shared_ptr<const ClipSamples>> cache_;
  std::set<std::filesystem::path> unreadable_;
};

}  // namespace plat::audio
