// Buggy02 on the Base 01 map carries the twin gun: the player walks over,
// gets in and fires both barrels; Buggy01 keeps its single gun.
#include <algorithm>

#include "combat/car_weapon.h"
#include "combat/dual_car_weapon.h"
#include "combat/shoot_button.h"
#include "combat/target_health.h"
#include "platform/physics.h"
#include "player/enter_vehicle.h"
#include "support/pilot.h"
#include "support/scene_run.h"

using namespace plat;

namespace {

class TwinGunScene : public ::testing::Test {};

std::vector<SceneObject*> shots(World& world) {
  std::vector<SceneObject*> out;
  for (SceneObject* o : world.roots())
    if (o->name() == "Projectile(Clone)") out.push_back(o);
  return out;
}

}  // namespace

TEST_F(TwinGunScene, Buggy02FiresBothBarrelsStraightAheadClearOfItsOwnBody) {
  vctest::SceneRun run;
  vctest::Pilot pilot(run);
  SceneObject& single = run.object("Vehicles/Buggy01");
  SceneObject& twin = run.object("Vehicles/Buggy02");
  EXPECT_NE(single.getComponent<CarWeapon>(), nullptr);
  EXPECT_EQ(single.getComponent<DualCarWeapon>(), nullptr);
  EXPECT_EQ(twin.getComponent<CarWeapon>(), nullptr);
  auto* gun = twin.getComponent<DualCarWeapon>();
  ASSERT_NE(gun, nullptr);

  // Walk over, clear of Buggy01's nose, to 3 m on Buggy02's right, and get in.
  run.runUntil(10);
  const Transform& player = run.object("Player").transform();
  const Transform& camera = run.object("PlayerCamera").transform();
  ASSERT_TRUE(pilot.walkTo(player, camera, {4, 0, 8}, 1.0f, 60 * 10));
  const Vec3 beside = twin.transform().position() + twin.transform().right() * 3.0f;
  ASSERT_TRUE(pilot.walkTo(player, camera, beside, 0.5f, 60 * 20));
  pilot.tap(Key::E);
  EXPECT_TRUE(run.logs.contains("ENTROU NO VEICULO: Buggy02"));
  EXPECT_TRUE(gun->canShoot);
  EXPECT_FALSE(single.getComponent<CarWeapon>()->canShoot);

  // The first volley, before any physics step moves it.
  run.runUntil(run.next + 8);
  pilot.frame({}, InputFrame().add(InputEvent::mouseDown(0)));
  std::vector<SceneObject*> volley = shots(*run.world);
  ASSERT_EQ(volley.size(), 2u);
  const Transform& t = twin.transform();
  EXPECT_LT(distance(volley[0]->transform().position(), gun->firePointLeft->position()), 1e-4);
  EXPECT_LT(distance(volley[1]->transform().position(), gun->firePointRight->position()), 1e-4);
  EXPECT_LT(t.inverseTransformPoint(gun->firePointLeft->position()).x, 0);
  EXPECT_GT(t.inverseTransformPoint(gun->firePointRight->position()).x, 0);
  for (SceneObject* s : volley) {
    const Vec3 v = s->getComponent<RigidBody>()->velocity();
    EXPECT_NEAR(v.length(), 60, 1e-3);
    EXPECT_GT(dot(v / 60, t.forward()), 0.999f);
  }

  // Half a second of fire: two more volleys, and none of it hits Buggy02.
  // A volley goes off on the first frame at or past its time, which on the
  // clock's rounding can be the frame after, so the watch runs two frames on.
  // A shot is the twin gun's when it is first seen within a physics step of
  // travel (1.2 m) from one of its fire points; some soon end on the crate
  // ahead, and a removed shot's object may be reused for a later one.
  std::vector<Ref<SceneObject>> seen;
  for (SceneObject* s : volley) seen.push_back(s->ref());
  int fresh = 0;
  run.runUntil(run.next + 34, [&](int) {
    for (SceneObject* s : shots(*run.world)) {
      if (std::any_of(seen.begin(), seen.end(), [&](const Ref<SceneObject>& r) { return r.get() == s; })) continue;
      seen.push_back(s->ref());
      const Vec3 p = s->transform().position();
      if (std::min(distance(p, gun->firePointLeft->position()), distance(p, gun->firePointRight->position())) < 1.5f)
        ++fresh;
    }
  });
  EXPECT_FALSE(run.logs.contains("BALA ACERTOU: Buggy02"));
  EXPECT_EQ(twin.getComponent<TargetHealth>()->health, 100);
  EXPECT_EQ(fresh, 4);
}
