// The bars over enemies: what they find, how the slider follows health, and
// how they turn toward the camera late in the frame.
#include "combat/target_health.h"
#include "platform/camera.h"
#include "platform/ui.h"
#include "shell/enemy_health_bar.h"
#include "shell/enemy_health_billboard.h"
#include "shell/hud_fixture.h"

using namespace plat;

namespace {

class EnemyBar : public vctest::HudFixture {
 protected:
  // Plain pointers into the world: once the enemy is destroyed they dangle, so a test that
  // outlives it must hold a Ref instead.
  struct Bar {
    TargetHealth* health;
    SceneObject* panel;
    EnemyHealthBar* bar;
    UiSlider* slider;
  };

  // An enemy with a world-space panel above it and the slider inside the
  // panel, as the scene builds them.
  Bar makeBar(const std::string& name, Vec3 position, float health = 100) {
    TargetHealth& h = makeEnemy(name, position, health);
    SceneObject& panel = make("HealthBar", &h.object());
    panel.transform().setLocalPosition({0, 3, 0});
    panel.addComponent<Canvas>().renderMode = CanvasRenderMode::WorldSpace;
    // The bar is added before its slider exists. That works because it looks for the slider when
    // the first frame runs, so call frame() only after the whole panel is built.
    auto* bar = &panel.addComponent<EnemyHealthBar>();
    // The extra level puts the slider two steps below the bar, so a search of direct children
    // alone would miss it.
    SceneObject& frameObj = make("Frame", &panel);
    auto* slider = &make("Slider", &frameObj).addComponent<UiSlider>();
    return {&h, &panel, bar, slider};
  }
};

}  // namespace

TEST_F(EnemyBar, StartsFullAtTheEnemysHealthAndFollowsItsDamage) {
  Bar b = makeBar("Enemy01", {0, 0, 20});
  frame();
  EXPECT_EQ(b.slider->minValue(), 0);
  EXPECT_EQ(b.slider->maxValue(), 100);
  EXPECT_EQ(b.slider->value(), 100);
  b.health->TakeDamage(30);
  frame();
  EXPECT_EQ(b.slider->value(), 70);
  // Written straight to the field, without TakeDamage, so the slider can only follow if the bar
  // reads the health again each frame.
  b.health->health = 45.5f;
  frame();
  EXPECT_FLOAT_EQ(b.slider->value(), 45.5f);
  EXPECT_FLOAT_EQ(b.slider->normalizedValue(), 0.455f);
}

TEST_F(EnemyBar, TheSliderFillFollowsHealth) {
  Bar b = makeBar("Enemy01", {0, 0, 20});
  auto& track = b.slider->object().addComponent<UiRect>();
  track.setSizeDelta({200, 20});
  auto& fill = make("Fill", &b.slider->object()).addComponent<UiRect>();
  // With no size of its own, the fill is sized by its anchors alone: 25 of 100 health puts the
  // right anchor at 0.25, and 0.25 of the 200 wide track is 50.
  fill.setSizeDelta({0, 0});
  b.slider->fillRect = fill.ref<UiRect>();
  frame();
  EXPECT_FLOAT_EQ(fill.anchorMax().x, 1);
  b.health->TakeDamage(75);
  frame();
  EXPECT_FLOAT_EQ(fill.anchorMax().x, 0.25f);
  EXPECT_FLOAT_EQ(fill.size().x, 50);
}

// The range comes from the health found on the first frame, here 60, so 60 / 60 reads full.
// Healing to 80 is held at the slider's maximum and still normalises to 1.
TEST_F(EnemyBar, ABarOnADamagedEnemyStartsFullAndHealingAboveThatShowsFull) {
  Bar b = makeBar("Enemy01", {0, 0, 20}, 60);
  frame();
  EXPECT_EQ(b.slider->maxValue(), 60);
  EXPECT_EQ(b.slider->normalizedValue(), 1);
  b.health->health = 80;
  frame();
  EXPECT_EQ(b.slider->maxValue(), 60) << "the maximum is taken once";
  EXPECT_EQ(b.slider->normalizedValue(), 1);
}

TEST_F(EnemyBar, ANegativeHealthPutsZeroOnTheSlider) {
  Bar b = makeBar("Enemy01", {0, 0, 20});
  frame();
  // With this range the slider itself would accept -20, so the 0 expected below has to come from
  // the bar's own clamp. It is set after the first frame, when the bar has already done its setup.
  b.slider->setMinValue(-50);  // even a slider whose range reaches below zero
  b.health->health = -20;
  frame();
  EXPECT_EQ(b.slider->value(), 0);
}

// The two healths differ, 300 outside and 80 inside, so the slider's maximum tells which one was
// taken. Deep lies under A while B is a direct child, so a breadth-first search would pick B and
// fail.
TEST_F(EnemyBar, TheNearestHealthAboveAndTheFirstSliderDepthFirstAreTaken) {
  TargetHealth& outer = makeEnemy("Convoy", {0, 0, 0}, 300);
  SceneObject& truck = make("Truck", &outer.object());
  auto& inner = truck.addComponent<TargetHealth>();
  inner.health = 80;
  SceneObject& panel = make("HealthBar", &truck);
  auto& bar = panel.addComponent<EnemyHealthBar>();
  SceneObject& a = make("A", &panel);
  auto& deep = make("Deep", &a).addComponent<UiSlider>();
  auto& later = make("B", &panel).addComponent<UiSlider>();
  frame();
  EXPECT_EQ(deep.maxValue(), 80);
  // 1 is the maximum of a slider no bar has set up; the other tests here rely on the same value.
  EXPECT_EQ(later.maxValue(), 1) << "untouched";
  inner.TakeDamage(10);
  outer.TakeDamage(10);
  frame();
  EXPECT_EQ(deep.value(), 70);
  EXPECT_TRUE(bar.enabled());

  // A slider on the bar's own object comes before any in its children.
  SceneObject& own = make("OwnBar", &truck);
  auto& ownSlider = own.addComponent<UiSlider>();
  own.addComponent<EnemyHealthBar>();
  auto& child = make("Child", &own).addComponent<UiSlider>();
  frame();
  // This bar is created after the truck lost 10 of its 80, so its range starts at 70.
  EXPECT_EQ(ownSlider.maxValue(), 70);
  EXPECT_EQ(child.maxValue(), 1);
}

TEST_F(EnemyBar, WhatIsMissingIsReportedOnceAndTheBarSwitchesItselfOff) {
  // Neither a health component nor a slider: only the first error.
  SceneObject& lone = make("Lone");
  // This object lacks both parts, yet the slider error is expected once in total, and that one
  // belongs to the panel below. The bar must therefore stop at its first failed lookup.
  auto& bare = lone.addComponent<EnemyHealthBar>();
  // A health component but no slider.
  TargetHealth& h = makeEnemy("Enemy01", {0, 0, 0});
  SceneObject& panel = make("HealthBar", &h.object());
  auto& noSlider = panel.addComponent<EnemyHealthBar>();
  frame();
  EXPECT_EQ(logs.count(LogLevel::error, "EnemyHealthBar: TargetHealth nao encontrado."), 1u);
  EXPECT_EQ(logs.count(LogLevel::error, "EnemyHealthBar: Slider nao encontrado."), 1u);
  EXPECT_EQ(logs.count(LogLevel::error), 2u);
  EXPECT_FALSE(bare.enabled());
  EXPECT_FALSE(noSlider.enabled());

  // It never looks again, even once a slider turns up.
  auto& lateSlider = make("Slider", &panel).addComponent<UiSlider>();
  h.TakeDamage(50);
  // Runs many frames, so an error repeated per frame or a renewed search would show in the two
  // checks below.
  simulate(0.2);
  EXPECT_EQ(lateSlider.maxValue(), 1);
  EXPECT_EQ(logs.count(LogLevel::error), 2u);
}

TEST_F(EnemyBar, ADestroyedEnemyTakesItsBarWithItAtTheEndOfTheFrame) {
  Bar b = makeBar("Enemy01", {0, 0, 20});
  Bar other = makeBar("Enemy02", {10, 0, 20});
  frame();
  // The Ref turns false once the component is gone, which makes it the one handle to this bar that
  // may be tested after the destroying frame.
  Ref<EnemyHealthBar> bar = b.bar->ref<EnemyHealthBar>();
  b.health->TakeDamage(100);
  EXPECT_TRUE(bar) << "still there until the frame ends";
  frame();
  EXPECT_FALSE(bar);
  other.health->TakeDamage(20);
  frame();
  EXPECT_EQ(other.slider->value(), 80);
}

// --- facing the camera ---------------------------------------------------------

namespace {

// Moves its camera in the ordinary frame, as a chase camera's target moves.
class BillboardTestCameraMover : public Component {
 public:
  PLAT_COMPONENT_BODY(BillboardTestCameraMover)
  Vec3 step;
  // Runs in the ordinary frame step, so a billboard that turned in that same step could see the
  // camera's old position.
  void onFrame() override { transform().setPosition(transform().position() + step); }
};

class EnemyBillboard : public vctest::HudFixture {
 protected:
  SceneObject* enemy = nullptr;
  SceneObject* panel = nullptr;

  void SetUp() override {
    HudFixture::SetUp();
    enemy = &make("Enemy01");
    // The yaw and roll pass down to the panel, so it has to be turned in world space to end up
    // level. The roll also shifts the panel sideways, which is why the checks read its position
    // instead of assuming it.
    enemy->transform().setPositionAndRotation({3, 0, 5}, Quat::euler(0, 70, 10));
    panel = &make("HealthBar", enemy);
    panel->transform().setLocalPosition({0, 3, 0});
    panel->addComponent<EnemyHealthBillboard>();
  }

  // With main false the camera gets no tag and can be picked only as a fallback.
  Camera& makeCamera(const std::string& name, Vec3 position, bool main = true) {
    SceneObject& o = make(name);
    if (main) o.setTag(Camera::kMainCameraTag);
    o.transform().setPosition(position);
    return o.addComponent<Camera>();
  }

  // The panel's world forward points from `from` to the panel, with no roll.
  void expectFacingAwayFrom(Vec3 from) {
    // Forward runs from the camera through the panel, the way the camera looks, and not back
    // toward it.
    Vec3 d = (panel->transform().position() - from).normalised();
    Vec3 f = panel->transform().forward();
    EXPECT_NEAR(f.x, d.x, 1e-4);
    EXPECT_NEAR(f.y, d.y, 1e-4);
    EXPECT_NEAR(f.z, d.z, 1e-4);
    EXPECT_NEAR(panel->transform().right().y, 0, 1e-4) << "kept level";
    // A level right axis alone would also accept a panel hanging upside down.
    EXPECT_GT(panel->transform().up().y, 0);
  }
};

}  // namespace

TEST_F(EnemyBillboard, LateInTheFrameItFacesWhereTheCameraIsAfterTheFrameMoments) {
  Camera& cam = makeCamera("MainCam", {0, 2, -10});
  auto& mover = cam.object().addComponent<BillboardTestCameraMover>();
  frame();
  expectFacingAwayFrom({0, 2, -10});
  // One step takes the camera from (0, 2, -10) to (4, 3, -10); facing the old place would fail the
  // check.
  mover.step = {4, 1, 0};
  frame();
  expectFacingAwayFrom({4, 3, -10});  // the camera's pose of this very frame
}

TEST_F(EnemyBillboard, WithTheMainCameraOffItFacesTheFirstActiveEnabledCamera) {
  Camera& main = makeCamera("MainCam", {0, 2, -10});
  // Created before Second, so a fallback that ignored the enabled flag would choose this one.
  Camera& switchedOff = makeCamera("Disabled", {-20, 5, 0}, false);
  switchedOff.setEnabled(false);
  makeCamera("Second", {20, 1, 0}, false);
  makeCamera("Third", {0, 30, 0}, false);
  frame();
  expectFacingAwayFrom({0, 2, -10});
  main.object().setActive(false);
  frame();
  expectFacingAwayFrom({20, 1, 0});
}

TEST_F(EnemyBillboard, WithoutACameraOrWithTheCameraOnItTheRotationIsKept) {
  // This is the tilted rotation inherited from the enemy, so levelling or resetting the panel
  // would be noticed.
  const Quat before = panel->transform().rotation();
  frame();
  EXPECT_EQ(panel->transform().rotation(), before);

  // Squared distance 0.0009: too close to tell a direction.
  Vec3 at = panel->transform().position();
  Camera& cam = makeCamera("MainCam", at + Vec3(0.03f, 0, 0));
  frame();
  EXPECT_EQ(panel->transform().rotation(), before);
  // Squared distance 0.0025: turns.
  cam.transform().setPosition(at + Vec3(0.05f, 0, 0));
  frame();
  expectFacingAwayFrom(at + Vec3(0.05f, 0, 0));
}
