// The walking player's orbit camera: its start on the target's yaw, mouse and
// joystick turns, the pitch limits, the smoothed follow, the time scale and
// hiding.
#include <cmath>

#include "platform/scene_file.h"
#include "player/mobile_joystick.h"
#include "player/third_person_camera.h"
#include "support/world_fixture.h"

using namespace plat;

namespace {

// Builds one target, one orbit camera and one joystick in a world that moves only when a test runs
// a frame. Expected positions are worked out from the camera's public angles, distance and height,
// so a test can change those and still compare against orbitPoint().
class OrbitCamera : public vctest::WorldFixture {
 protected:
  SceneObject* target = nullptr;
  SceneObject* camObject = nullptr;
  ThirdPersonCamera* cam = nullptr;
  MobileJoystick* stick = nullptr;

  void SetUp() override {
    WorldFixture::SetUp();
    target = &make("Player");
    target->transform().setPositionAndRotation({1, 0.5f, 2}, Quat::euler(0, 30, 0));
    camObject = &make("PlayerCamera");
    // Far off the orbit, about 19 m from where the camera belongs, so the first frame has a clear
    // gap to close.
    camObject->transform().setPosition({0, 10, -20});
    cam = &camObject->addComponent<ThirdPersonCamera>();
    // Set before any frame runs, because the starting yaw is read from the target in the first
    // frame and not when the component is added.
    cam->target = target->transform().ref();
    stick = &make("RightJoystick").addComponent<MobileJoystick>();
    cam->rightJoystick = stick->ref<MobileJoystick>();
  }

  Vec3 camPos() const { return camObject->transform().position(); }
  // The 2 m is fixed here, while orbitPoint() uses the camera's height field. The two agree on the
  // camera's distance from the look point only while height is 2.
  Vec3 lookPoint() const { return target->transform().position() + Vec3(0, 2, 0); }
  // Where the orbit puts the camera at its present angles.
  Vec3 orbitPoint() const {
    // Stepping back along the orbit's forward direction puts the camera behind the target; a
    // positive pitch tilts that direction down, which raises the camera.
    Vec3 p = target->transform().position() -
             Quat::euler(cam->orbitPitch(), cam->orbitYaw(), 0) * Vec3::forward() * cam->distance;
    p.y += cam->height;
    return p;
  }
  // Call it after a frame has run and before the target moves again, since it measures against the
  // target's present position.
  void expectLooksAtTheLookPoint() const {
    const Vec3 want = (lookPoint() - camPos()).normalised();
    EXPECT_NEAR(distance(camObject->transform().forward(), want), 0, 1e-4);
    EXPECT_GT(camObject->transform().up().y, 0);  // upright, no roll
    EXPECT_NEAR(camObject->transform().right().y, 0, 1e-4);
  }
  // The movement belongs to the one frame it is passed to; frames() sends no input, so the angles
  // then hold still unless the joystick is pushed.
  static InputFrame mouse(float dx, float dy) {
    InputFrame f;
    f.add(InputEvent::mouseMove(dx, dy));
    return f;
  }
  void frames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) world.runFrame(dt);
  }
};

}  // namespace

TEST_F(OrbitCamera, ItStartsOnTheTargetsYawAndSettlesAboveAndBehindIt) {
  const Vec3 start = camPos();
  frame();
  EXPECT_NEAR(cam->orbitYaw(), 30, 1e-3);
  EXPECT_EQ(cam->orbitPitch(), 15);
  // One frame closes a sixth of the gap (10 per second at 60 frames a second).
  EXPECT_NEAR(distance(camPos(), start + (orbitPoint() - start) / 6), 0, 1e-4);
  expectLooksAtTheLookPoint();

  // Each frame leaves 5/6 of the gap, so after 180 frames only about 6e-15 of it remains and the
  // tolerance covers just float rounding.
  frames(180);
  EXPECT_NEAR(distance(camPos(), orbitPoint()), 0, 1e-3);
  expectLooksAtTheLookPoint();
  // 15 degrees of pitch: 5 m from the look point, above it and behind the target.
  EXPECT_NEAR(distance(camPos(), lookPoint()), 5, 1e-3);
  EXPECT_NEAR(camPos().y - lookPoint().y, 5 * std::sin(15 * kDegToRad), 1e-3);
  const Vec3 back = target->transform().position() - camPos();
  // The horizontal part of the 5 m is 5 x cos 15 = 4.83, and its positive sign along the target's
  // heading means the camera is behind.
  EXPECT_GT(dot(Vec3(back.x, 0, back.z), Quat::euler(0, 30, 0) * Vec3::forward()), 4.8f);

  // Only input turns it afterwards, not the target's own turning.
  target->transform().setRotation(Quat::euler(0, 120, 0));
  frame();
  EXPECT_NEAR(cam->orbitYaw(), 30, 1e-3);
}

TEST_F(OrbitCamera, TheMouseTurnsByARawAmountPerFrameAndTheJoystickByARatePerSecond) {
  // Takes the target's yaw first, or the jump from 0 to 30 would count as the first case's turn.
  frame();
  struct Case {
    const char* name;
    double frameTime;
    Vec2 mousePixels;
    Vec2 stickInput;
    float yawTurn, pitchTurn;  // degrees in that one frame
  };
  // Mouse: pixels x 0.1 (the axis) x 3 (degrees per unit); joystick: 120 degrees a second.
  const Case cases[] = {
      {"mouse at 30 frames a second", 1 / 30.0, {10, 0}, {}, 3, 0},
      {"mouse at 120 frames a second", 1 / 120.0, {10, 0}, {}, 3, 0},
      {"mouse up lowers the pitch", 1 / 60.0, {0, 5}, {}, 0, -1.5f},
      {"joystick at 30 frames a second", 1 / 30.0, {}, {0.5f, 0}, 2, 0},
      {"joystick at 120 frames a second", 1 / 120.0, {}, {0.5f, 0}, 0.5f, 0},
      {"joystick up lowers the pitch", 1 / 60.0, {}, {0, 0.5f}, 0, -1},
      {"joystick replaces the mouse", 1 / 60.0, {10, 10}, {-0.5f, 0}, -1, 0},
      {"a joystick of exactly 0.1 leaves the mouse", 1 / 60.0, {10, 0}, {0.1f, 0}, 3, 0},
      {"a joystick just over 0.1 replaces it", 1 / 60.0, {10, 0}, {0.101f, 0}, 0.202f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The joystick keeps its input between frames, so every case sets it, even to zero. The angles
    // carry over too, which is why turns are measured as differences.
    stick->input = c.stickInput;
    const float yaw = cam->orbitYaw(), pitch = cam->orbitPitch();
    world.runFrame(c.frameTime, mouse(c.mousePixels.x, c.mousePixels.y));
    EXPECT_NEAR(cam->orbitYaw() - yaw, c.yawTurn, 1e-4);
    EXPECT_NEAR(cam->orbitPitch() - pitch, c.pitchTurn, 1e-4);
  }
}

TEST_F(OrbitCamera, ThePitchStaysWithinItsLimitsAndTheYawIsNeverWrapped) {
  struct Case {
    float mouseY;
    float pitch;
    bool cameraBelowLookPoint;
  };
  // The cases run on from each other: the last one starts at 45, and 50 pixels x 0.1 x 3 takes off
  // 15 to give 30. At -20 the camera sits 5 x sin 20 = 1.7 m below the look point.
  const Case cases[] = {{10000, -20, true}, {-10000, 45, false}, {50, 30, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mouseY);
    world.runFrame(kFrame, mouse(0, c.mouseY));
    EXPECT_EQ(cam->orbitPitch(), c.pitch);
    frames(180);
    EXPECT_EQ(camPos().y < lookPoint().y, c.cameraBelowLookPoint);
    EXPECT_NEAR(distance(camPos(), orbitPoint()), 0, 1e-3);
    expectLooksAtTheLookPoint();
  }
  for (int i = 0; i < 3; ++i) world.runFrame(kFrame, mouse(400, 0));  // 120 degrees a frame
  // Three turns of 120 add up to 390; a wrapped yaw would read 30 and fail.
  EXPECT_NEAR(cam->orbitYaw(), 30 + 360, 1e-3);
}

TEST_F(OrbitCamera, AtTimeScaleZeroTheMouseStillTurnsButTheCameraStaysWhereItIs) {
  frames(180);
  const Vec3 p = camPos();
  const Quat r = camObject->transform().rotation();
  world.setTimeScale(0);
  world.runFrame(kFrame, mouse(100, 0));
  world.runFrame(kFrame, mouse(0, 200));  // pitch 15 - 60, held at -20
  stick->input = {1, 1};                    // a rate: nothing without frame time
  frames(5);
  // 100 pixels turn it 30 degrees from 30, with no frame time involved.
  EXPECT_NEAR(cam->orbitYaw(), 60, 1e-3);
  EXPECT_EQ(cam->orbitPitch(), -20);
  EXPECT_EQ(camPos(), p);
  EXPECT_NEAR(angle(camObject->transform().rotation(), r), 0, 1e-3);

  // Once time runs it swings to the angles gathered meanwhile.
  stick->input = {};
  world.setTimeScale(1);
  frames(180);
  EXPECT_NEAR(distance(camPos(), orbitPoint()), 0, 1e-3);
  EXPECT_LT(camPos().y, lookPoint().y);
}

TEST_F(OrbitCamera, EachFrameClosesTheFrameTimesShareOfTheGapAndLooksAtTheTargetAtOnce) {
  frames(180);
  struct Case {
    double frameTime;
    float share;  // smoothSpeed x frame time, at most 1
  };
  // With a smoothSpeed of 10 the last case gives 10 x 0.2 = 2, held at 1, so the camera lands on
  // the orbit point instead of overshooting.
  const Case cases[] = {{1 / 60.0, 1 / 6.0f}, {1 / 20.0, 0.5f}, {0.2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frameTime);
    target->transform().setPosition(target->transform().position() + Vec3(4, 0, 1));
    // Read again in each case because the earlier ones leave part of their gap open. The look
    // direction has no such lag, so it is checked after a single frame.
    const Vec3 before = camPos();
    world.runFrame(c.frameTime);
    EXPECT_NEAR(distance(camPos(), before + (orbitPoint() - before) * c.share), 0, 1e-4);
    expectLooksAtTheLookPoint();
  }
}

TEST_F(OrbitCamera, WithoutATargetItNeitherMovesNorReadsInput) {
  // Cleared before the first frame, so the yaw stays at 0 rather than becoming the target's 30. If
  // input were read, the mouse alone would add 30 degrees.
  cam->target.reset();
  const Vec3 p = camPos();
  world.runFrame(kFrame, mouse(100, 100));
  stick->input = {1, 0};
  frames(10);
  EXPECT_EQ(cam->orbitYaw(), 0);
  EXPECT_EQ(cam->orbitPitch(), 15);
  EXPECT_EQ(camPos(), p);
}

TEST_F(OrbitCamera, HiddenItKeepsItsAnglesAndPositionAndGlidesBackWhenShown) {
  frames(180);
  // Leaves the yaw at 45 and the pitch at 9, apart from the target's yaw of 30, so taking the
  // starting yaw again on being shown would be noticed. The camera is also caught partway through
  // its glide.
  world.runFrame(kFrame, mouse(50, 20));
  const float yaw = cam->orbitYaw(), pitch = cam->orbitPitch();
  const Vec3 p = camPos();
  camObject->setActive(false);
  target->transform().setPosition({40, 0.5f, 2});
  world.runFrame(kFrame, mouse(300, 300));
  frames(30);
  EXPECT_EQ(cam->orbitYaw(), yaw);
  EXPECT_EQ(cam->orbitPitch(), pitch);
  EXPECT_EQ(camPos(), p);
  camObject->setActive(true);
  frame();
  EXPECT_EQ(cam->orbitYaw(), yaw);
  // Only a sixth of the way to the moved target: the time spent hidden is not made up and the
  // camera does not jump.
  EXPECT_NEAR(distance(camPos(), p + (orbitPoint() - p) / 6), 0, 1e-4);
}

TEST_F(OrbitCamera, EverySceneFileFieldLoadsFromASceneByName) {
  // Each number differs from the value the other tests run with (distance 7 against 5, smoothSpeed
  // 4 against 10), so a field that failed to load would show.
  SceneLoader::loadString(world, R"({"objects": [
    {"name": "Walker", "position": [0, 0, 0]},
    {"name": "Stick", "components": [{"type": "MobileJoystick"}]},
    {"name": "Cam", "components": [
      {"type": "ThirdPersonCamera", "target": "Walker", "rightJoystick": "Stick", "distance": 7,
       "height": 1.5, "mouseSensitivity": 2, "joystickSensitivity": 90, "smoothSpeed": 4}]}
  ]})", "orbit.json");
  auto* c = world.findObject("Cam")->getComponent<ThirdPersonCamera>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->target.get(), &world.findObject("Walker")->transform());
  // The scene gives just an object's name; the reference resolves to the component of the field's
  // type on that object.
  EXPECT_EQ(c->rightJoystick.get(), world.findObject("Stick")->getComponent<MobileJoystick>());
  EXPECT_EQ(c->distance, 7.0f);
  EXPECT_EQ(c->height, 1.5f);
  EXPECT_EQ(c->mouseSensitivity, 2.0f);
  EXPECT_EQ(c->joystickSensitivity, 90.0f);
  EXPECT_EQ(c->smoothSpeed, 4.0f);
}
