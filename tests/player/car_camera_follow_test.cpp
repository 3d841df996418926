// The vehicle chase camera: a yaw fixed in the world that only the player
// turns, the vehicle's heading taken on every target change, the per-vehicle
// settings copied or kept, the mouse and the right joystick, the time scale,
// and the smoothed follow toward a look point 1.5 m above the vehicle.
#include <cmath>

#include "platform/scene_file.h"
#include "player/car_camera_follow.h"
#include "player/mobile_joystick.h"
#include "player/vehicle_camera_settings.h"
#include "support/world_fixture.h"

using namespace plat;

namespace {

// Builds a vehicle heading 30 degrees, a camera away from it and a joystick wired to that camera,
// but sets no target; tests do that through follow() or the field. The expected goal and look
// point are worked out from the live vehicle and camera values on each call, so they stay right
// after a test changes yaw, distance or height. Most tests read the camera's state, run frames and
// compare the result with that goal.
class ChaseCamera : public vctest::WorldFixture {
 protected:
  SceneObject* vehicle = nullptr;
  SceneObject* camObject = nullptr;
  CarCameraFollow* cam = nullptr;
  MobileJoystick* stick = nullptr;

  void SetUp() override {
    WorldFixture::SetUp();
    vehicle = &make("Buggy01");
    vehicle->transform().setPositionAndRotation({10, 0.5f, -4}, Quat::euler(0, 30, 0));
    camObject = &make("CarCamera");
    camObject->transform().setPosition({0, 12, -30});
    cam = &camObject->addComponent<CarCameraFollow>();
    stick = &make("RightJoystick").addComponent<MobileJoystick>();
    cam->rightJoystick = stick->ref<MobileJoystick>();
  }

  Vec3 camPos() const { return camObject->transform().position(); }
  // The 1.5 m is added along world Y, so the vehicle's own tilt would not shift it.
  Vec3 lookPoint() const { return vehicle->transform().position() + Vec3(0, 1.5f, 0); }
  // Where the camera heads for at its present yaw and values.
  Vec3 desired() const {
    // Uses the camera's yaw, never the vehicle's rotation. At yaw 30, distance 8 and height 4,
    // forward is (0.5, 0, 0.866), so a vehicle at (10, 0.5, -4) gives a goal of about (6, 4.5,
    // -10.93).
    return vehicle->transform().position() - Quat::euler(0, cam->yaw, 0) * Vec3::forward() * cam->distance +
           Vec3(0, cam->height, 0);
  }
  void expectLooksAtTheLookPoint() const {
    // Both directions are unit vectors, so for small errors the distance between them is the angle
    // in radians.
    EXPECT_NEAR(distance(camObject->transform().forward(), (lookPoint() - camPos()).normalised()), 0, 1e-4);
    EXPECT_NEAR(camObject->transform().right().y, 0, 1e-4);  // no roll
  }
  // Goes through SetTarget, which takes the heading and any settings at once, before a frame runs.
  void follow() { cam->SetTarget(vehicle->transform().ref()); }
  void settle() {
    // At the default rates a 1/60 s frame leaves 5/6 of the position gap and 11/12 of the turn.
    // After 300 frames both are far below the tolerances used here.
    for (int i = 0; i < 300; ++i) frame();
  }
  // The movement belongs to one frame only. A later frame without this input turns nothing by
  // mouse.
  static InputFrame mouse(float dx) {
    InputFrame f;
    f.add(InputEvent::mouseMove(dx, 0));
    return f;
  }
};

}  // namespace

TEST_F(ChaseCamera, ItTakesTheVehiclesHeadingAndSettlesBehindAndAboveItLookingAtTheLookPoint) {
  follow();
  // Checked before any frame has run, so the heading must come from SetTarget itself.
  EXPECT_NEAR(cam->yaw, 30, 1e-3);
  settle();
  EXPECT_NEAR(distance(camPos(), desired()), 0, 1e-3);
  expectLooksAtTheLookPoint();
  // 8 m behind along the heading, 4 m straight up.
  const Vec3 back = vehicle->transform().position() - camPos();
  EXPECT_NEAR(dot(Vec3(back.x, 0, back.z), Quat::euler(0, 30, 0) * Vec3::forward()), 8, 1e-3);
  EXPECT_NEAR(camPos().y - vehicle->transform().position().y, 4, 1e-3);
}

TEST_F(ChaseCamera, TheYawStaysFixedInTheWorldWhileTheVehicleTurnsUnderIt) {
  follow();
  settle();
  // Taken in world axes, so it would change if the camera swung round with the vehicle.
  const Vec3 offset = camPos() - vehicle->transform().position();
  // The vehicle turns a quarter and drives on; the camera neither swings round
  // nor changes its offset.
  vehicle->transform().setRotation(Quat::euler(0, 120, 0));
  for (int i = 0; i < 120; ++i) {
    vehicle->transform().setPosition(vehicle->transform().position() + Vec3(0.01f, 0, 0.02f));
    frame();
  }
  // While the vehicle drives, the smoothed camera trails behind its goal. It needs time at rest
  // before the offset can be compared.
  settle();
  EXPECT_NEAR(cam->yaw, 30, 1e-3);
  EXPECT_NEAR(distance(camPos() - vehicle->transform().position(), offset), 0, 1e-3);
  expectLooksAtTheLookPoint();
}

TEST_F(ChaseCamera, EnteringAgainPutsItBehindTheNewHeadingGlidingFromWhereItWas) {
  follow();
  settle();
  // Out of the vehicle (the camera hidden), the vehicle turns to -90, in again.
  camObject->setActive(false);
  vehicle->transform().setRotation(Quat::euler(0, -90, 0));
  const Vec3 left = camPos();
  // Called while the camera object is inactive: the yaw must update at once, while the position
  // waits for the next active frame.
  follow();
  EXPECT_NEAR(cam->yaw, 270, 1e-3);  // the heading as Euler angles give it, 0..360
  camObject->setActive(true);
  frame();
  // One frame of 1/60 s closes a sixth of the gap (smoothSpeed 10).
  EXPECT_NEAR(distance(camPos(), left + (desired() - left) / 6), 0, 1e-4);
  settle();
  const Vec3 back = vehicle->transform().position() - camPos();
  // A heading of -90 faces -X, so the camera ends 8 m away on the +X side.
  EXPECT_NEAR(dot(Vec3(back.x, 0, back.z), Vec3(-1, 0, 0)), 8, 1e-3);
}

// Mouse movement is an amount, so 10 pixels turn 3 degrees at any frame rate. The joystick is a
// rate, so half deflection gives 0.5 × 120 / 30 = 2 degrees in one frame but 0.5 at 120 frames a
// second. The threshold is strict and applies to the size of x alone.
TEST_F(ChaseCamera, TheMouseTurnsByARawAmountPerFrameAndTheJoystickReplacesItAboveItsThreshold) {
  follow();
  frame();
  struct Case {
    const char* name;
    double frameTime;
    float mousePixels;
    Vec2 stickInput;
    float yawTurn;  // degrees in that one frame
  };
  // Mouse: pixels x 0.1 (the axis) x 3 (degrees per unit); joystick: 120 degrees a second.
  const Case cases[] = {
      {"mouse at 30 frames a second", 1 / 30.0, 10, {}, 3},
      {"mouse at 120 frames a second", 1 / 120.0, 10, {}, 3},
      {"mouse to the left", 1 / 60.0, -20, {}, -6},
      {"joystick at 30 frames a second", 1 / 30.0, 0, {0.5f, 0}, 2},
      {"joystick at 120 frames a second", 1 / 120.0, 0, {0.5f, 0}, 0.5f},
      {"joystick at full deflection to the left", 1 / 60.0, 0, {-1, 0}, -2},
      {"the joystick replaces the mouse, never adds to it", 1 / 60.0, 10, {-0.5f, 0}, -1},
      {"a joystick x of exactly 0.1 leaves the mouse", 1 / 60.0, 10, {0.1f, 0}, 3},
      {"a joystick x of exactly -0.1 leaves the mouse", 1 / 60.0, 10, {-0.1f, 0}, 3},
      {"a joystick x of 0.11 replaces the mouse", 1 / 60.0, 10, {0.11f, 0}, 0.22f},
      {"the joystick's y turns nothing", 1 / 60.0, 0, {0, 1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The stick holds its value until it is written again, so every case sets it, including those
    // that need it at rest.
    stick->input = c.stickInput;
    // The yaw carries over from case to case, so only the difference across one frame is compared.
    const float yaw = cam->yaw;
    world.runFrame(c.frameTime, mouse(c.mousePixels));
    EXPECT_NEAR(cam->yaw - yaw, c.yawTurn, 1e-4);
  }
}

TEST_F(ChaseCamera, TheYawIsNeverWrappedAndWithoutAJoystickOnlyTheMouseTurns) {
  // With the reference empty, the camera must go on reading the mouse and must not complain about
  // the missing stick.
  cam->rightJoystick.reset();
  follow();
  for (int i = 0; i < 3; ++i) world.runFrame(kFrame, mouse(400));  // 120 degrees a frame
  // Three turns of 120 degrees end at 390, not back at 30. Code that reads the yaw can't assume a
  // range of 0 to 360.
  EXPECT_NEAR(cam->yaw, 30 + 360, 1e-3);
  EXPECT_EQ(logs.count(LogLevel::warning) + logs.count(LogLevel::error), 0u);
}

// A pause stops the follow but not the mouse, which doesn't depend on frame time: 30 + 30 + 15
// gives 75. The joystick adds nothing, since its rate is multiplied by a frame time of zero.
TEST_F(ChaseCamera, DuringAPauseMouseTurnsAccumulateAndTheCameraSwingsToThemWhenTimeRuns) {
  follow();
  settle();
  const Vec3 p = camPos();
  const Quat r = camObject->transform().rotation();
  world.setTimeScale(0);
  world.runFrame(kFrame, mouse(100));  // 30 degrees
  world.runFrame(kFrame, mouse(50));   // 15 more
  stick->input = {1, 0};               // a rate: nothing without frame time
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_NEAR(cam->yaw, 75, 1e-3);
  // Exact equality: with no scaled time the camera may not creep at all.
  EXPECT_EQ(camPos(), p);
  EXPECT_NEAR(angle(camObject->transform().rotation(), r), 0, 1e-3);

  // The stick has to be let go before time runs again, or it would add 120 degrees a second to the
  // 75 expected below.
  stick->input = {};
  world.setTimeScale(1);
  settle();
  EXPECT_NEAR(cam->yaw, 75, 1e-3);
  EXPECT_NEAR(distance(camPos(), desired()), 0, 1e-3);
  const Vec3 back = vehicle->transform().position() - camPos();
  EXPECT_NEAR(dot(Vec3(back.x, 0, back.z), Quat::euler(0, 75, 0) * Vec3::forward()), 8, 1e-3);
}

// A vehicle's own settings overwrite the camera's values, and a vehicle without them overwrites
// nothing. The order of the steps matters: the truck shows 8, 4, 10, 5 the first time but the
// tank's 12, 6, 3, 2 the second, while the yaw is taken anew each time.
TEST_F(ChaseCamera, SetTargetCopiesAVehiclesSettingsAndKeepsTheLastOnesForAVehicleWithout) {
  SceneObject& truck = make("Truck");
  truck.transform().setRotation(Quat::euler(0, 200, 0));
  SceneObject& tank = make("Tank");
  auto& own = tank.addComponent<VehicleCameraSettings>();
  own.distance = 12;
  own.height = 6;
  own.smoothSpeed = 3;
  own.rotationSmoothSpeed = 2;
  // A record on a child is not the vehicle's own.
  make("Turret", &truck).addComponent<VehicleCameraSettings>().distance = 99;
  struct Step {
    SceneObject* vehicle;
    const char* line;
    float distance, height, smoothSpeed, rotationSmoothSpeed, yaw;
  };
  const Step steps[] = {
      {&truck, "Veiculo sem VehicleCameraSettings: Truck", 8, 4, 10, 5, 200},  // the camera's own values
      {&tank, "CAMERA CONFIGURADA PARA: Tank", 12, 6, 3, 2, 0},
      {&truck, "Veiculo sem VehicleCameraSettings: Truck", 12, 6, 3, 2, 200},  // the tank's, kept
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.line);
    // Cleared in every step so that the comparison below sees the line of this one call and
    // nothing else.
    logs.clear();
    cam->SetTarget(s.vehicle->transform().ref());
    EXPECT_EQ(logs.entries(), (std::vector<CaptureSink::Entry>{{LogLevel::info, s.line}}));
    EXPECT_EQ(cam->GetTarget().get(), &s.vehicle->transform());
    EXPECT_EQ(cam->distance, s.distance);
    EXPECT_EQ(cam->height, s.height);
    EXPECT_EQ(cam->smoothSpeed, s.smoothSpeed);
    EXPECT_EQ(cam->rotationSmoothSpeed, s.rotationSmoothSpeed);
    EXPECT_NEAR(cam->yaw, s.yaw, 1e-3);
  }
}

TEST_F(ChaseCamera, AnEmptyTargetClearsSilentlyAndThenNothingMovesOrReadsInput) {
  follow();
  frame();
  // The earlier call with a vehicle logs a line of its own, which would hide whether clearing is
  // silent.
  logs.clear();
  const float yaw = cam->yaw;
  cam->SetTarget({});
  EXPECT_FALSE(cam->GetTarget());
  EXPECT_TRUE(logs.entries().empty());
  const Vec3 p = camPos();
  world.runFrame(kFrame, mouse(100));
  stick->input = {1, 0};
  for (int i = 0; i < 10; ++i) frame();
  // Both the mouse and a fully deflected stick were offered, so an unchanged yaw shows that
  // neither is read without a target.
  EXPECT_EQ(cam->yaw, yaw);
  EXPECT_EQ(camPos(), p);
}

TEST_F(ChaseCamera, AFirstFrameWithAPresetTargetTakesItsHeading) {
  // Set as a scene file sets it: no SetTarget, so only the first frame turns the yaw.
  cam->target = vehicle->transform().ref();
  EXPECT_EQ(cam->yaw, 0);
  frame();
  EXPECT_NEAR(cam->yaw, 30, 1e-3);
}

// The two shares are capped separately. At 0.1 s the position share is 10 × 0.1 = 1 and lands,
// while the rotation share is 5 × 0.1 = 0.5 and only gets halfway; from 0.2 s on both are
// complete.
TEST_F(ChaseCamera, EachFrameClosesTheFrameTimesShareOfTheGapWithoutOvershootAndTurnsByItsOwnRate) {
  follow();
  settle();
  struct Case {
    double frameTime;
    float positionShare;  // smoothSpeed x frame time, at most 1
    float rotationShare;  // rotationSmoothSpeed x frame time, at most 1
  };
  const Case cases[] = {{1 / 60.0, 1 / 6.0f, 1 / 12.0f}, {1 / 20.0, 0.5f, 0.25f}, {0.1, 1, 0.5f},
                        {0.2, 1, 1}, {0.5, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frameTime);
    // Opens a fresh gap for every case, since the longer frames close the previous one completely.
    vehicle->transform().setPosition(vehicle->transform().position() + Vec3(4, 0, 1));
    const Vec3 before = camPos();
    const Quat turnedFrom = camObject->transform().rotation();
    world.runFrame(c.frameTime);
    const Vec3 expected = before + (desired() - before) * c.positionShare;
    EXPECT_NEAR(distance(camPos(), expected), 0, 1e-4);
    // Taken from the position after the move, because the camera turns toward the look point from
    // where it has just arrived.
    const Quat look = Quat::lookRotation(lookPoint() - camPos(), Vec3::up());
    EXPECT_NEAR(angle(camObject->transform().rotation(), slerp(turnedFrom, look, c.rotationShare)), 0, 0.05f);
    if (c.rotationShare == 1) expectLooksAtTheLookPoint();
  }
}

TEST_F(ChaseCamera, TheLookPointStaysOneAndAHalfMetresUpWhateverTheHeight) {
  // Can be set before follow(), because this vehicle has no settings of its own to overwrite it.
  // The camera then rests half a metre below the look point.
  cam->height = 1;
  follow();
  settle();
  expectLooksAtTheLookPoint();
  EXPECT_GT(camObject->transform().forward().y, 0);  // below the look point, it looks slightly up
  EXPECT_NEAR(camPos().y - vehicle->transform().position().y, 1, 1e-3);
}

TEST_F(ChaseCamera, HiddenItKeepsItsTargetYawAndPlace) {
  follow();
  settle();
  // Turns the yaw by 6 degrees and leaves the camera on its way there, so one more update while
  // hidden would be visible.
  world.runFrame(kFrame, mouse(20));
  const float yaw = cam->yaw;
  const Vec3 p = camPos();
  camObject->setActive(false);
  // Moves the goal far off as well, so the camera has every reason to move if it still ran.
  vehicle->transform().setPosition({40, 0.5f, 2});
  world.runFrame(kFrame, mouse(300));
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_EQ(cam->yaw, yaw);
  EXPECT_EQ(camPos(), p);
  EXPECT_EQ(cam->GetTarget().get(), &vehicle->transform());
}

TEST_F(ChaseCamera, EverySceneFileFieldLoadsByName) {
  // The same kind of text value resolves to different things: "target" to the object's transform,
  // "rightJoystick" to the component on the named object. The numbers all differ from the
  // defaults.
  SceneLoader::loadString(world, R"({"objects": [
    {"name": "Car"},
    {"name": "Stick", "components": [{"type": "MobileJoystick"}]},
    {"name": "Cam", "components": [
      {"type": "CarCameraFollow", "target": "Car", "rightJoystick": "Stick", "distance": 7, "height": 3,
       "smoothSpeed": 6, "rotationSmoothSpeed": 4, "mouseSensitivity": 2, "joystickSensitivity": 90}]},
    {"name": "Rig", "components": [
      {"type": "VehicleCameraSettings", "distance": 11, "height": 5, "smoothSpeed": 9, "rotationSmoothSpeed": 3}]}
  ]})", "chase.json");
  auto* c = world.findObject("Cam")->getComponent<CarCameraFollow>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->target.get(), &world.findObject("Car")->transform());
  EXPECT_EQ(c->rightJoystick.get(), world.findObject("Stick")->getComponent<MobileJoystick>());
  EXPECT_EQ((std::vector<float>{c->distance, c->height, c->smoothSpeed, c->rotationSmoothSpeed,
                                c->mouseSensitivity, c->joystickSensitivity}),
            (std::vector<float>{7, 3, 6, 4, 2, 90}));
  auto* s = world.findObject("Rig")->getComponent<VehicleCameraSettings>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ((std::vector<float>{s->distance, s->height, s->smoothSpeed, s->rotationSmoothSpeed}),
            (std::vector<float>{11, 5, 9, 3}));
}
