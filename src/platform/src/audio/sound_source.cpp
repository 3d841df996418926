/*
 * Plays clips through the world's audio backend while keeping its own clock for each voice. One
 * main voice follows the component's fields, and one-shots run beside it in a list. Both begin in
 * start(), which resolves the clip, takes a voice id and sends the first settings. onFrame() then
 * advances the clocks, sends settings that changed and drops voices whose time is up, so a voice
 * ends by this clock and not by word from the backend.
 */
#include "platform/sound_source.h"

#include <cmath>

#include "platform/audio.h"
#include "platform/log.h"
#include "platform/scene_object.h"

namespace plat {

void SoundSource::describe(TypeBuilder<SoundSource>& t) {
  t.field("clip", &SoundSource::clip);
  t.field("volume", &SoundSource::volume);
  t.field("pitch", &SoundSource::pitch);
  t.field("loop", &SoundSource::loop);
  t.field("playOnAwake", &SoundSource::playOnAwake);
  t.field("spatialBlend", &SoundSource::spatialBlend);
}

AudioWorld* SoundSource::audio() {
  AudioWorld* a = AudioWorld::of(world());
  if (!a && !warnedNoAudio_) {
    warnedNoAudio_ = true;
    log::error("SoundSource on '" + object().path() + "': the world has no AudioWorld; sounds play for 0 s");
  }
  return a;
}

VoiceSettings SoundSource::settingsFor(const Voice& v, bool looping) const {
  VoiceSettings s;
  s.volume = volume * v.volumeScale;
  s.pitch = pitch;
  s.loop = looping;
  s.spatialBlend = spatialBlend;
  s.position = transform().position();
  return s;
}

std::optional<SoundSource::Voice> SoundSource::start(std::string_view clipName, float volumeScale, bool looping) {
  if (clipName.empty()) return std::nullopt;
  if (!isActiveAndEnabled()) {
    log::warning("SoundSource on '" + object().path() + "' is switched off and cannot play '" +
                 std::string(clipName) + "'");
    return std::nullopt;
  }
  AudioWorld* a = audio();
  const AudioClip* c = a ? a->resolveClip(clipName) : nullptr;
  if (!c || c->duration <= 0) return std::nullopt;  // over as soon as it starts
  Voice v;
  v.id = a->newVoiceId();
  v.clip = c->name;
  v.length = c->duration;
  v.volumeScale = volumeScale;
  // The last settings sent are kept, so onFrame() calls the backend only when something differs.
  v.sent = settingsFor(v, looping);
  a->backend().play(v.id, *c, v.sent);
  return v;
}

void SoundSource::end(Voice& v) {
  if (AudioWorld* a = AudioWorld::of(world())) a->backend().stop(v.id);
}

// Restarts the main voice if one is running; one-shots play on.
void SoundSource::play() {
  if (main_) {
    end(*main_);
    main_.reset();
  }
  main_ = start(clip, 1, loop);
}

void SoundSource::playOneShot(std::string_view clipName, float volumeScale) {
  if (auto v = start(clipName, volumeScale, false)) oneShots_.push_back(std::move(*v));
}

void SoundSource::stop() {
  if (main_) end(*main_);
  main_.reset();
  for (Voice& v : oneShots_) end(v);
  oneShots_.clear();
}

void SoundSource::onEnable() {
  if (playOnAwake) play();
}

void SoundSource::onDisable() { stop(); }

void SoundSource::onFrame() {
  // Clocks count clip seconds, so pitch scales them: a 0.02 s frame at pitch 2 moves a voice by
  // 0.04 s. The absolute value lets a voice with negative pitch run out too.
  const double advance = world().deltaTime() * std::fabs(pitch);
  AudioWorld* a = AudioWorld::of(world());
  // Returns false when the voice has run its time.
  auto step = [&](Voice& v, bool looping) {
    v.position += advance;
    if (v.position >= v.length) {
      if (!looping) {
        end(v);
        return false;
      }
      // Keeps the overshoot: at length 1.5, position 1.6 wraps to about 0.1. start() refuses clips
      // without a positive length, so the divisor is not 0.
      v.position = std::fmod(v.position, v.length);
    }
    VoiceSettings now = settingsFor(v, looping);
    if (a && !(now == v.sent)) {
      a->backend().update(v.id, now);
      v.sent = now;
    }
    return true;
  };
  if (main_ && !step(*main_, loop)) main_.reset();
  std::erase_if(oneShots_, [&](Voice& v) { return !step(v, false); });
}

}  // namespace plat

PLAT_COMPONENT(plat::SoundSource)
