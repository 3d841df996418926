// The legacy health adapter: mirroring a health component on its object or
// above it, forwarding only real damage, repairs capped at its maximum, and
// its own clamped health when there is nothing to mirror.
#include "combat/combat_physics_fixture.h"
#include "combat/projectile_launch.h"
#include "combat/vehicle_health.h"
#include "platform/ui_widgets.h"
#include "support/scene_binding.h"

using namespace plat;

namespace {

// Each test runs a frame before it deals damage or repairs, because an adapter looks for its
// health component and takes its starting values at its first frame, not when it is added.
class LegacyHealthAdapter : public vctest::CombatPhysicsFixture {
 protected:
  UiSlider& bar = make("Bar").addComponent<UiSlider>();

  // An adapter on an object of its own, with no health component anywhere above.
  VehicleHealth& loneAdapter(const std::string& name, float maxHealth) {
    // The maximum is set before the first frame, which then fills the adapter's own health up to
    // it.
    auto& a = make(name).addComponent<VehicleHealth>();
    a.maxHealth = maxHealth;
    a.healthBar = bar.ref<UiSlider>();
    return a;
  }
};

}  // namespace

TEST_F(LegacyHealthAdapter, ItBindsToAHealthComponentOnItsObjectOrAboveAndTakesItsHealthAsTheMaximum) {
  struct Case {
    const char* where;
    bool onChild;
  };
  // The first raider stays in the world during the second case, so the case text goes into the
  // name to keep the two apart.
  for (const Case c : {Case{"on the same object", false}, Case{"on a child of the health's object", true}}) {
    TargetHealth& h = makeEnemy(std::string("Raider ") + c.where, {0, 0, 0}, 80);
    SceneObject& host = c.onChild ? make("Hull", &h.object()) : h.object();
    auto& a = host.addComponent<VehicleHealth>();
    a.healthBar = bar.ref<UiSlider>();
    frame();
    EXPECT_EQ(a.boundHealth(), &h) << c.where;
    EXPECT_FLOAT_EQ(a.maxHealth, 80) << c.where;
    EXPECT_FLOAT_EQ(a.currentHealth, 80) << c.where;
    EXPECT_FLOAT_EQ(bar.value(), 1) << c.where;

    // Damage that bypasses the adapter shows at its next frame, and the
    // maximum stays what it took at the first frame.
    h.TakeDamage(20);
    // The direct hit leaves the adapter's copy at 80 until the frame refreshes it to 80 - 20 = 60.
    // The bar then shows 60 / 80 = 0.75; a maximum taken anew from the damaged health would show a
    // full bar instead.
    EXPECT_FLOAT_EQ(a.currentHealth, 80) << c.where;
    frame();
    EXPECT_FLOAT_EQ(a.currentHealth, 60) << c.where;
    EXPECT_FLOAT_EQ(a.maxHealth, 80) << c.where;
    EXPECT_FLOAT_EQ(bar.value(), 0.75f) << c.where;
  }
}

TEST_F(LegacyHealthAdapter, AProjectileHitOnTheMirroredVehicleShowsInTheAdapterAtItsNextFrame) {
  TargetHealth& h = makeBodyVehicle("Raider", {0, 0, 10}, true);
  auto& a = h.object().addComponent<VehicleHealth>();
  SceneObject& bullet = makeProjectileTemplate();
  SceneObject& muzzle = make("Muzzle");
  frame();
  launchProjectile(bullet, muzzle.transform(), {0, 0, 1}, 60);
  // The loop stops at the first change of health, so exactly one hit of 10 is measured; 10 m at 60
  // m/s needs about ten frames, and the limit of 60 only ends a run that misses.
  for (int i = 0; i < 60 && h.health == 100; ++i) frame();
  ASSERT_FLOAT_EQ(h.health, 90);
  // One more frame, since the hit may land after the adapter has already copied the health in that
  // frame.
  frame();
  EXPECT_FLOAT_EQ(a.currentHealth, 90);
  EXPECT_FLOAT_EQ(a.GetHealthPercent(), 0.9f);
}

TEST_F(LegacyHealthAdapter, OnlyPositiveDamageIsForwardedAndTheCopyFollowsAtOnce) {
  TargetHealth& h = makeEnemy("Raider", {0, 0, 0});
  auto& a = h.object().addComponent<VehicleHealth>();
  frame();
  for (float nothing : {0.0f, -5.0f}) {
    a.TakeDamage(nothing);
    EXPECT_FLOAT_EQ(h.health, 100) << nothing;
    EXPECT_FLOAT_EQ(a.currentHealth, 100) << nothing;
  }
  // Unchanged health alone would not tell a forwarded zero from a dropped one, so the log is
  // checked as well.
  EXPECT_EQ(logs.count("tomou dano"), 0u);

  // No frame runs before the checks: damage through the adapter must refresh its copy within the
  // call, unlike damage dealt straight to the component.
  a.TakeDamage(25);
  EXPECT_FLOAT_EQ(h.health, 75);
  EXPECT_FLOAT_EQ(a.currentHealth, 75);
  EXPECT_TRUE(logs.contains("Raider tomou dano. VIDA: 75"));
}

TEST_F(LegacyHealthAdapter, ABoundEnemyKilledThroughTheAdapterGoesWithItsHealthAndTheAdapterLogsNoEnd) {
  // A victory count of 4 keeps this single kill from ending the game.
  makeTracker(4);
  TargetHealth& h = makeEnemy("Raider", {0, 0, 0}, 30);
  SceneObject& hull = make("Hull", &h.object());
  auto& a = hull.addComponent<VehicleHealth>();
  a.destroyOnDeath = true;
  frame();
  // Both references are taken before the kill, because the frame after it removes the raider
  // together with its child, and h, hull and a must not be used from then on.
  Ref<SceneObject> raider = h.object().ref();
  Ref<SceneObject> adapterObject = hull.ref();
  a.TakeDamage(50);
  // 50 damage on 30 health stops at 0 rather than -20.
  EXPECT_FLOAT_EQ(a.currentHealth, 0);
  EXPECT_TRUE(logs.contains("INIMIGO DESTRUIDO: Raider"));
  EXPECT_FALSE(logs.contains("VehicleHealth chegou a 0."));
  frame();
  EXPECT_FALSE(raider);
  EXPECT_FALSE(adapterObject);
}

TEST_F(LegacyHealthAdapter, RepairsOfABoundComponentAreCappedAtTheAdaptersMaximum) {
  TargetHealth& h = makePlayerVehicle("Buggy", {0, 0, 0});
  auto& a = h.object().addComponent<VehicleHealth>();
  frame();
  // Writing the component directly leaves the adapter's copy at 100. The repair works from the
  // component: 80 + 40 = 120, cut to the maximum of 100.
  h.health = 80;
  a.Repair(40);
  EXPECT_FLOAT_EQ(h.health, 100);
  EXPECT_FLOAT_EQ(a.currentHealth, 100);

  // With the copy still at 100, a heal that started from it would end at 100; 50 + 10 = 60 shows
  // that it starts from the component.
  h.health = 50;
  a.Heal(10);
  EXPECT_FLOAT_EQ(h.health, 60);
  EXPECT_FLOAT_EQ(a.currentHealth, 60);
  for (float nothing : {0.0f, -10.0f}) {
    a.Repair(nothing);
    a.Heal(nothing);
    EXPECT_FLOAT_EQ(h.health, 60) << nothing;
  }
}

TEST_F(LegacyHealthAdapter, SceneBindingsPassTheAmountToDamageRepairAndHeal) {
  TargetHealth& h = makePlayerVehicle("Buggy", {0, 0, 0});
  auto& a = h.object().addComponent<VehicleHealth>();
  frame();
  // Calls the method by its name with one numeric argument, the way a binding stored in the scene
  // does, so renaming a method on the adapter breaks this test even where the C++ calls still
  // compile.
  auto bound = [&](const char* method, double amount) {
    vctest::callSceneBinding(world, {{"target", "Buggy"}, {"component", "VehicleHealth"}, {"method", method},
                                     {"argument", amount}});
  };
  bound("TakeDamage", 30);
  EXPECT_FLOAT_EQ(h.health, 70);
  // The half must survive the binding: 70 + 12.5 = 82.5. The heal below would reach 132.5 and is
  // capped at 100.
  bound("Repair", 12.5);
  EXPECT_FLOAT_EQ(h.health, 82.5f);
  bound("Heal", 50);
  EXPECT_FLOAT_EQ(h.health, 100);
  EXPECT_FLOAT_EQ(a.currentHealth, 100);
}

TEST_F(LegacyHealthAdapter, AloneItKeepsItsOwnClampedHealthAndAtZeroLogsAndRemovesItsObjectWhenAsked) {
  VehicleHealth& a = loneAdapter("Old Truck", 50);
  a.currentHealth = 20;  // the first frame starts it full
  a.destroyOnDeath = true;
  frame();
  EXPECT_EQ(a.boundHealth(), nullptr);
  EXPECT_FLOAT_EQ(a.currentHealth, 50);
  EXPECT_FLOAT_EQ(a.maxHealth, 50);

  // Already full, so the repair changes nothing; 40 damage then leaves 10 of 50, a bar of 0.2.
  a.Repair(30);
  EXPECT_FLOAT_EQ(a.currentHealth, 50);
  a.TakeDamage(40);
  EXPECT_FLOAT_EQ(a.currentHealth, 10);
  EXPECT_FLOAT_EQ(bar.value(), 0.2f);
  a.Heal(5);
  EXPECT_FLOAT_EQ(a.currentHealth, 15);
  a.TakeDamage(5);

  // 15 - 5 leaves 10, so the next 25 overshoots and is clamped to 0. The reference is taken first
  // because a is gone after the frame that removes its object.
  Ref<SceneObject> truck = a.object().ref();
  a.TakeDamage(25);
  EXPECT_FLOAT_EQ(a.currentHealth, 0);
  EXPECT_FLOAT_EQ(bar.value(), 0);
  EXPECT_TRUE(logs.contains("Old Truck VehicleHealth chegou a 0."));
  EXPECT_TRUE(truck);  // gone at the end of the frame
  frame();
  EXPECT_FALSE(truck);
}

TEST_F(LegacyHealthAdapter, AloneAndKeptAtZeroEachFurtherHitLogsTheEndAgain) {
  VehicleHealth& a = loneAdapter("Old Truck", 100);
  frame();
  // destroyOnDeath is left at its default here, so the object outlives its zero health and can be
  // hit again.
  a.TakeDamage(150);
  a.TakeDamage(1);
  a.TakeDamage(0);  // not a hit
  frame();
  EXPECT_FLOAT_EQ(a.currentHealth, 0);
  EXPECT_EQ(logs.count("Old Truck VehicleHealth chegou a 0."), 2u);
  EXPECT_TRUE(a.object().isLive());
}

TEST_F(LegacyHealthAdapter, AnAdapterWhoseHealthComponentIsRemovedCarriesOnAloneFromTheLastCopy) {
  // The health sits on the parent and the adapter on the child, so the component can go while the
  // adapter's object stays.
  SceneObject& rig = make("Rig");
  SceneObject& hull = make("Hull", &rig);
  auto& h = rig.addComponent<TargetHealth>();
  auto& a = hull.addComponent<VehicleHealth>();
  frame();
  h.TakeDamage(40);
  frame();
  ASSERT_FLOAT_EQ(a.currentHealth, 60);
  world.removeComponent(h);
  frame();
  ASSERT_EQ(a.boundHealth(), nullptr);
  // The adapter goes on from the copied 60, so 70 damage ends it. Had losing the component
  // refilled it to 100, 30 would be left and no end line logged.
  a.TakeDamage(70);
  EXPECT_FLOAT_EQ(a.currentHealth, 0);
  EXPECT_TRUE(logs.contains("Hull VehicleHealth chegou a 0."));
}

TEST_F(LegacyHealthAdapter, TheFractionIsUnclampedAndZeroForANonPositiveMaximum) {
  struct Case {
    float maxHealth, current, percent;
  };
  VehicleHealth& a = loneAdapter("Old Truck", 100);
  frame();
  // 150 of 100 gives 1.5 uncut. A maximum of 0 must not be divided by, and -10 gives 0 rather than
  // 40 / -10 = -4.
  for (const Case c : {Case{100, 25, 0.25f}, Case{100, 150, 1.5f}, Case{0, 40, 0}, Case{-10, 40, 0}}) {
    a.maxHealth = c.maxHealth;
    // Set after the first frame, which would otherwise overwrite the current health with the
    // maximum.
    a.currentHealth = c.current;
    EXPECT_FLOAT_EQ(a.GetHealthPercent(), c.percent) << c.maxHealth << " " << c.current;
    frame();
    // The slider's own 0..1 limits apply on top.
    EXPECT_FLOAT_EQ(bar.value(), std::min(c.percent, 1.0f)) << c.maxHealth << " " << c.current;
  }
}
