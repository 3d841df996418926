// Milliseconds per physics step of the stress scene (bench/stress) at
// N = 50, 200, 500 and 1000 chase-and-fire enemies, against the same bodies
// stepped by Bullet alone in the same process, step by step (a shared,
// noisy machine slows both alike), both in the thread's processor time: "raw_ms" is Bullet's own step, "ratio" the
// game world's physics step over it. "shots" is the projectiles alive per
// step and "hits" the projectile hits per step, so that a faster run which
// fires less shows. After a 4 s warm-up (the enemies close in and start
// firing), each iteration is one frame of one physics step.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/bullet_damage.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/scene_file.h"
#include "platform/world.h"
#include "stress/raw_mirror.h"
#include "stress/stress_scene.h"

namespace {

// Counts the projectiles' hit lines and drops everything else.
struct HitCounter : plat::LogSink {
  long hits = 0;
  void write(plat::LogLevel, std::string_view text) override {
    if (text.starts_with("BALA ACERTOU: ")) ++hits;
  }
};

// The game world's physics, timed, with the raw mirror stepped after it.
class TimedPhysics : public plat::PhysicsWorld {
 public:
  using PhysicsWorld::PhysicsWorld;
  bool measuring = false;
  double ours = 0, raw = 0;  // seconds, summed over measured steps
  long steps = 0;

  void physicsStep(double dt) override {
    if (!measuring) {
      PhysicsWorld::physicsStep(dt);
      return;
    }
    stress::RawMirror::capture(world(), before_);
    const double t0 = stress::threadSeconds();
    PhysicsWorld::physicsStep(dt);
    ours += stress::threadSeconds() - t0;
    raw += mirror_.step(before_, static_cast<float>(dt));
    ++steps;
  }

 private:
  stress::RawMirror mirror_;
  std::vector<stress::BodyState> before_;
};

void PhysicsStress(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  HitCounter counter;
  plat::ScopedLogSink sink(counter);
  plat::World world;
  auto& physics = world.addSystem<plat::PhysicsWorld>(std::make_unique<TimedPhysics>(world));
  auto& timed = static_cast<TimedPhysics&>(physics);
  plat::SceneLoader::loadString(world, stress::stressScene(n).dump(), "stress scene");
  const double dt = world.fixedDeltaTime();
  for (int i = 0; i < static_cast<int>(4.0 / dt); ++i) world.runFrame(dt);

  timed.measuring = true;
  const long hits0 = counter.hits;
  double shots = 0;
  for (auto _ : state) {
    const double before = timed.ours;
    world.runFrame(dt);
    state.SetIterationTime(timed.ours - before);
    shots += static_cast<double>(world.findAll<BulletDamage>().size());
  }
  timed.measuring = false;
  const double steps = static_cast<double>(std::max(1L, timed.steps));
  state.counters["raw_ms"] = timed.raw / steps * 1e3;
  state.counters["ratio"] = timed.raw > 0 ? timed.ours / timed.raw : 0;
  state.counters["shots"] = shots / steps;
  state.counters["hits"] = static_cast<double>(counter.hits - hits0) / steps;
  if (auto* keep = world.findFirst<stress::KeepEnemies>()) state.counters["respawns"] = keep->respawns;
}

}  // namespace

// 500 steps (10 s of game time) per size, three times over: the median
// and mean of each figure are reported.
BENCHMARK(PhysicsStress)
    ->Arg(50)
    ->Arg(200)
    ->Arg(500)
    ->Arg(1000)
    ->Iterations(500)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
