// Scorpion01 on the Base 01 map: its tail strikes on T and its drone flies on
// G while the player is still on foot by Buggy01.
#include "combat/scorpion_tail_aim.h"
#include "combat/scorpion_tail_attack.h"
#include "combat/scorpion_tail_damage.h"
#include "combat/sentinel_drone_launcher.h"
#include "combat/shoot_button.h"
#include "combat/target_health.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "player/enter_vehicle.h"
#include "support/scene_run.h"

using namespace plat;

namespace {

class ScorpionScene : public ::testing::Test {};

}  // namespace

TEST_F(ScorpionScene, TStrikesAtABuggyBroughtInFrontOfTheTailWhileThePlayerWalks) {
  vctest::SceneRun run(defaultScenePath().string(),
                       "20 key T down\n21 key T up\n"
                       "120 key T down\n121 key T up\n");
  SceneObject& scorpion = run.object("Scorpion01");
  auto* attack = run.object("Scorpion01/Tail").getComponent<ScorpionTailAttack>();
  auto* aim = run.object("Scorpion01/Tail").getComponent<ScorpionTailAim>();
  auto* animator = run.object("Scorpion01/Tail").getComponent<Animator>();
  ASSERT_NE(attack, nullptr);
  ASSERT_NE(aim, nullptr);
  ASSERT_NE(animator, nullptr);
  ASSERT_NE(attack->tailDamage.get(), nullptr);
  EXPECT_EQ(aim->vehicleRoot.get(), &scorpion.transform());
  EXPECT_NE(scorpion.getComponent<TargetHealth>(), nullptr);

  // Nothing within reach of the parked Scorpion: a lone line, no strike.
  run.runUntil(22);
  EXPECT_TRUE(run.logs.contains("SCORPION: nenhum inimigo próximo."));
  EXPECT_FALSE(attack->isAttacking());
  EXPECT_EQ(aim->currentTarget(), nullptr);

  // Buggy01, undriven, is set down 7 m to the Scorpion's right.
  SceneObject& buggy = run.object("Vehicles/Buggy01");
  buggy.transform().setPosition(scorpion.transform().position() + scorpion.transform().right() * 7.0f);
  run.runUntil(119);
  EXPECT_EQ(aim->currentTarget(), &buggy.transform());
  const Quat swing = aim->tailYaw->localRotation();
  EXPECT_GT(swing.eulerAngles().z, 60);
  EXPECT_LT(swing.eulerAngles().z, 100.5f);

  run.runUntil(122);
  EXPECT_TRUE(attack->isAttacking());
  EXPECT_EQ(animator->triggerCount("AtaqueDireita"), 1u);
  EXPECT_TRUE(run.logs.contains("SCORPION: ATAQUE DIREITA"));
  EXPECT_EQ(EnterVehicle::currentVehicle.get(), nullptr);
  run.runUntil(122 + 70);
  EXPECT_FALSE(attack->isAttacking());
  EXPECT_FALSE(attack->tailDamage->isDamageEnabled());
}

TEST_F(ScorpionScene, GSendsTheDroneUpOverTheScorpionAndBackToItsDock) {
  vctest::SceneRun run(defaultScenePath().string(),
                       "20 key G down\n21 key G up\n"
                       "200 key G down\n201 key G up\n");
  auto* launcher = run.object("Scorpion01").getComponent<SentinelDroneLauncher>();
  ASSERT_NE(launcher, nullptr);
  ASSERT_NE(launcher->drone.get(), nullptr);
  ASSERT_NE(launcher->launchPoint.get(), nullptr);
  ASSERT_NE(launcher->dockPoint.get(), nullptr);
  run.runUntil(20);
  EXPECT_FALSE(launcher->deployed);
  EXPECT_LT(distance(launcher->drone->position(), launcher->dockPoint->position()), 0.05f);

  run.runUntil(200);
  EXPECT_TRUE(launcher->deployed);
  EXPECT_FALSE(launcher->isMoving());
  const Vec3 launch = launcher->launchPoint->position();
  EXPECT_LT(distance(launcher->drone->position(), launch), 0.25f);
  EXPECT_GT(launcher->drone->position().y, launcher->dockPoint->position().y + 1.5f);

  run.runUntil(320);
  EXPECT_FALSE(launcher->deployed);
  EXPECT_FALSE(launcher->isMoving());
  EXPECT_LT(distance(launcher->drone->position(), launcher->dockPoint->position()), 1e-4f);
  // Buggy01 and the player were never disturbed.
  EXPECT_EQ(EnterVehicle::currentVehicle.get(), nullptr);
}
