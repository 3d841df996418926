// Canvas scaling, anchored layout, rotation and scale of rectangles, and the
// conversion of screen points into a rectangle's local coordinates.
#include <cmath>
#include <string>

#include "platform/ui.h"
#include "platform/ui_test_scene.h"

using namespace plat;
using vctest::expectNear;

namespace {

// Places rectangles under canvases of known size and compares their screen corners with positions
// worked out by hand, then runs the conversion backwards from screen points to local ones. Screen
// coordinates grow to the right and upwards, and a canvas covers 1280x720 units unless a test
// changes that, so at this screen size one unit is one pixel and the centre is (640, 360). Layout
// follows from the current settings whenever it is read, so tests change the screen, anchors or
// transform and read again without running a frame. Corners come in the order bottom-left,
// top-left, top-right, bottom-right.
class UiLayout : public vctest::UiFixture {};

TEST_F(UiLayout, CanvasScaleBlendsWidthAndHeightRatiosInLogSpace) {
  // Each ratio is screen over reference size, and match blends their logarithms. At 1280x1440 the
  // ratios are 1 and 2, so a match of 0.5 gives the square root of 2, about 1.414, where a plain
  // average would give 1.5. At 640x1440 they are 0.5 and 2, which cancel to 1 instead of averaging
  // 1.25.
  const struct {
    int w, h;
    float match;
    float scale;
  } cases[] = {
      {1280, 720, 0.5f, 1},
      {2560, 1440, 0.0f, 2},
      {2560, 1440, 1.0f, 2},
      {1280, 1440, 0.0f, 1},            // follows the width
      {1280, 1440, 1.0f, 2},            // follows the height
      {1280, 1440, 0.5f, std::sqrt(2.0f)},
      {640, 1440, 0.5f, 1},             // half the width, twice the height: they cancel
      {1280, 1440, 3.0f, 2},            // match is clamped to 1
      {1280, 1440, -1.0f, 1},           // and to 0
  };
  Canvas& canvas = makeCanvas("UI");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match));
    ui.setScreenSize(c.w, c.h);
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f);
  }
}

TEST_F(UiLayout, AnchorsPivotAndSizePlaceRectanglesAtEveryScreenSize) {
  // Screen corners (min, max) at 1280x720 (scale 1) and 1920x1080 (scale 1.5).
  const struct {
    const char* name;
    // For the top-right case the anchor is (1280, 720), and the position (-10, -20) puts the pivot
    // at (1270, 700). As the pivot is the rectangle's own top-right, the other corner lies one
    // size away at (1170, 650). With stretched anchors sizeDelta is added to the anchored span:
    // 1280 - 40 leaves a width of 1240.
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Vec2 min720, max720, min1080, max1080;
  } cases[] = {
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50},
       {10, 20}, {110, 70}, {15, 30}, {165, 105}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50},
       {1170, 650}, {1270, 700}, {1755, 975}, {1905, 1050}},
      {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100},
       {540, 310}, {740, 410}, {810, 465}, {1110, 615}},
      {"stretched with an inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20},
       {20, 10}, {1260, 710}, {30, 15}, {1890, 1065}},
      {"bar along the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 40},
       {0, 5}, {1280, 45}, {0, 7.5f}, {1920, 67.5f}},
      {"pivot at its top-left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 50},
       {640, 310}, {740, 360}, {960, 465}, {1110, 540}},
  };
  Canvas& canvas = makeCanvas("UI");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Rectangles of earlier cases stay under the canvas; siblings do not influence each other's
    // layout.
    auto& r = make(c.name, &canvas.object()).addComponent<UiRect>();
    r.setAnchors(c.anchorMin, c.anchorMax);
    r.setPivot(c.pivot);
    r.setAnchoredPosition(c.position);
    r.setSizeDelta(c.sizeDelta);

    ui.setScreenSize(1280, 720);
    auto corners = r.worldCorners();
    // Corners 0 and 2 are the minimum and maximum only because nothing here is turned or mirrored.
    expectNear(corners[0], c.min720, 1e-3f, "720 min");
    expectNear(corners[2], c.max720, 1e-3f, "720 max");

    ui.setScreenSize(1920, 1080);
    // Read again after the screen change, since corners holds the values for the former size.
    corners = r.worldCorners();
    expectNear(corners[0], c.min1080, 1e-3f, "1080 min");
    expectNear(corners[2], c.max1080, 1e-3f, "1080 max");
    // Local size stays in canvas units.
    expectNear(r.size(), (c.max720 - c.min720), 1e-3f, "size");
  }
}

TEST_F(UiLayout, LocalRectangleHasItsOriginAtThePivot) {
  Canvas& canvas = makeCanvas("UI");
  UiRect& r = makeCentred("R", canvas.object(), {0, 0}, {100, 50});
  r.setPivot({0, 1});
  // The origin sits at the pivot, so the minimum is minus pivot times size: (0, 1) with 100x50
  // gives (0, -50).
  EXPECT_EQ(r.rect(), (Rect{0, -50, 100, 50}));
  r.setPivot({0.25f, 0.5f});
  // Again minus pivot times size: 0.25 * 100 and 0.5 * 50 both give 25.
  EXPECT_EQ(r.rect(), (Rect{-25, -25, 100, 50}));
}

TEST_F(UiLayout, ChildrenAreLaidOutInTheirParentRectThroughPlainObjects) {
  Canvas& canvas = makeCanvas("UI");
  UiRect& panel = makeRect("Panel", canvas.object(), {0, 0}, {100, 100}, {400, 200});
  SceneObject& group = make("Group", &panel.object());  // no UiRect: transparent
  UiRect& badge = makeRect("Badge", group, {1, 1}, {-10, -10}, {50, 50});
  SceneObject& bare = make("Bare");
  UiRect& loose = makeRect("Loose", bare, {0, 0}, {5, 5}, {10, 10});

  EXPECT_EQ(badge.parentRect(), &panel);
  // The canvas has no UiRect of its own here, so a rectangle directly beneath it has no parent
  // rectangle.
  EXPECT_EQ(panel.parentRect(), nullptr);
  EXPECT_EQ(badge.canvas(), &canvas);
  EXPECT_EQ(loose.canvas(), nullptr);
  // The panel's top-right corner is at (500, 300). The badge ends 10 units inside it, at (490,
  // 290), and starts 50 units before that.
  expectNear(badge.worldCorners()[0], {440, 240});
  expectNear(badge.worldCorners()[2], {490, 290});

  ui.setScreenSize(2560, 1440);
  // The canvas scale is now 2, which doubles offsets and sizes together.
  expectNear(badge.worldCorners()[0], {880, 480});
  expectNear(badge.worldCorners()[2], {980, 580});
  // Outside any canvas a rectangle lies on the bare screen at scale 1.
  expectNear(loose.worldCorners()[0], {5, 5});
  expectNear(loose.worldCorners()[2], {15, 15});
}

TEST_F(UiLayout, CanvasInsideAnotherIsLaidOutAsAPlainRectangle) {
  Canvas& outer = makeCanvas("UI");
  UiRect& panel = makeRect("Panel", outer.object(), {0, 0}, {100, 100}, {400, 200});
  Canvas& inner = panel.object().addComponent<Canvas>();
  inner.referenceResolution = {100, 100};  // would scale by 7.2 if it were a root
  UiRect& child = makeRect("Child", panel.object(), {1, 1}, {0, 0}, {50, 50});

  EXPECT_TRUE(outer.isRootCanvas());
  EXPECT_FALSE(inner.isRootCanvas());
  EXPECT_EQ(child.parentRect(), &panel);
  // The nested canvas is passed over: a rectangle belongs to the outermost canvas above it, whose
  // scale applies.
  EXPECT_EQ(child.canvas(), &outer);
  // The panel reaches (500, 300), and a 50 unit square in that corner starts at (450, 250). Any
  // scale from the inner canvas would move this.
  expectNear(child.worldCorners()[0], {450, 250});
  expectNear(child.worldCorners()[2], {500, 300});
}

TEST_F(UiLayout, WorldSpaceCanvasLaysOutInItsOwnRectangleAtOneUnitPerUnit) {
  Canvas& panel = makeCanvas("HealthBarPanel");
  panel.renderMode = CanvasRenderMode::WorldSpace;
  UiRect& own = panel.object().addComponent<UiRect>();
  own.setSizeDelta({2, 0.4f});
  own.setAnchors({0, 0}, {0, 0});  // ignored
  panel.object().transform().setLocalPosition({30, 2, 40});  // the 3D placement, not layout
  UiRect& fill = make("Fill", &panel.object()).addComponent<UiRect>();
  fill.setAnchors({0, 0}, {0.5f, 1});
  fill.setSizeDelta({0, 0});

  ui.setScreenSize(2560, 1440);  // screen size has no say
  // A screen canvas would have scale 2 at this size.
  EXPECT_EQ(panel.scaleFactor(), 1);
  // The corners are relative to the panel's own pivot, not to the screen or to its place at (30,
  // 2, 40). A 2 by 0.4 rectangle runs from (-1, -0.2) to (1, 0.2), and the fill is anchored to its
  // left half, so it ends at x = 0.
  expectNear(fill.worldCorners()[0], {-1, -0.2f}, 1e-5f, "bottom-left");
  expectNear(fill.worldCorners()[2], {0, 0.2f}, 1e-5f, "top-right");
}

TEST_F(UiLayout, RotationTurnsTheRectangleCounterClockwiseAboutItsPivot) {
  Canvas& canvas = makeCanvas("UI");
  UiRect& r = makeCentred("R", canvas.object(), {100, 0}, {200, 100});
  r.setRotation(90);
  EXPECT_NEAR(r.rotation(), 90, 1e-3f);
  // Local bottom-left (-100, -50) turned a quarter left is (50, -100).
  const auto c = r.worldCorners();
  // The pivot lies at (740, 360), and adding (50, -100) gives (790, 260). Corners keep the
  // rectangle's own names when it turns, so the one called bottom-left is now at the lower right
  // of the screen.
  expectNear(c[0], {790, 260}, 1e-3f, "bottom-left");
  expectNear(c[1], {690, 260}, 1e-3f, "top-left");
  expectNear(c[2], {690, 460}, 1e-3f, "top-right");
  expectNear(c[3], {790, 460}, 1e-3f, "bottom-right");

  // The rotation is the transform's: turning the transform turns the rect.
  r.transform().rotateLocal(Quat::euler(0, 0, -120));
  // 90 - 120 is -30, which is reported as 330: a negative angle comes back as its positive
  // equivalent.
  EXPECT_NEAR(r.rotation(), 330, 1e-3f);
  r.transform().setLocalRotation(Quat::identity());
  // Unturned, the bottom-left is the pivot minus half the size: (740 - 100, 360 - 50).
  expectNear(r.worldCorners()[0], {640, 310});
}

TEST_F(UiLayout, ParentRotationAndScaleCarryTheirChildren) {
  Canvas& canvas = makeCanvas("UI");
  UiRect& parent = makeCentred("Parent", canvas.object(), {0, 0}, {400, 400});
  UiRect& child = makeCentred("Child", parent.object(), {100, 0}, {20, 10});
  parent.setRotation(90);
  // The child sits 100 to the right of its parent's centre, and a quarter turn to the left swings
  // that offset upwards.
  expectNear(UiSystem::screenCenterOf(child), {640, 460}, 1e-3f, "turned");

  // Takes the turn back first, so that the figures below show the effect of scale alone.
  parent.transform().setLocalRotation(Quat::identity());
  parent.transform().setLocalScale({2, 0.5f, 1});
  // Only the x offset is there to be scaled: 640 + 100 * 2 = 840, while y stays at 360.
  expectNear(UiSystem::screenCenterOf(child), {840, 360}, 1e-3f, "scaled centre");
  const auto c = child.worldCorners();
  // The child's 20x10 becomes 40x5 around (840, 360), so its size is scaled as well as its offset.
  expectNear(c[0], {820, 357.5f}, 1e-3f, "scaled bottom-left");
  expectNear(c[2], {860, 362.5f}, 1e-3f, "scaled top-right");
}

TEST_F(UiLayout, ScreenPointsConvertIntoTurnedAndScaledLocalCoordinates) {
  ui.setScreenSize(2560, 1440);  // canvas scale 2
  Canvas& canvas = makeCanvas("UI");
  UiRect& r = makeCentred("R", canvas.object(), {0, 0}, {200, 200});
  Vec2 local;

  ASSERT_TRUE(screenPointToLocalPointInRectangle(r, {1280 + 200, 720}, local));
  expectNear(local, {100, 0}, 1e-3f, "unturned: 200 px are 100 units");

  r.setRotation(90);
  ASSERT_TRUE(screenPointToLocalPointInRectangle(r, {1280, 720 + 200}, local));
  // 200 px up are 100 canvas units up, and undoing the left turn makes them 100 units to the
  // right.
  expectNear(local, {100, 0}, 1e-3f, "turned: screen up is local right");

  r.transform().setLocalScale({0.5f, 2, 1});
  ASSERT_TRUE(screenPointToLocalPointInRectangle(r, {1280 - 100, 720}, local));
  // The steps are undone from the outside in: 100 px left are 50 units left, undoing the turn
  // gives (0, 50), and dividing by the scale (0.5, 2) gives (0, 25). Dividing before turning would
  // give a different point.
  expectNear(local, {0, 25}, 1e-3f, "turned and scaled");
}

TEST_F(UiLayout, LocalPointsSurviveTheRoundTripThroughTheScreen) {
  Canvas& canvas = makeCanvas("UI");
  canvas.matchWidthOrHeight = 0;
  ui.setScreenSize(1600, 900);
  UiRect& outer = makeRect("Outer", canvas.object(), {0.2f, 0.3f}, {40, -30}, {300, 200});
  outer.setRotation(33);
  outer.transform().setLocalScale({1.5f, 0.75f, 1});
  UiRect& inner = makeRect("Inner", outer.object(), {1, 0}, {-20, 15}, {80, 40});
  inner.setPivot({0.1f, 0.9f});
  inner.setRotation(-71);
  inner.transform().setLocalScale({-1, 1.25f, 1});  // mirrored
  UiRect& tilted = makeCentred("Tilted", canvas.object(), {-200, 100}, {120, 60});
  tilted.transform().setLocalRotation(Quat::euler(40, 25, 10));

  // Between them these cover a turned and stretched parent, a mirrored child inside it, and a
  // rectangle tilted out of the screen plane.
  for (UiRect* r : {&outer, &inner, &tilted}) {
    // Some points lie outside the rectangles on purpose, as the conversion is not limited to their
    // area.
    for (Vec2 p : {Vec2{0, 0}, Vec2{13, -7}, Vec2{-60, 45}, Vec2{250, 300}}) {
      SCOPED_TRACE(r->name() + " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")");
      Vec2 back;
      ASSERT_TRUE(screenPointToLocalPointInRectangle(*r, r->localToScreen(p), back));
      // Looser than the usual tolerance, because float rounding adds up over the nested turns and
      // scales in both directions.
      expectNear(back, p, 2e-3f);
    }
    // Corners land back on the local rectangle's corners.
    const Rect rect = r->rect();
    Vec2 back;
    ASSERT_TRUE(screenPointToLocalPointInRectangle(*r, r->worldCorners()[2], back));
    expectNear(back, rect.max(), 2e-3f, r->name() + " top-right corner");
  }
}

TEST_F(UiLayout, TiltedRectangleIsHitWhereTheViewMeetsItsPlane) {
  Canvas& canvas = makeCanvas("UI");
  UiRect& r = makeCentred("R", canvas.object(), {0, 0}, {200, 200});
  r.transform().setLocalRotation(Quat::euler(60, 0, 0));  // top leans away: heights shrink by cos 60
  Vec2 local;
  // cos 60 is 0.5, so 50 px up the screen cover 100 units along the tilted surface, while x is not
  // shortened.
  ASSERT_TRUE(screenPointToLocalPointInRectangle(r, {640 + 30, 360 + 50}, local));
  expectNear(local, {30, 100}, 1e-3f);
}

TEST_F(UiLayout, ConversionFailsOnlyForDegenerateRectangles) {
  Canvas& canvas = makeCanvas("UI");
  UiRect& r = makeCentred("R", canvas.object(), {0, 0}, {100, 100});
  // Starts at a value that is neither zero nor a plausible result, so the check for (0, 0) proves
  // that a failed conversion clears the output.
  Vec2 local{7, 7};

  r.transform().setLocalScale({0, 1, 1});
  EXPECT_FALSE(screenPointToLocalPointInRectangle(r, {650, 370}, local));
  expectNear(local, {0, 0}, 0, "zero scale");
  // The point is the rectangle's very centre, yet a rectangle without width contains nothing.
  EXPECT_FALSE(rectContainsScreenPoint(r, {640, 360}));

  local = {7, 7};
  // Restores the scale, so that the tilt alone is to blame for the next failure.
  r.transform().setLocalScale({1, 1, 1});
  // At 90 degrees the plane runs along the line of sight, so a screen point no longer meets it at
  // one place.
  r.transform().setLocalRotation(Quat::euler(90, 0, 0));
  EXPECT_FALSE(screenPointToLocalPointInRectangle(r, {650, 370}, local));
  expectNear(local, {0, 0}, 0, "edge-on");

  // A point far outside the rectangle still converts.
  r.transform().setLocalRotation(Quat::identity());
  EXPECT_TRUE(screenPointToLocalPointInRectangle(r, {5000, -5000}, local));
  // The distance from the centre: 5000 - 640 and -5000 - 360.
  expectNear(local, {4360, -5360});
}

TEST_F(UiLayout, ContainmentFollowsTheTurnedShapeAndIncludesEdges) {
  Canvas& canvas = makeCanvas("UI");
  UiRect& r = makeCentred("R", canvas.object(), {0, 0}, {100, 100});
  EXPECT_TRUE(rectContainsScreenPoint(r, {640 + 45, 360 + 45}));
  // Half the size is 50, so this point lies exactly on two edges and counts as inside, while 51
  // does not.
  EXPECT_TRUE(rectContainsScreenPoint(r, {640 + 50, 360 - 50}));  // corner
  EXPECT_FALSE(rectContainsScreenPoint(r, {640 + 51, 360}));
  EXPECT_FALSE(rectContainsScreenPoint(r, {640 + 60, 360}));

  r.setRotation(45);  // a diamond reaching 70.7 px along the screen axes
  // This point was inside before the turn. It lies 45 * 1.414 = 63.6 px along a diagonal, where
  // the turned square now reaches only 50.
  EXPECT_FALSE(rectContainsScreenPoint(r, {640 + 45, 360 + 45}));
  EXPECT_TRUE(rectContainsScreenPoint(r, {640 + 60, 360}));
  // 70 is just short of the diamond's tip at 50 * 1.414 = 70.7.
  EXPECT_TRUE(rectContainsScreenPoint(r, {640, 360 - 70}));
}

}  // namespace
