// On foot on the Base 01 map: the walking player and its orbit camera as the
// scene wires them, with the keys, the mouse, both on-screen joysticks and
// a trip in a vehicle.
#include <cmath>

#include "platform/animation.h"
#include "platform/camera.h"
#include "player/enter_vehicle.h"
#include "player/player_movement.h"
#include "player/third_person_camera.h"
#include "support/scene_run.h"

using namespace plat;

namespace {

const Vec3 kStart{3.2f, 0.05f, -0.5f};

class WalkingScene : public ::testing::Test {};

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

}  // namespace

TEST_F(WalkingScene, TheIdlePlayerStaysInBuggy01sRangeUnderItsSettledCamera) {
  vctest::SceneRun run;
  SceneObject& player = run.object("Player");
  SceneObject& camera = run.object("PlayerCamera");
  const Vec3 cameraStart = camera.transform().position();
  run.runUntil(180);
  EXPECT_LT(distance(player.transform().position(), kStart), 1e-4f);
  EXPECT_TRUE(run.logs.contains("PERTO DO VEICULO: Buggy01"));
  // The camera is placed where its orbit settles, so it does not glide in.
  EXPECT_LT(distance(camera.transform().position(), cameraStart), 1e-3f);
  EXPECT_EQ(Camera::main(*run.world), camera.getComponent<Camera>());
  auto* anim = player.getComponent<Animator>();
  ASSERT_NE(anim, nullptr);
  EXPECT_TRUE(anim->getBool("Grounded"));
  EXPECT_FALSE(anim->getBool("Walking"));
  EXPECT_EQ(run.logs.count(LogLevel::warning) + run.logs.count(LogLevel::error), 0u);
}

TEST_F(WalkingScene, KeysAndTheLeftJoystickWalkAlongTheHeadingThatTheMouseAndRightJoystickTurn) {
  // The left joystick's centre is at (170, 170), the right one's at (1110, 170).
  vctest::SceneRun run(defaultScenePath().string(), R"(
10 key W down
70 key W up
80 mousemove 300 0
120 pointer down 170 170
121 pointer drag 170 250
181 pointer up 170 250
190 pointer down 1110 170
191 pointer drag 1190 170
221 pointer up 1190 170
260 key Space down
261 key Space up
)");
  SceneObject& player = run.object("Player");
  auto* orbit = run.object("PlayerCamera").getComponent<ThirdPersonCamera>();
  ASSERT_NE(orbit, nullptr);

  // W: 3 m/s straight ahead for a second.
  run.runUntil(80);
  Vec3 p = player.transform().position();
  EXPECT_NEAR(distance(flat(p - kStart), Vec3(0, 0, 3)), 0, 0.01f);
  // Once walked, the controller keeps its skin width (8 cm) off the ground.
  EXPECT_NEAR(p.y, 0.08f, 1e-3f);

  // 300 pixels of mouse: 90 degrees to the right; the left joystick pushed
  // up then walks along the camera's new heading, toward +X.
  run.runUntil(120);
  EXPECT_NEAR(orbit->orbitYaw(), 90, 1e-3);
  Vec3 before = player.transform().position();
  run.runUntil(181);
  Vec3 moved = flat(player.transform().position() - before);
  EXPECT_NEAR(moved.length(), 3, 0.05f);
  EXPECT_GT(moved.x, 2.95f);
  EXPECT_NEAR(player.transform().eulerAngles().y, 90, 1);

  // The right joystick at full deflection: 120 degrees a second for 30 frames.
  run.runUntil(222);
  EXPECT_NEAR(orbit->orbitYaw(), 90 + 60, 0.5);

  // Space jumps; the camera keeps its distance from the look point above the player.
  run.runUntil(260);
  float ground = player.transform().position().y;
  float peak = ground;
  run.runUntil(320, [&](int) { peak = std::max(peak, player.transform().position().y); });
  EXPECT_NEAR(peak - ground, 2, 0.1f);
  EXPECT_NEAR(player.transform().position().y, ground, 1e-3f);
}

TEST_F(WalkingScene, TheFigureBobsWhileWalkingHarderWhileRunningStretchesOnTheJumpAndStandsAtRest) {
  vctest::SceneRun run(defaultScenePath().string(), R"(
10 key W down
70 key LeftShift down
130 key LeftShift up
130 key W up
200 key Space down
201 key Space up
)");
  SceneObject& player = run.object("Player");
  Transform& figure = run.object("Player/Figure").transform();
  auto* anim = player.getComponent<Animator>();
  ASSERT_NE(anim, nullptr);
  run.runUntil(5);
  const Vec3 rest = figure.localPosition();
  const Vec3 restScale = figure.localScale();
  EXPECT_EQ(anim->currentState(), "Parado");

  // Walking, then running: the figure bobs, higher when running.
  float walkTop = rest.y, runTop = rest.y;
  run.runUntil(70, [&](int f) {
    if (f > 15) walkTop = std::max(walkTop, figure.localPosition().y);
  });
  EXPECT_EQ(anim->currentState(), "Andando");
  run.runUntil(130, [&](int f) {
    if (f > 75) runTop = std::max(runTop, figure.localPosition().y);
  });
  EXPECT_EQ(anim->currentState(), "Correndo");
  EXPECT_GT(walkTop - rest.y, 0.04f);
  EXPECT_GT(runTop - rest.y, walkTop - rest.y + 0.03f);

  // Standing still puts the figure back at rest.
  run.runUntil(140);
  EXPECT_EQ(anim->currentState(), "Parado");
  EXPECT_LT(distance(figure.localPosition(), rest), 1e-5f);
  EXPECT_LT(angle(figure.localRotation(), Quat()), 1e-2f);

  // The jump's trigger is taken by its clip, which stretches the figure and
  // ends back at rest.
  run.runUntil(202);
  EXPECT_EQ(anim->currentState(), "Pulo");
  EXPECT_FALSE(anim->isTriggerSet("Jump"));
  EXPECT_EQ(anim->triggerCount("Jump"), 1u);
  EXPECT_NE(figure.localScale(), restScale);
  run.runUntil(240);
  EXPECT_EQ(anim->currentState(), "Parado");
  EXPECT_LT(distance(figure.localScale(), restScale), 1e-5f);
}

TEST_F(WalkingScene, DrivingHidesThePlayerAndItsCameraAndLeavingShowsThemWithTheirStateKept) {
  vctest::SceneRun run(defaultScenePath().string(), R"(
5 mousemove 100 0
20 key E down
21 key E up
60 key E down
61 key E up
)");
  SceneObject& player = run.object("Player");
  SceneObject& camera = run.object("PlayerCamera");
  auto* orbit = camera.getComponent<ThirdPersonCamera>();
  auto* walk = player.getComponent<PlayerMovement>();
  ASSERT_NE(orbit, nullptr);
  ASSERT_NE(walk, nullptr);
  run.runUntil(21);
  ASSERT_TRUE(run.logs.contains("ENTROU NO VEICULO: Buggy01"));
  EXPECT_FALSE(player.activeSelf());
  EXPECT_FALSE(camera.activeSelf());
  EXPECT_EQ(Camera::main(*run.world), run.object("CarCamera").getComponent<Camera>());
  const float yaw = orbit->orbitYaw();
  const Vec3 camAt = camera.transform().position();
  const Vec3 v = walk->currentVelocity();
  run.runUntil(60);
  EXPECT_EQ(orbit->orbitYaw(), yaw);
  EXPECT_EQ(camera.transform().position(), camAt);
  EXPECT_EQ(walk->currentVelocity(), v);

  run.runUntil(62);
  ASSERT_TRUE(run.logs.contains("SAIU DO VEICULO: Buggy01"));
  EXPECT_EQ(Camera::main(*run.world), camera.getComponent<Camera>());
  EXPECT_EQ(orbit->orbitYaw(), yaw);
  // Out by the vehicle's right side, it comes down to the ground and stays.
  run.runUntil(180);
  SceneObject& buggy = run.object("Vehicles/Buggy01");
  Vec3 beside = buggy.transform().position() + buggy.transform().right() * 3.0f;
  EXPECT_LT(distance(flat(player.transform().position()), flat(beside)), 0.01f);
  const Vec3 rest = player.transform().position();
  EXPECT_LT(rest.y, 0.1f);
  run.runUntil(240);
  EXPECT_LT(distance(player.transform().position(), rest), 1e-4f);
}
