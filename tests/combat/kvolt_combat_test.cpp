// The electric vehicle's charge, beam and pulse, on quarter-second frames.
#include <cmath>

#include "combat/kvolt_combat.h"
#include "combat/kvolt_fixture.h"
#include "platform/line_renderer.h"

using namespace plat;
using VandelCombat::KVoltCombat;
using VandelCombat::KVoltEmpReceiver;

namespace {

// The fallback of -1 in each channel is a colour no glow can have, so a property that was never
// written fails a comparison instead of passing as black.
Color emission(const SceneObject& o, const char* property = "_EmissionColor") {
  return o.getComponent<Renderer>()->propertyBlock().getColor(property, Color{-1, -1, -1, -1});
}

SceneObject& find(SceneObject& root, const char* path) {
  SceneObject* o = root.world().findObject(std::string(root.name()) + "/" + path);
  EXPECT_NE(o, nullptr) << path;
  return *o;
}

// Commands start a charge, the charge ends in a release, and the release is followed by a short
// hold and a cooldown counted from the release. Tests walk through these phases with step(), one
// quarter-second frame each. Quarters and eighths are exact in binary, which lets glow colours and
// times be compared with plain equality.
class KVoltCombatTest : public vctest::KVoltFixture {
 protected:
  // One-second charge, half-second cooldown, unless a test changes them.
  SceneObject& vehicle(Vec3 at = {0, 0, 0}) {
    return makeKVolt(at, [](KVoltCombat& c) {
      c.chargeSeconds = 1;
      c.cooldownSeconds = 0.5f;
    });
  }
  struct Events {
    int charge = 0, shot = 0, pulse = 0;
  };
  // The listeners hold the counters by shared pointer, so the counts stay valid for as long as the
  // component can still raise an event.
  std::shared_ptr<Events> listen(KVoltCombat& c) {
    auto e = std::make_shared<Events>();
    c.onChargeStarted.addListener([e] { ++e->charge; });
    c.onShot.addListener([e] { ++e->shot; });
    c.onPulse.addListener([e] { ++e->pulse; });
    return e;
  }
};

}  // namespace

TEST_F(KVoltCombatTest, TrimPartsAreFoundByNameAndGlowInTheColourTheirMaterialNames) {
  SceneObject& kv = vehicle();
  auto& c = *kv.getComponent<KVoltCombat>();
  // Names match in either letter case and at any depth shown here: one stripe directly on the
  // vehicle and two trims below Roof.
  ASSERT_EQ(c.glowingParts().size(), 3u);
  EXPECT_EQ(&c.glowingParts()[0]->object(), &find(kv, "FAIXA_Lateral"));
  EXPECT_EQ(&c.glowingParts()[1]->object(), &find(kv, "Roof/detalhes_violeta_teto"));
  EXPECT_EQ(&c.glowingParts()[2]->object(), &find(kv, "Roof/DETALHES_VIOLETA_Grade"));
  EXPECT_EQ(c.glowBaseColors()[0], c.cyan);
  EXPECT_EQ(c.glowBaseColors()[1], c.violet);
  EXPECT_EQ(c.glowBaseColors()[2], c.cyan);  // "Metal" is not a violet material

  // At rest: four times the base colour, alpha included, under both names.
  EXPECT_EQ(emission(find(kv, "FAIXA_Lateral")), c.cyan * 4.0f);
  EXPECT_EQ(emission(find(kv, "FAIXA_Lateral"), "_EmissiveColor"), c.cyan * 4.0f);
  EXPECT_EQ(emission(find(kv, "Roof/detalhes_violeta_teto")), c.violet * 4.0f);
  EXPECT_FALSE(find(kv, "Body").getComponent<Renderer>()->hasPropertyBlock());

  // The colours were copied at creation.
  c.violet = Color{0, 1, 0, 1};
  // Glow strength is 4 + 8 × charge, so 0 gives 4, 0.5 gives 8 and 1 gives 12. Unclamped, a charge
  // of 2 would give 20.
  c.SetCharge(2);  // clamped to full
  EXPECT_EQ(emission(find(kv, "Roof/detalhes_violeta_teto")), (Color{0.35f, 0.01f, 1, 1}) * 12.0f);
  c.SetCharge(-1);
  EXPECT_EQ(emission(find(kv, "FAIXA_Lateral")), c.cyan * 4.0f);
}

TEST_F(KVoltCombatTest, GlowKeepsOtherOverridesAndSkipsARemovedPart) {
  SceneObject& kv = vehicle();
  auto& c = *kv.getComponent<KVoltCombat>();
  Renderer& stripe = *find(kv, "FAIXA_Lateral").getComponent<Renderer>();
  MaterialPropertyBlock b;
  // The current block is read first so that adding _Dirt does not wipe the glow already in it.
  // SetCharge has to take the same care with _Dirt.
  stripe.getPropertyBlock(b);
  b.setFloat("_Dirt", 0.5f);
  stripe.setPropertyBlock(b);
  // The removed part is the middle one of the list, so the check on the grille trim shows that the
  // loop carries on past the gap.
  world.removeImmediately(find(kv, "Roof/detalhes_violeta_teto"));
  c.SetCharge(0.5f);
  EXPECT_EQ(stripe.propertyBlock().getFloat("_Dirt"), 0.5f);
  EXPECT_EQ(emission(stripe.object()), c.cyan * 8.0f);
  EXPECT_EQ(emission(find(kv, "Roof/DETALHES_VIOLETA_Grade")), c.cyan * 8.0f);
}

TEST_F(KVoltCombatTest, ChargeGlowsUpOverScaledFrameTimeAndReleasesTheBeamInTheFrameItIsFull) {
  SceneObject& kv = vehicle();
  auto& c = *kv.getComponent<KVoltCombat>();
  auto ev = listen(c);
  SceneObject& stripe = find(kv, "FAIXA_Lateral");
  step();

  c.Fire();
  EXPECT_EQ(ev->charge, 1);  // at once, inside the call
  EXPECT_TRUE(c.IsCharging());
  EXPECT_EQ(emission(stripe), c.cyan * 4.0f);

  step();  // t = 0.25
  // A quarter of the charge gives 4 + 8 × 0.25 = 6 times the base colour, and three quarters give
  // 10.
  EXPECT_EQ(emission(stripe), c.cyan * 6.0f);
  world.setTimeScale(0);
  step(3);  // no frame time: no progress
  EXPECT_EQ(emission(stripe), c.cyan * 6.0f);
  world.setTimeScale(1);
  step(2);  // t = 0.75
  EXPECT_EQ(emission(stripe), c.cyan * 10.0f);
  EXPECT_EQ(ev->shot, 0);
  step();  // t = 1: released in this frame
  EXPECT_EQ(ev->shot, 1);
  EXPECT_EQ(ev->pulse, 0);
  EXPECT_EQ(emission(stripe), c.cyan * 12.0f);
  EXPECT_TRUE(c.IsCharging());  // the hold
  // The quarter-second frame is longer than the hold, so a single step ends it and brings the glow
  // back to rest.
  step();
  EXPECT_FALSE(c.IsCharging());
  EXPECT_EQ(emission(stripe), c.cyan * 4.0f);
}

TEST_F(KVoltCombatTest, ATooShortChargeStillWaitsForALaterFrame) {
  SceneObject& kv = makeKVolt({0, 0, 0}, [](KVoltCombat& c) { c.chargeSeconds = 0; });
  auto& c = *kv.getComponent<KVoltCombat>();
  auto ev = listen(c);
  // A charge time of 0 is raised to 0.01 s, so the release never happens inside the call and the
  // two frames of 0.005 s are both needed.
  c.PulseEMP();
  EXPECT_EQ(ev->pulse, 0);
  world.runFrame(0.005);  // half of the shortest charge
  EXPECT_EQ(ev->pulse, 0);
  world.runFrame(0.005);
  EXPECT_EQ(ev->pulse, 1);
}

TEST_F(KVoltCombatTest, CallsDuringAChargeOrItsHoldOrTheCooldownAreDropped) {
  SceneObject& kv = vehicle();
  auto& c = *kv.getComponent<KVoltCombat>();
  auto ev = listen(c);
  c.Fire();
  c.PulseEMP();  // charging: dropped, not queued
  step(4);       // release at t = 1
  EXPECT_EQ(ev->charge, 1);
  double release = world.time();
  c.Fire();  // holding
  EXPECT_EQ(ev->charge, 1);
  world.runFrame(0.125);  // hold over
  EXPECT_FALSE(c.IsCharging());
  c.PulseEMP();  // 0.125 s after the release: cooldown
  EXPECT_EQ(ev->charge, 1);
  // The cooldown runs from the release, not from the end of the hold: 0.125 + 0.375 = 0.5 s. The
  // bound is inclusive, so a call at precisely that time is taken.
  world.runFrame(0.375);  // exactly at release + cooldown: accepted
  ASSERT_EQ(world.time(), release + 0.5);
  c.PulseEMP();
  EXPECT_EQ(ev->charge, 2);
  step(4);
  // One beam and one pulse in total: the three dropped calls left nothing behind that ran later.
  EXPECT_EQ(ev->shot, 1);
  EXPECT_EQ(ev->pulse, 1);
  EXPECT_EQ(ev->charge, 2);
}

TEST_F(KVoltCombatTest, FireNeedsAMuzzleWhileAPulseCentresOnTheVehicleWithoutItsSocket) {
  SceneObject& kv = makeKVolt({4, 0, 0}, [](KVoltCombat& c) { c.chargeSeconds = 0.25f; }, false);
  world.removeImmediately(find(kv, "SOCKET_EMP"));
  auto& c = *kv.getComponent<KVoltCombat>();
  auto ev = listen(c);
  c.Fire();
  EXPECT_EQ(ev->charge, 0);
  EXPECT_FALSE(c.IsCharging());
  c.PulseEMP();
  step();
  EXPECT_EQ(ev->pulse, 1);
  auto rings = childrenNamed(kv, "KV_Runtime_Pulse");
  ASSERT_EQ(rings.size(), 1u);
  // With its socket the ring would be centred 1 m above the vehicle's origin. A height of 0 shows
  // that the vehicle's own position was used.
  EXPECT_EQ(rings[0]->getComponent<LineRenderer>()->position(0), (Vec3{4, 0, 0}));
}

TEST_F(KVoltCombatTest, SocketsSetInTheSceneAreKeptAndTheFirstOfTwoNamesakesWins) {
  SceneObject& elsewhere = make("Elsewhere");
  SceneObject& kv = makeKVolt({0, 0, 0}, [&](KVoltCombat& c) {
    // The vehicle also has a SOCKET_EMP of its own, so this shows that the search by name fills
    // empty references only.
    c.empOrigin = elsewhere.transform().ref();
    SceneObject& second = world.createDetachedObject("SOCKET_DISPARO", &c.object(), false);
    second.transform().setLocalPosition({0, 5, 0});
  });
  auto& c = *kv.getComponent<KVoltCombat>();
  EXPECT_EQ(c.empOrigin.get(), &elsewhere.transform());
  ASSERT_TRUE(c.muzzle);
  // The namesake added above sits at height 5, so this position tells the two apart.
  EXPECT_EQ(c.muzzle->localPosition(), (Vec3{0, 0, 3}));
}

// ---------------------------------------------------------------- beam

TEST_F(KVoltCombatTest, BeamPassesItsOwnVehicleAndStopsAtTheFirstColliderBeyond) {
  struct Case {
    const char* what;
    bool wall;          // a wall without receiver between muzzle and the near receiver
    bool nearTrigger;   // the near target is a trigger volume only
    bool bumper;        // a collider of the vehicle's own body ahead of the muzzle
    float range;
    int nearHits, farHits;
    // The muzzle is at z = 3 and boxes are 1 m deep, so the beam ends on a front face: 10 - 0.5 =
    // 9.5 for the near target, 7 - 0.5 = 6.5 for the wall, 20 - 0.5 = 19.5 for the far one. With
    // nothing hit it ends at 3 + range, so range 5 gives 8, and a negative range counts as 0.
    float endZ;         // where the line ends
  };
  const Case cases[] = {
      {"nearest receiver is hit alone", false, false, false, 30, 1, 0, 9.5f},
      {"a wall shields both", true, false, false, 30, 0, 0, 6.5f},
      {"a trigger is passed", false, true, false, 30, 0, 1, 19.5f},
      {"its own body is passed", false, false, true, 30, 1, 0, 9.5f},
      {"out of range: nothing", false, false, false, 5, 0, 0, 8.0f},
      {"negative range: a point", false, false, false, -2, 0, 0, 3.0f},
  };
  // Each case on a lane of its own, 20 m apart.
  struct Lane {
    // Points into the cases array, which outlives the lanes.
    const Case* k;
    KVoltCombat* c;
    std::shared_ptr<vctest::EmpCounter> nearCount, farCount;
  };
  std::vector<Lane> lanes;
  float x = 0;
  for (const Case& k : cases) {
    SceneObject& kv = makeKVolt({x, 0, 0}, [&](KVoltCombat& c) {
      c.chargeSeconds = 0.25f;
      c.shotRange = k.range;
    });
    Lane lane{&k, kv.getComponent<KVoltCombat>(), std::make_shared<vctest::EmpCounter>(),
              std::make_shared<vctest::EmpCounter>()};
    KVoltEmpReceiver& nearR = makeReceiver("Near", {x, 0, 10}, lane.nearCount);
    if (k.nearTrigger) nearR.object().getComponent<BoxCollider>()->setTrigger(true);
    makeReceiver("Far", {x, 0, 20}, lane.farCount);
    if (k.bumper) {
      SceneObject& b = make("Bumper", &kv);
      // The box spans z = 4.5 to 5.5, right in front of the muzzle at 3. A beam that did not pass
      // its own vehicle would stop at 4.5.
      b.transform().setLocalPosition({0, 0, 5});
      b.addComponent<BoxCollider>().setSize({2, 2, 1});
    }
    if (k.wall) {
      SceneObject& w = make("Wall");
      w.transform().setPosition({x, 0, 7});
      w.addComponent<BoxCollider>().setSize({4, 4, 1});
    }
    lanes.push_back(lane);
    x += 20;
  }
  step();  // colliders join the physics world
  // Filled in the same order as lanes, so one index serves both in the loop below.
  std::vector<std::shared_ptr<Events>> events;
  for (Lane& l : lanes) {
    events.push_back(listen(*l.c));
    l.c->Fire();
  }
  // The charge lasts 0.25 s, so this one frame releases the beams of all lanes together.
  step();
  for (size_t i = 0; i < lanes.size(); ++i) {
    const Lane& l = lanes[i];
    SCOPED_TRACE(l.k->what);
    EXPECT_EQ(events[i]->shot, 1);
    EXPECT_EQ(l.nearCount->disabled, l.k->nearHits);
    EXPECT_EQ(l.farCount->disabled, l.k->farHits);
    auto lines = childrenNamed(l.c->object(), "KV_Runtime_Shot");
    // A line is expected in each case, even for a miss or a range of 0, where both its points
    // coincide.
    ASSERT_EQ(lines.size(), 1u);
    auto& line = *lines[0]->getComponent<LineRenderer>();
    ASSERT_EQ(line.positionCount(), 2);
    float laneX = l.c->transform().position().x;
    EXPECT_EQ(line.position(0), (Vec3{laneX, 0, 3}));
    EXPECT_NEAR(line.position(1).x, laneX, 1e-4);
    EXPECT_NEAR(line.position(1).z, l.k->endZ, 1e-3);
  }
}

TEST_F(KVoltCombatTest, BeamLineIsAThinVioletWorldSpaceStripGoneAfterItsHold) {
  SceneObject& kv = makeKVolt({0, 0, 0}, [](KVoltCombat& c) { c.chargeSeconds = 0.25f; });
  auto& c = *kv.getComponent<KVoltCombat>();
  c.Fire();
  step();
  auto lines = childrenNamed(kv, "KV_Runtime_Shot");
  ASSERT_EQ(lines.size(), 1u);
  auto& line = *lines[0]->getComponent<LineRenderer>();
  EXPECT_EQ(line.material, "KVoltEffect");
  EXPECT_FLOAT_EQ(line.startWidth, 0.025f);
  EXPECT_FLOAT_EQ(line.endWidth, 0.025f);
  EXPECT_EQ(line.startColor, c.violet);
  EXPECT_EQ(line.endColor, c.violet);
  // No collider is in the way, so the beam runs its full default range: 3 + 30 = 33.
  EXPECT_EQ(line.position(1), (Vec3{0, 0, 33}));
  EXPECT_EQ(lines[0]->transform().localPosition(), (Vec3{0, 0, 0}));

  // The vehicle drives on; the beam stays where it was drawn.
  kv.transform().setPosition({5, 0, 0});
  EXPECT_EQ(line.position(0), (Vec3{0, 0, 3}));

  // The beam is still there 0.1 s after the release and gone at 0.13 s, so the two frames enclose
  // the end of the hold.
  world.runFrame(0.1);
  EXPECT_EQ(childrenNamed(kv, "KV_Runtime_Shot").size(), 1u);
  world.runFrame(0.03);  // 0.13 s after the release
  EXPECT_TRUE(childrenNamed(kv, "KV_Runtime_Shot").empty());
  world.runFrame(0.01);
  // Counting the children under any name also catches a leftover that the search by name would
  // miss.
  EXPECT_EQ(kv.transform().childCount(), 5u);  // Body, FAIXA_Lateral, Roof and the two sockets
}

TEST_F(KVoltCombatTest, WithoutAnEffectMaterialNoLineIsDrawnAndEverythingElseWorks) {
  SceneObject& kv = makeKVolt({0, 0, 0}, [](KVoltCombat& c) {
    c.chargeSeconds = 0.25f;
    // Without a cooldown, only the hold stands between the beam and the pulse that follows.
    c.cooldownSeconds = 0;
    c.effectMaterial.clear();
  });
  auto counter = std::make_shared<vctest::EmpCounter>();
  makeReceiver("Target", {0, 0, 10}, counter);
  step();
  auto& c = *kv.getComponent<KVoltCombat>();
  auto ev = listen(c);
  c.Fire();
  step();
  EXPECT_EQ(ev->shot, 1);
  EXPECT_EQ(counter->disabled, 1);
  // Lets the hold run out. Until then the component still counts as charging and would drop the
  // pulse.
  step();
  c.PulseEMP();
  step();
  EXPECT_EQ(ev->pulse, 1);
  EXPECT_TRUE(childrenNamed(kv, "KV_Runtime_Shot").empty());
  EXPECT_TRUE(childrenNamed(kv, "KV_Runtime_Pulse").empty());
}

// ---------------------------------------------------------------- pulse

TEST_F(KVoltCombatTest, PulseHitsEveryReceiverInItsSphereOnceAndSkipsTheVehicleAndTriggers) {
  SceneObject& kv = makeKVolt({0, 0, 0}, [](KVoltCombat& c) { c.chargeSeconds = 0.25f; });
  // Its own receiver is below the component: never hit by its own pulse.
  auto own = std::make_shared<vctest::EmpCounter>();
  count(kv.addComponent<KVoltEmpReceiver>(), own);

  // Three colliders of one enemy, the receiver on its root.
  auto tank = std::make_shared<vctest::EmpCounter>();
  KVoltEmpReceiver& tankR = makeReceiver("Tank", {3, 1, 0}, tank);
  // With the receiver's own box this makes three colliders that lead to one receiver, the pieces
  // through their parent. Counting per collider would disable the tank three times.
  for (float dz : {-1.0f, 1.0f}) {
    SceneObject& piece = make("Piece", &tankR.object());
    piece.transform().setLocalPosition({0, 0, dz});
    piece.addComponent<BoxCollider>().setSize({1, 1, 1});
  }
  auto second = std::make_shared<vctest::EmpCounter>();
  makeReceiver("Second", {-3, 1, 2}, second);
  auto outside = std::make_shared<vctest::EmpCounter>();
  makeReceiver("Outside", {9, 1, 0}, outside);
  auto inTrigger = std::make_shared<vctest::EmpCounter>();
  makeReceiver("InTrigger", {0, 1, -3}, inTrigger).object().getComponent<BoxCollider>()->setTrigger(true);
  step();

  auto& c = *kv.getComponent<KVoltCombat>();
  // Records the order of the calls: the receivers hit are disabled first, and onPulse is raised
  // after them, so its listeners find the targets already switched off.
  std::vector<std::string> order;
  tankR.onDisabledByEMP.addListener([&] { order.push_back("tank"); });
  c.onPulse.addListener([&] { order.push_back("pulse"); });
  world.findObject("Second")->getComponent<KVoltEmpReceiver>()->onDisabledByEMP.addListener(
      [&] { order.push_back("second"); });
  c.PulseEMP();
  step();
  EXPECT_EQ(tank->disabled, 1);
  EXPECT_EQ(second->disabled, 1);
  EXPECT_EQ(outside->disabled, 0);
  EXPECT_EQ(inTrigger->disabled, 0);
  EXPECT_EQ(own->disabled, 0);
  EXPECT_EQ(order, (std::vector<std::string>{"tank", "second", "pulse"}));
}

TEST_F(KVoltCombatTest, RingGrowsFromTheCentreToThePulseRadiusAndGoesAfterSixTenths) {
  SceneObject& kv = makeKVolt({2, 0, 0}, [](KVoltCombat& c) {
    c.chargeSeconds = 0.25f;
    c.cooldownSeconds = 0;
    c.pulseRadius = 6;
  });
  auto& c = *kv.getComponent<KVoltCombat>();
  c.PulseEMP();
  step();
  auto rings = childrenNamed(kv, "KV_Runtime_Pulse");
  ASSERT_EQ(rings.size(), 1u);
  auto& ring = *rings[0]->getComponent<LineRenderer>();
  // 64 segments need 65 points, because the line does not loop and the last point has to repeat
  // the first to close the ring.
  EXPECT_EQ(ring.positionCount(), 65);
  EXPECT_FALSE(ring.loop);
  EXPECT_FLOAT_EQ(ring.startWidth, 0.035f);
  EXPECT_EQ(ring.startColor, c.violet);
  const Vec3 centre{2, 1, 0};
  // At the release the radius is 0, so the points all lie on the pulse socket, 1 m above the
  // vehicle's origin.
  for (int i = 0; i < 65; ++i) EXPECT_EQ(ring.position(i), centre) << i;

  // The radius grows evenly over 0.6 s: 0.3 / 0.6 × 6 = 3, so point 0 lies at x = 2 + 3 = 5. Point
  // 16 is a quarter of the way round and lies 3 m along z.
  world.runFrame(0.3);  // halfway: radius 3
  EXPECT_NEAR(ring.position(0).x, 5, 1e-4);
  EXPECT_NEAR(ring.position(0).z, 0, 1e-4);
  EXPECT_NEAR(ring.position(16).x, 2, 1e-4);
  EXPECT_NEAR(ring.position(16).z, 3, 1e-4);  // the angle grows towards +Z
  EXPECT_NEAR(ring.position(64).x, ring.position(0).x, 1e-4);
  for (int i = 0; i < 65; ++i) EXPECT_FLOAT_EQ(ring.position(i).y, 1);
  EXPECT_FALSE(c.IsCharging());  // the ring outlives the charge

  c.pulseRadius = 10;  // read at every drawing
  world.runFrame(0.15);
  // At 0.45 s the ring is three quarters grown. With the new radius that is 7.5 m, so x = 9.5;
  // with the old one it would be 6.5.
  EXPECT_NEAR(ring.position(0).x, 2 + 0.45f / 0.6f * 10, 1e-3);
  world.runFrame(0.2);  // past 0.6 s
  EXPECT_TRUE(childrenNamed(kv, "KV_Runtime_Pulse").empty());
}

// ---------------------------------------------------------------- switch-off

TEST_F(KVoltCombatTest, SwitchingOffMidChargeRestsTheGlowAndReleasesNothing) {
  SceneObject& kv = vehicle();
  auto counter = std::make_shared<vctest::EmpCounter>();
  makeReceiver("Target", {0, 0, 10}, counter);
  step();
  auto& c = *kv.getComponent<KVoltCombat>();
  auto ev = listen(c);
  c.Fire();
  step(4);  // first release: readyAt = now + 0.5
  double firstReady = world.time() + 0.5;
  // These 0.75 s outlast both the hold and the 0.5 s cooldown, so the pulse below is accepted.
  step(3);
  c.PulseEMP();
  ASSERT_EQ(ev->charge, 2);
  // Half of the one-second charge, so the glow stands at 8 times the base colour when the
  // component is switched off, and has to drop to 4 within that call.
  step(2);
  c.setEnabled(false);
  EXPECT_FALSE(c.IsCharging());
  EXPECT_EQ(emission(find(kv, "FAIXA_Lateral")), c.cyan * 4.0f);
  // The charge had 0.5 s to go. Waiting 2 s shows that it was abandoned and not merely delayed.
  step(8);
  EXPECT_EQ(ev->pulse, 0);
  EXPECT_EQ(counter->disabled, 1);  // only the beam's
  c.PulseEMP();  // switched off: refused
  EXPECT_EQ(ev->charge, 2);
  c.setEnabled(true);
  // Switching back on does not take up the abandoned charge. A new one needs a new call.
  EXPECT_FALSE(c.IsCharging());
  c.PulseEMP();  // readyAt untouched by the switch-off, long past
  EXPECT_GT(world.time(), firstReady);
  EXPECT_EQ(ev->charge, 3);
}

TEST_F(KVoltCombatTest, SwitchingOffRemovesTheLinesStillShownAlsoARingThatOutlivedItsCharge) {
  SceneObject& kv = makeKVolt({0, 0, 0}, [](KVoltCombat& c) {
    c.chargeSeconds = 0.25f;
    c.cooldownSeconds = 0;
  });
  auto& c = *kv.getComponent<KVoltCombat>();
  // It shares the name prefix of the effect lines but hangs elsewhere, so a clean-up that went by
  // name across the world would take it too.
  SceneObject& keep = make("KV_Runtime_Keep");  // not a child: untouched
  SceneObject& child = make("Decal", &kv);
  c.PulseEMP();
  step();
  // The ring is now 0.25 s into its 0.6 s, while the hold has ended. Cleaning up only as part of a
  // running charge would therefore miss it.
  step();  // the charge routine is over, the ring still grows
  ASSERT_FALSE(c.IsCharging());
  ASSERT_EQ(childrenNamed(kv, "KV_Runtime_Pulse").size(), 1u);
  // Switching off the whole object has to clean up just as switching off the component does.
  kv.setActive(false);
  EXPECT_TRUE(childrenNamed(kv, "KV_Runtime_Pulse").empty());
  // One more frame lets pending removals finish, so the checks below see what is really left: the
  // unrelated child stays and the ring is no longer found.
  world.runFrame(0.01);
  EXPECT_TRUE(keep.isLive());
  EXPECT_FALSE(child.isRemovalPending());
  EXPECT_EQ(kv.transform().find("KV_Runtime_Pulse"), nullptr);
}
