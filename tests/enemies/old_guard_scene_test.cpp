// The two older scouts on the Base 01 map: they keep to their corner, far
// beyond the buggies' aim, until shot; then they flee from the driven buggy
// and fire back over their tails.
#include <algorithm>
#include <map>
#include <string>

#include "combat/target_health.h"
#include "combat/vehicle_health.h"
#include "enemies/enemy_ai.h"
#include "enemies/victory_manager.h"
#include "player/enter_vehicle.h"
#include "support/pilot.h"
#include "support/scene_run.h"

using namespace plat;

namespace {

class OldGuardScene : public ::testing::Test {
 protected:
  static constexpr const char* kScouts[] = {"OldGuard/OldScout01", "OldGuard/OldScout02"};
};

float flatDistance(Vec3 a, Vec3 b) { return Vec3(a.x - b.x, 0, a.z - b.z).length(); }

}  // namespace

TEST_F(OldGuardScene, TheScoutsWanderInTheirCornerWellBeyondTheBuggysAimForAMinute) {
  vctest::SceneRun run(defaultScenePath().string(), "5 key E down\n6 key E up\n");
  SceneObject& buggy = run.object("Vehicles/Buggy01");
  run.runUntil(10);
  for (const char* path : kScouts) {
    SCOPED_TRACE(path);
    SceneObject& scout = run.object(path);
    auto* adapter = scout.getComponent<VehicleHealth>();
    auto* ai = scout.getComponent<EnemyAI>();
    ASSERT_TRUE(adapter && ai);
    EXPECT_EQ(adapter->boundHealth(), scout.getComponent<TargetHealth>());
    EXPECT_TRUE(ai->enabled());
    EXPECT_TRUE(scout.transform().find("HealthBar"));
  }
  EXPECT_EQ(EnterVehicle::currentVehicle.get(), &buggy.transform());

  std::map<std::string, Vec3> start;
  for (const char* path : kScouts) start[path] = run.object(path).transform().position();
  float nearest = 1e9f;
  run.runUntil(3600, [&](int) {
    for (const char* path : kScouts) {
      SceneObject& scout = run.object(path);
      nearest = std::min(nearest, flatDistance(scout.transform().position(), buggy.transform().position()));
      EXPECT_EQ(scout.getComponent<EnemyAI>()->state(), EnemyAI::AIState::Explore) << path;
    }
  });
  // The single gun reaches 150 m; the scouts keep a wide margin.
  EXPECT_GT(nearest, 165);
  for (const char* path : kScouts)
    EXPECT_GT(distance(run.object(path).transform().position(), start[path]), 1) << path;
  EXPECT_FALSE(run.logs.contains("EnemyAI precisa de"));
  EXPECT_FALSE(run.logs.contains("ENTROU EM MODO DE FUGA."));
}

TEST_F(OldGuardScene, AShotScoutFleesFromTheDrivenBuggyAndFiresBackOverItsTail) {
  vctest::SceneRun run(defaultScenePath().string(), "5 key E down\n6 key E up\n");
  vctest::Pilot pilot(run);
  SceneObject& buggy = run.object("Vehicles/Buggy01");
  SceneObject& scout = run.object("OldGuard/OldScout01");
  run.runUntil(20);
  ASSERT_EQ(EnterVehicle::currentVehicle.get(), &buggy.transform());

  // Driven down to the scout's corner, round KVolt01, the ramp and the
  // rocks on the way, and stopped within its 25 m attack distance; then a
  // hit, the buggy standing still.
  for (Vec3 waypoint : {Vec3{-10, 0, -35}, Vec3{-120, 0, -100}})
    ASSERT_TRUE(pilot.driveTo(buggy.transform(), waypoint, 2, 60 * 15));
  ASSERT_TRUE(pilot.chase(buggy.transform(), [&] { return scout.transform().position(); }, 20, 60 * 30))
      << "the scout was not reached";
  scout.getComponent<TargetHealth>()->TakeDamage(10);
  const std::size_t hitsBefore = run.logs.count("BALA ACERTOU: Buggy01");
  const int lineBefore = static_cast<int>(run.logs.lines().size());
  const float before = flatDistance(scout.transform().position(), buggy.transform().position());
  run.runUntil(run.next + 60);  // 1 s
  EXPECT_GE(run.logs.indexOf("OldScout01 ENTROU EM MODO DE FUGA.", lineBefore), 0);
  EXPECT_EQ(scout.getComponent<EnemyAI>()->state(), EnemyAI::AIState::Evade);
  EXPECT_GT(flatDistance(scout.transform().position(), buggy.transform().position()), before + 2);
  // It runs nose first: its +X front points away from the buggy.
  const Vec3 away = scout.transform().position() - buggy.transform().position();
  EXPECT_GT(dot(Vec3(away.x, 0, away.z).normalised(), scout.transform().right()), 0.7f);
  EXPECT_GT(run.logs.count("BALA ACERTOU: Buggy01"), hitsBefore);
  EXPECT_FALSE(run.logs.contains("BALA ACERTOU: OldScout01"));
}

TEST_F(OldGuardScene, ShotsFromBehindLandOnAScoutWhileItFlees) {
  // Get in, swing round toward the scouts' corner, drive at them and hold
  // the fire button once they are in the gun's reach: the first hits turn a
  // scout into a flight straight away from the buggy, which keeps coming
  // and firing at its tail.
  vctest::SceneRun run(defaultScenePath().string(),
                       "5 key E down\n6 key E up\n10 key W down\n10 key A down\n140 key A up\n400 mouse 0 down\n");
  SceneObject& buggy = run.object("Vehicles/Buggy01");
  struct Watched {
    std::string name;
    Ref<SceneObject> scout;  // empty once the scout is destroyed
    std::vector<Vec3> track;  // its position before each frame
  };
  std::vector<Watched> scouts;
  for (const char* path : kScouts) {
    SceneObject& o = run.object(path);
    scouts.push_back({o.name(), o.ref(), {}});
  }
  size_t seen = 0;
  int hits = 0, fleeingHits = 0;
  run.runUntil(700, [&](int) {
    for (Watched& w : scouts)
      if (SceneObject* o = w.scout.get()) w.track.push_back(o->transform().position());
    const std::vector<std::string> lines = run.logs.lines();
    for (; seen < lines.size(); ++seen) {
      for (Watched& w : scouts) {
        if (lines[seen].find("BALA ACERTOU: " + w.name + " | DANO: 10") == std::string::npos) continue;
        ++hits;
        // Hit while running nose first away from the buggy, at its pace
        // over the last ten frames (4 m/s gives 0.67 m); the hit that
        // destroys it has no pose left to look at.
        SceneObject* o = w.scout.get();
        if (!o || w.track.size() <= 10) continue;
        const Vec3 away = o->transform().position() - buggy.transform().position();
        const bool tailToBuggy = dot(Vec3(away.x, 0, away.z).normalised(), o->transform().right()) > 0.95f;
        const bool moving = flatDistance(w.track.back(), w.track[w.track.size() - 11]) > 0.5f;
        if (tailToBuggy && moving) ++fleeingHits;
      }
    }
  });
  EXPECT_TRUE(run.logs.contains("ENTROU EM MODO DE FUGA."));
  // A scout first turns its tail to the buggy (about a second), so of the ten
  // hits that destroy one, the last few land while it runs.
  EXPECT_GE(fleeingHits, 4);
  EXPECT_GE(hits, 8);
}
