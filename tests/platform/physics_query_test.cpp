// Ray casts and sphere overlaps: layer masks, trigger filters, one hit per
// collider, and what queries see of moved transforms.
#include <algorithm>

#include "platform/physics_step_fixture.h"

using namespace plat;

namespace {

// Shared scene for the query tests. Measured along the ray, the near faces lie at 4.5 (wall), 9
// (crate) and 14 (zone), and nothing fills the stretch from 11 to 14; the ray lengths and sphere
// sizes below are chosen against these numbers, so moving or resizing a piece changes what the
// tests expect.
class PhysicsQueries : public vcphys::PhysicsStepFixture {
 protected:
  // Along +X from the origin: a static wall at x = 5 (layer 0), a body at
  // x = 10 (layer 3) and a trigger at x = 15 (layer 0).
  void SetUp() override {
    PhysicsStepFixture::SetUp();
    // The crate has a body, so with gravity on it would drop out of the ray's path.
    physics->setGravity({});
    wall = &makeBox({5, 0, 0}, {1, 4, 4}, 0, "Wall");
    crate = &makeBox({10, 0, 0}, {2, 2, 2}, 1, "Crate");
    crate->setLayer(3);
    zone = &makeTrigger({15, 0, 0}, {2, 2, 2}, "Zone");
    steps(1);
  }

  // Sorts its own copy by distance, so expected lists read outward from the ray's origin and the
  // tests don't depend on the order in which hits are returned. Repeats are kept, so a collider
  // reported twice makes a comparison fail.
  static std::vector<std::string> names(std::vector<RaycastHit> hits) {
    std::sort(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.distance < b.distance; });
    std::vector<std::string> out;
    for (auto& h : hits) out.push_back(h.collider->object().name());
    return out;
  }
  // Overlaps carry no distance, so these names are sorted alphabetically and expected lists must
  // be written that way.
  static std::vector<std::string> names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (auto* c : cs) out.push_back(c->object().name());
    std::sort(out.begin(), out.end());
    return out;
  }

  SceneObject* wall = nullptr;
  SceneObject* crate = nullptr;
  SceneObject* zone = nullptr;
};

using Names = std::vector<std::string>;

}  // namespace

TEST_F(PhysicsQueries, RaycastAllFiltersByLayerMaskAndTriggerChoice) {
  struct Case {
    const char* what;
    uint32_t mask;
    TriggerQuery triggers;
    bool globalHitsTriggers;
    Names expected;
  };
  // The first two rows set the global switch against the explicit choice: Ignore leaves the zone
  // out though the switch is on, and Collide includes it though the switch is off. Only UseGlobal
  // follows the switch.
  const Case cases[] = {
      {"everything, triggers ignored", kAllLayers, TriggerQuery::Ignore, true, {"Wall", "Crate"}},
      {"everything, triggers collide", kAllLayers, TriggerQuery::Collide, false, {"Wall", "Crate", "Zone"}},
      {"global setting on", kAllLayers, TriggerQuery::UseGlobal, true, {"Wall", "Crate", "Zone"}},
      {"global setting off", kAllLayers, TriggerQuery::UseGlobal, false, {"Wall", "Crate"}},
      {"layer 3 only", layerBit(3), TriggerQuery::Collide, true, {"Crate"}},
      {"all but layer 3", ~layerBit(3), TriggerQuery::Collide, true, {"Wall", "Zone"}},
      {"no layer", 0, TriggerQuery::Collide, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    physics->setQueriesHitTriggers(c.globalHitsTriggers);
    EXPECT_EQ(names(physics->raycastAll({0, 0, 0}, {1, 0, 0}, 100, c.mask, c.triggers)), c.expected);
  }
}

TEST_F(PhysicsQueries, RaycastHitsCarryPointNormalDistanceAndBody) {
  // The direction has length 2, yet the distances below are 4.5 and 9, in world units and not in
  // multiples of the direction.
  auto hits = physics->raycastAll({0, 0, 0}, {2, 0, 0}, 100, kAllLayers, TriggerQuery::Ignore);
  ASSERT_EQ(hits.size(), 2u);
  std::sort(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.distance < b.distance; });
  EXPECT_NEAR(hits[0].distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hits[0].point.x, 4.5f, 1e-3f);
  EXPECT_NEAR(hits[0].normal.x, -1, 1e-4f);  // facing the ray's origin
  EXPECT_EQ(hits[0].rigidBody, nullptr);
  EXPECT_EQ(hits[0].transform(), &wall->transform());
  EXPECT_NEAR(hits[1].distance, 9, 1e-3f);
  EXPECT_EQ(hits[1].rigidBody, crate->getComponent<RigidBody>());
  // Short rays stop short; the nearest-hit form takes the wall.
  EXPECT_EQ(physics->raycastAll({0, 0, 0}, {1, 0, 0}, 4).size(), 0u);
  RaycastHit nearest;
  ASSERT_TRUE(physics->raycast({0, 0, 0}, {1, 0, 0}, 100, &nearest));
  EXPECT_EQ(nearest.collider, wall->getComponent<Collider>());
  EXPECT_FALSE(physics->raycast({0, 0, 0}, {-1, 0, 0}, 100));
}

TEST_F(PhysicsQueries, ARayThroughAMeshHitsItOnceAtItsNearSide) {
  // A closed cube mesh: a ray through it crosses two of its faces.
  auto& o = makeAt("Mesh", {0, 0, 30});
  const std::vector<Vec3> v = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                               {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
  // In each triangle the cross product of its edges, (b - a) × (c - a), points into the cube; keep
  // that order when editing. The two triangles of the near face share the diagonal from vertex 0
  // to vertex 2, which the ray at x = 0, y = 0 meets exactly, so even that face alone could yield
  // two hits if triangles were reported singly.
  const std::vector<int> t = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                              3, 2, 6, 3, 6, 7, 0, 3, 7, 0, 7, 4, 1, 5, 6, 1, 6, 2};
  o.addComponent<MeshCollider>().setMesh(v, t);
  auto hits = physics->raycastAll({0, 0, 20}, {0, 0, 1}, 100);
  ASSERT_EQ(hits.size(), 1u);
  // The near face is at z = 30 - 1 = 29, and the ray starts at 20.
  EXPECT_NEAR(hits[0].distance, 9, 1e-3f);
  EXPECT_NEAR(hits[0].normal.z, -1, 1e-4f);
}

TEST_F(PhysicsQueries, OverlapSphereFindsEachColliderOnceWithTheSameFilters) {
  auto& cart = makeAt("Cart", {10, 5, 0});
  cart.addComponent<RigidBody>();
  makeAt("PartA", {-0.5f, 0, 0}, &cart).addComponent<SphereCollider>().setRadius(0.4f);
  makeAt("PartB", {0.5f, 0, 0}, &cart).addComponent<SphereCollider>().setRadius(0.4f);
  // The parts share one body but are listed separately: the result is per collider, not per body.
  EXPECT_EQ(names(physics->overlapSphere({10, 5, 0}, 1)), (Names{"PartA", "PartB"}));
  // The sphere spans x = 11 to 14, just touching the crate's far face and the zone's near one, and
  // touching counts as overlap.
  EXPECT_EQ(names(physics->overlapSphere({12.5f, 0, 0}, 1.5f)), (Names{"Crate", "Zone"}));
  EXPECT_EQ(names(physics->overlapSphere({12.5f, 0, 0}, 1.5f, kAllLayers, TriggerQuery::Ignore)), (Names{"Crate"}));
  EXPECT_EQ(names(physics->overlapSphere({12.5f, 0, 0}, 1.5f, ~layerBit(3))), (Names{"Zone"}));
  EXPECT_EQ(names(physics->overlapSphere({12.5f, 0, 0}, 0.2f)), Names{});  // in the gap
  // A sphere inside a collider overlaps it.
  EXPECT_EQ(names(physics->overlapSphere({5, 0, 0}, 0.1f)), (Names{"Wall"}));
}

TEST_F(PhysicsQueries, QueriesSeeMovedTransformsAfterASync) {
  wall->transform().setPosition({5, 0, 50});
  // A length of 7 reaches the wall at 4.5 but stops before the crate at 9, so only the wall can
  // appear.
  EXPECT_EQ(names(physics->raycastAll({0, 0, 0}, {1, 0, 0}, 7)), (Names{"Wall"}));  // not synced yet
  physics->syncTransforms();
  EXPECT_EQ(names(physics->raycastAll({0, 0, 0}, {1, 0, 0}, 7)), Names{});
  EXPECT_EQ(names(physics->raycastAll({0, 0, 50}, {1, 0, 0}, 7)), (Names{"Wall"}));
  // From here a query picks up the move by itself, with no syncTransforms call.
  physics->setAutoSyncTransforms(true);
  wall->transform().setPosition({5, 0, 0});
  EXPECT_EQ(names(physics->raycastAll({0, 0, 0}, {1, 0, 0}, 7)), (Names{"Wall"}));
}

TEST_F(PhysicsQueries, NewCollidersAreSeenAtOnceAndRemovedOnesAreNot) {
  auto& post = makeBox({2, 0, 0}, {0.5f, 2, 0.5f}, 1, "Post");
  // No step or sync comes between creation and query. The length of 3 keeps the wall at 4.5 out of
  // the result.
  EXPECT_EQ(names(physics->raycastAll({0, 0, 0}, {1, 0, 0}, 3)), (Names{"Post"}));
  post.setActive(false);
  EXPECT_EQ(names(physics->raycastAll({0, 0, 0}, {1, 0, 0}, 3)), Names{});
}

TEST_F(PhysicsQueries, BoundsFollowShapeScaleAndPose) {
  auto& o = makeAt("Scaled", {1, 2, 3});
  o.transform().setLocalScale({2, 1, 1});
  auto& box = o.addComponent<BoxCollider>();
  box.setSize({1, 2, 3});
  box.setCenter({0.5f, 0, 0});
  const Bounds b = box.bounds();
  // The local centre offset is scaled too: 1 + 0.5 × 2 = 2 along X. Extents are half sizes, so X
  // gives 1 × 2 / 2 = 1.
  EXPECT_NEAR((b.center - Vec3(2, 2, 3)).length(), 0, 1e-5f);
  EXPECT_NEAR((b.extents - Vec3(1, 1, 1.5f)).length(), 0, 1e-4f);
  // Turned a quarter about Y, the box's X and Z extents swap.
  o.transform().setRotation(Quat::euler(0, 90, 0));
  physics->syncTransforms();
  EXPECT_NEAR((box.bounds().extents - Vec3(1.5f, 1, 1)).length(), 0, 1e-3f);
  // The scaled box runs from 0 to 2 along its own X, which puts the object's position right on a
  // face; a point on the boundary is expected to count as inside.
  EXPECT_TRUE(box.bounds().contains(o.transform().position()));
}

TEST_F(PhysicsQueries, AHeightFieldStartsAtItsObjectAndRisesAsItsHeightsSay) {
  // 4 × 2 cells of 2 m; the height rises 0.5 m a cell along +X (a slope of 1 in 4).
  auto& o = makeAt("Terrain", {30, 0, 30});
  // One height per grid corner, not per cell: 5 × 3 = 15 values, with X running fastest.
  std::vector<float> heights;
  for (int z = 0; z <= 2; ++z)
    for (int x = 0; x <= 4; ++x) heights.push_back(0.5f * x);
  o.addComponent<HeightFieldCollider>().setGrid(4, 2, 2, heights);
  struct Case {
    float localX, localZ;
  };
  // Two points just inside opposite corners of the 8 × 4 m grid, and one between them.
  for (const Case& c : {Case{0.1f, 0.1f}, Case{3, 1}, Case{7.9f, 3.9f}}) {
    SCOPED_TRACE(c.localX);
    RaycastHit hit;
    ASSERT_TRUE(physics->raycast({30 + c.localX, 10, 30 + c.localZ}, {0, -1, 0}, 20, &hit));
    // 0.5 m of rise over a 2 m cell is 0.25 per metre, so localX = 3 gives a height of 0.75.
    EXPECT_NEAR(hit.point.y, 0.25f * c.localX, 1e-3f);
    EXPECT_NEAR((hit.normal - Vec3(-0.25f, 1, 0).normalised()).length(), 0, 1e-4f);
  }
  // Outside the grid there is nothing.
  EXPECT_FALSE(physics->raycast({29.5f, 10, 31}, {0, -1, 0}, 20));
  // X is within the grid here, but Z is half a metre past its far edge at 34.
  EXPECT_FALSE(physics->raycast({30.5f, 10, 34.5f}, {0, -1, 0}, 20));
}
