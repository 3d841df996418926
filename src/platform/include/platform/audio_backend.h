// The interface a sound device implements, and the null device.
//
// The game's sound model (SoundSource, AudioWorld) decides what sounds and
// for how long, on the game clock; a back end only makes it audible. Each
// playing sound is a voice with an id; the model starts it, updates it when
// its settings change and stops it when it ends or is stopped, so the device
// never decides on its own when a voice is over.
#pragma once

#include <cstdint>

#include "platform/math.h"

namespace plat {

struct AudioClip;

using VoiceId = uint64_t;

struct VoiceSettings {
  float volume = 1;  // 0..1 (the source's volume times a one-shot's scale)
  float pitch = 1;   // playback speed factor
  bool loop = false;
  float spatialBlend = 0;  // 0: flat (2D), 1: fully placed at `position` (3D)
  Vec3 position;           // world space, of the source's object
  bool operator==(const VoiceSettings&) const = default;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts `clip` from its beginning as voice `voice`.
  virtual void play(VoiceId voice, const AudioClip& clip, const VoiceSettings& settings) = 0;
  // Ends the voice; ids of voices already over are allowed.
  virtual void stop(VoiceId voice) = 0;
  // The settings of a sounding voice changed (at most once a frame).
  virtual void update(VoiceId /*voice*/, const VoiceSettings& /*settings*/) {}
  // Where the listener is (the main camera), once a frame.
  virtual void setListener(Vec3 /*position*/, Quat /*rotation*/) {}
};

// Plays nothing.
class NullAudioBackend : public AudioBackend {
 public:
  void play(VoiceId, const AudioClip&, const VoiceSettings&) override {}
  void stop(VoiceId) override {}
};

}  // namespace plat
