// The HUD as Base 01 wires it: the health panel and speedometer in the "UI"
// canvas, and a bar over every enemy of the column.
#include <string>

#include "combat/target_health.h"
#include "enemies/victory_manager.h"
#include "platform/camera.h"
#include "platform/ui.h"
#include "player/enter_vehicle.h"
#include "shell/enemy_health_bar.h"
#include "support/scene_run.h"

using namespace plat;

namespace {

class HudScene : public ::testing::Test {};

const char* kEnterAndDrive = "5 key E down\n6 key E up\n10 key W down\n";

}  // namespace

TEST_F(HudScene, ThePanelShowsBuggy01OnceEnteredAndTheSpeedometerReadsItsSpeed) {
  vctest::SceneRun run(defaultScenePath().string(), kEnterAndDrive);
  SceneObject& panel = run.object("UI/HUD/HealthPanel");
  auto* text = run.object("UI/HUD/HealthPanel/HealthText").getComponent<UiText>();
  auto* name = run.object("UI/HUD/HealthPanel/VehicleName").getComponent<UiText>();
  auto* speed = run.object("UI/Speedometer/SpeedText").getComponent<UiText>();
  Transform& buggy = run.object("Vehicles/Buggy01").transform();
  ASSERT_TRUE(text && name && speed);

  run.runUntil(4);
  EXPECT_FALSE(panel.activeSelf()) << "on foot";
  EXPECT_EQ(speed->text, "0");

  run.runUntil(12);
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_EQ(text->text, "VIDA 100 / 100");
  EXPECT_EQ(name->text, "Buggy01");

  // Flat out on the road for a second and a half. The arcade model moves the
  // body by positions, not by velocity, so the reference is the displacement
  // over the last ten frames; the shown speed trails it by the smoothing.
  run.runUntil(90);
  const Vec3 before = buggy.position();
  run.runUntil(100);
  const float kmh = distance(buggy.position(), before) / (10 * run.dt) * 3.6f;
  EXPECT_GT(kmh, 30);
  EXPECT_NEAR(std::stof(speed->text), kmh, 0.15f * kmh);
  EXPECT_NE(run.object("UI/Speedometer/Needle").getComponent<UiRect>()->rotation(), 130);
}

TEST_F(HudScene, EveryEnemyCarriesABarThatFollowsItsHealthAndFacesTheCamera) {
  vctest::SceneRun run(defaultScenePath().string(), kEnterAndDrive);
  run.runUntil(60);
  Transform& enemies = run.object("Enemies").transform();
  ASSERT_GT(enemies.childCount(), 0u);
  Camera* camera = Camera::main(*run.world);
  ASSERT_NE(camera, nullptr);
  for (size_t i = 0; i < enemies.childCount(); ++i) {
    SceneObject& enemy = enemies.child(i).object();
    SCOPED_TRACE(enemy.name());
    Transform* barObject = enemy.transform().find("HealthBar");
    ASSERT_NE(barObject, nullptr);
    auto* bar = barObject->object().getComponent<EnemyHealthBar>();
    auto* slider = barObject->object().getComponentInChildren<UiSlider>();
    auto* health = enemy.getComponent<TargetHealth>();
    ASSERT_TRUE(bar && slider && health);
    EXPECT_TRUE(bar->enabled());
    EXPECT_EQ(slider->maxValue(), health->maximumHealth());
    EXPECT_EQ(slider->value(), health->health);

    // The chase camera may move after the bars turn in the same late frame,
    // so the bar may face where the camera stood a frame earlier.
    Vec3 toBar = (barObject->position() - camera->transform().position()).normalised();
    EXPECT_GT(dot(barObject->forward(), toBar), 0.999f);
  }

  auto* health = run.object("Enemies/Enemy01").getComponent<TargetHealth>();
  health->TakeDamage(35);
  run.runUntil(61);
  EXPECT_EQ(run.object("Enemies/Enemy01/HealthBar/Slider").getComponent<UiSlider>()->value(), 65);
  EXPECT_FALSE(run.logs.contains("EnemyHealthBar: "));

  // The assault's enemies are clones of templates that carry the bar too; the
  // boss's bar spans its own, larger health.
  SceneObject* bossTemplate = run.world->findTemplate("K-02");
  ASSERT_NE(bossTemplate, nullptr);
  SceneObject& boss = run.world->clone(*bossTemplate, {0, 0, 300}, Quat::identity());
  run.runUntil(63);
  auto* bossSlider = boss.transform().find("HealthBar")->object().getComponentInChildren<UiSlider>();
  ASSERT_NE(bossSlider, nullptr);
  EXPECT_EQ(bossSlider->maxValue(), 400);
  boss.getComponent<TargetHealth>()->TakeDamage(100);
  run.runUntil(64);
  EXPECT_EQ(bossSlider->value(), 300);
  EXPECT_FALSE(run.logs.contains("EnemyHealthBar: "));
}

TEST_F(HudScene, OnceVictoryFreezesTimeTheSpeedometerStandsStill) {
  vctest::SceneRun run(defaultScenePath().string(), kEnterAndDrive);
  // Flat out for a second and a half, then the match is won (every enemy of
  // the map reported destroyed) while the buggy is still at speed.
  run.runUntil(100);
  ASSERT_TRUE(VictoryManager::instance);
  for (int i = 0; i < VictoryManager::instance->totalEnemies; ++i) VictoryManager::instance->EnemyDestroyed();
  ASSERT_EQ(run.world->timeScale(), 0.0);
  auto* speed = run.object("UI/Speedometer/SpeedText").getComponent<UiText>();
  auto* needle = run.object("UI/Speedometer/Needle").getComponent<UiRect>();
  ASSERT_TRUE(run.object("UI/Speedometer").activeInHierarchy()) << "victory leaves the HUD shown";
  run.runUntil(102);
  const std::string shown = speed->text;
  const float angle = needle->rotation();
  EXPECT_NE(shown, "0");
  run.runUntil(222);
  EXPECT_EQ(speed->text, shown);
  EXPECT_EQ(needle->rotation(), angle);
}
