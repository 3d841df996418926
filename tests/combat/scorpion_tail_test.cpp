/*
 * Plays a scorpion-tailed vehicle through stepped frames and checks how its aim, strike and damage
 * window work together. The aim picks a target by itself and swings the yaw bone toward it, while
 * T makes the attack search on its own, choose an animator trigger by the target's side and later
 * open the window on the stinger. A health component entering the stinger's sphere while the
 * window is open takes the damage and shuts it. Placed objects need a physics step before a
 * search, and a new strike needs the previous one to have run out.
 */
#include <cmath>

#include "combat/scorpion_tail_fixture.h"

namespace vctest {
namespace {

using plat::Quat;
using plat::Vec3;

// ---------------------------------------------------------------------------
// Target search

TEST_F(ScorpionTailFixture, AimTakesTheNearestHealthOfAnyKindButNeverItsOwnVehicles) {
  // The tail's own vehicle sits closest of all, and a second health component
  // hangs under its own top level too; neither may be chosen.
  auto& own = make("Ammo", &scorpion->object());
  own.transform().setLocalPosition({0, 0, 0.5f});
  own.addComponent<TargetHealth>();
  // The collider gives physics queries something to find here; without it the own-vehicle
  // exclusion would not be put to the test.
  own.addComponent<plat::BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
  // At 12 m this is the nearest flagged enemy, but the unflagged vehicle stands at 6 m, so a
  // search that filtered on the flag would end here and fail the test.
  makeBodyVehicle("FarEnemy", {0, 0, 12}, true);
  TargetHealth& friendly = makeBodyVehicle("Friendly", {6, 0, 0}, false);  // enemy flag not read
  makeBodyVehicle("OutOfReach", {0, 0, -40}, true);
  settle();
  ASSERT_NE(aim->currentTarget(), nullptr);
  EXPECT_EQ(aim->currentTarget(), &friendly.transform());
}

TEST_F(ScorpionTailFixture, AimForgetsItsTargetOnceNothingIsInReach) {
  TargetHealth& enemy = makeBodyVehicle("Enemy", {0, 0, 8}, true);
  settle();
  ASSERT_EQ(aim->currentTarget(), &enemy.transform());
  teleport(enemy, {0, 0, 60});
  settle();
  EXPECT_EQ(aim->currentTarget(), nullptr);
}

TEST_F(ScorpionTailFixture, StrikeSearchIsItsOwnShorterReachAroundTheAttackObject) {
  // 18 m ahead: inside the aim's 20 m, outside the strike's 15 m.
  makeBodyVehicle("Enemy", {0, 0, 18}, true);
  settle();
  // Having a target here shows that physics already sees the enemy, so the strike below fails for
  // its range and not for a missing step.
  EXPECT_NE(aim->currentTarget(), nullptr);
  strike();
  EXPECT_FALSE(attack->isAttacking());
  EXPECT_EQ(logs.linesWith("SCORPION: nenhum inimigo próximo.").size(), 1u);
  EXPECT_TRUE(animator->triggerHistory().empty());
}

// ---------------------------------------------------------------------------
// Swing

TEST(ScorpionTailYaw, IsSignedClockwiseFromAboveAndPositiveStraightBehind) {
  struct Case {
    Vec3 from, to;
    float degrees;
  };
  // The vectors need not be unit length. With heights dropped, the last case compares (0, 0, 1)
  // with (-1, 0, 1), which is 45 degrees to the left and so -45.
  const Case cases[] = {
      {{0, 0, 1}, {1, 0, 0}, 90},      // to the right
      {{0, 0, 1}, {-1, 0, 0}, -90},    // to the left
      {{0, 0, 1}, {1, 0, 1}, 45},
      {{0, 0, 2}, {0, 5, -3}, 180},    // behind: no cross product, sign stays positive
      {{0, 0, 0}, {1, 0, 0}, 0},       // no forward
      {{0, 3, 1}, {-1, -7, 1}, -45},   // heights play no part
  };
  for (const Case& c : cases)
    EXPECT_NEAR(ScorpionTailAim::signedYaw(c.from, c.to), c.degrees, 1e-3f)
        << c.to.x << "," << c.to.y << "," << c.to.z;
}

TEST_F(ScorpionTailFixture, SwingTurnsOnlyTheBonesLocalZAndStopsAtTheMaximumAngle) {
  struct Case {
    Vec3 targetAt;
    float expectedZ;
  };
  // Angles are measured from the aim pivot at (0, 1, -1.5) against the
  // vehicle's forward.
  const Case cases[] = {
      {{8, 0, -1.5f}, 90},     // straight right
      {{-8, 0, 6.5f}, -45},    // ahead left
      {{0, 0, -12}, 100},      // straight behind: +180, clamped
      {{-8, 0, -9.5f}, -100},  // behind left: -135, clamped
  };
  // Subtracting the pivot (0, 1, -1.5) from the second target gives (-8, -1, 8), hence -45
  // degrees; the fourth gives (-8, -1, -8), hence -135, which the limit cuts to -100. Four seconds
  // leave the smoothing time to settle within the half degree allowed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expectedZ);
    // Non-zero X and Y angles reveal a swing that overwrites the whole rotation, and Z goes back
    // to 0 so that no case starts from the previous result.
    yaw->setLocalRotation(Quat::euler(10, 20, 0));
    TargetHealth& t = makeBodyVehicle("Target", c.targetAt, true);
    simulate(4);
    const Quat wanted = Quat::euler(10, 20, c.expectedZ);
    EXPECT_LT(plat::angle(yaw->localRotation(), wanted), 0.5f);
    world.remove(t.object());
    // Removal takes effect at the end of a frame, so without this one the old target could still
    // be found in the next case.
    frame();
  }
}

TEST_F(ScorpionTailFixture, SwingIsSmoothedByTheFrameTimeAndFrozenAtTimeScaleZero) {
  makeBodyVehicle("Enemy", {8, 0, -1.5f}, true);
  settle();
  const Quat start = yaw->localRotation();
  const float turnedAfterSettle = plat::angle(start, Quat::euler(0, 0, 90));
  ASSERT_GT(turnedAfterSettle, 1.0f);  // still on its way

  world.setTimeScale(0);
  simulate(1);
  EXPECT_LT(plat::angle(yaw->localRotation(), start), 1e-4f);

  world.setTimeScale(1);
  frame();
  // One 1/60 s frame at rate 8 closes about 13 % of the gap, not all of it.
  const float left = plat::angle(yaw->localRotation(), Quat::euler(0, 0, 90));
  // Closing 13 % leaves about 0.87 of the gap, between the two bounds. A snap to the target would
  // leave 0 and a frozen tail 1.0, so both would fail.
  EXPECT_LT(left, turnedAfterSettle * 0.95f);
  EXPECT_GT(left, turnedAfterSettle * 0.75f);
}

TEST_F(ScorpionTailFixture, TailKeepsItsLastPoseWhenTheTargetLeaves) {
  TargetHealth& enemy = makeBodyVehicle("Enemy", {8, 0, -1.5f}, true);
  simulate(1);
  Quat held = yaw->localRotation();
  world.remove(enemy.object());
  frame();  // still there until the end of this frame
  // The tail may still turn during the removal frame, so the pose to hold is the one read after
  // it.
  held = yaw->localRotation();
  simulate(1);
  EXPECT_LT(plat::angle(yaw->localRotation(), held), 1e-4f);
}

// ---------------------------------------------------------------------------
// Strike

TEST_F(ScorpionTailFixture, StrikeSideComesFromWhereTheTargetStandsInLocalSpace) {
  struct Case {
    Vec3 at;
    const char* trigger;
    const char* line;
  };
  // Front needs a positive local z and an x strictly inside 2.5 m either way. Otherwise a positive
  // x means right and the rest left, which is why a target straight behind, with x = 0, gives the
  // left strike.
  const Case cases[] = {
      {{0, 0, 6}, "AtaqueFrente", "SCORPION: ATAQUE FRENTE"},
      {{-2.4f, 0, 6}, "AtaqueFrente", "SCORPION: ATAQUE FRENTE"},
      {{2.5f, 0, 6}, "AtaqueDireita", "SCORPION: ATAQUE DIREITA"},   // exactly at the edge
      {{-2.5f, 0, 6}, "AtaqueEsquerda", "SCORPION: ATAQUE ESQUERDA"},
      {{6, 0, 0}, "AtaqueDireita", "SCORPION: ATAQUE DIREITA"},      // level: not in front
      {{0, 0, -6}, "AtaqueEsquerda", "SCORPION: ATAQUE ESQUERDA"},   // straight behind
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trigger + std::string(" at x ") + std::to_string(c.at.x));
    animator->clearTriggerHistory();
    logs.clear();
    TargetHealth& t = makeBodyVehicle("Target", c.at, true);
    settle();
    strike();
    ASSERT_EQ(animator->triggerHistory().size(), 1u);
    EXPECT_EQ(animator->triggerHistory()[0], c.trigger);
    EXPECT_EQ(logs.linesWith("SCORPION: ATAQUE").size(), 1u);
    EXPECT_EQ(logs.linesWith(c.line).size(), 1u);
    world.remove(t.object());
    // A strike lasts about 1.15 s and ignores T meanwhile, so a shorter wait would swallow the
    // next case's key press.
    simulate(1.3);  // the strike runs out
    ASSERT_FALSE(attack->isAttacking());
  }
}

TEST_F(ScorpionTailFixture, StrikeSideFollowsTheVehiclesTurn) {
  scorpion->transform().setRotation(Quat::euler(0, 90, 0));  // now facing +X
  makeBodyVehicle("Target", {0, 0, 6}, true);                 // on its left
  settle();
  strike();
  ASSERT_EQ(animator->triggerHistory().size(), 1u);
  // Seen from the turned vehicle the target is at (-6, 0, 0). Judged by world axes it would be
  // straight ahead and give AtaqueFrente.
  EXPECT_EQ(animator->triggerHistory()[0], "AtaqueEsquerda");
}

TEST_F(ScorpionTailFixture, StrikeOpensTheWindowAfterTheDelayAndIgnoresTUntilItEnds) {
  makeBodyVehicle("Enemy", {0, 0, 6}, true);
  settle();
  const double t0 = world.time();
  pressT();
  EXPECT_TRUE(attack->isAttacking());
  double opened = -1, closed = -1, ready = -1;
  int extraTriggers = 0;
  simulate(1.5, [&](int i) {
    // T again every few frames while the strike runs.
    if (i % 6 == 3 && world.time() - t0 < 1.0) {
      world.runFrame(kFrame, plat::InputFrame{}.add(plat::InputEvent::keyDown(plat::Key::T)));
      world.runFrame(kFrame, plat::InputFrame{}.add(plat::InputEvent::keyUp(plat::Key::T)));
      ++extraTriggers;
    }
    // Each time is stored once, with -1 for not seen yet. The closing time waits for the opening
    // one, as the window is also shut before the delay ends.
    if (opened < 0 && sting->isDamageEnabled()) opened = world.time() - t0;
    if (opened >= 0 && closed < 0 && !sting->isDamageEnabled()) closed = world.time() - t0;
    if (ready < 0 && !attack->isAttacking()) ready = world.time() - t0;
  });
  ASSERT_GT(extraTriggers, 0);
  // The tolerance is three frames of 1/60 s: a T press in the callback runs two frames before the
  // window is looked at again, and the wait itself rounds up to a frame.
  EXPECT_NEAR(opened, 0.35, 0.05);
  EXPECT_NEAR(closed, 0.65, 0.05);
  // Each of the three waits ends in the first frame past it, so the frame
  // rounding adds up.
  EXPECT_NEAR(ready, 1.15, 4 * kFrame);
  EXPECT_EQ(animator->triggerHistory().size(), 1u);
  EXPECT_EQ(logs.linesWith("SCORPION: ATAQUE").size(), 1u);
  EXPECT_TRUE(logs.linesWith("nenhum").empty());
}

TEST_F(ScorpionTailFixture, AtTimeScaleZeroTStartsTheStrikeButTheWindowWaitsForTime) {
  makeBodyVehicle("Enemy", {0, 0, 6}, true);
  settle();
  world.setTimeScale(0);
  strike();
  EXPECT_TRUE(attack->isAttacking());
  EXPECT_EQ(animator->triggerCount("AtaqueFrente"), 1u);
  EXPECT_EQ(logs.linesWith("SCORPION: ATAQUE FRENTE").size(), 1u);
  simulate(2);
  EXPECT_FALSE(sting->isDamageEnabled());
  EXPECT_TRUE(attack->isAttacking());

  world.setTimeScale(1);
  // The frozen two seconds count for nothing: 0.3 s of running time is still short of the 0.35 s
  // delay, and the next 0.1 s passes it.
  simulate(0.3);
  EXPECT_FALSE(sting->isDamageEnabled());
  simulate(0.1);
  EXPECT_TRUE(sting->isDamageEnabled());
}

// ---------------------------------------------------------------------------
// Damage window

TEST_F(ScorpionTailFixture, EachStrikeHurtsTheFirstHealthThatEntersDuringItsWindowOnce) {
  TargetHealth& enemy = makeBodyVehicle("Enemy", {0, 0, 6}, true);
  TargetHealth& other = makeBodyVehicle("Other", {6, 0, 6}, true);
  settle();
  for (int n = 1; n <= 2; ++n) {
    SCOPED_TRACE(n);
    // Both start outside the stinger's sphere but within the strike's 15 m, so the strike finds a
    // target and the later move onto the stinger counts as an entry.
    teleport(enemy, {0, 0, 6});
    teleport(other, {6, 0, 6});
    settle();
    strike();
    simulate(0.35);
    ASSERT_TRUE(sting->isDamageEnabled());
    teleport(enemy, kStingerAt);
    simulate(0.05);
    EXPECT_EQ(enemy.health, 100 - 30 * n);
    // About 0.43 s have passed since T went down, well before the timed closing at 0.65 s, so it
    // is the hit that shut the window.
    EXPECT_FALSE(sting->isDamageEnabled());
    // Out and in again, and a second target, in what is left of the strike.
    teleport(enemy, {0, 0, 30});
    simulate(0.05);
    teleport(enemy, kStingerAt);
    teleport(other, kStingerAt + Vec3{0.3f, 0, 0});
    simulate(0.05);
    EXPECT_EQ(enemy.health, 100 - 30 * n);
    EXPECT_EQ(other.health, 100);
    simulate(1.0);
    ASSERT_FALSE(attack->isAttacking());
  }
  EXPECT_EQ(logs.linesWith("SCORPION ACERTOU: Enemy | DANO: 30").size(), 2u);
}

TEST_F(ScorpionTailFixture, ClosedWindowHurtsNothingAndOneAlreadyInsideIsNotHit) {
  TargetHealth& enemy = makeBodyVehicle("Enemy", kStingerAt, true);
  settle();
  // The enemy's entry was used up while the window was shut, and opening it now does not count as
  // a new one.
  sting->EnableDamage();
  simulate(0.2);
  EXPECT_EQ(enemy.health, 100);
  EXPECT_TRUE(sting->isDamageEnabled());

  sting->DisableDamage();
  teleport(enemy, {0, 0, 30});
  simulate(0.1);
  teleport(enemy, kStingerAt);
  simulate(0.1);
  EXPECT_EQ(enemy.health, 100);
  EXPECT_TRUE(logs.linesWith("SCORPION ACERTOU").empty());
}

TEST_F(ScorpionTailFixture, SomethingWithoutHealthLeavesTheWindowOpen) {
  auto& crate = make("Crate");
  crate.transform().setPosition({0, 0, 30});
  crate.addComponent<plat::RigidBody>().setMass(10);
  crate.addComponent<plat::BoxCollider>().setSize({1, 1, 1});
  TargetHealth& enemy = makeBodyVehicle("Enemy", {0, 0, -30}, true);
  settle();
  sting->EnableDamage();
  crate.transform().setPosition(kStingerAt);
  simulate(0.05);
  EXPECT_TRUE(sting->isDamageEnabled());
  // The crate still occupies the stinger's position, so the enemy goes 1 m further on. The sphere
  // ends at z = 10.5, and the enemy's own body reaches back into it.
  teleport(enemy, kStingerAt + Vec3{0, 0, 1});
  simulate(0.05);
  EXPECT_EQ(enemy.health, 70);
  EXPECT_FALSE(sting->isDamageEnabled());
  sting->damage = 12.5f;  // the line prints the amount in general number form
  sting->EnableDamage();
  // A second hit needs a second entry, so the enemy has to leave the sphere for a few steps first.
  teleport(enemy, {0, 0, -30});
  simulate(0.05);
  teleport(enemy, kStingerAt);
  simulate(0.05);
  EXPECT_EQ(enemy.health, 57.5f);
  EXPECT_EQ(logs.linesWith("SCORPION ACERTOU: Enemy | DANO: 12.5").size(), 1u);
}

TEST_F(ScorpionTailFixture, AStrikeCutShortByHidingTheVehicleLeavesTheTailReadyAndTheWindowShut) {
  makeBodyVehicle("Enemy", {0, 0, 6}, true);
  settle();
  pressT();
  simulate(0.45);  // inside the damage window
  ASSERT_TRUE(sting->isDamageEnabled());
  scorpion->object().setActive(false);  // its routines end with it
  // No frame runs between hiding the vehicle and these checks, so the cleanup must happen within
  // the deactivation itself.
  EXPECT_FALSE(attack->isAttacking());
  EXPECT_FALSE(sting->isDamageEnabled());
  scorpion->object().setActive(true);
  // T is still held from the first strike; releasing it makes the next key-down a fresh press.
  frame(plat::InputFrame{}.add(plat::InputEvent::keyUp(plat::Key::T)));
  pressT();
  EXPECT_TRUE(attack->isAttacking());  // strikes again
  EXPECT_EQ(animator->triggerHistory().size(), 2u);
}

}  // namespace
}  // namespace vctest
