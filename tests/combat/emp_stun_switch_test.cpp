// The stun that the scene wires to an EMP receiver's events.
#include "combat/emp_stun_switch.h"
#include "combat/kvolt_emp_receiver.h"
#include "combat/target_health.h"
#include "platform/renderer.h"
#include "platform/sound_source.h"
#include "support/world_fixture.h"

using namespace plat;

namespace {

// The receiver never knows about the switch: SetUp ties its two events to the switch's Stun and
// Recover by name, so a pulse travels from receiver to event to switch to the enemy's components.
// Two TargetHealth components share the enemy so that one can be on and the other off when the
// stun arrives.
class EmpStunSwitchTest : public vctest::WorldFixture {
 protected:
  SceneObject& enemy = make("Enemy");
  SceneObject& model = make("Model", &enemy);
  TargetHealth& first = enemy.addComponent<TargetHealth>();
  TargetHealth& second = enemy.addComponent<TargetHealth>();
  SoundSource& sound = enemy.addComponent<SoundSource>();
  EmpStunSwitch& stun = enemy.addComponent<EmpStunSwitch>();
  VandelCombat::KVoltEmpReceiver& receiver = enemy.addComponent<VandelCombat::KVoltEmpReceiver>();

  void SetUp() override {
    WorldFixture::SetUp();
    model.addComponent<MeshRenderer>();
    wire(stun, {{"switchType", "TargetHealth"},
                {"glowRenderer", "Enemy/Model"},
                {"audioSource", "Enemy"},
                {"stunSound", "pickup_chime"},
                {"recoverSound", "engine_hum"}});
    receiver.onDisabledByEMP.addListener(stun, "Stun");
    receiver.onRecoveredFromEMP.addListener(stun, "Recover");
  }
};

}  // namespace

TEST_F(EmpStunSwitchTest, AReceiversEventsSwitchTheNamedComponentsOffAndBackOnWithAGlow) {
  second.setEnabled(false);  // already off: stays off after the recovery
  Renderer& r = *model.getComponent<Renderer>();
  // The renderer starts with an override of its own, so the recovery has to bring back this exact
  // block and not just clear the glow.
  MaterialPropertyBlock before;
  before.setColor("_EmissionColor", Color{0.1f, 0.1f, 0.1f, 1});
  r.setPropertyBlock(before);

  receiver.ApplyEMP(1);
  EXPECT_TRUE(stun.IsStunned());
  EXPECT_FALSE(first.enabled());
  EXPECT_FALSE(second.enabled());
  EXPECT_TRUE(sound.enabled());  // only the named type
  EXPECT_TRUE(receiver.enabled());
  EXPECT_EQ(r.propertyBlock().getColor("_EmissionColor"), stun.stunColor);
  EXPECT_EQ(r.propertyBlock().getColor("_EmissiveColor"), stun.stunColor);

  // The pulse above lasts 1 s, so 1.1 s outlasts it and the receiver raises its recovery event by
  // itself.
  simulate(1.1);
  EXPECT_FALSE(receiver.IsDisabled());
  EXPECT_FALSE(stun.IsStunned());
  EXPECT_TRUE(first.enabled());
  EXPECT_FALSE(second.enabled());
  EXPECT_EQ(r.propertyBlock(), before);
}

TEST_F(EmpStunSwitchTest, ASecondStunKeepsWhatTheFirstSavedAndRecoverWithoutStunDoesNothing) {
  stun.Recover();
  EXPECT_TRUE(first.enabled());
  EXPECT_FALSE(model.getComponent<Renderer>()->hasPropertyBlock());
  stun.Stun();
  // If this call saved the state afresh, it would record the component as off and the glow as the
  // original look, and the single Recover below would restore just that.
  stun.Stun();
  stun.Recover();
  EXPECT_TRUE(first.enabled());
  EXPECT_FALSE(model.getComponent<Renderer>()->hasPropertyBlock());
}
