// Fall recovery: the walking player and "Vehicle"-tagged objects that drop
// below the death height are put back onto the map.
#include <string>

#include "platform/physics.h"
#include "player/game_over_manager.h"
#include "support/physics_fixture.h"

using namespace plat;

namespace {

// Drives the manager one frame at a time and checks where fallen objects end up, what state their
// bodies are in and what is logged. A test places a player or vehicles, may clear or move the
// respawn point, then advances the shared world with step() or steps(). A fallen player is back
// within the frame that sees it, while a vehicle's reset spans three frames: parked, handed back,
// finished. Frame counts are therefore exact, and one step more or less lands in another phase.
class FallRecovery : public vctest::PhysicsFixture {
 protected:
  static constexpr double kStep = 0.02;  // one physics step per frame

  SceneObject& respawn = make("RespawnPoint");
  GameOverManager& manager = make("GameOverManager").addComponent<GameOverManager>();

  void SetUp() override {
    PhysicsFixture::SetUp();
    // Pitched and rolled as well: only its heading is used.
    respawn.transform().setPositionAndRotation({5, 2, -3}, Quat::euler(20, 45, 10));
    manager.respawnPoint = respawn.transform().ref();
  }

  // The player has to exist before the first step, because the pose of that frame is kept as its
  // start. Each call also points manager.player at the new object, so only the latest one is
  // watched.
  SceneObject& makePlayer(Vec3 pos, Quat rot = Quat::identity(), bool withController = true) {
    SceneObject& p = make("Player");
    p.transform().setPositionAndRotation(pos, rot);
    if (withController) p.addComponent<CharacterController>().setHeight(1.8f);
    manager.player = p.transform().ref();
    return p;
  }

  // A tagged 1200 kg box vehicle, its body on itself, hovering where it is put.
  SceneObject& makeVehicle(const std::string& name, Vec3 pos) {
    SceneObject& v = make(name);
    v.setTag("Vehicle");
    // Tilted on all three axes, so a level pose later can only come from the reset.
    v.transform().setPositionAndRotation(pos, Quat::euler(30, 100, 60));
    auto& rb = v.addComponent<RigidBody>();
    rb.setMass(1200);
    // Without gravity a vehicle keeps exactly its given height, which allows EXPECT_EQ on
    // positions and a vehicle resting right on the limit. This lasts only until a reset, which
    // turns gravity on.
    rb.setUseGravity(false);
    v.addComponent<BoxCollider>().setSize({2, 1, 4});
    return v;
  }

  // At time scale 1 a call runs one physics step; at scale 0 the frame runs without one.
  void step() { world.runFrame(kStep); }
  void steps(int n) {
    for (int i = 0; i < n; ++i) step();
  }

  static void expectPose(const Transform& t, Vec3 position, Quat rotation, float tolerance = 1e-4f) {
    EXPECT_LT(distance(t.position(), position), tolerance) << "at " << t.object().name();
    EXPECT_LT(angle(t.rotation(), rotation), 0.01f) << "at " << t.object().name();
  }
};

// One way of being low: shown is the player's active state during the check, fallen whether it
// must be put back.
struct PlayerFallCase {
  const char* name;
  float height;
  bool withController;
  bool shown;
  bool fallen;
};

class FallRecoveryPlayer : public FallRecovery, public ::testing::WithParamInterface<PlayerFallCase> {};

}  // namespace

TEST_P(FallRecoveryPlayer, AWalkingPlayerBelowTheDeathHeightGoesHalfAMetreAboveTheRespawnPointAtItsHeading) {
  const PlayerFallCase& c = GetParam();
  SceneObject& player = makePlayer({0, 1, 0}, Quat::euler(0, 170, 0), c.withController);
  // Lets the manager see the player above the limit first, with a start pose unlike the respawn
  // pose, so the result shows which of the two was used.
  step();
  player.transform().setPosition({40, c.height, -7});
  player.setActive(c.shown);
  step();
  if (!c.fallen) {
    EXPECT_EQ(player.transform().position(), Vec3(40, c.height, -7));
    EXPECT_FALSE(logs.contains("Player voltou para o mapa."));
    return;
  }
  // Height 2 plus 0.5 gives 2.5. Of the respawn point's 20, 45 and 10 degrees only the 45 of
  // heading is left, and the player's own 170 is dropped.
  expectPose(player.transform(), {5, 2.5f, -3}, Quat::euler(0, 45, 0));
  // Comparing the whole log also rules out a second return and any complaint about a missing
  // controller.
  EXPECT_EQ(logs.entries(), (std::vector<CaptureSink::Entry>{{LogLevel::info, "Player voltou para o mapa."}}));
  // Null in the case without a controller. Otherwise it must be enabled again after the move, or
  // the player would come back unable to walk.
  if (auto* controller = player.getComponent<CharacterController>()) {
    EXPECT_TRUE(controller->enabled());
  }
}

// The limit is -20 and does not itself count as fallen: -20.01 returns, -20 stays. A hidden player
// is still put back, unlike an inactive vehicle.
INSTANTIATE_TEST_SUITE_P(
    Cases, FallRecoveryPlayer,
    ::testing::Values(PlayerFallCase{"JustBelow", -20.01f, true, true, true},
                      PlayerFallCase{"ExactlyAtTheDeathHeight", -20, true, true, false},
                      PlayerFallCase{"Above", -19, true, true, false},
                      PlayerFallCase{"FarBelow", -500, true, true, true},
                      PlayerFallCase{"HiddenWhileDriving", -30, true, false, true},
                      PlayerFallCase{"WithoutACharacterController", -30, false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The fallback is the stored start pose as it was: no half metre is added, and the pitch of 10 and
// roll of 5 survive, hence the exact comparisons.
TEST_F(FallRecovery, WithoutARespawnPointThePlayerGoesBackToItsExactStartPose) {
  manager.respawnPoint.reset();
  const Quat start = Quat::euler(10, 30, 5);
  SceneObject& player = makePlayer({1, 2, 3}, start);
  step();
  player.transform().setPositionAndRotation({60, -25, 60}, Quat::euler(0, 200, 0));
  step();
  EXPECT_EQ(player.transform().position(), Vec3(1, 2, 3));
  EXPECT_EQ(player.transform().rotation(), start);
  EXPECT_TRUE(logs.contains("Player voltou para o mapa."));
  // The start pose is the one of the first frame, whatever happened since.
  player.transform().setPosition({0, 0, 0});
  step();
  // A second fall from another place. Coming back to (1, 2, 3) and not to the origin shows that a
  // return neither replaces nor uses up the start pose.
  player.transform().setPosition({0, -21, 0});
  step();
  EXPECT_EQ(player.transform().position(), Vec3(1, 2, 3));
}

TEST_F(FallRecovery, AFallenVehicleIsParkedMovedAboveTheRespawnPointAndHandedBackOverTwoPhysicsSteps) {
  SceneObject& buggy = makeVehicle("Buggy", {0, 0, 0});
  auto& rb = *buggy.getComponent<RigidBody>();
  // An ordinary frame at height 0, so that the next one is the first to see the vehicle below.
  step();
  buggy.transform().setPosition({80, -20.5f, 12});
  rb.setVelocity({3, -20, 1});
  rb.setAngularVelocity({1, 2, 3});
  // Height 2 plus 1 gives 3, twice the lift a player gets.
  const Vec3 target(5, 3, -3);
  const Quat level = Quat::euler(0, 45, 0);

  // The frame that sees it below: parked at once, at rest, touching nothing.
  step();
  EXPECT_TRUE(manager.isResetting(buggy));
  expectPose(buggy.transform(), target, level);
  EXPECT_TRUE(rb.isKinematic());
  EXPECT_FALSE(rb.detectCollisions());
  EXPECT_EQ(rb.velocity(), Vec3::zero());
  EXPECT_EQ(rb.angularVelocity(), Vec3::zero());

  // After the next physics step: a dynamic body again, with gravity, still at rest.
  step();
  EXPECT_TRUE(manager.isResetting(buggy));
  EXPECT_FALSE(rb.isKinematic());
  EXPECT_TRUE(rb.detectCollisions());
  // makeVehicle turned gravity off, so the reset switches it on rather than restoring the earlier
  // setting.
  EXPECT_TRUE(rb.useGravity());
  // Zero although gravity is on: the hand-back follows this frame's physics step, so gravity has
  // not acted yet.
  EXPECT_EQ(rb.velocity(), Vec3::zero());
  // A sleeping body is not simulated and would hang at height 3.
  EXPECT_FALSE(rb.isSleeping());
  expectPose(buggy.transform(), target, level);
  EXPECT_FALSE(logs.contains("Veículo voltou"));

  // After one more, watched again.
  step();
  EXPECT_FALSE(manager.isResetting(buggy));
  EXPECT_EQ(logs.entries(),
            (std::vector<CaptureSink::Entry>{{LogLevel::info, "Veículo voltou com física ativada: Buggy"}}));
  // Falling under gravity from 1 m up, nowhere near the death height.
  steps(10);
  // Ten steps are 0.2 s of falling, too short to reach -20, so no second reset can add to the log
  // count.
  EXPECT_LT(buggy.transform().position().y, 3);
  EXPECT_EQ(logs.count("Veículo voltou"), 1u);
}

TEST_F(FallRecovery, OnlyActiveTaggedObjectsStrictlyBelowAreResetEachByItsOwnRoutineInSearchOrder) {
  SceneObject& first = makeVehicle("First", {0, -30, 0});
  SceneObject& second = makeVehicle("Second", {10, -25, 0});
  SceneObject& atLimit = makeVehicle("AtLimit", {20, -20, 0});
  SceneObject& parked = makeVehicle("Parked", {30, -40, 0});
  // Inactive and 20 m below the limit, yet left alone: for vehicles the height check covers active
  // objects only.
  parked.setActive(false);
  SceneObject& rock = makeVehicle("Rock", {40, -40, 0});
  rock.setTag("Untagged");
  step();
  EXPECT_TRUE(manager.isResetting(first));
  EXPECT_TRUE(manager.isResetting(second));
  // Both parked at the one respawn place (handed back, they push each other apart).
  expectPose(first.transform(), {5, 3, -3}, Quat::euler(0, 45, 0));
  expectPose(second.transform(), {5, 3, -3}, Quat::euler(0, 45, 0));
  steps(3);
  // Both resets start in one frame and finish in one frame, so neither waits for the other and the
  // lines keep the search order.
  EXPECT_EQ(logs.lines(), (std::vector<std::string>{"Veículo voltou com física ativada: First",
                                                    "Veículo voltou com física ativada: Second"}));
  EXPECT_EQ(atLimit.transform().position(), Vec3(20, -20, 0));
  EXPECT_EQ(parked.transform().position(), Vec3(30, -40, 0));
  EXPECT_EQ(rock.transform().position(), Vec3(40, -40, 0));
}

TEST_F(FallRecovery, AVehicleStillBelowAfterItsResetIsResetAgain) {
  // The target becomes -40 + 1 = -39, still below -20, so every reset ends in another fall.
  respawn.transform().setPosition({0, -40, 0});  // a respawn point under the map
  SceneObject& buggy = makeVehicle("Buggy", {0, -30, 0});
  // Frame 1 parks the vehicle, frame 2 hands it back, frame 3 finishes and parks it again.
  steps(1 + 2);
  // Its reset ends in the physics step, and the same frame's check starts the next.
  EXPECT_EQ(logs.count("Veículo voltou com física ativada: Buggy"), 1u);
  EXPECT_TRUE(manager.isResetting(buggy));
  // The frame that finished the first reset was already the first of the second, so two more are
  // enough: the log lines come in frames 3 and 5.
  steps(2);
  EXPECT_EQ(logs.count("Veículo voltou com física ativada: Buggy"), 2u);
}

TEST_F(FallRecovery, WithoutARespawnPointAFallenVehicleStaysAndTheWarningComesEveryFrame) {
  manager.respawnPoint.reset();
  SceneObject& buggy = makeVehicle("Buggy", {0, -30, 0});
  SceneObject& other = makeVehicle("Other", {5, -30, 0});
  steps(4);
  // Each vehicle warns for itself in each frame: 2 x 4 = 8.
  EXPECT_EQ(logs.count(LogLevel::warning, "RespawnPoint não foi conectado no GameOverManager."), 8u);
  EXPECT_EQ(logs.entries().size(), 8u);
  EXPECT_EQ(buggy.transform().position(), Vec3(0, -30, 0));
  EXPECT_FALSE(manager.isResetting(buggy));
  // The missing respawn point has to be noticed before the body is changed, or the vehicle would
  // stay kinematic with no routine to hand it back.
  EXPECT_FALSE(buggy.getComponent<RigidBody>()->isKinematic());
  EXPECT_FALSE(manager.isResetting(other));
}

TEST_F(FallRecovery, ATaggedObjectWithoutABodyOnItselfIsReportedEveryFrameAndLeftWhereItIs) {
  SceneObject& wreck = make("Wreck");
  wreck.setTag("Vehicle");
  wreck.transform().setPosition({0, -30, 0});
  SceneObject& chassis = make("Chassis", &wreck);
  chassis.addComponent<RigidBody>().setUseGravity(false);  // on a child: not the vehicle's own
  chassis.addComponent<BoxCollider>();
  steps(3);
  // No reset begins, so nothing marks the object as handled and each of the three frames reports
  // it once.
  EXPECT_EQ(logs.count(LogLevel::error, "O veículo Wreck não possui Rigidbody no objeto principal."), 3u);
  EXPECT_EQ(wreck.transform().position(), Vec3(0, -30, 0));
  EXPECT_FALSE(manager.isResetting(wreck));
}

TEST_F(FallRecovery, AtTimeScaleZeroAStartedResetStaysParkedUntilTimeRuns) {
  SceneObject& buggy = makeVehicle("Buggy", {0, -30, 0});
  auto& rb = *buggy.getComponent<RigidBody>();
  step();
  ASSERT_TRUE(manager.isResetting(buggy));
  world.setTimeScale(0);
  // The routine waits for physics steps, not frames, so 50 frames without a step leave it at its
  // first wait.
  steps(50);
  EXPECT_TRUE(manager.isResetting(buggy));
  EXPECT_TRUE(rb.isKinematic());
  EXPECT_FALSE(rb.detectCollisions());
  world.setTimeScale(1);
  // One step hands the body back and the next finishes, the same two as without a pause.
  steps(2);
  EXPECT_FALSE(manager.isResetting(buggy));
  EXPECT_FALSE(rb.isKinematic());
  EXPECT_TRUE(logs.contains("Veículo voltou com física ativada: Buggy"));
}

TEST_F(FallRecovery, AVehicleRemovedWhileParkedEndsItsResetQuietly) {
  // One goes before its body is handed back, the other before its reset ends.
  SceneObject& early = makeVehicle("Early", {0, -30, 0});
  SceneObject& late = makeVehicle("Late", {5, -30, 0});
  SceneObject& other = makeVehicle("Other", {10, 0, 0});
  step();
  ASSERT_TRUE(manager.isResetting(early));
  ASSERT_TRUE(manager.isResetting(late));
  world.removeImmediately(early);
  step();
  world.removeImmediately(late);
  steps(3);
  // The routine has two waits, and the vehicle can vanish during either. It must then end without
  // touching the body, and a count of zero shows that neither routine is left waiting.
  EXPECT_EQ(world.routineCount(), 0u);
  EXPECT_FALSE(logs.contains("Veículo voltou"));
  // The manager goes on watching what is left.
  other.transform().setPosition({10, -30, 0});
  // Park, hand back, finish: the removed vehicles do not disturb a later reset, and the log holds
  // this one line alone.
  steps(3);
  EXPECT_EQ(logs.lines(), std::vector<std::string>{"Veículo voltou com física ativada: Other"});
}
