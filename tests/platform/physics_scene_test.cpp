// Physics components from scene files and clones: fields by their names,
// the "physics" section, and clones that join the world at their pose.
#include "platform/physics_step_fixture.h"
#include "platform/scene_file.h"
#include "support/world_fixture.h"

using namespace plat;

namespace {

using PhysicsScene = vcphys::PhysicsStepFixture;

// The tests below look only for a fragment of the returned message, so its other wording can
// change without breaking them.
std::string loadError(World& world, const std::string& text) { return vctest::loadErrorOf(world, text); }

}  // namespace

// One scene carries all the physics component types used here, then single fields are read back
// through the components' own getters or public members. A field name the loader misreads shows up
// as a wrong value on one of these lines.
TEST_F(PhysicsScene, SceneFilesSetEveryPhysicsFieldByName) {
  SceneLoader::loadString(world, R"({
    "physics": { "gravity": [0, -5, 0], "queriesHitTriggers": false, "ignoreLayerCollisions": [[8, 9]] },
    "objects": [
      { "name": "Car", "position": [0, 3, 0], "components": [
          { "type": "RigidBody", "mass": 1200, "drag": 0.1, "angularDrag": 0.5, "useGravity": true,
            "isKinematic": false, "interpolate": "Interpolate", "detectCollisions": true,
            "centerOfMass": [0, -0.2, 0], "freezeRotation": false },
          { "type": "BoxCollider", "center": [0, 0.5, 0], "size": [2, 1, 4], "isTrigger": false,
            "friction": 0.3, "bounciness": 0.1 } ],
        "children": [
          { "name": "Wheel", "position": [0.8, 0, 1.4], "components": [
              { "type": "WheelCollider", "radius": 0.35, "suspensionDistance": 0.2, "spring": 30000,
                "damper": 4000, "targetPosition": 0.4, "mass": 25, "center": [0, 0.1, 0] } ] },
          { "name": "Zone", "components": [
              { "type": "SphereCollider", "radius": 3, "isTrigger": true } ] },
          { "name": "Aerial", "components": [
              { "type": "CapsuleCollider", "radius": 0.1, "height": 1.5, "direction": 2, "center": [0, 1, 0] } ] } ] },
      { "name": "Player", "components": [
          { "type": "CharacterController", "center": [0, 0.9, 0], "radius": 0.4, "height": 1.8,
            "stepOffset": 0.25, "slopeLimit": 50, "skinWidth": 0.05 } ] },
      { "name": "Terrain", "components": [
          { "type": "HeightFieldCollider", "width": 1, "depth": 1, "cellSize": 10, "heights": [0, 0, 0, 0] } ] },
      { "name": "Rock", "components": [
          { "type": "MeshCollider", "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "triangles": [0, 1, 2] } ] } ] })",
                          "physics.json");
  EXPECT_EQ(physics->gravity(), Vec3(0, -5, 0));
  EXPECT_FALSE(physics->queriesHitTriggers());
  // The file lists the pair as [8, 9] and the check asks for (9, 8), so an ignored pair has to
  // hold in both orders.
  EXPECT_FALSE(physics->layersCollide(9, 8));
  auto* car = world.findObject("Car");
  auto& rb = *car->getComponent<RigidBody>();
  EXPECT_TRUE(rb.isSimulated());
  EXPECT_EQ(rb.mass(), 1200);
  EXPECT_FLOAT_EQ(rb.drag(), 0.1f);
  EXPECT_FLOAT_EQ(rb.angularDrag(), 0.5f);
  EXPECT_EQ(rb.interpolation(), Interpolation::Interpolate);
  // The box is centred at 0.5 above the origin, so a centre of mass at -0.2 can't have been worked
  // out from it: the value has to come from the file.
  EXPECT_EQ(rb.centerOfMass(), Vec3(0, -0.2f, 0));
  auto& box = *car->getComponent<BoxCollider>();
  EXPECT_EQ(box.size(), Vec3(2, 1, 4));
  EXPECT_FLOAT_EQ(box.friction(), 0.3f);
  EXPECT_FLOAT_EQ(box.bounciness(), 0.1f);
  auto& wheel = *world.findObject("Car/Wheel")->getComponent<WheelCollider>();
  EXPECT_FLOAT_EQ(wheel.radius, 0.35f);
  EXPECT_FLOAT_EQ(wheel.targetPosition, 0.4f);
  EXPECT_EQ(wheel.center, Vec3(0, 0.1f, 0));
  EXPECT_TRUE(world.findObject("Car/Zone")->getComponent<SphereCollider>()->isTrigger());
  EXPECT_EQ(world.findObject("Car/Aerial")->getComponent<CapsuleCollider>()->direction(), 2);
  // Aerial has no rigid body of its own. Its collider has to attach to the one on its parent, Car,
  // as the parts of a compound body do.
  EXPECT_EQ(world.findObject("Car/Aerial")->getComponent<Collider>()->attachedRigidBody(), &rb);
  auto& cc = *world.findObject("Player")->getComponent<CharacterController>();
  EXPECT_FLOAT_EQ(cc.height(), 1.8f);
  EXPECT_FLOAT_EQ(cc.slopeLimit, 50);
  EXPECT_EQ(world.findObject("Terrain")->getComponent<HeightFieldCollider>()->cellSize(), 10);
  // The count is of indices, not of triangles: [0, 1, 2] is a single triangle and gives 3.
  EXPECT_EQ(world.findObject("Rock")->getComponent<MeshCollider>()->triangles().size(), 3u);
  // Every kind is found as a collider.
  EXPECT_EQ(world.findAll<Collider>().size(), 6u);
  // Left out, the centre of mass stays automatic.
  SceneLoader::loadString(world, R"({"objects": [{"name": "Crate", "components": [
      {"type": "RigidBody"}, {"type": "BoxCollider", "center": [0, 2, 0]}]}]})", "crate.json");
  auto& crate = *world.findObject("Crate")->getComponent<RigidBody>();
  EXPECT_TRUE(crate.automaticCenterOfMass());
  // No frame has run since the load, so the transforms and shapes are synced by hand before the
  // centre is read. The crate's only collider is centred at (0, 2, 0), and the automatic centre of
  // mass must land there.
  physics->syncTransforms();
  EXPECT_NEAR((crate.centerOfMass() - Vec3(0, 2, 0)).length(), 0, 1e-5f);
}

TEST_F(PhysicsScene, ABadPhysicsSectionIsNamed) {
  // Gravity needs three numbers and gets two. The message must name the section the mistake is in.
  EXPECT_NE(loadError(world, R"({"physics": {"gravity": [0, 1]}})").find("physics"), std::string::npos);
  // Layer 3 is valid and 40 is not, so one bad member is enough to refuse the pair, and the
  // message states the allowed range.
  EXPECT_NE(loadError(world, R"({"physics": {"ignoreLayerCollisions": [[3, 40]]}})").find("0..31"),
            std::string::npos);
  // An unknown key is an error that names the key, so a misspelt setting can't be passed over in
  // silence.
  EXPECT_NE(loadError(world, R"({"physics": {"wind": 3}})").find("wind"), std::string::npos);
  // Huge layer numbers are refused, not wrapped into the range; a gravity
  // that a float cannot hold is refused, not turned into infinity.
  EXPECT_NE(loadError(world, R"({"physics": {"ignoreLayerCollisions": [[4294967305, 9]]}})").find("0..31"),
            std::string::npos);
  // Both huge values are 9 away from a multiple of 2^32: 4294967296 + 9 above, and -4294967296 + 9
  // here. Cut to 32 bits, either would become the valid layer 9, so the range has to be checked on
  // the full number.
  EXPECT_NE(loadError(world, R"({"physics": {"ignoreLayerCollisions": [[-4294967287, 9]]}})").find("0..31"),
            std::string::npos);
  // The largest float is about 3.4e38, so -1e39 fits a double but not a float.
  EXPECT_NE(loadError(world, R"({"physics": {"gravity": [0, -1e39, 0]}})").find("out of the range of a float"),
            std::string::npos);
}

TEST_F(PhysicsScene, AClonedProjectileJoinsTheWorldAtItsPoseInsideTheCloneCall) {
  SceneLoader::loadString(world, R"({
    "templates": [ { "name": "Shot", "components": [
        { "type": "RigidBody", "mass": 0.2, "useGravity": false },
        { "type": "SphereCollider", "radius": 0.15 } ] } ],
    "objects": [ { "name": "Wall", "position": [0, 0, 20], "components": [
        { "type": "BoxCollider", "size": [10, 10, 1] } ] } ] })",
                          "shots.json");
  SceneObject* shotTemplate = world.findTemplate("Shot");
  ASSERT_NE(shotTemplate, nullptr);
  EXPECT_FALSE(shotTemplate->getComponent<RigidBody>()->isSimulated());  // templates have no physics
  // The log sits on the wall, so it records the name of the other collider's object, which is the
  // clone's.
  auto& wallLog = listen(*world.findObject("Wall"));
  // No frame runs between this call and the raycast below, so the body and its collider must be in
  // the physics world by the time clone returns.
  SceneObject& shot = world.clone(*shotTemplate, {0, 0, 5}, Quat::lookRotation({0, 0, 1}));
  auto& rb = *shot.getComponent<RigidBody>();
  ASSERT_TRUE(rb.isSimulated());
  EXPECT_EQ(rb.mass(), 0.2f);
  EXPECT_EQ(rb.position(), Vec3(0, 0, 5));
  // Seen by queries straight away, at the clone's pose.
  RaycastHit hit;
  ASSERT_TRUE(physics->raycast({0, 0, 0}, {0, 0, 1}, 30, &hit));
  EXPECT_EQ(hit.collider, shot.getComponent<Collider>());
  // The sphere's centre is 5 away and its radius is 0.15, so the ray meets it at 5 - 0.15 = 4.85.
  // The wall's near face, at 19.5, lies behind it on the same ray.
  EXPECT_NEAR(hit.distance, 4.85f, 1e-3f);
  // Fast enough to cross the wall's thickness in one step: it still hits.
  rb.setVelocity({0, 0, 120});
  // The shot has about 14.5 units to go, roughly 0.12 s at this speed, so half a second covers the
  // impact and what follows it.
  seconds(0.5);
  EXPECT_EQ(wallLog.events, std::vector<std::string>{"contact Shot(Clone)"});
  // The wall's centre plane is at z = 20. Ending short of it shows that the shot was stopped and
  // did not come out on the far side.
  EXPECT_LT(shot.transform().position().z, 20);
}
