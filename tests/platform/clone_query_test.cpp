// Templates, clones and the scene queries.
#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/reflect.h"
#include "support/world_fixture.h"

using namespace plat;

namespace {

// Carries one reference of each kind that a clone has to sort out: to a transform, to an object,
// to a component and to a listener.
struct Gun : Component {
  PLAT_COMPONENT_BODY(Gun)
  static void describe(TypeBuilder<Gun>& t) {
    // Lists what the type system knows of a Gun. The counters and flags that the tests read back
    // are not listed here, and "Fire" is the name under which the listener below is bound.
    t.field("speed", &Gun::speed)
        .field("firePoint", &Gun::firePoint)
        .field("target", &Gun::target)
        .field("buddy", &Gun::buddy)
        .field("onShot", &Gun::onShot)
        .method("Fire", &Gun::Fire);
  }
  float speed = 60;
  Ref<Transform> firePoint;
  Ref<SceneObject> target;
  Ref<Gun> buddy;
  EventList onShot;
  int fired = 0;
  int createdSeen = 0;
  bool firePointAtCreate = false;
  // Notes whether firePoint already resolved when creation ran, which a test can't find out after
  // the clone call has returned.
  void onCreate() override { firePointAtCreate = static_cast<bool>(firePoint); }
  void Fire() { ++fired; }
};
PLAT_COMPONENT(Gun)

struct Tagged : Component {
  PLAT_COMPONENT_BODY(Tagged)
  int id = 0;
};
PLAT_COMPONENT(Tagged)

using Clones = vctest::WorldFixture;
using Queries = vctest::WorldFixture;

// Builds a two-object template whose gun refers to its own child, to itself and to its own method.
// The speed of 120 differs from the default 60, so a clone that merely got defaults would be
// noticed.
SceneObject& makeTemplate(World& w) {
  SceneObject& root = w.createDetachedObject("Tank", nullptr, true);
  SceneObject& muzzle = w.createDetachedObject("Muzzle", &root, true);
  muzzle.transform().setLocalPosition({0, 1, 2});
  auto& gun = static_cast<Gun&>(root.addComponent(std::make_unique<Gun>()));
  gun.speed = 120;
  gun.firePoint = muzzle.transform().ref();
  gun.buddy = gun.ref<Gun>();
  gun.onShot.addListener(gun, "Fire");
  return root;
}

}  // namespace

TEST_F(Clones, ATemplateIsNotLive) {
  SceneObject& t = makeTemplate(world);
  simulate(0.1);
  EXPECT_FALSE(t.isLive());
  EXPECT_FALSE(t.activeInHierarchy());
  EXPECT_TRUE(world.findAll<Gun>().empty());
  // The "@" at the front of a path leads to a template, which findAll doesn't return. The same
  // prefix comes back from path().
  EXPECT_EQ(world.findObject("@Tank/Muzzle"), &t.transform().child(0).object());
  EXPECT_EQ(t.path(), "@Tank");
}

TEST_F(Clones, ACloneCopiesFieldsAndPointsInnerReferencesAtItsOwnObjects) {
  SceneObject& t = makeTemplate(world);
  auto& outside = make("Outside");
  // The one reference that leads out of the template, set to contrast with firePoint and buddy,
  // which lead inside it.
  t.getComponent<Gun>()->target = outside.ref();

  // A turn of 90 degrees about Y takes local +Z to world +X. The muzzle's local (0, 1, 2) becomes
  // (2, 1, 0), and with the clone at (10, 0, 0) it ends up at (12, 1, 0).
  SceneObject& c = world.clone(t, {10, 0, 0}, Quat::euler(0, 90, 0));
  Gun* g = c.getComponent<Gun>();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(c.name(), "Tank(Clone)");
  EXPECT_EQ(g->speed, 120);
  // Creation ran inside the clone call, with the fields already in place.
  EXPECT_TRUE(g->firePointAtCreate);
  EXPECT_EQ(g->firePoint.get(), &c.transform().child(0));
  EXPECT_EQ(g->buddy.get(), g);
  EXPECT_EQ(g->target.get(), &outside);  // outside the template: unchanged
  // The listener was added for the template's gun. Only the clone's count may rise, so the clone's
  // list must hold a listener that points at the clone.
  g->onShot.invoke();
  EXPECT_EQ(g->fired, 1);
  EXPECT_EQ(t.getComponent<Gun>()->fired, 0);
  // The muzzle sits 2 m ahead of the clone, which faces +X.
  Vec3 mp = g->firePoint->position();
  EXPECT_NEAR(mp.x, 12, 1e-4);
  EXPECT_NEAR(mp.y, 1, 1e-4);
  EXPECT_NEAR(mp.z, 0, 1e-4);
  // Just the clone is counted; being cloned does not make the template live.
  EXPECT_EQ(world.findAll<Gun>().size(), 1u);
}

TEST_F(Clones, ACloneUnderAParentKeepsItsLocalPlacement) {
  SceneObject& t = makeTemplate(world);
  t.transform().setLocalPosition({0, 0, 5});
  auto& holder = make("Holder");
  holder.transform().setPosition({100, 0, 0});
  // This form of clone takes a parent and no placement. The template's local (0, 0, 5) is kept
  // under the holder at x = 100, which gives world x = 100 and z = 5.
  SceneObject& c = world.clone(t, &holder.transform());
  EXPECT_EQ(c.path(), "Holder/Tank(Clone)");
  EXPECT_NEAR(c.transform().position().x, 100, 1e-4);
  EXPECT_NEAR(c.transform().position().z, 5, 1e-4);
}

TEST_F(Clones, ACloneOfALiveObjectIsIndependent) {
  auto& o = make("Live");
  o.addComponent<Gun>().speed = 7;
  SceneObject& c = world.clone(o);
  // Written after the clone was made, so a field shared between the two would show up as 9 on the
  // original.
  c.getComponent<Gun>()->speed = 9;
  EXPECT_EQ(o.getComponent<Gun>()->speed, 7);
  EXPECT_EQ(world.findAll<Gun>().size(), 2u);
}

TEST_F(Queries, ChildrenAreSearchedDepthFirstWithTheObjectItselfFirst) {
  auto& root = make("R");
  auto& a = make("A", &root);
  auto& a1 = make("A1", &a);
  auto& b = make("B", &root);
  int id = 0;
  // The components are added in an order unlike the hierarchy's: B gets 1, A1 gets 2, R gets 3 and
  // A gets 4. A search that followed creation order would return 1, 2, 3, 4 and fail.
  for (SceneObject* o : {&b, &a1, &root, &a}) o->addComponent<Tagged>().id = ++id;
  b.setActive(false);

  auto ids = [](const std::vector<Tagged*>& v) {
    std::vector<int> out;
    for (auto* t : v) out.push_back(t->id);
    return out;
  };
  // root(3), A(4), A1(2), B(1)
  EXPECT_EQ(ids(root.getComponentsInChildren<Tagged>(true)), (std::vector<int>{3, 4, 2, 1}));
  EXPECT_EQ(ids(root.getComponentsInChildren<Tagged>(false)), (std::vector<int>{3, 4, 2}));
  EXPECT_EQ(root.getComponentInChildren<Tagged>()->id, 3);
  // The flag decides about the starting object as well: B is inactive, so its own component is
  // skipped unless inactive ones are asked for.
  EXPECT_EQ(b.getComponentInChildren<Tagged>(false), nullptr);
  EXPECT_EQ(b.getComponentInChildren<Tagged>(true)->id, 1);
}

TEST_F(Queries, ParentsAreSearchedUpwardFromTheObjectItself) {
  auto& root = make("R");
  auto& mid = make("M", &root);
  auto& leaf = make("L", &mid);
  root.addComponent<Tagged>().id = 1;
  // Neither L nor M has the component, so the search climbs two levels to R. Once L has its own,
  // that nearest one wins.
  EXPECT_EQ(leaf.getComponentInParent<Tagged>()->id, 1);
  leaf.addComponent<Tagged>().id = 2;
  EXPECT_EQ(leaf.getComponentInParent<Tagged>()->id, 2);
}

TEST_F(Queries, TheDescendantTestCountsTheObjectItself) {
  auto& root = make("R");
  auto& child = make("C", &root);
  EXPECT_TRUE(root.transform().isChildOf(root.transform()));
  EXPECT_TRUE(child.transform().isChildOf(root.transform()));
  EXPECT_FALSE(root.transform().isChildOf(child.transform()));
  EXPECT_EQ(&child.transform().root(), &root.transform());
  EXPECT_EQ(root.transform().find("C"), &child.transform());
  // A name that matches no child gives null, not an error.
  EXPECT_EQ(root.transform().find("X"), nullptr);
}

TEST_F(Queries, AllLiveComponentsOfATypeSkipInactiveObjectsInCreationOrder) {
  auto& a = make("A");
  auto& b = make("B");
  auto& c = make("C");
  // Components are added to C, A and B in turn, while the objects were made as A, B, C. The
  // expected 3, 1 shows that the order is that of the components, not of their objects.
  c.addComponent<Tagged>().id = 3;
  a.addComponent<Tagged>().id = 1;
  b.addComponent<Tagged>().id = 2;
  b.setActive(false);
  auto all = world.findAll<Tagged>();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->id, 3);
  EXPECT_EQ(all[1]->id, 1);
  world.remove(c);
  // The count is read only after a frame has run, so the test leaves open whether a removal takes
  // effect at once or during the frame.
  frame();
  EXPECT_EQ(world.findAll<Tagged>().size(), 1u);
}

TEST_F(Queries, ObjectsByTagAreTheActiveOnes) {
  auto& a = make("A");
  auto& b = make("B");
  a.setTag("Vehicle");
  b.setTag("Vehicle");
  b.setActive(false);
  EXPECT_EQ(world.findWithTag("Vehicle"), (std::vector<SceneObject*>{&a}));
  a.setTag("Other");
  // B still carries the tag but is inactive, and A lost it a line earlier, so the result is empty
  // without a frame in between.
  EXPECT_TRUE(world.findWithTag("Vehicle").empty());
  EXPECT_EQ(world.findFirstWithTag("Other"), &a);
}
