// Scorpion01 on the Base 01 map: its tail swings toward a vehicle driven up
// beside it, strikes on T with the clip of the side where that vehicle
// stands, and hits it once; its drone flies on G.
#include <cmath>
#include <string>

#include "combat/scorpion_tail_aim.h"
#include "combat/scorpion_tail_attack.h"
#include "combat/scorpion_tail_damage.h"
#include "combat/sentinel_drone_launcher.h"
#include "combat/target_health.h"
#include "platform/animation.h"
#include "player/enter_vehicle.h"
#include "support/scene_run.h"

using namespace plat;

namespace {

// Buggy01 is entered at frame 10 and driven to a stop beside the Scorpion,
// which is parked 25 m south-east of it facing north. The driving model turns
// on the spot under A or D and runs at 20 m/s under W, stopping when it is
// let go, so a route is a turn and a straight run or two.
struct Approach {
  const char* name;
  const char* route;
  int stopped;  // the frame by which Buggy01 stands still
  const char* sideLine;
  const char* trigger;
  int side;  // where Buggy01 stands in the tail's own frame: 0 ahead, 1 right, -1 left
};

const Approach kApproaches[] = {
    {"Front", "20 key D down\n141 key D up\n146 key W down\n210 key W up\n", 215, "SCORPION: ATAQUE FRENTE",
     "AtaqueFrente", 0},
    // Around the Scorpion's front, then down its right flank.
    {"Right",
     "20 key D down\n130 key D up\n135 key W down\n216 key W up\n221 key D down\n307 key D up\n"
     "312 key W down\n345 key W up\n",
     350, "SCORPION: ATAQUE DIREITA", "AtaqueDireita", 1},
    {"Left", "20 key D down\n172 key D up\n177 key W down\n240 key W up\n", 245, "SCORPION: ATAQUE ESQUERDA",
     "AtaqueEsquerda", -1},
};

constexpr const char* kHitLine = "SCORPION ACERTOU: Buggy01 | DANO: 30";

// True when a sphere of `radius` at `point` overlaps Buggy01's body or cabin box.
bool touchesBuggy(const Transform& buggy, Vec3 point, float radius) {
  const Vec3 p = buggy.inverseTransformPoint(point);
  const auto inBox = [&](Vec3 centre, Vec3 half) {
    return std::fabs(p.x - centre.x) < half.x + radius && std::fabs(p.y - centre.y) < half.y + radius &&
           std::fabs(p.z - centre.z) < half.z + radius;
  };
  return inBox({0, 0.1f, 0}, {0.9f, 0.35f, 1.9f}) || inBox({0, 0.7f, -0.3f}, {0.7f, 0.45f, 0.9f});
}

class ScorpionStrike : public ::testing::TestWithParam<Approach> {};
class ScorpionScene : public ::testing::Test {};

}  // namespace

TEST_P(ScorpionStrike, TAtAVehicleDrivenUpBesideTheScorpionStrikesThroughItOnce) {
  const Approach& a = GetParam();
  const int t = a.stopped + 60;  // the swing has had a second to settle
  vctest::SceneRun run(defaultScenePath().string(), std::string("10 key E down\n11 key E up\n") + a.route +
                                                        std::to_string(t) + " key T down\n" +
                                                        std::to_string(t + 1) + " key T up\n");
  SceneObject& scorpion = run.object("Scorpion01");
  SceneObject& tail = run.object("Scorpion01/Tail");
  auto* attack = tail.getComponent<ScorpionTailAttack>();
  auto* aim = tail.getComponent<ScorpionTailAim>();
  auto* animator = tail.getComponent<Animator>();
  Transform& buggy = run.object("Vehicles/Buggy01").transform();
  auto* health = buggy.object().getComponent<TargetHealth>();
  Transform& frame = run.object("Scorpion01/Tail/TailMount/TailYaw/TailFrame").transform();
  Transform& stinger = run.object("Scorpion01/Tail/TailMount/TailYaw/TailFrame/Stinger").transform();
  ASSERT_TRUE(attack && aim && animator && health);
  ASSERT_EQ(attack->tailDamage.get(), stinger.object().getComponent<ScorpionTailDamage>());
  run.runUntil(5);
  const float restHeight = stinger.position().y - scorpion.transform().position().y;

  // Driven up and stopped where the route leads, still seated.
  run.runUntil(t);
  ASSERT_EQ(EnterVehicle::currentVehicle.get(), &buggy);
  const Vec3 p = tail.transform().inverseTransformPoint(buggy.position());
  if (a.side == 0) {
    EXPECT_GT(p.z, 0);
    EXPECT_LT(std::fabs(p.x), 2.5f);
  } else {
    EXPECT_GE(p.x * a.side, 2.5f);
  }

  // The tail has swung about the vertical to face Buggy01, the stinger at its
  // resting height: it turns, it does not roll over and drop.
  EXPECT_EQ(aim->currentTarget(), &buggy);
  Vec3 facing = frame.forward();
  Vec3 toBuggy = buggy.position() - aim->aimPivot->position();
  facing.y = toBuggy.y = 0;
  EXPECT_LT(angle(facing, toBuggy), 3.0f) << a.name;
  EXPECT_NEAR(stinger.position().y - scorpion.transform().position().y, restHeight, 0.05f);
  EXPECT_FLOAT_EQ(health->health, 100);

  // T: the side's clip plays; the stinger goes through Buggy01 while the
  // window is open, and the hit lands once.
  bool throughInWindow = false, touchedBeforeWindow = false;
  run.runUntil(t + 80, [&](int) {
    const bool touching = touchesBuggy(buggy, stinger.position(), 0.45f);
    if (attack->tailDamage->isDamageEnabled() && touching) throughInWindow = true;
    if (attack->isAttacking() && !attack->tailDamage->isDamageEnabled() && touching && !run.logs.contains(kHitLine))
      touchedBeforeWindow = true;
  });
  EXPECT_TRUE(run.logs.contains(a.sideLine));
  EXPECT_EQ(animator->triggerCount(a.trigger), 1u);
  EXPECT_TRUE(throughInWindow) << a.name;
  EXPECT_FALSE(touchedBeforeWindow) << a.name;
  EXPECT_EQ(run.logs.count(kHitLine), 1u);
  EXPECT_FLOAT_EQ(health->health, 70);
  EXPECT_FALSE(animator->isTriggerSet(a.trigger));

  // Back at rest, and the window closed.
  EXPECT_FALSE(attack->isAttacking());
  EXPECT_FALSE(attack->tailDamage->isDamageEnabled());
  EXPECT_EQ(animator->currentState(), "Repouso");
  EXPECT_NEAR(stinger.position().y - scorpion.transform().position().y, restHeight, 0.05f);
  EXPECT_EQ(EnterVehicle::currentVehicle.get(), &buggy);
}

INSTANTIATE_TEST_SUITE_P(Sides, ScorpionStrike, ::testing::ValuesIn(kApproaches),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScorpionScene, TWithNothingInReachOnlySaysSoAndTheTailStaysAtRest) {
  vctest::SceneRun run(defaultScenePath().string(), "20 key T down\n21 key T up\n");
  auto* attack = run.object("Scorpion01/Tail").getComponent<ScorpionTailAttack>();
  auto* animator = run.object("Scorpion01/Tail").getComponent<Animator>();
  Transform& stinger = run.object("Scorpion01/Tail/TailMount/TailYaw/TailFrame/Stinger").transform();
  run.runUntil(19);
  const Vec3 rest = stinger.localPosition();
  run.runUntil(60);
  EXPECT_EQ(run.logs.count("SCORPION: nenhum inimigo próximo."), 1u);
  EXPECT_FALSE(attack->isAttacking());
  EXPECT_EQ(animator->currentState(), "Repouso");
  EXPECT_EQ(stinger.localPosition(), rest);
  EXPECT_EQ(EnterVehicle::currentVehicle.get(), nullptr);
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
