// Possession: entering and leaving vehicles, the enter button's latch, and
// what is switched on the way.
#include "combat/car_weapon.h"
#include <nlohmann/json.hpp>

#include "combat/dual_car_weapon.h"
#include "platform/camera.h"
#include "player/car_camera_follow.h"
#include "player/enter_car_button.h"
#include "player/enter_vehicle.h"
#include "player/simple_car_controller.h"
#include "player/vehicle_combat_manager.h"
#include "support/game_state.h"
#include "support/physics_fixture.h"

using namespace plat;

namespace {

// Walks the player in and out of vehicles and checks which objects, cameras, controls and guns are
// switched by it. makeVehicle wires a vehicle to the shared player and cameras, one frame lets it
// settle with driving and guns off, playerEnters marks the player as near, and E or the button
// then toggles possession. The current vehicle and the button's pending press are static and
// shared by all vehicles, so tests with two of them also depend on the order in which they poll.
class Possession : public vctest::PhysicsFixture {
 protected:
  SceneObject* player = nullptr;
  Collider* playerCollider = nullptr;
  Camera* playerCamera = nullptr;
  Camera* carCamera = nullptr;
  EnterCarButton* button = nullptr;

  void SetUp() override {
    PhysicsFixture::SetUp();
    // Static state outlives the world of a test, so it is reset before and after each one; a
    // vehicle or press left over would change the next test's first toggle.
    vctest::resetGameState();
    player = &make("Player");
    player->transform().setPosition({0, 1, -50});
    playerCollider = &player->addComponent<CapsuleCollider>();
    playerCamera = &make("PlayerCamera").addComponent<Camera>();
    auto& cc = make("CarCamera");
    carCamera = &cc.addComponent<Camera>();
    cc.addComponent<CarCameraFollow>();
    cc.setActive(false);
    button = &make("EnterButton").addComponent<EnterCarButton>();
  }
  void TearDown() override {
    vctest::resetGameState();
    PhysicsFixture::TearDown();
  }

  // Plain pointers into the test's world, which owns the objects. gun is null for a vehicle made
  // without one.
  struct Vehicle {
    SceneObject* root;
    EnterVehicle* enter;
    SimpleCarController* car;
    CarWeapon* gun;
  };

  Vehicle makeVehicle(const std::string& name, Vec3 pos, bool withGun = true) {
    auto& v = make(name);
    v.transform().setPosition(pos);
    v.addComponent<RigidBody>().setUseGravity(false);
    auto* car = &v.addComponent<SimpleCarController>();
    car->airGravityMultiplier = 1;  // wheelless test vehicles hover where they are put
    CarWeapon* gun = withGun ? &v.addComponent<CarWeapon>() : nullptr;
    auto* e = &v.addComponent<EnterVehicle>();
    // The references are given by object name, so these must match the names used in SetUp.
    Json wiring = {{"player", "Player"}, {"playerCamera", "PlayerCamera"}, {"carCamera", "CarCamera"}};
    wire(*e, wiring);
    return {&v, e, car, gun};
  }

  // Runs two frames, one with the key down and one with it up. Only the first toggles; the release
  // makes the next call a new press. Assertions after it see the state one frame past the toggle.
  void pressE() {
    InputFrame f;
    f.add(InputEvent::keyDown(Key::E));
    frame(f);
    InputFrame up;
    up.add(InputEvent::keyUp(Key::E));
    frame(up);
  }
  // Calls the trigger handler directly, so no volume or overlap is needed and the player can stay
  // at z = -50. Without this call E has no effect on the vehicle.
  void playerEnters(Vehicle& v) { v.enter->onTriggerEntry(*playerCollider); }
};

}  // namespace

TEST_F(Possession, EnteringAndLeavingSwitchEverythingAndPlaceThePlayerToTheRight) {
  Vehicle v = makeVehicle("Buggy", {10, 0, 5});
  // Needed before the player enters: the components switch themselves off in their first frame,
  // which would otherwise fall together with the toggle.
  frame();  // first frames: driving and guns off
  EXPECT_FALSE(v.car->canDrive);
  playerEnters(v);
  EXPECT_TRUE(logs.contains("PERTO DO VEICULO: Buggy"));

  pressE();
  EXPECT_EQ(EnterVehicle::currentVehicle.get(), &v.root->transform());
  EXPECT_FALSE(player->activeSelf());
  EXPECT_FALSE(playerCamera->object().activeSelf());
  EXPECT_TRUE(carCamera->object().activeSelf());
  EXPECT_TRUE(v.car->canDrive);
  EXPECT_TRUE(v.gun->canShoot);
  EXPECT_EQ(carCamera->object().getComponent<CarCameraFollow>()->GetTarget().get(), &v.root->transform());
  EXPECT_TRUE(logs.contains("ENTROU NO VEICULO: Buggy"));

  // The vehicle turned to face +X: its right is -Z.
  v.root->transform().setRotation(Quat::euler(0, 90, 0));
  pressE();
  EXPECT_FALSE(EnterVehicle::currentVehicle);
  EXPECT_TRUE(player->activeSelf());
  EXPECT_TRUE(playerCamera->object().activeSelf());
  EXPECT_FALSE(carCamera->object().activeSelf());
  EXPECT_FALSE(v.car->canDrive);
  EXPECT_FALSE(v.gun->canShoot);
  Vec3 p = player->transform().position();
  EXPECT_NEAR(p.x, 10, 0.01);
  EXPECT_NEAR(p.y, 0, 0.01);
  // The exit place is 3 m along the vehicle's right: from (10, 0, 5) toward -Z that is (10, 0, 2).
  // The height is the vehicle's too, not the 1 the player started with.
  EXPECT_NEAR(p.z, 2, 0.01);
  EXPECT_TRUE(logs.contains("SAIU DO VEICULO: Buggy"));
}

TEST_F(Possession, ALeavingPlayerFollowsTheRightAxisOfAVehicleOnItsSide) {
  Vehicle v = makeVehicle("Buggy", {0, 2, 0});
  frame();
  playerEnters(v);
  pressE();
  v.root->transform().setRotation(Quat::euler(0, 0, 90));  // rolled onto its left side
  pressE();
  // Rolled by 90 degrees, the right axis points straight up, so the 3 m are added to the height: 2
  // + 3 = 5. The offset is not flattened to the ground.
  EXPECT_NEAR(player->transform().position().y, 5, 0.01);
  EXPECT_NEAR(player->transform().position().x, 0, 0.01);
}

TEST_F(Possession, EAndTheButtonInOneFrameToggleOnceAndClearTheLatch) {
  Vehicle v = makeVehicle("Buggy", {0, 0, 0});
  frame();
  playerEnters(v);
  button->PressEnter();
  // The press and the key meet in the first of the two frames. If the key alone were used up, the
  // pending press would toggle again in the second and put the player straight out.
  pressE();
  EXPECT_TRUE(v.enter->isDriving());
  EXPECT_FALSE(EnterCarButton::IsPressPending());
  EXPECT_EQ(logs.count("ENTROU NO VEICULO: "), 1u);
}

TEST_F(Possession, AButtonPressOutsideEveryVolumeWaitsForTheFirstVehicleEntered) {
  Vehicle v = makeVehicle("Buggy", {0, 0, 0});
  frame();
  button->PressEnter();
  // The latch is a flag and not a counter; with two stored presses the player would enter and
  // leave again.
  button->PressEnter();  // still one pending press
  // Half a second of frames without a player nearby must not use up the press: only a vehicle with
  // the player inside takes it.
  simulate(0.5);
  EXPECT_TRUE(EnterCarButton::IsPressPending());
  EXPECT_FALSE(v.enter->isDriving());
  playerEnters(v);
  frame();
  EXPECT_TRUE(v.enter->isDriving());
  EXPECT_FALSE(EnterCarButton::IsPressPending());
  frame();
  EXPECT_TRUE(v.enter->isDriving());  // taken once: no second toggle
}

// The key is read by each vehicle on its own, so one press reaches both. The pending press is
// cleared by whoever takes it, so the second vehicle finds nothing.
TEST_F(Possession, InTwoVolumesEActsOnBothButThePendingPressOnlyOnTheFirst) {
  Vehicle a = makeVehicle("A", {0, 0, 0});
  Vehicle b = makeVehicle("B", {4, 0, 0});
  frame();
  playerEnters(a);
  playerEnters(b);
  pressE();
  EXPECT_TRUE(a.enter->isDriving());
  EXPECT_TRUE(b.enter->isDriving());
  EXPECT_EQ(EnterVehicle::currentVehicle.get(), &b.root->transform());  // entered last

  button->PressEnter();
  frame();
  EXPECT_FALSE(a.enter->isDriving());  // A polls first and takes the press
  EXPECT_TRUE(b.enter->isDriving());
  // Leaving clears the current vehicle only if it is the one being left; otherwise B would be
  // driven without being current.
  EXPECT_EQ(EnterVehicle::currentVehicle.get(), &b.root->transform());  // leaving A leaves B current
}

TEST_F(Possession, EStillActsAtTimeScaleZero) {
  Vehicle v = makeVehicle("Buggy", {0, 0, 0});
  frame();
  playerEnters(v);
  // Possession is polled per frame and does not wait for game time or a physics step, so a paused
  // game still lets the player in.
  world.setTimeScale(0);
  pressE();
  EXPECT_TRUE(v.enter->isDriving());
}

TEST_F(Possession, OnlyThePlayersOwnColliderCountsInTheVolume) {
  Vehicle v = makeVehicle("Buggy", {0, 0, 0});
  // A child of the player with a collider of its own, which must count neither on entry nor on
  // exit. Otherwise a hand leaving the volume would end the player's stay while the body is still
  // inside.
  auto& hand = make("Hand", player);
  auto& handCollider = hand.addComponent<SphereCollider>();
  frame();
  v.enter->onTriggerEntry(handCollider);
  EXPECT_FALSE(v.enter->isPlayerInside());
  EXPECT_FALSE(logs.contains("PERTO DO VEICULO"));
  playerEnters(v);
  EXPECT_TRUE(v.enter->isPlayerInside());
  v.enter->onTriggerExit(handCollider);
  EXPECT_TRUE(v.enter->isPlayerInside());
  v.enter->onTriggerExit(*playerCollider);
  EXPECT_FALSE(v.enter->isPlayerInside());
  EXPECT_TRUE(logs.contains("LONGE DO VEICULO: Buggy"));
}

TEST_F(Possession, AGunSwitchWithEmptyReferencesGivesNoGunEvenWithOneOnTheVehicle) {
  Vehicle v = makeVehicle("Buggy", {0, 0, 0});
  // With this component present, the guns it names replace the one found on the vehicle. Both of
  // its references are empty here, so v.gun stays off, whereas without the component the same gun
  // is switched on.
  auto& manager = v.root->addComponent<VehicleCombatManager>();
  frame();
  playerEnters(v);
  pressE();
  EXPECT_TRUE(manager.playerControlling);
  EXPECT_FALSE(v.gun->canShoot);
}

TEST_F(Possession, AGunSwitchSwitchesTheGunsItNamesWhereverTheyAre) {
  // Made without a gun on the root, so the two on the child can only be reached through the
  // manager's references.
  Vehicle v = makeVehicle("Buggy", {0, 0, 0}, false);
  auto& turret = make("Turret", v.root);
  auto& gun = turret.addComponent<CarWeapon>();
  auto& twin = turret.addComponent<DualCarWeapon>();
  auto& manager = v.root->addComponent<VehicleCombatManager>();
  manager.primaryWeapon = gun.ref<CarWeapon>();
  manager.dualPrimaryWeapon = twin.ref<DualCarWeapon>();
  // Set by hand so that the check after the first frame sees a real change from on to off.
  gun.canShoot = true;
  frame();
  EXPECT_FALSE(gun.canShoot);  // off from the first frame
  playerEnters(v);
  pressE();
  EXPECT_TRUE(gun.canShoot);
  EXPECT_TRUE(twin.canShoot);
  pressE();
  EXPECT_FALSE(gun.canShoot);
  EXPECT_FALSE(twin.canShoot);
}
