// The EMP receiver's disabled periods on the game clock.
#include "combat/kvolt_emp_receiver.h"
#include "combat/kvolt_fixture.h"

using namespace plat;
using VandelCombat::KVoltEmpReceiver;

namespace {

class KVoltEmpReceiverTest : public vctest::KVoltFixture {
 protected:
  std::shared_ptr<vctest::EmpCounter> counter = std::make_shared<vctest::EmpCounter>();
  KVoltEmpReceiver* receiver = nullptr;

  void SetUp() override {
    KVoltFixture::SetUp();
    receiver = &makeReceiver("Enemy", {0, 0, 0}, counter);
    until(10);
    ASSERT_EQ(world.time(), 10);
  }
  // Runs frames of a quarter second up to the game clock `t`.
  void until(double t) {
    while (world.time() < t) world.runFrame(0.25);
  }
};

}  // namespace

TEST_F(KVoltEmpReceiverTest, OneHitDisablesUntilItsTimeIsUpWithOneEventOfEachKind) {
  bool seenDisabled = false, seenRecovered = true;
  receiver->onDisabledByEMP.addListener([&] { seenDisabled = receiver->IsDisabled(); });
  receiver->onRecoveredFromEMP.addListener([&] { seenRecovered = receiver->IsDisabled(); });
  receiver->ApplyEMP(3);
  EXPECT_TRUE(receiver->IsDisabled());
  EXPECT_EQ(counter->disabled, 1);
  EXPECT_TRUE(seenDisabled);
  until(12.75);
  EXPECT_TRUE(receiver->IsDisabled());
  until(13);  // recovers at, not after, its time
  EXPECT_FALSE(receiver->IsDisabled());
  EXPECT_EQ(counter->recovered, 1);
  EXPECT_FALSE(seenRecovered);
  until(20);
  EXPECT_EQ(counter->disabled, 1);
  EXPECT_EQ(counter->recovered, 1);
}

TEST_F(KVoltEmpReceiverTest, FurtherHitsOnlyEverLengthenThePeriod) {
  struct Case {
    const char* what;
    double at;       // game time of the second hit
    float seconds;   // its length
    double recovery; // when the period ends
  };
  const Case cases[] = {
      {"a later end lengthens", 11, 3, 14},
      {"a shorter hit changes nothing", 11, 1, 13},
      {"zero changes nothing", 11, 0, 13},
      {"negative changes nothing", 11, -5, 13},
  };
  double base = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto c = std::make_shared<vctest::EmpCounter>();
    KVoltEmpReceiver& r = makeReceiver(k.what, {0, 0, 0}, c);
    base = world.time() - 10;  // each case on its own stretch of the clock
    r.ApplyEMP(3);
    until(base + k.at);
    r.ApplyEMP(k.seconds);
    EXPECT_EQ(c->disabled, 1);
    until(base + k.recovery - 0.25);
    EXPECT_TRUE(r.IsDisabled());
    until(base + k.recovery);
    EXPECT_FALSE(r.IsDisabled());
    EXPECT_EQ(c->recovered, 1);
    until(base + 20);
  }
}

TEST_F(KVoltEmpReceiverTest, ZeroOrNegativeSecondsNeverDisable) {
  receiver->ApplyEMP(0);
  receiver->ApplyEMP(-1);
  EXPECT_FALSE(receiver->IsDisabled());
  EXPECT_EQ(counter->disabled, 0);
  // Nor do they leave a later end behind: a short hit now ends on its own time.
  receiver->ApplyEMP(0.5f);
  until(10.5);
  EXPECT_FALSE(receiver->IsDisabled());
}

TEST_F(KVoltEmpReceiverTest, SwitchingOffRecoversAtOnceAndTheStoredEndIsKept) {
  receiver->ApplyEMP(3);  // until 13
  until(11);
  receiver->setEnabled(false);
  EXPECT_FALSE(receiver->IsDisabled());
  EXPECT_EQ(counter->recovered, 1);

  receiver->ApplyEMP(5);  // switched off: ignored, its end untouched
  EXPECT_EQ(counter->disabled, 1);
  receiver->setEnabled(true);
  EXPECT_EQ(counter->recovered, 1);  // nothing on the way back on

  until(12);
  receiver->ApplyEMP(0.5f);  // 12.5, but the stored 13 is larger
  EXPECT_EQ(counter->disabled, 2);
  until(12.75);
  EXPECT_TRUE(receiver->IsDisabled());
  until(13);
  EXPECT_FALSE(receiver->IsDisabled());
  EXPECT_EQ(counter->recovered, 2);
}

TEST_F(KVoltEmpReceiverTest, AnInactiveObjectRecoversAndIgnoresHits) {
  receiver->ApplyEMP(3);
  receiver->object().setActive(false);
  EXPECT_EQ(counter->recovered, 1);
  receiver->ApplyEMP(3);
  EXPECT_FALSE(receiver->IsDisabled());
  EXPECT_EQ(counter->disabled, 1);
}

TEST_F(KVoltEmpReceiverTest, ThePeriodStandsStillWhileTimeIsFrozen) {
  receiver->ApplyEMP(1);
  world.setTimeScale(0);
  for (int i = 0; i < 20; ++i) world.runFrame(0.25);
  EXPECT_TRUE(receiver->IsDisabled());
  world.setTimeScale(1);
  until(11);
  EXPECT_FALSE(receiver->IsDisabled());
}
