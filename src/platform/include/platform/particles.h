// Particle systems, simulated on the game clock.
//
// A system plays for `duration` seconds (forever when looping), emitting
// `emissionRate` particles per second and `burstCount` at once when it starts
// (and at the start of every further cycle of a looping system). Particles
// live `startLifetime` seconds in world space: they do not follow the emitter
// once emitted. Everything advances by the scaled frame time in the frame
// phase, so at time scale 0 nothing moves, nothing is emitted and nothing
// dies. Random choices come from World::random(), so a run replays exactly.
//
// States: stopped -> play() -> playing. A playing system stops by itself once
// it is past its duration (not looping) and its last particle has died;
// stop() ends the emission at once and leaves the emitted particles to live
// out their lifetime. Switching the component off, or its object inactive,
// stops it and clears its particles; playOnAwake plays it again each time it
// is switched on.
#pragma once

#include <string>
#include <vector>

#include "platform/reflect.h"

namespace plat {

enum class EmitterShape {
  Sphere,  // from inside a sphere of `radius`, outward
  Cone,    // from a disc of `radius` facing +Z, spreading up to coneAngle
};

class ParticleSystem : public Component {
 public:
  PLAT_COMPONENT_BODY(ParticleSystem)
  static void describe(TypeBuilder<ParticleSystem>& t);

  struct Particle {
    Vec3 position;  // world space
    Vec3 velocity;  // m/s
    Color color;
    float size = 0;      // metres
    float age = 0;       // seconds since emission
    float lifetime = 0;  // seconds
  };

  float duration = 1;  // seconds of one cycle
  bool looping = false;
  bool playOnAwake = true;
  float startLifetime = 1;  // seconds
  float startSpeed = 5;     // m/s
  float startSize = 0.5f;   // metres
  Color startColor = Color::white();
  float emissionRate = 10;  // particles per second
  int burstCount = 0;       // particles emitted at the start of each cycle
  int maxParticles = 200;
  float gravityModifier = 0;  // times RenderWorld::particleGravity()
  EmitterShape shape = EmitterShape::Cone;
  float coneAngle = 25;  // degrees
  float radius = 0.5f;   // metres
  std::string material;  // drawn with this material; empty: the back end's default

  // Starts the system (and, withChildren, every system on the objects below
  // it). A system that is already playing goes on unchanged.
  void play(bool withChildren = true);
  // Ends emission; particles already emitted live on.
  void stop(bool withChildren = true);
  // Removes every particle (the playing state is kept).
  void clear(bool withChildren = true);
  // Emits `count` particles now, whether playing or not (up to maxParticles).
  void emit(int count);

  bool isPlaying() const { return playing_; }
  // Playing and still inside its emission window (duration, or forever when
  // looping) with the emission switch on.
  bool isEmitting() const;
  // Playing or holding live particles; withChildren counts the systems on the
  // objects below too. A playing system counts while its emission switch is
  // off, since it would emit again when switched back on.
  bool isAlive(bool withChildren = true) const;

  // The emission switch: off stops new particles (rate and bursts) without
  // stopping the system; existing particles live on.
  void setEmissionEnabled(bool enabled) { emissionEnabled_ = enabled; }
  bool emissionEnabled() const { return emissionEnabled_; }

  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Seconds into the current play (grows past duration while the last
  // particles live; wraps per cycle when looping).
  double time() const { return time_; }

  void onEnable() override;
  void onDisable() override;
  void onFirstFrame() override;
  void onFrame() override;

 private:
  std::vector<ParticleSystem*> childSystems() const;
  void startPlaying();
  void simulate(double dt);
  void emitOne(float preAge, Vec3 emitterPosition);

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emissionEnabled_ = true;
  double time_ = 0;
  double emitCarry_ = 0;  // fraction of a particle owed by the rate
  Vec3 lastEmitterPosition_;
  bool hasLastEmitterPosition_ = false;
};

}  // namespace plat

PLAT_ENUM_NAMES(plat::EmitterShape, {{plat::EmitterShape::Sphere, "Sphere"},
                                     {plat::EmitterShape::Cone, "Cone"}})
