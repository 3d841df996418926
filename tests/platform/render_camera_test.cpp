// Cameras: which one is the main camera, the list of all, and the
// conversions between world points and the screen.
#include <cmath>
#include <string>

#include "platform/camera.h"
#include "platform/render_world.h"
#include "support/world_fixture.h"

using namespace plat;

namespace {

// Compares axis by axis, so a failure shows which one is off. For screen and viewport points z is
// the depth in world units, not a pixel value.
void expectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class Cameras : public vctest::WorldFixture {
 protected:
  Camera& camera(const std::string& name, const std::string& tag = "Untagged") {
    SceneObject& o = make(name);
    o.setTag(tag);
    return o.addComponent<Camera>();
  }
};

TEST_F(Cameras, TheMainCameraIsTheFirstActiveAndEnabledOneTaggedMainCamera) {
  struct Case {
    const char* name;
    bool firstActive, firstEnabled;
    const char* secondTag;
    const char* expected;  // object name, or "" for none
  };
  const Case cases[] = {
      {"first tagged wins", true, true, "MainCamera", "First"},
      {"switched-off camera skipped", true, false, "MainCamera", "Second"},
      {"inactive object skipped", false, true, "MainCamera", "Second"},
      {"untagged never main", false, true, "Untagged", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own World, so cameras of an earlier case can't be picked.
    World w;
    SceneObject& first = w.createObject("First");
    first.setTag("MainCamera");
    first.addComponent<Camera>().setEnabled(c.firstEnabled);
    first.setActive(c.firstActive);
    SceneObject& other = w.createObject("Other");  // an untagged camera is in the list but never main
    other.addComponent<Camera>();
    SceneObject& second = w.createObject("Second");
    second.setTag(c.secondTag);
    second.addComponent<Camera>();
    // In the last case First is inactive and neither Other nor Second carries the tag, so the
    // answer is null, not some other usable camera.
    Camera* main = Camera::main(w);
    if (*c.expected == 0) {
      EXPECT_EQ(main, nullptr);
    } else {
      ASSERT_NE(main, nullptr);
      EXPECT_EQ(main->name(), c.expected);
    }
  }
}

TEST_F(Cameras, AllCamerasListsTheActiveAndEnabledOnesAndFramesDrawThemByDepth) {
  Camera& menu = camera("Menu");
  Camera& hud = camera("Hud");
  Camera& off = camera("Off");
  Camera& car = camera("Car", "MainCamera");
  // The depths are chosen so that drawing order differs from creation order; otherwise the two
  // lists below could not be told apart.
  menu.depth = 5;
  hud.depth = -1;
  car.depth = 0;
  off.setEnabled(false);
  std::vector<Camera*> all = Camera::allCameras(world);
  ASSERT_EQ(all.size(), 3u);
  // This list keeps creation order and leaves out the disabled camera.
  EXPECT_EQ(all[0], &menu);
  EXPECT_EQ(all[1], &hud);
  EXPECT_EQ(all[2], &car);

  RenderWorld& rw = RenderWorld::install(world);
  RenderFrame f = rw.gatherFrame();
  ASSERT_EQ(f.cameras.size(), 3u);
  // The frame sorts by rising depth: -1, 0, 5.
  EXPECT_EQ(f.cameras[0], &hud);
  EXPECT_EQ(f.cameras[1], &car);
  EXPECT_EQ(f.cameras[2], &menu);
}

TEST_F(Cameras, APointStraightAheadLandsAtTheScreenCentre) {
  Camera& cam = camera("Cam");
  cam.transform().setPosition(Vec3(10, 3, -4));
  cam.transform().setRotation(Quat::euler(20, 135, 0));
  Vec3 ahead = cam.transform().position() + cam.transform().forward() * 25;
  // No RenderWorld is installed yet, and the screen counts as 1280 by 720, which puts the centre
  // at (640, 360).
  expectNear(cam.worldToScreenPoint(ahead), Vec3(640, 360, 25));
  expectNear(cam.worldToViewportPoint(ahead), Vec3(0.5f, 0.5f, 25));

  // The same camera must follow a new screen size at once: half of 800 by 600 is (400, 300).
  RenderWorld::install(world).setScreenSize(800, 600);
  expectNear(cam.worldToScreenPoint(ahead), Vec3(400, 300, 25));
  cam.orthographic = true;
  expectNear(cam.worldToScreenPoint(ahead), Vec3(400, 300, 25));
}

TEST_F(Cameras, TheViewIsLeftHandedWithXRightAndYUp) {
  // Looking along world +X after a right turn of 90 degrees: the camera's
  // right is world -Z.
  Camera& cam = camera("Cam");
  cam.transform().setRotation(Quat::euler(0, 90, 0));
  Vec3 right = cam.worldToScreenPoint(Vec3(10, 0, -1));
  Vec3 up = cam.worldToScreenPoint(Vec3(10, 1, 0));
  // World -Z has to appear on the right half of the screen, beyond x = 640.
  EXPECT_GT(right.x, 640);
  EXPECT_NEAR(right.y, 360, 1e-3);
  // Screen y grows upward, so a higher point has a larger y.
  EXPECT_GT(up.y, 360);
  EXPECT_NEAR(up.x, 640, 1e-3);
  // A negative depth is how a caller can tell that a point lies behind the camera.
  EXPECT_LT(cam.worldToScreenPoint(Vec3(-10, 0, 0)).z, 0);  // behind
}

TEST_F(Cameras, TheFrustumEdgesMeetTheScreenEdges) {
  Camera& cam = camera("Cam");
  cam.fieldOfView = 90;  // half-height 1 at unit distance
  float aspect = 1280.0f / 720.0f;
  // With a 90 degree vertical view the half-height equals the depth, so y = 2 at depth 2 is
  // exactly the top edge.
  expectNear(cam.worldToViewportPoint(Vec3(0, 2, 2)), Vec3(0.5f, 1, 2));
  // At depth 3 the half-width is 3 times the aspect, so this point is the bottom left corner, (0,
  // 0).
  expectNear(cam.worldToViewportPoint(Vec3(-aspect * 3, -3, 3)), Vec3(0, 0, 3));
  expectNear(cam.worldToScreenPoint(Vec3(aspect, 1, 1)), Vec3(1280, 720, 1));

  cam.orthographic = true;
  // The orthographic size is half the view's height. At 5, y = 5 meets the top edge at any depth,
  // here 40.
  cam.orthographicSize = 5;
  expectNear(cam.worldToViewportPoint(Vec3(0, 5, 40)), Vec3(0.5f, 1, 40));
  expectNear(cam.worldToViewportPoint(Vec3(5 * aspect, -5, 1)), Vec3(1, 0, 1));
}

TEST_F(Cameras, ScreenPointsAndRaysLeadBackIntoTheWorld) {
  Camera& cam = camera("Cam");
  cam.transform().setPosition(Vec3(1, 2, 3));
  cam.transform().setRotation(Quat::euler(-10, 30, 5));
  for (bool ortho : {false, true}) {
    SCOPED_TRACE(ortho ? "orthographic" : "perspective");
    cam.orthographic = ortho;
    Vec3 p(4, 5, 20);
    // The z of a screen point keeps its depth, and that is what makes the way back unique.
    expectNear(cam.screenToWorldPoint(cam.worldToScreenPoint(p)), p);
    Camera::Ray centre = cam.screenPointToRay(Vec2(640, 360));
    expectNear(centre.direction, cam.transform().forward());
    // Rays start on the near plane, not at the camera's position.
    expectNear(centre.origin, cam.transform().position() + cam.transform().forward() * cam.nearClip);
    Vec3 s = cam.worldToScreenPoint(p);
    Camera::Ray r = cam.screenPointToRay(Vec2(s.x, s.y));
    Vec3 towardP = (p - r.origin).normalised();
    expectNear(r.direction, ortho ? cam.transform().forward() : towardP);
    // Orthographic rays are parallel, so the origin itself has to shift sideways until p lies
    // straight ahead of it.
    if (ortho) expectNear(towardP, cam.transform().forward());
  }
}

TEST_F(Cameras, ScaleOfTheCameraObjectDoesNotBendTheView) {
  Camera& cam = camera("Cam");
  cam.transform().setLocalScale(Vec3(2, 3, 4));
  expectNear(cam.worldToScreenPoint(Vec3(0, 0, 7)), Vec3(640, 360, 7));
  // The camera stands unrotated at the origin, so without the scale's influence camera space
  // equals world space and the point comes back unchanged.
  expectNear(cam.worldToCameraPoint(Vec3(1, 2, 3)), Vec3(1, 2, 3));
}

}  // namespace
