// The walking player on a character controller: keys, joystick and run key,
// camera-relative directions, the turn, jumping, gravity, hiding and the
// time scale.
#include <cmath>
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/scene_file.h"
#include "platform/ui_widgets.h"
#include "player/mobile_joystick.h"
#include "player/player_movement.h"
#include "support/physics_fixture.h"

using namespace plat;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kSkin = 0.08f;  // the controller's default skin width
const float kJumpSpeed = std::sqrt(80.0f);  // sqrt(2 m x 2 x 20 m/s²)

class Walking : public vctest::PhysicsFixture {
 protected:
  SceneObject* player = nullptr;
  CharacterController* cc = nullptr;
  Animator* anim = nullptr;
  PlayerMovement* walk = nullptr;

  void SetUp() override {
    PhysicsFixture::SetUp();
    makeGround();
    player = &make("Player");
    player->transform().setPosition({0, kSkin, 0});
    cc = &player->addComponent<CharacterController>();
    cc->setCenter({0, 0.9f, 0});
    cc->setRadius(0.4f);
    cc->setHeight(1.8f);
    anim = &player->addComponent<Animator>();
    // Declared, so a misspelt parameter shows up as a warning.
    anim->boolParameters = {"Walking", "Running", "Grounded"};
    anim->triggerParameters = {"Jump"};
    walk = &player->addComponent<PlayerMovement>();
    frame();
    frame();
    ASSERT_TRUE(cc->isGrounded());
  }
  void TearDown() override {
    EXPECT_EQ(logs.count(LogLevel::warning), 0u);
    PhysicsFixture::TearDown();
  }

  static InputFrame down(std::initializer_list<Key> keys) {
    InputFrame f;
    for (Key k : keys) f.add(InputEvent::keyDown(k));
    return f;
  }
  static InputFrame up(std::initializer_list<Key> keys) {
    InputFrame f;
    for (Key k : keys) f.add(InputEvent::keyUp(k));
    return f;
  }
  void frames(int n, const InputFrame& first = {}) {
    for (int i = 0; i < n; ++i) frame(i == 0 ? first : InputFrame{});
  }
  Vec3 pos() const { return player->transform().position(); }
  float facing() const { return player->transform().eulerAngles().y; }
  float vy() const { return walk->currentVelocity().y; }
  void teleport(Vec3 p) {
    // As fall recovery does it: the controller off around the move.
    cc->setEnabled(false);
    player->transform().setPosition(p);
    cc->setEnabled(true);
  }
  MobileJoystick& stick(Vec2 input) {
    auto& j = make("LeftJoystick").addComponent<MobileJoystick>();
    j.input = input;
    walk->leftJoystick = j.ref<MobileJoystick>();
    return j;
  }
  Transform& camera(float yaw, float pitch = 20) {
    auto& c = make("Camera");
    c.transform().setRotation(Quat::euler(pitch, yaw, 0));
    walk->cameraTransform = c.transform().ref();
    return c.transform();
  }
  // Until the last move touched the ground (a jump still under way lands first).
  void settle() {
    for (int i = 0; i < 300 && !cc->isGrounded(); ++i) frame();
    ASSERT_TRUE(cc->isGrounded());
  }
  static Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }
  static Vec3 heading(float yawDeg) { return Quat::euler(0, yawDeg, 0) * Vec3::forward(); }
};

}  // namespace

TEST_F(Walking, AnyInputWalksAtFullSpeedAndOnlyLeftShiftRuns) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    Vec2 stick;
    float speed;  // m/s over the ground
    Vec3 direction;
    bool keyboard = true;
  };
  const float d = std::sqrt(0.5f);
  const Case cases[] = {
      {"one key", {Key::W}, {}, 3, {0, 0, 1}},
      {"diagonal keys are no faster", {Key::W, Key::D}, {}, 3, {d, 0, d}},
      {"arrow key", {Key::Left}, {}, 3, {-1, 0, 0}},
      {"Left Shift runs", {Key::S, Key::LeftShift}, {}, 6, {0, 0, -1}},
      {"opposite keys cancel", {Key::A, Key::D}, {}, 0, {}},
      {"Left Shift alone stands", {Key::LeftShift}, {}, 0, {}},
      {"a stick of exactly 0.1 leaves the keys", {Key::W}, {0.1f, 0}, 3, {0, 0, 1}},
      {"a stick just over 0.1 replaces the keys", {Key::W}, {0.101f, 0}, 3, {1, 0, 0}},
      {"a small stick walks at full speed", {}, {0, -0.2f}, 3, {0, 0, -1}},
      {"a stick under 0.1 alone stands", {}, {0.06f, 0.07f}, 0, {}},
      {"a stick with Left Shift runs", {Key::LeftShift}, {0.6f, 0.8f}, 6, {0.6f, 0, 0.8f}},
      {"without a keyboard the stick only walks", {Key::LeftShift}, {0, 1}, 3, {0, 0, 1}, false},
      {"without a keyboard the keys do nothing", {Key::W}, {}, 0, {}, false},
  };
  auto& joystick = stick({});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.input().setKeyboardPresent(c.keyboard);
    joystick.input = c.stick;
    InputFrame press;
    for (Key k : c.keys) press.add(InputEvent::keyDown(k));
    const Vec3 start = pos();
    frames(30, press);
    const Vec3 moved = flat(pos() - start);
    EXPECT_NEAR(moved.length() / (30 * kDt), c.speed, 1e-3);
    EXPECT_NEAR(pos().y, start.y, 1e-4);  // level ground: no bob from the step lift
    const bool moving = c.speed > 0;
    if (moving) {
      EXPECT_NEAR(distance(moved.normalised(), c.direction), 0, 1e-4);
      // The default turn faces the input at once at 60 frames a second.
      EXPECT_NEAR(deltaAngle(facing(), std::atan2(c.direction.x, c.direction.z) * kRadToDeg), 0, 0.01);
    }
    EXPECT_EQ(anim->getBool("Walking"), moving && c.speed < 4);
    EXPECT_EQ(anim->getBool("Running"), c.speed > 4);
    EXPECT_TRUE(anim->getBool("Grounded"));
    InputFrame release;
    for (Key k : c.keys) release.add(InputEvent::keyUp(k));
    frame(release);
  }
}

TEST_F(Walking, TheCamerasYawTurnsTheInputAndItsPitchDoesNot) {
  struct Case {
    float cameraYaw;
    Key key;
    Vec3 direction;
  };
  const float d = std::sqrt(0.5f);
  const Case cases[] = {
      {90, Key::W, {1, 0, 0}},
      {90, Key::D, {0, 0, -1}},
      {315, Key::W, {-d, 0, d}},
      {180, Key::A, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cameraYaw);
    camera(c.cameraYaw, 25);
    const Vec3 start = pos();
    frames(20, down({c.key}));
    const Vec3 moved = flat(pos() - start);
    EXPECT_NEAR(distance(moved, c.direction * (3 * 20 * kDt)), 0, 1e-3);
    EXPECT_NEAR(pos().y, start.y, 1e-4);
    frame(up({c.key}));
  }
}

TEST_F(Walking, TheTurnTakesTheShorterWayByAFrameShareWhileTheMoveFollowsTheInputAtOnce) {
  struct Case {
    float facing;
    float cameraYaw;
    Key key;
    float turn;  // degrees in one frame, with a factor of 1/6
  };
  const Case cases[] = {
      {350, 10, Key::W, 20.0f / 6},   // to 10 degrees: +20, not -340
      {10, 350, Key::W, -20.0f / 6},  // to 350 degrees: -20
      {0, 0, Key::S, 180.0f / 6},     // exactly opposite: the positive way
      {0, 10, Key::S, -170.0f / 6},   // to 190 degrees: the negative way is shorter
      {90, 0, Key::D, 0},
  };
  walk->rotationSpeed = 1;  // factor = 1 x (1/60 s) x 10
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.facing << " toward camera " << c.cameraYaw);
    camera(c.cameraYaw);
    player->transform().setRotation(Quat::euler(0, c.facing, 0));
    const Vec3 start = pos();
    frame(down({c.key}));
    EXPECT_NEAR(deltaAngle(c.facing, facing()), c.turn, 0.01);
    EXPECT_NEAR(player->transform().eulerAngles().x, 0, 1e-3);
    const float target = c.cameraYaw + (c.key == Key::S ? 180.0f : c.key == Key::D ? 90.0f : 0.0f);
    EXPECT_NEAR(distance(flat(pos() - start).normalised(), heading(target)), 0, 1e-4);
    frame(up({c.key}));
  }
}

TEST_F(Walking, StandingIdleHoldsTheFallSpeedAtTwoMetresASecondAndDoesNotDrift) {
  const Vec3 start = pos();
  const Quat rotation = player->transform().rotation();
  frames(180);
  EXPECT_FLOAT_EQ(vy(), -2 + -20 * kDt);
  EXPECT_EQ(pos().x, start.x);
  EXPECT_EQ(pos().z, start.z);
  EXPECT_NEAR(pos().y, start.y, 1e-5);
  EXPECT_EQ(player->transform().rotation(), rotation);
  EXPECT_FALSE(anim->getBool("Walking"));
  EXPECT_FALSE(anim->getBool("Running"));
  EXPECT_TRUE(anim->getBool("Grounded"));
}

TEST_F(Walking, SpaceOnTheGroundJumpsToAboutTheJumpHeightOnceAndNotAgainInTheAir) {
  const float y0 = pos().y;
  frame(down({Key::Space}));
  EXPECT_NEAR(vy(), kJumpSpeed - 20 * kDt, 1e-4);
  EXPECT_EQ(anim->triggerCount("Jump"), 1u);
  EXPECT_TRUE(anim->getBool("Grounded"));  // the frame began on the ground
  frame();
  EXPECT_FALSE(anim->getBool("Grounded"));

  float peak = pos().y;
  for (int i = 0; i < 120; ++i) {
    // A second press in mid-air and a call from a bound button do nothing.
    if (i == 10) frame(up({Key::Space}));
    if (i == 11) {
      const float before = vy();
      frame(down({Key::Space}));
      EXPECT_NEAR(vy(), before - 20 * kDt, 1e-4);
      walk->Jump();
      EXPECT_NEAR(vy(), before - 20 * kDt, 1e-4);
    }
    frame();
    peak = std::max(peak, pos().y);
  }
  // 2 m in closed form; the per-frame steps fall a few centimetres short.
  EXPECT_NEAR(peak - y0, 2.0f, 0.1f);
  EXPECT_NEAR(pos().y, y0, 1e-3);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_EQ(anim->triggerCount("Jump"), 1u);  // Space still held: no new press
}

TEST_F(Walking, SpaceNeedsTheGroundAtTheFramesStartAndAfterItsHorizontalMove) {
  // A 2 m high block whose edge is at x = 0; the ground below is far beyond
  // the controller's step lift.
  auto& block = make("Block");
  block.transform().setPosition({-5, 1, 0});
  block.addComponent<BoxCollider>().setSize({10, 2, 10});
  struct Case {
    const char* name;
    float startX;
    float walkSpeed;
    bool pressD;
    bool jumps;
  };
  const Case cases[] = {
      {"standing on the block", -2, 3, false, true},
      {"walking on the block", -2, 3, true, true},
      // One frame's move of 1 m takes the whole capsule past the edge.
      {"walking off the edge in the same frame", -0.3f, 60, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    teleport({c.startX, 2 + kSkin, 0});
    settle();
    walk->walkSpeed = c.walkSpeed;
    anim->clearTriggerHistory();
    InputFrame f = down({Key::Space});
    if (c.pressD) f.add(InputEvent::keyDown(Key::D));
    frame(f);
    EXPECT_EQ(anim->triggerCount("Jump"), c.jumps ? 1u : 0u);
    EXPECT_EQ(vy() > 0, c.jumps);
    frame(up({Key::Space, Key::D}));
  }
  // Falling, Space does nothing at all.
  teleport({5, 10, 0});
  frames(3);
  ASSERT_FALSE(cc->isGrounded());
  anim->clearTriggerHistory();
  frame(down({Key::Space}));
  EXPECT_EQ(anim->triggerCount("Jump"), 0u);
  EXPECT_LT(vy(), 0);
}

TEST_F(Walking, ABoundJumpNeedsOnlyTheLastMovesGroundContact) {
  // Between frames, as a UI button's click calls it.
  const auto& jump = componentTypeOf<PlayerMovement>().methods.at("Jump");
  jump(*walk);
  EXPECT_FLOAT_EQ(vy(), kJumpSpeed);
  EXPECT_EQ(anim->triggerCount("Jump"), 1u);
  // The next frame begins grounded but keeps the take-off speed.
  const float y0 = pos().y;
  frame();
  EXPECT_NEAR(vy(), kJumpSpeed - 20 * kDt, 1e-4);
  EXPECT_NEAR(pos().y - y0, (kJumpSpeed - 20 * kDt) * kDt, 1e-4);
}

TEST_F(Walking, ANegativeJumpHeightGivesNoTakeOffSpeedRatherThanNaN) {
  walk->jumpHeight = -1;
  walk->Jump();
  EXPECT_EQ(vy(), 0);
  frame();
  EXPECT_TRUE(std::isfinite(pos().y));
  EXPECT_NEAR(pos().y, kSkin, 1e-4);
}

TEST_F(Walking, NoJumpIsTakenWhilePausedOrHidden) {
  // A paused take-off would be kept and spring on resuming.
  world.setTimeScale(0);
  frame(down({Key::Space}));
  walk->Jump();
  EXPECT_EQ(anim->triggerCount("Jump"), 0u);
  EXPECT_LT(vy(), 0);
  world.setTimeScale(1);
  const float y0 = pos().y;
  frames(10, up({Key::Space}));
  EXPECT_NEAR(pos().y, y0, 1e-4);

  // Hidden (the player drives): a button still bound to the jump does nothing.
  player->setActive(false);
  walk->Jump();
  player->setActive(true);
  frame();
  EXPECT_EQ(anim->triggerCount("Jump"), 0u);
  EXPECT_NEAR(pos().y, y0, 1e-4);
}

TEST_F(Walking, AtTimeScaleZeroItNeitherMovesNorTurnsNorFalls) {
  struct Case {
    const char* name;
    Vec3 start;
  };
  const Case cases[] = {{"on the ground", {0, kSkin, 0}}, {"in the air", {0, 10, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    teleport(c.start);
    player->transform().setRotation(Quat::euler(0, 90, 0));
    frames(5);
    const Vec3 p = pos();
    const float v = vy();
    world.setTimeScale(0);
    frames(30, down({Key::W, Key::LeftShift}));
    EXPECT_EQ(pos(), p);
    EXPECT_NEAR(facing(), 90, 1e-3);
    EXPECT_EQ(vy(), c.start.y > 1 ? v : -2.0f);  // grounded: only the hold at -2 m/s
    world.setTimeScale(1);
    frame(up({Key::W, Key::LeftShift}));
  }
}

TEST_F(Walking, WhileHiddenTheFallSpeedIsKeptAndCarriesOnWhenShown) {
  teleport({0, 50, 0});
  frames(30);
  const float v = vy();
  const Vec3 p = pos();
  ASSERT_LT(v, -8);
  player->setActive(false);
  frames(60, down({Key::W}));
  EXPECT_EQ(vy(), v);
  EXPECT_EQ(pos(), p);
  player->setActive(true);
  frame();
  // One more frame of the same fall (W held since: one frame's walk too).
  EXPECT_NEAR(vy(), v - 20 * kDt, 1e-4);
  EXPECT_NEAR(pos().y - p.y, (v - 20 * kDt) * kDt, 1e-4);
  EXPECT_NEAR(pos().z - p.z, 3 * kDt, 1e-4);
}

TEST_F(Walking, AfterATeleportTheGatheredFallSpeedEndsOnTheGroundBelow) {
  teleport({0, 200, 0});
  frames(120);  // two seconds: about 40 m/s, 0.67 m a frame
  const float v = vy();
  ASSERT_LT(v, -35);
  teleport({0, 0.5f, 0});
  frame();
  // The long first move stops on the ground; only then is the speed reset.
  EXPECT_NEAR(pos().y, kSkin, 1e-3);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(vy(), v - 20 * kDt, 1e-4);
  frame();
  EXPECT_FLOAT_EQ(vy(), -2 + -20 * kDt);
}

TEST_F(Walking, WithoutAnAnimatorCameraOrJoystickItWalksOnTheWorldAxes) {
  auto& bare = make("Walker");
  bare.transform().setPosition({20, kSkin, 0});
  bare.addComponent<CharacterController>().setCenter({0, 1, 0});
  auto& w = bare.addComponent<PlayerMovement>();
  frames(2);
  frames(20, down({Key::D}));
  const Vec3 p = bare.transform().position();
  EXPECT_NEAR(distance(flat(p), Vec3(20 + 3 * 20 * kDt, 0, 0)), 0, 1e-3);
  EXPECT_NEAR(bare.transform().eulerAngles().y, 90, 1e-3);
  frame(up({Key::D}));
  frame(down({Key::Space}));
  EXPECT_GT(w.currentVelocity().y, 0);
}

TEST_F(Walking, WithoutACharacterControllerItReportsAndSwitchesItselfOff) {
  auto& bare = make("Walker");
  auto& w = bare.addComponent<PlayerMovement>();
  frame(down({Key::W, Key::Space}));
  EXPECT_TRUE(logs.contains("PlayerMovement: CharacterController não encontrado no jogador."));
  EXPECT_EQ(logs.count(LogLevel::error), 1u);
  EXPECT_FALSE(w.enabled());
  w.Jump();  // a bound button finds nothing to do
  EXPECT_EQ(w.currentVelocity(), Vec3());
  EXPECT_EQ(bare.transform().position(), Vec3());
}

TEST_F(Walking, EverySceneFileFieldAndTheJumpLoadFromASceneByName) {
  SceneLoader::loadString(world, R"({"objects": [
    {"name": "Cam"},
    {"name": "Stick", "components": [{"type": "MobileJoystick"}]},
    {"name": "Walker", "position": [30, 0.08, 0], "components": [
      {"type": "CharacterController", "center": [0, 1, 0]},
      {"type": "PlayerMovement", "cameraTransform": "Cam", "leftJoystick": "Stick", "walkSpeed": 2.5,
       "runSpeed": 7, "jumpHeight": 1.25, "gravity": -10, "rotationSpeed": 4}]},
    {"name": "JumpButton", "components": [{"type": "UiButton", "onClick": [
      {"target": "Walker", "component": "PlayerMovement", "method": "Jump"}]}]}
  ]})", "walker.json");
  SceneObject* o = world.findObject("Walker");
  ASSERT_NE(o, nullptr);
  auto* w = o->getComponent<PlayerMovement>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->cameraTransform.get(), &world.findObject("Cam")->transform());
  EXPECT_EQ(w->leftJoystick.get(), world.findObject("Stick")->getComponent<MobileJoystick>());
  EXPECT_EQ(w->walkSpeed, 2.5f);
  EXPECT_EQ(w->runSpeed, 7.0f);
  EXPECT_EQ(w->jumpHeight, 1.25f);
  EXPECT_EQ(w->gravity, -10.0f);
  EXPECT_EQ(w->rotationSpeed, 4.0f);
  frames(2);
  // The bound click: sqrt(1.25 m x 2 x 10 m/s²) = 5 m/s.
  world.findObject("JumpButton")->getComponent<UiButton>()->onClick.invoke();
  EXPECT_FLOAT_EQ(w->currentVelocity().y, 5);
}
