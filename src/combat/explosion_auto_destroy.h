// Clean-up of explosion effects: removes the effect once its particles and
// sounds have all ended, and at the latest 10 s of game time after its first
// frame (a looping emitter would otherwise keep it for ever).
#pragma once

#include <vector>

#include "platform/particles.h"
#include "platform/reflect.h"
#include "platform/sound_source.h"

class ExplosionAutoDestroy : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(ExplosionAutoDestroy)
  static void describe(plat::TypeBuilder<ExplosionAutoDestroy>& t);

  static constexpr double kLongestLife = 10;  // seconds of game time

  void onFirstFrame() override;
  void onFrame() override;

 private:
  bool stillRunning() const;

  // On this object and below it, switched-off objects included; taken at the
  // first frame.
  std::vector<plat::Ref<plat::ParticleSystem>> particles;
  std::vector<plat::Ref<plat::SoundSource>> audioSources;
};
