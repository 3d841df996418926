/*
 * Simulates particle emitters frame by frame. Each frame, simulate first ages and moves the live
 * particles, then emits the new ones due within the time step, each placed where the emitter was
 * at its moment of birth. For that it keeps the emitter's position from the previous frame and the
 * fraction of a particle still owed. Playing and having live particles are separate states:
 * stopping ends emission, while particles already in flight live out their time.
 */
#include "platform/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/render_world.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace plat {

void ParticleSystem::describe(TypeBuilder<ParticleSystem>& t) {
  t.field("duration", &ParticleSystem::duration);
  t.field("looping", &ParticleSystem::looping);
  t.field("playOnAwake", &ParticleSystem::playOnAwake);
  t.field("startLifetime", &ParticleSystem::startLifetime);
  t.field("startSpeed", &ParticleSystem::startSpeed);
  t.field("startSize", &ParticleSystem::startSize);
  t.field("startColor", &ParticleSystem::startColor);
  t.field("emissionRate", &ParticleSystem::emissionRate);
  t.field("burstCount", &ParticleSystem::burstCount);
  t.field("maxParticles", &ParticleSystem::maxParticles);
  t.field("gravityModifier", &ParticleSystem::gravityModifier);
  t.field("shape", &ParticleSystem::shape);
  t.field("coneAngle", &ParticleSystem::coneAngle);
  t.field("radius", &ParticleSystem::radius);
  t.field("material", &ParticleSystem::material);
}

std::vector<ParticleSystem*> ParticleSystem::childSystems() const {
  std::vector<ParticleSystem*> all = object().getComponentsInChildren<ParticleSystem>(true);
  // The search can include this system itself. Removing it lets callers handle their own system
  // separately from the children.
  std::erase(all, this);
  return all;
}

void ParticleSystem::play(bool withChildren) {
  startPlaying();
  if (withChildren)
    for (ParticleSystem* c : childSystems()) c->startPlaying();
}

void ParticleSystem::startPlaying() {
  // A system that is not simulated would stay "playing" for ever.
  if (playing_ || !isActiveAndEnabled()) return;
  playing_ = true;
  time_ = 0;
  emitCarry_ = 0;
  lastEmitterPosition_ = transform().position();
  hasLastEmitterPosition_ = true;
  if (emissionEnabled_)
    for (int i = 0; i < burstCount; ++i) emitOne(0, lastEmitterPosition_);
}

void ParticleSystem::stop(bool withChildren) {
  // Live particles are kept, and simulate goes on ageing them. Use clear to remove them at once.
  playing_ = false;
  emitCarry_ = 0;
  if (withChildren)
    for (ParticleSystem* c : childSystems()) c->stop(false);
}

void ParticleSystem::clear(bool withChildren) {
  particles_.clear();
  if (withChildren)
    for (ParticleSystem* c : childSystems()) c->particles_.clear();
}

void ParticleSystem::emit(int count) {
  if (!isActiveAndEnabled()) return;
  Vec3 at = transform().position();
  for (int i = 0; i < count; ++i) emitOne(0, at);
}

bool ParticleSystem::isEmitting() const {
  // A one-shot system stops emitting at its duration, although playing_ stays true until its last
  // particle has died.
  return playing_ && emissionEnabled_ && (looping || time_ < duration);
}

bool ParticleSystem::isAlive(bool withChildren) const {
  if (playing_ || !particles_.empty()) return true;
  if (withChildren)
    for (ParticleSystem* c : childSystems())
      if (c->isAlive(false)) return true;
  return false;
}

void ParticleSystem::onEnable() {
  // The object may have moved while disabled. Without this reset, the next frame would spread
  // particles along the path from its old position.
  hasLastEmitterPosition_ = false;
  if (playOnAwake) play(false);
}

void ParticleSystem::onDisable() {
  playing_ = false;
  emitCarry_ = 0;
  particles_.clear();
}

void ParticleSystem::onFirstFrame() {
  if (RenderWorld* rw = RenderWorld::of(world()))
    rw->resolveMaterial(material, "ParticleSystem on '" + object().path() + "'");
}

void ParticleSystem::onFrame() { simulate(world().deltaTime()); }

namespace {
Vec3 gravityOf(const World& w) {
  RenderWorld* rw = RenderWorld::of(w);
  return rw ? rw->particleGravity() : Vec3(0, -9.81f, 0);
}
}  // namespace

void ParticleSystem::emitOne(float preAge, Vec3 emitterPosition) {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  // A particle older than its lifetime at birth is never added, because simulate has already done
  // its removal pass for this frame and would leave it visible.
  if (startLifetime <= 0 || preAge >= startLifetime) return;
  Random& rng = world().random();
  Vec3 localPos, localDir;
  float r = std::max(0.0f, radius);
  if (shape == EmitterShape::Sphere) {
    Vec3 q = rng.insideUnitSphere();
    localPos = q * r;
    localDir = q.normalised();
    // A point at the very centre has no direction of its own, so it is sent up.
    if (localDir == Vec3::zero()) localDir = Vec3::up();
  } else {
    Vec2 d = rng.insideUnitCircle();
    // The clamp stops short of 90 degrees, where the tangent grows without limit. At 45 degrees
    // spread is 1, so a rim point d = (1, 0) flies along (1, 0, 1), 45 degrees off the axis.
    float spread = std::tan(std::clamp(coneAngle, 0.0f, 89.0f) * kDegToRad);
    localPos = Vec3(d.x * r, d.y * r, 0);
    // The spread grows toward the rim: the centre emits straight ahead.
    localDir = Vec3(d.x * spread, d.y * spread, 1).normalised();
  }
  const Transform& t = transform();
  Quat rot = t.rotation();
  Vec3 g = gravityOf(world()) * gravityModifier;
  Particle p;
  // The transform's scale stretches the emitter shape only; the velocity below gets the rotation
  // but not the scale.
  p.position = emitterPosition + rot * scale(localPos, t.lossyScale());
  p.velocity = rot * localDir * startSpeed;
  p.color = startColor;
  p.size = startSize;
  p.lifetime = startLifetime;
  p.age = preAge;
  // Emitted part-way through the frame: it has already flown for preAge.
  p.position += p.velocity * preAge + g * (0.5f * preAge * preAge);
  // This must follow the position update, which needs the launch velocity. Launched upward at 10
  // under a gravity of -10 with preAge 0.1, the particle is 1 - 0.05 = 0.95 up and now moves at 9.
  p.velocity += g * preAge;
  particles_.push_back(p);
}

void ParticleSystem::simulate(double dt) {
  // A paused frame changes nothing, and emitAt below can divide by dt.
  if (dt <= 0) return;
  const float fdt = static_cast<float>(dt);
  const Vec3 g = gravityOf(world()) * gravityModifier;

  size_t kept = 0;
  for (Particle& p : particles_) {
    p.age += fdt;
    if (p.age >= p.lifetime) continue;
    p.velocity += g * fdt;
    p.position += p.velocity * fdt;
    // Survivors slide down over the dead in their existing order. kept never passes the element
    // being read, so no unread particle is overwritten.
    particles_[kept++] = p;
  }
  particles_.resize(kept);

  const Vec3 now = transform().position();
  const Vec3 before = hasLastEmitterPosition_ ? lastEmitterPosition_ : now;
  if (playing_) {
    const double start = time_;
    const double end = time_ + dt;
    // Where the emitter was at system time `at` within this frame, and how
    // long a particle emitted then has flown by the frame's end.
    auto emitAt = [&](double at) {
      // f runs from 0 at the start of the frame to 1 at its end, so a moving emitter leaves an
      // even trail instead of one clump per frame.
      float f = static_cast<float>((at - start) / dt);
      emitOne(static_cast<float>(end - at), lerp(before, now, f));
    };
    // With duration 2, start 1.9 and dt 0.2, k starts at 1 and the burst at 2.0 is 0.1 old at the
    // frame's end. A boundary exactly at start is skipped, since the previous frame or
    // startPlaying has dealt with it.
    if (looping && duration > 0 && emissionEnabled_) {
      // Every cycle after the first starts with its burst.
      for (double k = std::floor(start / duration) + 1; k * duration <= end; k += 1)
        for (int i = 0; i < burstCount; ++i) emitAt(k * duration);
    }
    // A one-shot system emits only up to its duration, even if the frame runs past it.
    const double windowEnd = looping ? end : std::min(end, static_cast<double>(duration));
    if (emissionEnabled_ && emissionRate > 0 && windowEnd > start) {
      const double carry = emitCarry_;
      // At rate 10 with a carry of 0.5, a 0.1 second window owes 1.5 particles: one is emitted
      // 0.05 seconds in, and 0.5 carries over. This keeps the rate right whatever the frame
      // length.
      const double owed = carry + emissionRate * (windowEnd - start);
      const int n = static_cast<int>(std::floor(owed));
      for (int i = 1; i <= n; ++i) emitAt(start + (i - carry) / emissionRate);
      emitCarry_ = owed - n;
    }
    // A looping clock wraps and keeps the remainder, so cycles do not drift.
    time_ = (looping && duration > 0) ? std::fmod(end, static_cast<double>(duration)) : end;
    if (!looping && time_ >= duration && particles_.empty()) playing_ = false;
  }
  lastEmitterPosition_ = now;
  hasLastEmitterPosition_ = true;
}

}  // namespace plat

PLAT_COMPONENT(plat::ParticleSystem)
