// The sound mixer behind the SDL audio device: voices of decoded clips,
// mixed to interleaved stereo floats. It holds no lock and knows no device,
// so it can be driven directly; SdlAudioBackend locks the device around
// every change and calls mix() from the device's callback.
//
// A voice follows the model's orders only: it plays until stop(), so a clip
// that ran out sounds as silence until the model ends it; a looping one
// wraps. Pitch scales the playback speed (0 holds the sound). A spatial
// voice is panned and attenuated from the listener's point of view:
// full volume up to kNearDistance, then falling off with distance.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/audio_backend.h"
#include "platform/math.h"

namespace plat::audio {

// A clip's samples: interleaved floats at `rate` frames per second.
struct ClipSamples {
  std::vector<float> samples;
  int channels = 1;
  int rate = 22050;
  size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

class Mixer {
 public:
  static constexpr float kNearDistance = 4;    // metres at full volume
  static constexpr float kRolloffDistance = 12;  // metres per halving beyond that

  explicit Mixer(int outputRate) : outputRate_(outputRate) {}
  void setOutputRate(int rate) { outputRate_ = rate; }

  void play(VoiceId id, std::shared_ptr<const ClipSamples> clip, const VoiceSettings& settings);
  void stop(VoiceId id) { voices_.erase(id); }
  void update(VoiceId id, const VoiceSettings& settings);
  void setListener(Vec3 position, Quat rotation);
  size_t voiceCount() const { return voices_.size(); }

  // Writes `frames` stereo frames (left, right) into `out`, replacing what
  // was there.
  void mix(float* out, size_t frames);

  // Left and right gains of a voice with these settings, for the current listener.
  void gains(const VoiceSettings& s, float& left, float& right) const;

 private:
  struct Voice {
    std::shared_ptr<const ClipSamples> clip;
    VoiceSettings settings;
    double position = 0;  // in clip frames
  };
  int outputRate_;
  std::map<VoiceId, Voice> voices_;
  Vec3 listenerPosition_;
  Quat listenerRotation_;
};

}  // namespace plat::audio
