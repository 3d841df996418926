#include "combat/explosion_auto_destroy.h"

#include "platform/world.h"

void ExplosionAutoDestroy::describe(plat::TypeBuilder<ExplosionAutoDestroy>&) {}

void ExplosionAutoDestroy::onFirstFrame() {
  particles.clear();
  for (plat::ParticleSystem* p : object().getComponentsInChildren<plat::ParticleSystem>(true))
    particles.push_back(p->ref<plat::ParticleSystem>());
  audioSources.clear();
  for (plat::SoundSource* s : object().getComponentsInChildren<plat::SoundSource>(true))
    audioSources.push_back(s->ref<plat::SoundSource>());
  world().remove(object(), kLongestLife);
}

bool ExplosionAutoDestroy::stillRunning() const {
  for (auto& p : particles)
    if (p && p->isAlive(true)) return true;
  for (auto& s : audioSources)
    if (s && s->isPlaying()) return true;
  return false;
}

// The first frame's call comes right after onFirstFrame, so an effect with
// nothing left to run goes at the end of its first frame.
void ExplosionAutoDestroy::onFrame() {
  if (!stillRunning()) world().remove(object());
}

PLAT_COMPONENT(ExplosionAutoDestroy)
