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

  // Hover the vehicle over the enemy while it charges, then release.
  auto hover = [&](int) { kv.transform().setPosition(enemy.transform().position() + Vec3{0, 6, 0}); };
  hover(0);
  click(run, "PulseButton");
  ASSERT_TRUE(kv.getComponent<KVoltCombat>()->IsCharging());
  double start = run.world->time();
  run.runUntil(run.next + 80, hover);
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
