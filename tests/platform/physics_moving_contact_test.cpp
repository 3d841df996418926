// Shots that reach a moving target: the contact begins in the step the shot
// arrives, whether the target rests, flees along the line of fire, crosses
// it, or is carried by moves; and a shot that stays against the target
// begins its contact once.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics_step_fixture.h"

using namespace plat;

namespace {

// What one shot heard.
struct ShotRecord {
  int arrivalStep = -1;  // the step in which its straight path reaches the target
  int firstHitStep = -1;
  int hits = 0;
  bool hitSomethingElse = false;
};

// Records the shot's contacts with the target; a removed shot goes away at
// the end of the frame, as game projectiles do.
struct ShotProbe : Component {
  PLAT_COMPONENT_BODY(ShotProbe)
  ShotRecord* record = nullptr;
  const int* clock = nullptr;
  bool removeOnHit = true;
  void onContactBegin(const Contact& c) override {
    if (c.otherCollider->object().name() != "Target") {
      record->hitSomethingElse = true;
      return;
    }
    if (record->hits++ == 0) record->firstHitStep = *clock;
    if (removeOnHit) world().remove(object());
  }
};

enum class Drive { None, KinematicMoves, DynamicMoves, Velocity };

struct TargetCase {
  const char* name;
  Drive drive;
  Vec3 velocity;  // m/s; the shots fly along +Z
};

constexpr float kShotSpeed = 120;   // m/s
constexpr float kShotRadius = 0.15f;
constexpr float kTargetHalfLength = 2;  // along Z: a 2 × 1 × 4 box

using NearMisses = vcphys::PhysicsStepFixture;

class MovingTargetContacts : public vcphys::PhysicsStepFixture,
                             public ::testing::WithParamInterface<TargetCase> {};

}  // namespace

TEST_P(MovingTargetContacts, EveryShotThatReachesTheTargetHitsAtOnceAndAStayingShotHitsOnce) {
  const TargetCase& tc = GetParam();
  physics->setGravity({});
  SceneObject& target = makeBox({0, 1, 0}, {2, 1, 4}, 1000, "Target");
  RigidBody& rb = body(target);
  if (tc.drive == Drive::KinematicMoves) rb.setKinematic(true);
  if (tc.drive == Drive::Velocity) rb.setVelocity(tc.velocity);
  steps(1);

  int clock = 0;
  std::vector<std::unique_ptr<ShotRecord>> shots;
  struct Flying {
    RigidBody* body;
    ShotRecord* record;
  };
  std::vector<Flying> flying;
  // Fired 25 m behind the target's rear face, led so that a crossing target
  // is met in the middle of that face.
  auto fire = [&](bool removeOnHit) {
    const Vec3 at = rb.position();
    const float gap = 25;
    const float flight = gap / (kShotSpeed - tc.velocity.z);
    const Vec3 from = {at.x + tc.velocity.x * flight, at.y, at.z - kTargetHalfLength - kShotRadius - gap};
    SceneObject& shot = makeSphere(from, kShotRadius, 0.2f, "Shot");
    body(shot).setUseGravity(false);
    body(shot).setVelocity({0, 0, kShotSpeed});
    auto& probe = shot.addComponent<ShotProbe>();
    shots.push_back(std::make_unique<ShotRecord>());
    probe.record = shots.back().get();
    probe.clock = &clock;
    probe.removeOnHit = removeOnHit;
    flying.push_back({&body(shot), shots.back().get()});
  };
  // Before each simulation: the target's drive, and the step in which each
  // unreported shot's path crosses the rear face (both at constant speed
  // until then).
  auto step = [&] {
    ++clock;
    if (tc.drive == Drive::KinematicMoves || tc.drive == Drive::DynamicMoves)
      rb.movePosition(rb.position() + tc.velocity * dt());
    const float rear = rb.position().z - kTargetHalfLength;
    for (const Flying& f : flying) {
      if (f.record->arrivalStep >= 0 || f.record->hits > 0) continue;
      const float front = f.body->position().z + kShotRadius;
      if (front + kShotSpeed * dt() >= rear + tc.velocity.z * dt()) f.record->arrivalStep = clock;
    }
  };

  // Phase 1: a volley every half second, each shot removed at its hit.
  for (int volley = 0; volley < 4; ++volley) {
    fire(true);
    steps(30, step);
    std::erase_if(flying, [](const Flying& f) { return f.record->hits > 0; });
  }
  // Phase 2: one shot that stays where it meets the target, watched for 2 s.
  fire(false);
  steps(120, step);

  for (size_t i = 0; i < shots.size(); ++i) {
    SCOPED_TRACE("shot " + std::to_string(i));
    const ShotRecord& s = *shots[i];
    ASSERT_GE(s.arrivalStep, 0) << "never reached the target";
    EXPECT_EQ(s.hits, 1);
    // The step it arrives or the next one (a fast shot is stopped short of
    // the face and found touching there one step later).
    EXPECT_GE(s.firstHitStep, s.arrivalStep);
    EXPECT_LE(s.firstHitStep, s.arrivalStep + 1);
    EXPECT_FALSE(s.hitSomethingElse);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Targets, MovingTargetContacts,
    ::testing::Values(TargetCase{"AtRest", Drive::None, {0, 0, 0}},
                      TargetCase{"KinematicAtRest", Drive::KinematicMoves, {0, 0, 0}},
                      // The scouts' 4 m/s and the enemies' usual 6 m/s.
                      TargetCase{"KinematicFleeingAt4", Drive::KinematicMoves, {0, 0, 4}},
                      TargetCase{"KinematicFleeingAt6", Drive::KinematicMoves, {0, 0, 6}},
                      TargetCase{"MovedFleeingAt4", Drive::DynamicMoves, {0, 0, 4}},
                      TargetCase{"MovedFleeingAt6", Drive::DynamicMoves, {0, 0, 6}},
                      TargetCase{"CoastingFleeingAt6", Drive::Velocity, {0, 0, 6}},
                      TargetCase{"KinematicCrossingAt6", Drive::KinematicMoves, {6, 0, 0}},
                      TargetCase{"MovedCrossingAt6", Drive::DynamicMoves, {6, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// A shot that passes close by, inside the distance at which the library
// already keeps contact points, never touched anything.
TEST_F(NearMisses, AShotThatOnlyComesNearReportsNoContact) {
  physics->setGravity({});
  SceneObject& target = makeBox({0, 1, 0}, {2, 1, 4}, 1000, "Target");
  auto& targetLog = listen(target);
  // Grazing slowly along the side face, 1 cm clear of it.
  SceneObject& shot = makeSphere({1 + kShotRadius + 0.01f, 1, -4}, kShotRadius, 0.2f, "Shot");
  body(shot).setUseGravity(false);
  body(shot).setVelocity({0, 0, 2});
  auto& shotLog = listen(shot);
  seconds(4);
  EXPECT_GT(shot.transform().position().z, 3.5f);  // went all the way past
  EXPECT_NEAR(shot.transform().position().x, 1 + kShotRadius + 0.01f, 1e-4f);
  EXPECT_TRUE(shotLog.events.empty());
  EXPECT_TRUE(targetLog.events.empty());
}
