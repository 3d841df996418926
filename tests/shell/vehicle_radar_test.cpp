// The radar: markers for live enemies in the current vehicle's own frame,
// their range and rim, what happens on foot, and when a marker goes.
#include <cmath>

#include "platform/ui.h"
#include "player/enter_vehicle.h"
#include "shell/hud_fixture.h"
#include "shell/vehicle_radar.h"

using namespace plat;

namespace {

// Builds a radar with an area for enemy markers and a separate player marker, and parks a vehicle
// away from the origin so that positions must be taken relative to it. Tests place enemies, set
// the current vehicle, run a frame, and read the result back through markerOf(), which gives null
// for an enemy without a marker.
class RadarMarkers : public vctest::HudFixture {
 protected:
  SceneObject* area = nullptr;
  UiRect* playerMarker = nullptr;
  VehicleRadar* radar = nullptr;
  SceneObject* vehicle = nullptr;

  void SetUp() override {
    HudFixture::SetUp();
    // The template is created detached from the scene and wired by the name "@EnemyMarker" instead
    // of a scene path. Its 45 degree turn lets a test tell a kept rotation from one reset to 0.
    SceneObject& markerTemplate = world.createDetachedObject("EnemyMarker", nullptr, true);
    markerTemplate.addComponent<UiRect>().setSizeDelta({8, 8});
    markerTemplate.transform().setLocalEulerAngles({0, 0, 45});  // the template's own turn
    auto& root = make("Radar");
    root.addComponent<UiRect>();
    area = &make("Area", &root);
    area->addComponent<UiRect>();
    playerMarker = &make("Player", &root).addComponent<UiRect>();
    radar = &root.addComponent<VehicleRadar>();
    wire(*radar, {{"radarArea", "Radar/Area"}, {"playerMarker", "Radar/Player"}, {"enemyMarkerPrefab", "@EnemyMarker"}});
    vehicle = &makePlayerVehicle("Buggy01", {5, 1, -3}).object();
  }

  void drive() { EnterVehicle::currentVehicle = vehicle->transform().ref(); }
  void walk() { EnterVehicle::currentVehicle.reset(); }
  // An enemy at `offset` from the vehicle, in world axes.
  TargetHealth& enemyAt(Vec3 offset, const std::string& name = "Enemy") {
    // The offset is applied to the vehicle's position at the time of the call; the vehicle's
    // heading plays no part.
    return makeEnemy(name, vehicle->transform().position() + offset);
  }
  Vec2 shown(const TargetHealth& e) {
    UiRect* m = radar->markerOf(e);
    EXPECT_NE(m, nullptr);
    // NaN fails every EXPECT_NEAR, so a missing marker ends in failed expectations rather than a
    // null access.
    return m ? m->anchoredPosition() : Vec2{NAN, NAN};
  }
  // False for a hidden marker and for a missing one alike; tests that must tell them apart also
  // ask markerOf() or markerCount().
  bool visible(const TargetHealth& e) {
    UiRect* m = radar->markerOf(e);
    return m && m->object().activeSelf();
  }
};

void expectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

}  // namespace

TEST_F(RadarMarkers, ALevelVehicleShowsEnemiesByForwardAndRightWithinRangeAndHidesThoseBeyond) {
  // Range and radius are equal here, so metres map one to one onto the radar. The range includes
  // its end: 100 shows, 100.5 does not. It is measured horizontally, so 20 m of height leaves an
  // enemy 60 m ahead at (0, 60), and one straight above or below sits at the centre. The diagonal
  // case is about 99.999 m away, just inside.
  struct Case {
    Vec3 offset;
    bool shownOnRadar;
    Vec2 position;
  } cases[] = {
      {{0, 0, 50}, true, {0, 50}},      {{30, 0, 40}, true, {30, 40}},    {{0, 0, -40}, true, {0, -40}},
      {{0, 0, 100}, true, {0, 100}},    {{0, 0, 100.5f}, false, {}},      {{0, 20, 60}, true, {0, 60}},
      {{0, 15, 0}, true, {0, 0}},       {{0, -4, 0}, true, {0, 0}},       {{-70.71f, 0, -70.71f}, true, {-70.71f, -70.71f}},
  };
  std::vector<TargetHealth*> enemies;
  for (const Case& c : cases) enemies.push_back(&enemyAt(c.offset));
  drive();
  frame();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(testing::Message() << "enemy at " << cases[i].offset.x << ", " << cases[i].offset.y << ", "
                                    << cases[i].offset.z);
    EXPECT_EQ(visible(*enemies[i]), cases[i].shownOnRadar);
    if (cases[i].shownOnRadar) expectNear(shown(*enemies[i]), cases[i].position);
  }
  // The enemy out of range is counted too: its marker exists and is only hidden.
  EXPECT_EQ(radar->markerCount(), static_cast<int>(std::size(cases)));
}

TEST_F(RadarMarkers, MarkersAreClonedUnderTheAreaKeepingTheTemplatesTurnAndFollowTheVehiclesHeading) {
  TargetHealth& e = enemyAt({0, 0, 50});
  drive();
  frame();
  UiRect* m = radar->markerOf(e);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->transform().parent(), &area->transform());
  EXPECT_NEAR(m->rotation(), 45, 1e-3f);
  // Turned 90 degrees to the right, the enemy ahead in world +Z lies to the vehicle's left.
  vehicle->transform().setEulerAngles({0, 90, 0});
  frame();
  // With a heading of 90 degrees, forward is world +X and right is world -Z, so 50 m along +Z
  // gives 0 ahead and -50 to the right.
  expectNear(shown(e), {-50, 0});
  EXPECT_NEAR(m->rotation(), 45, 1e-3f);
}

TEST_F(RadarMarkers, ATiltedVehicleLetsHeightIntoThePositionAndTheRimHoldsItsDirection) {
  // Pitched nose-up 30 degrees: an enemy 90 m ahead and 60 m up is in range
  // horizontally but its local forward and up mix; beyond the rim it is
  // pulled back onto it along its own direction.
  vehicle->transform().setEulerAngles({-30, 0, 0});
  // The horizontal distance is sqrt(40² + 90²), about 98.5, so the range of 100 does not hide it.
  TargetHealth& e = enemyAt({40, 60, 90});
  drive();
  frame();
  // Local forward is (0, sin 30, cos 30): ahead 60 sin 30 + 90 cos 30, right 40.
  const float ahead = 60 * 0.5f + 90 * std::cos(30.0f * 3.14159265f / 180);
  const float len = std::sqrt(40 * 40 + ahead * ahead);
  // Guards the set-up: ahead is about 107.9 and the length about 115.1, so the rim really applies.
  // The marker then lands near (34.7, 93.8), with the ratio of right to ahead unchanged.
  ASSERT_GT(len, 100.0f);
  expectNear(shown(e), {100 * 40 / len, 100 * ahead / len});
}

TEST_F(RadarMarkers, TheRangeAndRadiusScaleThePositionIndependently) {
  wire(*radar, {{"radarRange", 200}, {"radarRadius", 80}});
  TargetHealth& e = enemyAt({50, 0, 150});
  drive();
  frame();
  // Each axis is divided by the range and multiplied by the radius: 50 / 200 * 80 = 20 and 150 /
  // 200 * 80 = 60.
  expectNear(shown(e), {20, 60});
}

TEST_F(RadarMarkers, OnlyLiveEnemiesOtherThanTheCurrentVehicleGetAMarkerAndOnlyOnce) {
  TargetHealth& enemy = enemyAt({0, 0, 10}, "Enemy");
  TargetHealth& friendly = makePlayerVehicle("Buggy02", {0, 0, 20});
  TargetHealth& off = enemyAt({0, 0, 30}, "Parked");
  off.object().setActive(false);
  vehicle->getComponent<TargetHealth>()->isEnemy = true;  // the driven vehicle never shows
  drive();
  frame();
  // The second frame meets an enemy that already has a marker; the child count of 1 below shows
  // that it was not cloned again.
  frame();
  EXPECT_NE(radar->markerOf(enemy), nullptr);
  EXPECT_EQ(radar->markerOf(friendly), nullptr);
  EXPECT_EQ(radar->markerOf(off), nullptr);
  EXPECT_EQ(radar->markerOf(*vehicle->getComponent<TargetHealth>()), nullptr);
  EXPECT_EQ(area->transform().childCount(), 1u);
  // A new wave enemy is seen in the next frame, placed at once.
  off.object().setActive(true);
  frame();
  ASSERT_NE(radar->markerOf(off), nullptr);
  expectNear(shown(off), {0, 30});
  EXPECT_EQ(area->transform().childCount(), 2u);
}

TEST_F(RadarMarkers, AMarkerOnceMadeOutlivesItsEnemyFlagAndShowsAtTheCentreWhenThatEnemyIsDriven) {
  TargetHealth& e = enemyAt({0, 0, 40});
  drive();
  frame();
  // The flag decides only whether a marker is made. Clearing it later neither removes nor hides
  // the one already there.
  e.isEnemy = false;
  frame();
  ASSERT_NE(radar->markerOf(e), nullptr);
  EXPECT_TRUE(visible(e));
  EnterVehicle::currentVehicle = e.transform().ref();
  frame();
  ASSERT_NE(radar->markerOf(e), nullptr);
  // The driven vehicle's offset from itself is zero. Being current stops a new marker from being
  // made, not an existing one from being placed.
  expectNear(shown(e), {0, 0});
}

TEST_F(RadarMarkers, OnFootEveryMarkerIsHiddenNoneIsMadeAndThePlayerMarkerStaysCentredAndUpright) {
  TargetHealth& seen = enemyAt({0, 0, 40}, "Seen");
  drive();
  frame();
  ASSERT_TRUE(visible(seen));
  // Knocked off centre and turned on purpose, so the checks below pass only if the radar resets
  // the player marker on foot as well.
  playerMarker->setAnchoredPosition({7, 9});
  playerMarker->setRotation(30);
  walk();
  TargetHealth& late = enemyAt({0, 0, 20}, "Late");
  frame();
  EXPECT_FALSE(visible(seen));
  EXPECT_NE(radar->markerOf(seen), nullptr);
  EXPECT_EQ(radar->markerOf(late), nullptr);
  expectNear(playerMarker->anchoredPosition(), {0, 0});
  EXPECT_NEAR(playerMarker->rotation(), 0, 1e-3f);
}

TEST_F(RadarMarkers, AnEnemyDestroyedOnFootKeepsItsHiddenMarkerUntilAVehicleIsCurrentAgain) {
  TargetHealth& e = enemyAt({0, 0, 40});
  drive();
  frame();
  // The marker is held by its own reference, taken while the enemy still exists, because
  // markerOf() cannot be asked about a removed enemy. The reference turns false once the marker
  // object is gone.
  Ref<SceneObject> marker = radar->markerOf(e)->object().ref();
  walk();
  world.remove(e.object());
  frame();  // the enemy goes at the end of this frame
  frame();
  ASSERT_TRUE(marker);
  EXPECT_FALSE(marker->activeSelf());
  // On foot the radar hides markers but does not drop those of vanished enemies, so the count
  // stays at 1 until driving resumes.
  EXPECT_EQ(radar->markerCount(), 1);
  drive();
  frame();  // dropped here; the marker object goes at the end of this frame
  EXPECT_EQ(radar->markerCount(), 0);
  EXPECT_FALSE(marker);
}

TEST_F(RadarMarkers, WhileDrivingADestroyedEnemysMarkerGoesInTheFrameAfterItsRemoval) {
  TargetHealth& e = enemyAt({0, 0, 40});
  TargetHealth& other = enemyAt({10, 0, 0}, "Other");
  drive();
  frame();
  Ref<SceneObject> marker = radar->markerOf(e)->object().ref();
  world.remove(e.object());
  // The enemy still exists while the radar updates in this frame and goes only at its end, so its
  // marker survives until the next one.
  frame();
  EXPECT_TRUE(marker);
  frame();
  EXPECT_FALSE(marker);
  EXPECT_EQ(radar->markerCount(), 1);
  expectNear(shown(other), {10, 0});
}

TEST_F(RadarMarkers, ASwitchedOffRadarLeavesItsMarkersAsTheyWere) {
  TargetHealth& e = enemyAt({0, 0, 40});
  drive();
  frame();
  radar->object().setActive(false);
  // 500 m is far out of range, so a radar still running would hide this marker.
  e.transform().setPosition(vehicle->transform().position() + Vec3{0, 0, 500});
  TargetHealth& late = enemyAt({0, 0, 20}, "Late");
  frame();
  expectNear(radar->markerOf(e)->anchoredPosition(), {0, 40});
  // This reads the marker's own flag, which stays on although the radar object above it is off.
  EXPECT_TRUE(radar->markerOf(e)->object().activeSelf());
  EXPECT_EQ(radar->markerOf(late), nullptr);
}
