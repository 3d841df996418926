// The speedometer: measured from displacement over physics steps, in km/h,
// smoothed per frame, drawn on a needle and a whole-number text.
#include <string>

#include "platform/math.h"
#include "platform/ui.h"
#include "shell/hud_fixture.h"
#include "shell/speedometer_ui.h"

using namespace plat;

namespace {

// Moves its object at a steady velocity, in physics steps, as a driven body does.
class SpeedoTestMover : public Component {
 public:
  PLAT_COMPONENT_BODY(SpeedoTestMover)
  Vec3 velocity;  // m/s
  void onPhysicsStep() override {
    transform().setPosition(transform().position() + velocity * static_cast<float>(world().fixedDeltaTime()));
  }
};

class Speedometer : public vctest::HudFixture {
 protected:
  SceneObject* car = nullptr;
  SpeedoTestMover* mover = nullptr;
  UiRect* needle = nullptr;
  UiText* text = nullptr;
  SpeedometerUI* speedo = nullptr;

  void SetUp() override {
    HudFixture::SetUp();
    car = &make("Car");
    car->transform().setPosition({5, 1, 5});
    mover = &car->addComponent<SpeedoTestMover>();
    auto& gauge = make("Gauge");
    needle = &make("Needle", &gauge).addComponent<UiRect>();
    text = &make("Text", &gauge).addComponent<UiText>();
    text->text = "scene";
    speedo = &gauge.addComponent<SpeedometerUI>();
    wire(*speedo, {{"carRoot", "Car"}, {"needle", "Gauge/Needle"}, {"speedText", "Gauge/Text"}});
  }

  // The needle's turn as -180..180 degrees (the rectangle reads 0..360).
  float needleAngle() const { return deltaAngle(0, needle->rotation()); }
  bool needleTurnsOnlyAboutZ() const {
    Vec3 e = needle->transform().localEulerAngles();
    return std::abs(deltaAngle(0, e.x)) < 1e-3f && std::abs(deltaAngle(0, e.y)) < 1e-3f;
  }
};

}  // namespace

TEST_F(Speedometer, StandingStillShowsZeroWithTheNeedleAtItsZeroAngle) {
  frame();
  EXPECT_EQ(text->text, "0");
  EXPECT_NEAR(needleAngle(), 130, 1e-3);
  simulate(1);
  EXPECT_EQ(text->text, "0");
  EXPECT_NEAR(needleAngle(), 130, 1e-3);
}

struct SteadySpeedCase {
  float kmh;
  const char* text;
  float angle;
};

class SpeedometerSteady : public Speedometer, public ::testing::WithParamInterface<SteadySpeedCase> {};

TEST_P(SpeedometerSteady, ASteadySpeedSettlesOnItsKmhAndNeedleAngle) {
  // Diagonal, with a vertical part: the straight-line distance counts.
  mover->velocity = Vec3(2, -1, 2).normalised() * (GetParam().kmh / 3.6f);
  simulate(4);
  EXPECT_EQ(text->text, GetParam().text);
  EXPECT_NEAR(needleAngle(), GetParam().angle, 0.05);
  EXPECT_TRUE(needleTurnsOnlyAboutZ());
}

INSTANTIATE_TEST_SUITE_P(Speeds, SpeedometerSteady,
                         ::testing::Values(SteadySpeedCase{36, "36", 91}, SteadySpeedCase{60, "60", 65},
                                           SteadySpeedCase{120, "120", 0}, SteadySpeedCase{180, "180", -65},
                                           SteadySpeedCase{240, "240", -130},
                                           // Faster than the scale: a measurement stops at its end.
                                           SteadySpeedCase{400, "240", -130}));

TEST_F(Speedometer, FallingStraightDownAtTenMetresPerSecondReadsThirtySixWhateverTheFrameLength) {
  mover->velocity = {0, -10, 0};
  frame();
  // Frames shorter and longer than the physics step, and frames with no step:
  // the reading comes from whole steps, so it does not wobble with them.
  const double lengths[] = {1.0 / 60, 1.0 / 144, 0.05, 0.013, 0.031};
  for (int i = 0; i < 600; ++i) world.runFrame(lengths[i % 5]);
  EXPECT_EQ(text->text, "36");
  for (int i = 0; i < 60; ++i) {
    world.runFrame(lengths[i % 5]);
    ASSERT_EQ(text->text, "36") << "frame " << i;
  }
}

TEST_F(Speedometer, AtTimeScaleZeroTheNeedleAndTextStandStill) {
  mover->velocity = {0, 0, 20};  // 72 km/h
  simulate(0.3);                 // still rising
  const std::string shown = text->text;
  const float angle = needleAngle();
  ASSERT_NE(shown, "72");

  world.setTimeScale(0);
  car->transform().setPosition({500, 0, 500});  // even a jump goes unmeasured
  simulate(1);
  EXPECT_EQ(text->text, shown);
  EXPECT_FLOAT_EQ(needleAngle(), angle);

  world.setTimeScale(1);
  simulate(0.1);
  EXPECT_NE(text->text, shown) << "moves again once time runs";
}

TEST_F(Speedometer, AJumpReadsAsOneCappedStepAndTheNeedleSwingsOutAndBack) {
  simulate(0.5);
  car->transform().setPosition({0, 0.63f, 0});  // a respawn: ~7 m in one step
  float highest = 0;
  simulate(3, [&](int) { highest = std::max(highest, std::stof(text->text)); });
  EXPECT_GT(highest, 5);
  EXPECT_LE(highest, 240);
  EXPECT_EQ(text->text, "0");
  EXPECT_NEAR(needleAngle(), 130, 0.05);
}

class SpeedometerSharp : public Speedometer {
 protected:
  // One physics step per frame and a near-instant display: what the text
  // shows is the last step's measurement.
  void SetUp() override {
    Speedometer::SetUp();
    wire(*speedo, {{"smoothTime", 0.0001}});
  }
  void step() { world.runFrame(world.fixedDeltaTime()); }
};

TEST_F(SpeedometerSharp, SwitchedOffAndOnItMeasuresTheWholeDisplacementSinceItsLastStep) {
  step();
  car->transform().setPosition({5, 1, 5.1f});
  step();
  EXPECT_EQ(text->text, "18");  // 0.1 m in 0.02 s
  step();
  EXPECT_EQ(text->text, "0");

  speedo->object().setActive(false);
  car->transform().setPosition({5, 1, 5.2f});
  step();
  car->transform().setPosition({5, 1, 5.3f});
  step();
  EXPECT_EQ(text->text, "0") << "nothing runs while off";
  speedo->object().setActive(true);
  step();
  EXPECT_EQ(text->text, "36");  // 0.2 m since the last step before it went off

  car->transform().setPosition({5, 1, 100});
  step();
  EXPECT_EQ(text->text, "240");
}

TEST_F(SpeedometerSharp, AZeroScaleOrAZeroStepMeasuresNothing) {
  wire(*speedo, {{"maxSpeedKmh", 0}});
  mover->velocity = {0, 0, 30};
  for (int i = 0; i < 20; ++i) step();
  EXPECT_EQ(text->text, "0");
  EXPECT_NEAR(needleAngle(), 130, 1e-3);

  // A step of length 0 divides by zero: read as 0, not as infinity or NaN.
  wire(*speedo, {{"maxSpeedKmh", 240}});
  world.setFixedDeltaTime(0);
  mover->velocity = {};
  car->transform().setPosition({9, 9, 9});
  speedo->onPhysicsStep();
  world.runFrame(0.02);  // a frame that moves the display, with no step in it
  EXPECT_EQ(text->text, "0");
  EXPECT_NEAR(needleAngle(), 130, 1e-3);
}

TEST_F(SpeedometerSharp, TheTextRoundsHalvesToTheEvenNumber) {
  // Steps and displacements chosen so the measurement is exactly 12.5 km/h
  // (0.0625 m in 0.018 s), then exactly 13.5 km/h (0.09375 m in 0.025 s).
  struct Case {
    double stepSeconds;
    float metres;
    const char* text;
  } cases[] = {{0.018, 0.0625f, "12"}, {0.025, 0.09375f, "14"}};
  step();
  for (const Case& c : cases) {
    world.setFixedDeltaTime(c.stepSeconds);
    for (int i = 0; i < 5; ++i) {
      car->transform().setPosition(car->transform().position() + Vec3(0, 0, c.metres));
      step();
    }
    EXPECT_EQ(text->text, c.text) << c.stepSeconds;
  }
}

TEST_F(Speedometer, WithoutACarRootItShowsZeroAndWithoutTheUiItSkipsThatHalf) {
  auto& other = make("Other");
  auto& otherText = make("Text", &other).addComponent<UiText>();
  wire(other.addComponent<SpeedometerUI>(), {{"speedText", "Other/Text"}});
  auto& needleOnly = make("NeedleOnly");
  auto& otherNeedle = make("Needle", &needleOnly).addComponent<UiRect>();
  wire(needleOnly.addComponent<SpeedometerUI>(), {{"carRoot", "Car"}, {"needle", "NeedleOnly/Needle"}});
  mover->velocity = {0, 0, 30};
  simulate(2);
  EXPECT_EQ(otherText.text, "0");
  EXPECT_NEAR(deltaAngle(0, otherNeedle.rotation()), 130 - 260 * 108.0f / 240, 0.1);
}
