// A sound source on a scene object: its own clip (play, stop, loop) and any
// number of one-shot sounds laid over it.
//
// A sound plays for its clip's duration divided by the pitch, counted on the
// game clock in the frame phase: at time scale 0 nothing that plays ends.
// isPlaying is true from play()/playOneShot() until the last of its sounds
// has run its time (a looping clip until stop()). Switching the source off,
// or its object inactive, stops everything; playOnAwake plays the clip each
// time it is switched on.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio_backend.h"
#include "platform/reflect.h"

namespace plat {

class AudioWorld;

class SoundSource : public Component {
 public:
  PLAT_COMPONENT_BODY(SoundSource)
  static void describe(TypeBuilder<SoundSource>& t);

  std::string clip;  // clip name; empty: no clip of its own
  float volume = 1;  // 0..1
  float pitch = 1;   // playback speed; 0 holds the sound where it is
  bool loop = false;
  bool playOnAwake = false;
  float spatialBlend = 0;  // 0 flat, 1 placed at the object

  // Starts the own clip from the beginning (a playing one restarts).
  void play();
  // Lays `clipName` over whatever plays, at volume × volumeScale; it cannot
  // be stopped alone and never loops.
  void playOneShot(std::string_view clipName, float volumeScale = 1);
  // Ends the own clip and every one-shot.
  void stop();
  bool isPlaying() const { return main_.has_value() || !oneShots_.empty(); }
  // Seconds into the own clip (at its pitch); 0 when it is not playing.
  double time() const { return main_ ? main_->position : 0; }
  // Sounds playing now, the own clip included.
  size_t voiceCount() const { return oneShots_.size() + (main_ ? 1 : 0); }

  void onEnable() override;
  void onDisable() override;
  void onFrame() override;

 private:
  struct Voice {
    VoiceId id = 0;
    std::string clip;
    double length = 0;    // seconds of clip at pitch 1
    double position = 0;  // seconds of clip played
    float volumeScale = 1;
    VoiceSettings sent;  // what the back end was last told
  };

  AudioWorld* audio();
  std::optional<Voice> start(std::string_view clipName, float volumeScale, bool looping);
  VoiceSettings settingsFor(const Voice& v, bool looping) const;
  void end(Voice& v);

  std::optional<Voice> main_;
  std::vector<Voice> oneShots_;
  bool warnedNoAudio_ = false;
};

}  // namespace plat
