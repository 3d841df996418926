// The vehicle health panel: what it shows for the current vehicle, on foot,
// for a vehicle without health, and how its maximum is taken.
#include <string>

#include "combat/target_health.h"
#include "platform/ui.h"
#include "player/enter_vehicle.h"
#include "shell/hud_fixture.h"
#include "shell/vehicle_hud.h"

using namespace plat;

namespace {

// Builds a small HUD tree with the VehicleHUD on the root rather than on the panel, so switching
// the panel off leaves the component running. A test sets the current vehicle with drive() or
// walk(), and the next frame() lets the HUD read it and update the panel, slider and texts.
class VehicleHudPanel : public vctest::HudFixture {
 protected:
  SceneObject* panel = nullptr;
  UiSlider* slider = nullptr;
  UiText* healthText = nullptr;
  UiText* nameText = nullptr;
  VehicleHUD* hud = nullptr;

  void SetUp() override {
    HudFixture::SetUp();
    auto& root = make("HUD");
    panel = &make("HealthPanel", &root);
    slider = &make("Slider", panel).addComponent<UiSlider>();
    healthText = &make("HealthText", panel).addComponent<UiText>();
    nameText = &make("NameText", panel).addComponent<UiText>();
    // Marker texts: a test that still finds them after a frame knows the HUD did not write that
    // label.
    healthText->text = "scene text";
    nameText->text = "scene name";
    hud = &root.addComponent<VehicleHUD>();
    wire(*hud, {{"healthPanel", "HUD/HealthPanel"},
                {"healthSlider", "HUD/HealthPanel/Slider"},
                {"healthText", "HUD/HealthPanel/HealthText"},
                {"vehicleNameText", "HUD/HealthPanel/NameText"}});
  }

  // The current vehicle is a static of EnterVehicle, held as a reference to the transform, so one
  // assignment reaches every HUD in the world without playing an actual entry.
  void drive(SceneObject& vehicle) { EnterVehicle::currentVehicle = vehicle.transform().ref(); }
  void walk() { EnterVehicle::currentVehicle.reset(); }
};

}  // namespace

TEST_F(VehicleHudPanel, OnFootThePanelIsSwitchedOffEveryFrameWithoutAWarning) {
  frame();
  EXPECT_FALSE(panel->activeSelf());
  panel->setActive(true);  // something else (a menu) shows the HUD
  // The panel was already off, so a HUD that acted only at the change to on foot would leave it
  // showing here.
  frame();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(logs.count(LogLevel::warning), 0u);
  EXPECT_EQ(healthText->text, "scene text");
}

TEST_F(VehicleHudPanel, EnteringTakesTheMaximumAndNameOnceAndFollowsHealthEveryFrame) {
  // The first frame runs on foot, so the HUD meets the vehicle as a change and takes 60 as the
  // maximum.
  TargetHealth& h = makePlayerVehicle("Buggy01", {0, 0, 0}, 60);
  frame();
  drive(h.object());
  frame();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(slider->minValue(), 0);
  EXPECT_EQ(slider->maxValue(), 60);
  EXPECT_EQ(slider->value(), 60);
  EXPECT_EQ(healthText->text, "VIDA 60 / 60");
  EXPECT_EQ(nameText->text, "Buggy01");

  h.TakeDamage(25);
  // 60 - 25 = 35 is read anew, while the 60 taken at entry stays as the maximum.
  frame();
  EXPECT_EQ(slider->value(), 35);
  EXPECT_EQ(healthText->text, "VIDA 35 / 60");

  // A respawn or pickup may lift health above the panel's maximum: the text
  // shows it as it is, and the slider is held full.
  h.health = 100;
  frame();
  EXPECT_EQ(healthText->text, "VIDA 100 / 60");
  EXPECT_EQ(slider->maxValue(), 60);
  EXPECT_EQ(slider->value(), 60);

  // The name is written at the change of vehicle only.
  nameText->text = "changed";
  frame();
  EXPECT_EQ(nameText->text, "changed");
}

struct HealthTextCase {
  float health;
  const char* text;
  float sliderValue;
};

class VehicleHudText : public VehicleHudPanel, public ::testing::WithParamInterface<HealthTextCase> {};

TEST_P(VehicleHudText, HealthIsWrittenAsCeilingsAndNeverBelowZero) {
  TargetHealth& h = makePlayerVehicle("Buggy01", {0, 0, 0}, 100);
  drive(h.object());
  // This frame must come before the case's health is written: it fixes the maximum at 100. Without
  // it the case's own value would be taken as the maximum.
  frame();
  h.health = GetParam().health;
  frame();
  EXPECT_EQ(healthText->text, GetParam().text);
  EXPECT_FLOAT_EQ(slider->value(), GetParam().sliderValue);
}

// The text rounds up, so 0.01 reads 1 and a vehicle with any health left does not read 0. The
// slider keeps the fraction, 37.2 rather than 38. Below zero both stop at 0, and -0.4, whose
// ceiling is a negative zero, must still print without a sign.
INSTANTIATE_TEST_SUITE_P(Values, VehicleHudText,
                         ::testing::Values(HealthTextCase{37.5f, "VIDA 38 / 100", 37.5f},
                                           HealthTextCase{37.2f, "VIDA 38 / 100", 37.2f},
                                           HealthTextCase{40, "VIDA 40 / 100", 40},
                                           HealthTextCase{0.01f, "VIDA 1 / 100", 0.01f},
                                           HealthTextCase{0, "VIDA 0 / 100", 0},
                                           HealthTextCase{-20, "VIDA 0 / 100", 0},
                                           HealthTextCase{-0.4f, "VIDA 0 / 100", 0}));

TEST_F(VehicleHudPanel, AFractionalMaximumIsAlsoWrittenAsItsCeiling) {
  TargetHealth& h = makePlayerVehicle("Buggy01", {0, 0, 0}, 37.2f);
  drive(h.object());
  frame();
  // Both numbers are the ceiling of 37.2; the slider's maximum keeps the unrounded value.
  EXPECT_EQ(healthText->text, "VIDA 38 / 38");
  EXPECT_FLOAT_EQ(slider->maxValue(), 37.2f);
}

TEST_F(VehicleHudPanel, ReenteringADamagedVehicleTakesItsHealthThenAsTheNewMaximum) {
  TargetHealth& h = makePlayerVehicle("Buggy01", {0, 0, 0}, 100);
  drive(h.object());
  frame();
  h.TakeDamage(40);
  frame();
  EXPECT_EQ(healthText->text, "VIDA 60 / 100");

  walk();
  // The HUD has to see a frame with no current vehicle, so that driving the same vehicle again
  // counts as a new entry and the maximum is taken again.
  frame();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(nameText->text, "Buggy01");  // not cleared on leaving

  drive(h.object());
  frame();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(healthText->text, "VIDA 60 / 60");
  EXPECT_EQ(slider->maxValue(), 60);
  // The bar is full although 40 of the original 100 are gone, because 60 is now both value and
  // maximum.
  EXPECT_EQ(slider->normalizedValue(), 1);
}

TEST_F(VehicleHudPanel, SwitchingStraightToAnotherVehicleTakesItsHealthMaximumAndNameInThatFrame) {
  TargetHealth& a = makePlayerVehicle("Buggy01", {0, 0, 0}, 100);
  TargetHealth& b = makePlayerVehicle("Buggy02", {10, 0, 0}, 80);
  drive(a.object());
  frame();
  // Damage comes before the switch, so the health found at entry is 80 - 30 = 50, and that becomes
  // the maximum in place of 80.
  b.TakeDamage(30);
  drive(b.object());
  frame();
  EXPECT_EQ(healthText->text, "VIDA 50 / 50");
  EXPECT_EQ(slider->maxValue(), 50);
  EXPECT_EQ(nameText->text, "Buggy02");
  // The first vehicle no longer counts.
  a.TakeDamage(90);
  // Had the HUD still followed the first vehicle, the text would now show 10.
  frame();
  EXPECT_EQ(healthText->text, "VIDA 50 / 50");
}

TEST_F(VehicleHudPanel, AVehicleWithoutHealthWarnsOncePerEntryAndKeepsThePanelOff) {
  TargetHealth& withHealth = makePlayerVehicle("Buggy01", {0, 0, 0}, 100);
  drive(withHealth.object());
  frame();
  ASSERT_TRUE(panel->activeSelf());

  // The health component sits below the vehicle's own object: not searched.
  SceneObject& jeep = make("Jeep");
  make("Body", &jeep).addComponent<TargetHealth>();
  drive(jeep);
  // The first frame with the jeep warns and switches the panel off. The second must not warn
  // again, which the count of one below checks.
  frame();
  frame();
  panel->setActive(true);
  frame();
  // Unlike on foot, where the panel is switched off every frame, here it is switched off only at
  // the entry. The texts also keep the values of the vehicle before.
  EXPECT_TRUE(panel->activeSelf()) << "after the warning nothing is touched until the vehicle changes";
  EXPECT_EQ(healthText->text, "VIDA 100 / 100");
  EXPECT_EQ(nameText->text, "Buggy01");
  EXPECT_EQ(logs.count(LogLevel::warning, "TargetHealth nao encontrado em: Jeep"), 1u);

  walk();
  // The frame on foot clears the way for a second entry into the same jeep, and with it the second
  // warning.
  frame();
  drive(jeep);
  frame();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(logs.count(LogLevel::warning, "TargetHealth nao encontrado em: Jeep"), 2u);
}

TEST_F(VehicleHudPanel, ARemovedCurrentVehicleCountsAsOnFoot) {
  TargetHealth& h = makePlayerVehicle("Buggy01", {0, 0, 0}, 100);
  drive(h.object());
  frame();
  world.remove(h.object());
  frame();  // removed at the end of this frame
  // Only this frame starts with the vehicle gone and its reference empty, which the HUD treats
  // like walking. The texts are left as last written.
  frame();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(healthText->text, "VIDA 100 / 100");
}

TEST_F(VehicleHudPanel, EachMissingReferenceSkipsOnlyItsOwnStep) {
  // A second panel with only the text label set.
  auto& root = make("TextOnly");
  auto& text = make("Text", &root).addComponent<UiText>();
  wire(root.addComponent<VehicleHUD>(), {{"healthText", "TextOnly/Text"}});
  // And one with nothing set at all.
  make("Bare").addComponent<VehicleHUD>();

  // Three HUDs now follow the same vehicle: the fully wired one, the text-only one and the bare
  // one. The bare one has no expectation of its own; it only has to get through the frames.
  TargetHealth& h = makePlayerVehicle("Buggy01", {0, 0, 0}, 90);
  drive(h.object());
  frame();
  h.TakeDamage(15);
  frame();
  EXPECT_EQ(text.text, "VIDA 75 / 90");
  // With no healthPanel set there is nothing to switch off, so the component's own object stays
  // on, even on foot.
  EXPECT_TRUE(root.activeSelf());
  walk();
  frame();
  EXPECT_TRUE(root.activeSelf());
}
