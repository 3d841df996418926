// The combat part of the scene file: it loads, and its templates work together
// (an enemy fights the driven vehicle, the gun kills enemies, victory freezes).
#include <filesystem>

#include "combat/car_weapon.h"
#include "combat/explosion_auto_destroy.h"
#include "combat/health_pickup.h"
#include "combat/combat_physics_fixture.h"
#include "enemies/enemy_ai_new_vehicles.h"
#include "platform/audio.h"
#include "platform/render_world.h"
#include "platform/scene_file.h"
#include "platform/ui.h"

using namespace plat;

namespace {

class CombatScene : public vctest::CombatPhysicsFixture {
 protected:
  void SetUp() override {
    CombatPhysicsFixture::SetUp();
    // Has to follow the base SetUp(), which sets gravity to zero; set earlier, it would be
    // overwritten and the vehicles would not rest on the ground.
    physics.setGravity({0, -9.81f, 0});
    RenderWorld::install(world);
    AudioWorld::install(world);
    world.addSystem(std::make_unique<UiSystem>(world));
    SceneLoader::loadFile(world, std::filesystem::path(VC_ASSET_DIR) / "scenes/parts/combat.json");
    ground();
  }

  void ground() {
    SceneObject& g = make("Ground");
    // The box is 1 m thick and centred half a metre down, so its top face lies at y = 0.
    g.transform().setPosition({0, -0.5f, 0});
    g.addComponent<BoxCollider>().setSize({1000, 1, 1000});
  }

  // A player vehicle with the single gun, wired as the report describes.
  CarWeapon& playerVehicle(Vec3 at) {
    // The huge health keeps the vehicle alive through a whole fight, while single hits of 10 still
    // show in the value.
    TargetHealth& h = makeBodyVehicle("Buggy", at, false, 1e6f);
    // The collider is 1.2 m high, so raising it by 0.6 puts its underside level with the root's
    // origin. A vehicle placed at y = 0.1 then starts just above the ground.
    h.transform().find("Body")->setLocalPosition({0, 0.6f, 0});
    SceneObject& fp = make("FirePoint", &h.object());
    // The body reaches 2 m forward, so shots start 0.6 m clear of it. The aim point has the same
    // height, which makes the aim line level.
    fp.transform().setLocalPosition({0, 1.0f, 2.6f});
    SceneObject& ap = make("AimPoint", &h.object());
    ap.transform().setLocalPosition({0, 1.0f, 12});
    auto& gun = h.object().addComponent<CarWeapon>();
    // Reads a template from the scene file, so it works only after SetUp() has loaded it.
    gun.bulletPrefab = world.findTemplate("Projectile")->ref();
    gun.firePoint = fp.transform().ref();
    gun.aimPoint = ap.transform().ref();
    gun.canShoot = true;
    return gun;
  }
};

}  // namespace

TEST_F(CombatScene, TheFileLoadsWithItsTemplatesAHiddenVictoryPanelAndTheTrackerRegistered) {
  for (const char* name : {"Projectile", "Explosion", "EnemyVehicle", "HealthPickup"})
    EXPECT_NE(world.findTemplate(name), nullptr) << name;
  EXPECT_EQ(world.findTemplate("HealthPickup")->tag(), "HealthPickup");
  SceneObject* panel = world.findObject("CombatUI/VictoryPanel");
  // An ASSERT, because the panel is dereferenced on the next line.
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->activeSelf());
  ASSERT_TRUE(VictoryManager::instance);
  EXPECT_EQ(VictoryManager::instance->victoryPanel.get(), panel);
  ASSERT_NE(world.findObject("CombatUI/FireButton"), nullptr);
  EXPECT_NE(world.findObject("CombatUI/FireButton")->getComponent<ShootButton>(), nullptr);
  EXPECT_EQ(logs.count(LogLevel::warning) + logs.count(LogLevel::error), 0u) << logs.lines().front();
}

TEST_F(CombatScene, TheFireButtonHoldsFireThroughTheUi) {
  InputFrame f;
  f.add(InputEvent::pointerDown(1280 - 360, 130));
  frame(f);
  EXPECT_TRUE(ShootButton::shootPressed);
  // The release goes into a second frame, so that the held state can be observed between the two.
  InputFrame up;
  up.add(InputEvent::pointerUp(1280 - 360, 130));
  frame(up);
  EXPECT_FALSE(ShootButton::shootPressed);
}

TEST_F(CombatScene, AnEnemyFromTheTemplateChasesAndShootsTheDrivenVehicleWithoutHittingItself) {
  SceneObject& enemy = world.clone(*world.findTemplate("EnemyVehicle"), {0, 0.1f, 0}, Quat::identity());
  CarWeapon& gun = playerVehicle({0, 0.1f, 60});
  // With the player's gun off, the enemy's own shots are the only ones in the scene, so any loss
  // of its health would come from them.
  gun.canShoot = false;
  EnterVehicle::currentVehicle = gun.transform().ref();
  auto& enemyHealth = *enemy.getComponent<TargetHealth>();
  auto& buggyHealth = *gun.object().getComponent<TargetHealth>();
  simulate(4);
  EXPECT_EQ(enemyHealth.health, 100);        // its own shots never touch it
  // At 10 a hit, losing more than 50 takes at least six hits.
  EXPECT_LT(buggyHealth.health, 1e6f - 50);  // several volleys landed
  EXPECT_TRUE(logs.contains("BALA ACERTOU: Buggy | DANO: 10"));
  // It drove up to about its stop distance and stays upright.
  const float gap = distance(enemy.transform().position(), gun.transform().position());
  // The two start 60 m apart, so a gap below 40 shows that more than 20 m were closed.
  EXPECT_LT(gap, 40);
  EXPECT_NEAR(angle(enemy.transform().up(), Vec3::up()), 0, 1);
}

TEST_F(CombatScene, TheGunKillsEnemiesOneByOneUntilVictoryFreezesTheGame) {
  playerVehicle({0, 0.1f, 0});
  std::vector<Ref<SceneObject>> enemies;
  for (int i = 0; i < 4; ++i) {
    // The four stand in a row at x = -15, -5, 5 and 15, turned half round. Their number has to
    // match the total in the "4/4" message checked below.
    SceneObject& e = world.clone(*world.findTemplate("EnemyVehicle"), {-15.0f + 10 * i, 0.1f, 50}, Quat::euler(0, 180, 0));
    e.getComponent<EnemyAI_NewVehicles>()->setEnabled(false);  // sitting ducks
    // Refs and not pointers: the objects are destroyed during the fight, and a Ref can still be
    // asked afterwards whether its object is there.
    enemies.push_back(e.ref());
  }
  InputFrame hold;
  hold.add(InputEvent::mouseDown(0));
  // No mouse-up is ever sent, so fire stays held through the empty frames that follow.
  frame(hold);
  size_t explosionsSeen = 0;
  // Ends when victory stops time. The cap of 1800 frames, about 30 s, keeps a fight that is never
  // won from looping forever.
  for (int i = 0; i < 60 * 30 && world.timeScale() > 0; ++i) {
    frame();
    for (SceneObject* o : world.roots())
      if (o->name() == "Explosion(Clone)" && o->getComponent<ExplosionAutoDestroy>()) ++explosionsSeen;
  }
  // Tells a win from a loop that merely ran into its frame cap.
  EXPECT_EQ(world.timeScale(), 0);
  for (auto& e : enemies) EXPECT_FALSE(e);
  EXPECT_TRUE(logs.contains("INIMIGOS DESTRUIDOS: 4/4"));
  EXPECT_TRUE(logs.contains("===== VOCE VENCEU! ====="));
  EXPECT_TRUE(world.findObject("CombatUI/VictoryPanel")->activeSelf());
  EXPECT_GT(explosionsSeen, 0u);
}

TEST_F(CombatScene, APickupFromTheTemplateHealsADamagedPlayerVehicleAndGoes) {
  CarWeapon& gun = playerVehicle({0, 0.1f, 0});
  TargetHealth& h = *gun.object().getComponent<TargetHealth>();
  frame();
  h.health = 50;
  h.transform().setPosition({0, 0.1f, 20});
  SceneObject& kit = world.clone(*world.findTemplate("HealthPickup"), {0, 0, 20}, Quat::identity());
  // Taken while the kit exists, because the plain reference must not be used once the pickup has
  // been removed.
  Ref<SceneObject> kitRef = kit.ref();
  // The template carries the same tag, yet only the live clone is found.
  EXPECT_EQ(world.findWithTag("HealthPickup").size(), 1u);
  simulate(0.2);
  EXPECT_FALSE(kitRef);
  // One pickup adds 40 to the 50 left. The exact value also shows that it was applied only once,
  // although the vehicle stays on the spot for several frames.
  EXPECT_EQ(h.health, 90);
}
