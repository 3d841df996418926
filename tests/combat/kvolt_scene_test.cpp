// KVolt01 on the Base 01 map: its parts are found by name, its buttons call
// it, and its EMP pulse stalls the column's first enemies for a while.
#include "combat/emp_stun_switch.h"
#include "combat/kvolt_combat.h"
#include "combat/kvolt_emp_receiver.h"
#include "combat/kvolt_lighting.h"
#include "combat/shoot_button.h"
#include "enemies/enemy_ai_new_vehicles.h"
#include "platform/light.h"
#include "platform/ui.h"
#include "player/enter_vehicle.h"
#include "support/pilot.h"
#include "support/scene_run.h"

using namespace plat;
using VandelCombat::KVoltCombat;
using VandelCombat::KVoltEmpReceiver;
using VandelCombat::KVoltLighting;

namespace {

class KVoltScene : public ::testing::Test {};

void click(vctest::SceneRun& run, const char* button) {
  run.object(std::string("UI/KVoltButtons/") + button).getComponent<UiButton>()->onClick.invoke();
}

}  // namespace

TEST_F(KVoltScene, KVolt01FindsItsSocketsTrimAndLightsAndItsButtonsCallIt) {
  vctest::SceneRun run;
  run.runUntil(5);
  SceneObject& kv = run.object("Vehicles/KVolt01");
  auto* combat = kv.getComponent<KVoltCombat>();
  auto* lighting = kv.getComponent<KVoltLighting>();
  ASSERT_NE(combat, nullptr);
  ASSERT_NE(lighting, nullptr);
  ASSERT_TRUE(combat->muzzle);
  EXPECT_EQ(combat->muzzle->object().name(), "SOCKET_DISPARO");
  ASSERT_TRUE(combat->empOrigin);
  EXPECT_EQ(combat->empOrigin->object().name(), "SOCKET_EMP");
  ASSERT_EQ(combat->glowingParts().size(), 4u);
  int violet = 0;
  for (const Color& c : combat->glowBaseColors()) violet += c == combat->violet;
  EXPECT_EQ(violet, 1);
  ASSERT_EQ(lighting->headlightLights().size(), 2u);
  EXPECT_TRUE(lighting->headlightLights()[0]->isLit());
  EXPECT_EQ(kv.getComponentsInChildren<Light>().size(), 4u);

  // Clear of both buggies' enter ranges and of the player's start.
  Vec3 p = kv.transform().position();
  for (Vec3 other : {Vec3{0, 0.63f, 0}, Vec3{-18, 0.63f, 12}, Vec3{3.2f, 0.05f, -0.5f}})
    EXPECT_GT((p - other).length(), 12) << other.x << " " << other.z;

  click(run, "LightsButton");
  EXPECT_FALSE(lighting->headlightLights()[0]->isLit());
  click(run, "LightsButton");
  EXPECT_TRUE(lighting->headlightLights()[0]->isLit());

  click(run, "BeamButton");
  EXPECT_TRUE(combat->IsCharging());
  run.runUntil(run.next + 90);  // 1.5 s: released and held
  EXPECT_FALSE(combat->IsCharging());
  click(run, "PulseButton");  // still cooling down
  EXPECT_FALSE(combat->IsCharging());
}

TEST_F(KVoltScene, APulseOverEnemy01StallsItsAiWithAGlowUntilTheReceiverRecovers) {
  vctest::SceneRun run;
  run.runUntil(5);
  SceneObject& kv = run.object("Vehicles/KVolt01");
  SceneObject& enemy = run.object("Enemies/Enemy01");
  auto* ai = enemy.getComponent<EnemyAI_NewVehicles>();
  auto* receiver = enemy.getComponent<KVoltEmpReceiver>();
  ASSERT_NE(ai, nullptr);
  ASSERT_NE(receiver, nullptr);
  ASSERT_NE(run.object("Enemies/Enemy02").getComponent<KVoltEmpReceiver>(), nullptr);
  EXPECT_EQ(run.object("Enemies/Enemy03").getComponent<KVoltEmpReceiver>(), nullptr);
  ASSERT_TRUE(ai->enabled());

  // Walk to KVolt01 and get in.
  vctest::Pilot pilot(run);
  const Transform& player = run.object("Player").transform();
  ASSERT_TRUE(pilot.walkTo(player, run.object("PlayerCamera").transform(), kv.transform().position() +
                               kv.transform().right() * 3.0f, 0.5f, 60 * 20));
  pilot.tap(Key::E);
  ASSERT_EQ(EnterVehicle::currentVehicle.get(), &kv.transform());
  auto enemyAt = [&] { return enemy.transform().position(); };
  auto gap = [&] { return vctest::Pilot::flatDistance(kv.transform().position(), enemyAt()); };

  // Lure it away from the rest of the column: come at it from the west to
  // just inside its 100 m sight, then back away nose to it, out of its 80 m
  // gun range, while it follows, until the others are left far behind.
  ASSERT_TRUE(pilot.driveTo(kv.transform(), {-70, 0, -20}, 2, 60 * 10));
  auto leftBehind = [&] {
    for (const char* other : {"Enemies/Enemy02", "Enemies/Enemy03", "Enemies/Enemy04", "Enemies/Enemy05"})
      if (vctest::Pilot::flatDistance(run.object(other).transform().position(), enemyAt()) < 115) return false;
    return true;
  };
  bool lured = false;
  for (int i = 0; i < 60 * 60 && !lured; ++i) {
    lured = leftBehind() && gap() < 97;
    vctest::Pilot::Keys k = vctest::Pilot::driveKeys(kv.transform(), enemyAt(), 180);
    k.erase(Key::W);
    if (gap() > 97) k.insert(Key::W);
    if (gap() < 86) k.insert(Key::S);
    pilot.frame(lured ? vctest::Pilot::Keys{} : k);
  }
  ASSERT_TRUE(lured) << "Enemy01 never came away from the column";

  // Then at it: the pulse is called by its button on the way in and charges
  // while the vehicle closes in and keeps close; then it goes off.
  constexpr float kClose = 7;  // well inside the pulse's 12 m
  ASSERT_TRUE(pilot.chase(kv.transform(), enemyAt, 30, 60 * 10)) << "the enemy was not reached";
  pilot.frame(vctest::Pilot::driveKeys(kv.transform(), enemyAt()),
              InputFrame().add(InputEvent::click("UI/KVoltButtons/PulseButton")));
  ASSERT_TRUE(kv.getComponent<KVoltCombat>()->IsCharging());
  double start = run.world->time();
  for (int i = 0; i < 80; ++i)
    pilot.frame(gap() > kClose ? vctest::Pilot::driveKeys(kv.transform(), enemyAt()) : vctest::Pilot::Keys{});
  pilot.release();
  ASSERT_TRUE(receiver->IsDisabled());
  EXPECT_FALSE(ai->enabled());
  EXPECT_EQ(enemy.transform().find("Model")->object().getComponent<Renderer>()->effectiveColor("_EmissionColor"),
            enemy.getComponent<EmpStunSwitch>()->stunColor);

  // Parked while stalled.
  Vec3 stalled = enemy.transform().position();
  run.runUntil(run.next + 60);
  EXPECT_LT((enemy.transform().position() - stalled).length(), 0.01f);

  // Four seconds after the release it drives again.
  run.runUntil(run.next + 240);
  EXPECT_GT(run.world->time(), start + 1.2 + 4);
  EXPECT_FALSE(receiver->IsDisabled());
  EXPECT_TRUE(ai->enabled());
}
