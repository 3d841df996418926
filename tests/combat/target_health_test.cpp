// The health component: damage, destruction of enemies and of player vehicles,
// and the respawn of the latter on game time.
#include "combat/combat_fixture.h"

using namespace plat;

namespace {

// Damages enemies and player vehicles through TakeDamage and checks the resulting health, log
// lines, explosion clones and renderers. The first frame saves a player vehicle's spawn pose and
// maximum health, so tests set up the object, run a frame and only then do damage. At zero health
// an enemy is counted and removed at the end of the frame, while a player vehicle stays in the
// world hidden and comes back once enough game time has passed. Many tests clear the log after the
// first frame so that only the lines of the hit remain.
class Health : public vctest::CombatFixture {
 protected:
  // An explosion template that tests can find the clones of.
  SceneObject& explosionTemplate() {
    SceneObject& t = world.createDetachedObject("Boom", nullptr, true);
    return t;
  }
  std::vector<SceneObject*> liveNamed(const std::string& name) {
    std::vector<SceneObject*> out;
    // Looks at root objects only, which is enough because the clones have no parent. A clone
    // carries the suffix "(Clone)", so a search for that name does not return the template itself.
    // The pointers are for use before the next frame, which may remove objects.
    for (SceneObject* o : world.roots())
      if (o->name() == name && !o->isRemovalPending()) out.push_back(o);
    return out;
  }
};

}  // namespace

TEST_F(Health, TheFirstFrameSavesTheSpawnPoseAndTheMaximum) {
  TargetHealth& h = makePlayerVehicle("Buggy", {12, 0.5f, -3.25f}, 150);
  // Turned before the first frame, which is when the pose is saved.
  h.transform().setEulerAngles({0, 90, 0});
  frame();
  EXPECT_EQ(logs.lines(), std::vector<std::string>{"Buggy SPAWN SALVO EM: (12.00, 0.50, -3.25)"});
  EXPECT_EQ(h.maximumHealth(), 150);

  // A respawn point wins over the object's own pose.
  TargetHealth& other = makePlayerVehicle("Tank", {1, 1, 1});
  SceneObject& spawn = make("TankSpawn");
  spawn.transform().setPosition({-4, 2, 8});
  // Has to be set before this vehicle's first frame, because the pose is not read again later.
  other.respawnPoint = spawn.transform().ref();
  frame();
  EXPECT_TRUE(logs.contains("Tank SPAWN SALVO EM: (-4.00, 2.00, 8.00)"));
}

TEST_F(Health, DamageLowersHealthNeverBelowZeroAndLogsTheNewValue) {
  struct Case {
    float health, damage, after;
    const char* line;
    bool destroyed;
  };
  // Health is limited after the subtraction: 30 - 50 gives -20 and is stored as 0, and -5 with no
  // damage is raised to 0. Destruction depends on the result and not on the amount, so even a hit
  // of 0 destroys a target that is already at 0.
  const Case cases[] = {
      {100, 10, 90, "Target tomou dano. VIDA: 90", false},
      {100, 27.5f, 72.5f, "Target tomou dano. VIDA: 72.5", false},
      {100, 66.66667f, 33.33333f, "Target tomou dano. VIDA: 33.33333", false},
      {95, -15, 110, "Target tomou dano. VIDA: 110", false},  // a negative amount heals, uncapped
      {50, 0, 50, "Target tomou dano. VIDA: 50", false},
      {30, 50, 0, "Target tomou dano. VIDA: 0", true},
      {10, 10, 0, "Target tomou dano. VIDA: 0", true},
      {0, 0, 0, "Target tomou dano. VIDA: 0", true},  // already at 0 in the scene
      {-5, 0, 0, "Target tomou dano. VIDA: 0", true},
  };
  for (const Case& c : cases) {
    TargetHealth& h = makeEnemy("Target", {0, 0, 0}, c.health);
    frame();
    // Drops whatever the first frame logged, so that the front line below is the damage line; a
    // destruction adds its own lines after it.
    logs.clear();
    h.TakeDamage(c.damage);
    EXPECT_FLOAT_EQ(h.health, c.after) << c.line;
    ASSERT_FALSE(logs.lines().empty());
    EXPECT_EQ(logs.lines().front(), c.line);
    EXPECT_EQ(h.isDestroyed(), c.destroyed) << c.line;
    // Removed at once, so that the next case does not run beside an old target of the same name
    // and place.
    world.removeImmediately(h.object());
  }
}

TEST_F(Health, TheDecimalSeparatorOfHealthFollowsTheUsersFormatButPositionsKeepThePoint) {
  // Set before the first frame, so both lines are written under the comma format and the point in
  // the position is not just a matter of timing.
  setDecimalSeparator(',');
  TargetHealth& h = makePlayerVehicle("Buggy", {1.5f, 0, 0});
  frame();
  h.TakeDamage(27.5f);
  EXPECT_TRUE(logs.contains("Buggy SPAWN SALVO EM: (1.50, 0.00, 0.00)"));
  EXPECT_TRUE(logs.contains("Buggy tomou dano. VIDA: 72,5"));
}

TEST_F(Health, AnEnemyExplodesIsReportedAndIsRemovedAtTheEndOfTheFrame) {
  makeTracker(4);
  SceneObject& boom = explosionTemplate();
  TargetHealth& h = makeEnemy("Raider", {3, 0, 7}, 20);
  SceneObject& point = make("Muzzle", &h.object());
  // With the enemy unturned at (3, 0, 7), this offset puts the point at (3, 2, 7) in the world,
  // turned by 45 degrees, which is where the clone is expected.
  point.transform().setLocalPosition({0, 2, 0});
  point.transform().setLocalEulerAngles({0, 45, 0});
  h.explosionPrefab = boom.ref();
  h.explosionPoint = point.transform().ref();
  // Taken while the enemy exists, because h must not be used after the removal; the reference
  // turns false instead.
  Ref<SceneObject> enemy = h.object().ref();
  frame();
  logs.clear();

  h.TakeDamage(25);
  EXPECT_EQ(logs.lines(), (std::vector<std::string>{"Raider tomou dano. VIDA: 0", "INIMIGO DESTRUIDO: Raider",
                                                    "INIMIGOS DESTRUIDOS: 1/4"}));
  auto clones = liveNamed("Boom(Clone)");
  ASSERT_EQ(clones.size(), 1u);
  // Without a parent the effect is not removed along with the enemy.
  EXPECT_EQ(clones[0]->transform().parent(), nullptr);
  EXPECT_NEAR(distance(clones[0]->transform().position(), {3, 2, 7}), 0, 1e-4);
  EXPECT_NEAR(angle(clones[0]->transform().rotation(), Quat::euler(0, 45, 0)), 0, 0.01);
  EXPECT_TRUE(enemy);  // until the end of the frame
  frame();
  EXPECT_FALSE(enemy);
}

TEST_F(Health, WithoutAnExplosionPointTheEffectStandsAtTheTargetUnturned) {
  SceneObject& boom = explosionTemplate();
  TargetHealth& h = makeEnemy("Raider", {3, 1, 7}, 10);
  // The turn makes the check meaningful: an effect that copied the target's rotation would stand
  // at 60 degrees instead of unturned.
  h.transform().setEulerAngles({0, 60, 0});
  h.explosionPrefab = boom.ref();
  frame();
  h.TakeDamage(10);
  auto clones = liveNamed("Boom(Clone)");
  ASSERT_EQ(clones.size(), 1u);
  EXPECT_NEAR(distance(clones[0]->transform().position(), {3, 1, 7}), 0, 1e-4);
  EXPECT_NEAR(angle(clones[0]->transform().rotation(), Quat::identity()), 0, 0.01);
}

TEST_F(Health, ADestroyedTargetIgnoresFurtherDamageSoAKillCountsOnce) {
  VictoryManager& v = makeTracker(4);
  TargetHealth& h = makeEnemy("Raider", {0, 0, 0}, 10);
  frame();
  h.TakeDamage(10);
  logs.clear();
  // No frame may run between the two hits, since the enemy would be removed at its end and h would
  // no longer be valid.
  h.TakeDamage(10);  // a second hit in the same step
  EXPECT_TRUE(logs.entries().empty());
  EXPECT_EQ(h.health, 0);
  EXPECT_EQ(v.destroyedCount(), 1);
}

TEST_F(Health, APlayerVehicleIsHiddenAndRespawnsAfterTheDelayWithFullHealth) {
  SceneObject& boom = explosionTemplate();
  TargetHealth& h = makePlayerVehicle("Buggy", {10, 0, 20});
  h.explosionPrefab = boom.ref();
  SceneObject& wheel = make("Wheel", &h.object());
  auto& wheelRenderer = wheel.addComponent<MeshRenderer>();
  auto* body = h.object().transform().find("Body")->object().getComponent<MeshRenderer>();
  frame();
  // Moved and tipped over after the spawn pose was saved, so the place of death in the log and the
  // place of respawn differ.
  h.transform().setPositionAndRotation({40, 2, 25}, Quat::euler(0, 0, 90));
  logs.clear();

  h.TakeDamage(100);
  EXPECT_EQ(logs.lines(), (std::vector<std::string>{"Buggy tomou dano. VIDA: 0",
                                                    "JOGADOR DESTRUIDO EM: (40.00, 2.00, 25.00)"}));
  EXPECT_EQ(liveNamed("Boom(Clone)").size(), 1u);
  EXPECT_FALSE(body->enabled());
  EXPECT_FALSE(wheelRenderer.enabled());
  EXPECT_TRUE(h.object().activeSelf());  // hidden, not removed or switched off

  // Together with the 0.15 s below this brackets the default delay: still hidden at 1.9 s, back at
  // 2.05 s.
  simulate(1.9);
  EXPECT_TRUE(h.isDestroyed());
  EXPECT_FALSE(body->enabled());
  simulate(0.15);
  EXPECT_FALSE(h.isDestroyed());
  EXPECT_EQ(h.health, 100);
  EXPECT_TRUE(body->enabled());
  EXPECT_TRUE(wheelRenderer.enabled());
  EXPECT_NEAR(distance(h.transform().position(), {10, 0, 20}), 0, 1e-4);
  EXPECT_NEAR(angle(h.transform().rotation(), Quat::identity()), 0, 0.01);
  EXPECT_TRUE(logs.contains("RESPAWN COMPLETO EM: (10.00, 0.00, 20.00) | VIDA: 100"));
  EXPECT_FALSE(logs.contains("INIMIGO DESTRUIDO"));
}

TEST_F(Health, DamageWhileAwaitingRespawnIsIgnoredAndAPickupsHealthIsReplacedByTheMaximum) {
  TargetHealth& h = makePlayerVehicle("Buggy", {0, 0, 0}, 80);
  frame();
  h.TakeDamage(80);
  logs.clear();
  h.TakeDamage(5);
  EXPECT_TRUE(logs.entries().empty());
  h.health = 30;  // written directly, as a pickup would
  simulate(2.1);
  // The maximum saved in the first frame, 80, overwrites the 30; the two are not added.
  EXPECT_EQ(h.health, 80);
}

TEST_F(Health, TheRespawnWaitsForGameTimeAndNotWhilePaused) {
  TargetHealth& h = makePlayerVehicle("Buggy", {0, 0, 0});
  frame();
  h.TakeDamage(100);
  simulate(1.0);
  world.setTimeScale(0);
  simulate(5.0);
  EXPECT_TRUE(h.isDestroyed());
  world.setTimeScale(0.5);
  // Game time so far is 1.0 s, nothing during the pause, then 0.95 s, which makes 1.95 s. The next
  // 0.2 s at half speed add 0.1 s and reach 2.05 s.
  simulate(1.9);  // 0.95 s of game time: not yet
  EXPECT_TRUE(h.isDestroyed());
  simulate(0.2);
  EXPECT_FALSE(h.isDestroyed());
}

TEST_F(Health, TheDelayIsReadWhenTheVehicleIsDestroyedAndTheSpawnPoseWhenItFirstRan) {
  TargetHealth& h = makePlayerVehicle("Buggy", {0, 0, 0});
  SceneObject& spawn = make("Spawn");
  spawn.transform().setPosition({5, 0, 5});
  h.respawnPoint = spawn.transform().ref();
  h.respawnDelay = 0.5f;
  frame();
  spawn.transform().setPosition({99, 0, 99});  // not followed
  h.TakeDamage(100);
  h.respawnDelay = 10;  // too late for this destruction
  // Just past the 0.5 s that applied at destruction; if the delay were read again while waiting,
  // the vehicle would still be down.
  simulate(0.6);
  EXPECT_FALSE(h.isDestroyed());
  EXPECT_NEAR(distance(h.transform().position(), {5, 0, 5}), 0, 1e-4);
}

TEST_F(Health, ARespawnShowsEveryRendererOfTheVehicleAlsoOnesThatStartedOff) {
  TargetHealth& h = makePlayerVehicle("Buggy", {0, 0, 0});
  SceneObject& wreck = make("WreckModel", &h.object());
  auto& wreckRenderer = wreck.addComponent<MeshRenderer>();
  wreckRenderer.setEnabled(false);
  SceneObject& spare = make("Spare", &h.object());
  auto& spareRenderer = spare.addComponent<MeshRenderer>();
  spare.setActive(false);  // on a switched-off object: still in the list
  frame();
  h.TakeDamage(100);
  // This renderer was on although its object is inactive, so finding it off proves that hiding
  // reaches inactive children. The wreck's renderer was off from the start and only shows that
  // hiding leaves it so.
  EXPECT_FALSE(spareRenderer.enabled());
  EXPECT_FALSE(wreckRenderer.enabled());
  simulate(2.1);
  // Respawning switches the renderers on and does not bring back the state they had before.
  EXPECT_TRUE(wreckRenderer.enabled());
  EXPECT_TRUE(spareRenderer.enabled());
}

TEST_F(Health, ARemovedRendererIsSkippedWhenHidingAndShowing) {
  TargetHealth& h = makePlayerVehicle("Buggy", {0, 0, 0});
  SceneObject& flag = make("Flag", &h.object());
  flag.addComponent<MeshRenderer>();
  frame();
  // The flag was there in the first frame and is gone after the next, so hiding and showing both
  // run after the vehicle has lost a renderer. That the respawn completes shows that neither
  // stopped at the gap.
  world.remove(flag);
  frame();
  h.TakeDamage(100);
  simulate(2.1);
  EXPECT_FALSE(h.isDestroyed());
}

TEST_F(Health, WithoutAnExplosionTemplateNothingIsClonedAndTheRestRuns) {
  makeTracker(4);
  TargetHealth& h = makeEnemy("Raider", {0, 0, 0}, 10);
  frame();
  const size_t roots = world.roots().size();
  h.TakeDamage(10);
  // The enemy itself still counts here, because its removal waits for the end of a frame and none
  // has run; an equal number therefore means no clone was added.
  EXPECT_EQ(world.roots().size(), roots);
  EXPECT_TRUE(logs.contains("INIMIGOS DESTRUIDOS: 1/4"));
}
