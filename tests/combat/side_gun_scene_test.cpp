// Buggy03 on the Base 01 map carries a side gun on each flank and a turret.
// Parked away from the player's other vehicles, they rest at the start; the
// player walks back to it, drives it up the road at the column, and its guns
// and turret pick the enemies that come alongside, mouse button 1 firing the
// side guns into them.
#include <algorithm>
#include <string>
#include <vector>

#include "combat/side_weapon_fire.h"
#include "combat/side_weapon_tracker.h"
#include "combat/turret_tracker.h"
#include "player/enter_vehicle.h"
#include "support/scene_run.h"

using namespace plat;

namespace {

// Mouse button 1 on foot, with nothing alongside; then a run straight back to
// Buggy03 (55 m behind the start on the player's line), in, and up the road
// at full throttle, mouse button 1 held once the parked buggies lie behind.
const char* kScript = R"(# on foot, walk back to Buggy03, drive at the column firing the side guns
5 key LeftShift down
5 key S down
60 mouse 1 down
120 mouse 1 up
560 key S up
560 key LeftShift up
570 key E down
571 key E up
580 key W down
850 mouse 1 down
)";

class SideGunScene : public ::testing::Test {};

bool isColumnEnemy(const Ref<Transform>& t) {
  return t && t->parent() && t->parent()->object().name() == "Enemies";
}

}  // namespace

TEST_F(SideGunScene, Buggy03RestsAwayFromThePlayersVehiclesAndItsSideGunsAndTurretTakeOnTheColumn) {
  vctest::SceneRun run(defaultScenePath().string(), kScript);
  SceneObject& buggy = run.object("Vehicles/Buggy03");
  auto* fire = buggy.getComponent<SideWeaponFire>();
  ASSERT_NE(fire, nullptr);
  EXPECT_TRUE(fire->canShoot);
  SideWeaponTracker *left = nullptr, *right = nullptr;
  for (SideWeaponTracker* t : buggy.getComponents<SideWeaponTracker>()) (t->leftSide ? left : right) = t;
  ASSERT_TRUE(left && right);
  auto* turret = buggy.getComponent<TurretTracker>();
  ASSERT_NE(turret, nullptr);

  // Shots of the side guns: first seen within a physics step of travel of one
  // of their fire points. Where each was last seen tells what it hit.
  struct Shot {
    Ref<SceneObject> object;
    Vec3 last;
  };
  std::vector<Shot> shots;
  std::vector<std::string> struck;  // what each vanished side-gun shot ended on
  auto follow = [&] {
    for (Shot& s : shots) {
      if (s.object) {
        s.last = s.object->transform().position();
        continue;
      }
      std::string near = "nothing";
      Transform& column = run.object("Enemies").transform();
      for (size_t i = 0; i < column.childCount(); ++i)
        if (distance(column.child(i).position() + Vec3(0, 0.7f, 0), s.last) < 3) near = "enemy";
      for (const char* v : {"Vehicles/Buggy01", "Vehicles/Buggy02", "Vehicles/KVolt01", "Scorpion01"})
        if (distance(run.object(v).transform().position(), s.last) < 3) near = v;
      struck.push_back(near);
    }
    shots.erase(std::remove_if(shots.begin(), shots.end(), [](const Shot& s) { return !s.object; }), shots.end());
    for (SceneObject* o : run.world->roots()) {
      if (o->name() != "Projectile(Clone)") continue;
      if (std::any_of(shots.begin(), shots.end(), [&](const Shot& s) { return s.object.get() == o; })) continue;
      const Vec3 p = o->transform().position();
      if (std::min(distance(p, fire->firePointLeft->position()), distance(p, fire->firePointRight->position())) < 1.5f)
        shots.push_back({o->ref(), p});
    }
  };

  // On foot, with mouse button 1 held for a second: no player vehicle stands
  // on either flank or within the turret's reach, so nothing is tracked and
  // nothing fires.
  run.runUntil(560, [&](int) {
    follow();
    EXPECT_FALSE(left->currentTarget);
    EXPECT_FALSE(right->currentTarget);
    EXPECT_FALSE(turret->currentTarget);
  });
  EXPECT_TRUE(shots.empty() && struck.empty());
  EXPECT_TRUE(run.logs.contains("PERTO DO VEICULO: Buggy03"));

  // In and up the road: the column comes alongside as the buggy drives in
  // among it (hidden and still driving after going down), and on after it
  // respawns at its parking place, until its guns would find the parked
  // buggies again.
  bool sideSawEnemy = false, turretSawEnemy = false;
  run.runUntil(1095, [&](int f) {
    follow();
    if (f < 850) return;
    sideSawEnemy |= isColumnEnemy(left->currentTarget) || isColumnEnemy(right->currentTarget);
    turretSawEnemy |= isColumnEnemy(turret->currentTarget);
  });
  EXPECT_TRUE(run.logs.contains("ENTROU NO VEICULO: Buggy03"));
  EXPECT_EQ(EnterVehicle::currentVehicle.get(), &buggy.transform());
  EXPECT_TRUE(sideSawEnemy);
  EXPECT_TRUE(turretSawEnemy);
  // The side guns' shots land on enemies, never on the player's own vehicles.
  EXPECT_GE(std::count(struck.begin(), struck.end(), "enemy"), 1) << struck.size() << " shots ended";
  for (const std::string& s : struck) EXPECT_TRUE(s == "enemy" || s == "nothing") << s;
}
