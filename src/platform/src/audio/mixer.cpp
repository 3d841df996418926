/*
 * Mixes the playing voices into one stereo buffer. For each voice, mix() takes gains() for the
 * current listener, then steps through the clip at a speed that combines pitch and sample rates,
 * and last bends loud sums below full scale.
 */
#include "audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace plat::audio {

void Mixer::play(VoiceId id, std::shared_ptr<const ClipSamples> clip, const VoiceSettings& settings) {
  // Clips without frames never become voices; mix() relies on this when it wraps by the clip
  // length.
  if (!clip || clip->frames() == 0) return;
  voices_[id] = Voice{std::move(clip), settings, 0};
}

void Mixer::update(VoiceId id, const VoiceSettings& settings) {
  auto it = voices_.find(id);
  // An unknown id is ignored, as play() may have refused its clip.
  if (it != voices_.end()) it->second.settings = settings;
}

void Mixer::setListener(Vec3 position, Quat rotation) {
  listenerPosition_ = position;
  listenerRotation_ = rotation;
}

void Mixer::gains(const VoiceSettings& s, float& left, float& right) const {
  const float volume = std::clamp(s.volume, 0.0f, 1.0f);
  const float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
  float spatialLeft = 1, spatialRight = 1;
  if (blend > 0) {
    const Vec3 offset = s.position - listenerPosition_;
    const float distance = offset.length();
    // The level halves with every kRolloffDistance beyond the near zone: 1 at 4 m, 0.5 at 16 m,
    // 0.25 at 28 m.
    const float attenuation =
        distance <= kNearDistance ? 1.0f : std::exp2(-(distance - kNearDistance) / kRolloffDistance);
    // Pan from -1 (left) to 1 (right), with equal power across; a sound
    // straight to one side still reaches the other ear a little.
    constexpr float kPanWidth = 0.8f;
    // Right at the listener there is no direction, and dividing by the distance would fail, so the
    // sound is centred.
    const float side = distance > 1e-4f ? dot(offset / distance, listenerRotation_ * Vec3::right()) : 0.0f;
    const float pan = std::clamp(side, -1.0f, 1.0f) * kPanWidth;
    // Pan 0 gives a quarter of pi, where cosine and sine are both about 0.707. The factor sqrt(2)
    // brings each back to 1, so a centred sound is as loud as one that is not spatial. At pan 0.8
    // the gains are about 0.22 and 1.40.
    const float angle = (pan + 1) * 0.25f * kPi;
    spatialLeft = attenuation * std::cos(angle) * std::sqrt(2.0f);
    spatialRight = attenuation * std::sin(angle) * std::sqrt(2.0f);
  }
  left = volume * ((1 - blend) + blend * spatialLeft);
  right = volume * ((1 - blend) + blend * spatialRight);
}

void Mixer::mix(float* out, size_t frames) {
  std::fill(out, out + frames * 2, 0.0f);
  for (auto& [id, v] : voices_) {
    const ClipSamples& c = *v.clip;
    const size_t length = c.frames();
    // Clip frames per output frame: a 22050 Hz clip at 48000 Hz and pitch 1 moves about 0.46.
    // Negative pitch counts as 0.
    const double step = std::max(0.0f, v.settings.pitch) * static_cast<double>(c.rate) / outputRate_;
    float gl = 0, gr = 0;
    gains(v.settings, gl, gr);
    const int ch = c.channels;
    for (size_t f = 0; f < frames; ++f) {
      if (v.position >= static_cast<double>(length)) {
        if (!v.settings.loop) break;  // silent until the model stops it
        // fmod keeps the fraction, so a loop does not drift, and it also copes with a step longer
        // than the clip.
        v.position = std::fmod(v.position, static_cast<double>(length));
      }
      const size_t i = static_cast<size_t>(v.position);
      const float frac = static_cast<float>(v.position - static_cast<double>(i));
      size_t j = i + 1;
      // The last frame of a loop blends into the first, which avoids a jump at the seam; a single
      // play blends with itself.
      if (j >= length) j = v.settings.loop ? 0 : i;
      const float* a = &c.samples[i * static_cast<size_t>(ch)];
      const float* b = &c.samples[j * static_cast<size_t>(ch)];
      const float left = a[0] + (b[0] - a[0]) * frac;
      const float right = ch > 1 ? a[1] + (b[1] - a[1]) * frac : left;
      out[f * 2] += left * gl;
      out[f * 2 + 1] += right * gr;
      v.position += step;
    }
  }
  // Many voices at once must not overshoot full scale: above the knee the
  // level bends smoothly toward 1 instead of clipping hard.
  constexpr float kKnee = 0.75f;
  for (size_t k = 0; k < frames * 2; ++k) {
    const float x = out[k], m = std::abs(x);
    // A sum of 1.0 comes out near 0.94. Levels up to the knee pass unchanged, and copysign
    // restores the sign that abs removed.
    if (m > kKnee) out[k] = std::copysign(kKnee + (1 - kKnee) * std::tanh((m - kKnee) / (1 - kKnee)), x);
  }
}

}  // namespace plat::audio
