/*
 * Works out where UI rectangles lie on the screen. frameOfObject and parentFrameOf call each other
 * up the transform hierarchy until a root canvas, or the bare screen, ends the climb; on the way
 * back each UiRect is placed within the frame above it. The chain is computed again on each query,
 * so rect, localToScreen and the hit tests follow the current fields and transforms.
 */
#include "platform/ui_rect.h"

#include <cmath>

#include "platform/scene_object.h"
#include "platform/ui_system.h"
#include "ui_layout.h"

namespace plat {

namespace {

// The canvas that drives the object's rectangle, if the object is a root canvas.
const Canvas* rootCanvasOn(const SceneObject& o) {
  const Canvas* c = o.getComponent<Canvas>();
  return c && c->isRootCanvas() ? c : nullptr;
}

Vec2 mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

}  // namespace

// --- Canvas ------------------------------------------------------------------

void Canvas::describe(TypeBuilder<Canvas>& t) {
  t.field("renderMode", &Canvas::renderMode);
  t.field("referenceResolution", &Canvas::referenceResolution);
  t.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  t.field("sortOrder", &Canvas::sortOrder);
}

Vec2 Canvas::screenSize() const { return UiSystem::screenSizeOf(world()); }

float Canvas::scaleFactor() const {
  if (!isOverlay()) return 1;
  const Vec2 screen = screenSize();
  const Vec2 ref = referenceResolution;
  if (!(ref.x > 0 && ref.y > 0)) return 1;
  // Blending the logarithms makes the mix geometric: a screen twice as wide and half as high as
  // the reference gives 1 and -1, which a match of 0.5 blends to 0, so the scale is 1.
  const float logWidth = std::log2(screen.x / ref.x);
  const float logHeight = std::log2(screen.y / ref.y);
  return std::exp2(lerpScalar(logWidth, logHeight, matchWidthOrHeight));
}

bool Canvas::isRootCanvas() const {
  // A Canvas on an ancestor counts whether or not it is enabled.
  for (const Transform* p = transform().parent(); p; p = p->parent())
    if (p->object().getComponent<Canvas>()) return false;
  return true;
}

// --- UiRect --------------------------------------------------------------------

void UiRect::describe(TypeBuilder<UiRect>& t) {
  t.field("anchorMin", &UiRect::anchorMin_);
  t.field("anchorMax", &UiRect::anchorMax_);
  t.field("pivot", &UiRect::pivot_);
  t.field("anchoredPosition", &UiRect::anchoredPosition_);
  t.field("sizeDelta", &UiRect::sizeDelta_);
}

float UiRect::rotation() const { return transform().localEulerAngles().z; }
// This replaces the whole local rotation, so a tilt about X or Y is lost.
void UiRect::setRotation(float degrees) { transform().setLocalRotation(Quat::euler(0, 0, degrees)); }

Rect UiRect::rect() const { return ui_detail::frameOfObject(object()).rect; }

Vec2 UiRect::localToScreen(Vec2 local) const {
  return ui_detail::frameOfObject(object()).localToScreen(local);
}

std::array<Vec2, 4> UiRect::worldCorners() const {
  const ui_detail::Frame f = ui_detail::frameOfObject(object());
  const Rect& r = f.rect;
  // The order is min corner, max y on the min x side, max corner, then min y on the max x side.
  return {f.localToScreen(r.min()), f.localToScreen({r.x, r.y + r.height}), f.localToScreen(r.max()),
          f.localToScreen({r.x + r.width, r.y})};
}

UiRect* UiRect::parentRect() const {
  for (const Transform* p = transform().parent(); p; p = p->parent()) {
    const SceneObject& o = p->object();
    // Tested before UiRect, so a root canvas is not reported as a parent even when it carries a
    // UiRect.
    if (rootCanvasOn(o)) return nullptr;
    if (UiRect* r = o.getComponent<UiRect>()) return r;
  }
  return nullptr;
}

Canvas* UiRect::canvas() const {
  // Overwritten during the climb, so the outermost canvas wins; one on this object itself counts
  // too.
  Canvas* top = nullptr;
  for (const Transform* p = &transform(); p; p = p->parent())
    if (Canvas* c = p->object().getComponent<Canvas>()) top = c;
  return top;
}

bool screenPointToLocalPointInRectangle(const UiRect& rect, Vec2 screen, Vec2& local) {
  return ui_detail::frameOfObject(rect.object()).screenToLocal(screen, local);
}

bool rectContainsScreenPoint(const UiRect& rect, Vec2 screen) {
  return ui_detail::frameOfObject(rect.object()).contains(screen);
}

// --- layout ----------------------------------------------------------------------

namespace ui_detail {

bool Frame::screenToLocal(Vec2 screen, Vec2& local) const {
  // The view runs along screen Z, so the point of the rectangle's plane under
  // `screen` is the one whose screen x and y match: a 2x2 solve in the
  // plane's two in-plane axes. Its determinant is the Z component of the
  // plane normal; a plane edge-on to the screen has none.
  const Vec3 a = toScreen.x, b = toScreen.y;
  const float det = a.x * b.y - a.y * b.x;
  const float normal = cross(a, b).length();
  // The threshold is relative to the normal's length, so a rectangle that is merely scaled very
  // small is not taken for edge-on.
  if (!(normal > 0) || !(std::abs(det) > 1e-6f * normal)) {
    local = {};
    return false;
  }
  const float dx = screen.x - toScreen.t.x, dy = screen.y - toScreen.t.y;
  // Cramer's rule: with axes (2, 0) and (0, 2) and an offset of (10, 6), det is 4 and the local
  // point is (5, 3).
  local = {(dx * b.y - dy * b.x) / det, (a.x * dy - a.y * dx) / det};
  return true;
}

Frame screenFrame(Vec2 screenSize, float scale) {
  Frame f;
  f.toScreen.x = {scale, 0, 0};
  f.toScreen.y = {0, scale, 0};
  f.toScreen.z = {0, 0, scale};
  f.toScreen.t = {screenSize.x * 0.5f, screenSize.y * 0.5f, 0};
  // A 1920 by 1080 screen at scale 2 becomes 960 by 540 units, centred on the local origin.
  const Vec2 size = screenSize / scale;
  f.rect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
  return f;
}

Frame canvasFrame(const Canvas& canvas) {
  // An overlay canvas ignores its transform: it is the screen.
  if (canvas.isOverlay()) return screenFrame(canvas.screenSize(), canvas.scaleFactor());
  Frame f;  // identity: the canvas object's local plane
  if (const UiRect* own = canvas.object().getComponent<UiRect>()) {
    const Vec2 size = own->sizeDelta(), pivot = own->pivot();
    f.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  } else {
    const Vec2 size = canvas.referenceResolution;
    f.rect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
  }
  return f;
}

Frame parentFrameOf(const SceneObject& o) {
  // Ancestors with neither a root canvas nor a UiRect are passed over, so their rotation and scale
  // do not reach the rectangles below them.
  for (const Transform* p = o.transform().parent(); p; p = p->parent()) {
    const SceneObject& po = p->object();
    if (rootCanvasOn(po) || po.getComponent<UiRect>()) return frameOfObject(po);
  }
  return screenFrame(UiSystem::screenSizeOf(o.world()), 1);
}

Frame frameOfObject(const SceneObject& o) {
  // This comes first because a root canvas sets its own frame: anchors in a UiRect on the same
  // object have no effect.
  if (const Canvas* c = rootCanvasOn(o)) return canvasFrame(*c);
  const UiRect* r = o.getComponent<UiRect>();
  if (!r) return parentFrameOf(o);

  const Frame parent = parentFrameOf(o);
  const Rect& pr = parent.rect;
  const Vec2 anchorMinAt = pr.min() + mul(pr.size(), r->anchorMin());
  const Vec2 anchorMaxAt = pr.min() + mul(pr.size(), r->anchorMax());
  // With anchors 0 and 1 across a parent 400 wide, a sizeDelta of -20 gives 380. With equal
  // anchors the span is zero and sizeDelta is the size itself.
  const Vec2 size = (anchorMaxAt - anchorMinAt) + r->sizeDelta();
  const Vec2 pivot = r->pivot();
  const Vec2 pivotAt = anchorMinAt + mul(anchorMaxAt - anchorMinAt, pivot) + r->anchoredPosition();

  // Turn and scale about the pivot, as the transform says.
  const Transform& t = o.transform();
  const Quat q = t.localRotation();
  const Vec3 s = t.localScale();
  Affine local;
  local.x = q * Vec3(s.x, 0, 0);
  local.y = q * Vec3(0, s.y, 0);
  local.z = q * Vec3(0, 0, s.z);
  // The position comes from the anchors and anchoredPosition; the transform supplies only rotation
  // and scale.
  local.t = {pivotAt.x, pivotAt.y, 0};

  Frame f;
  f.toScreen = parent.toScreen.after(local);
  // The pivot is the local origin, which is why the rotation above turns about it.
  f.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  return f;
}

}  // namespace ui_detail

PLAT_COMPONENT(Canvas)
PLAT_COMPONENT(UiRect)

}  // namespace plat
