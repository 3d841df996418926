// Layout internals shared by the UI sources: the placement of a rectangle on
// the screen as an affine map from its local coordinates to screen pixels.
#pragma once

#include "platform/math.h"
#include "platform/ui_rect.h"

namespace plat {

class SceneObject;

namespace ui_detail {

// p -> x * p.x + y * p.y + z * p.z + t. Screen space is pixels in x and y;
// z is depth, which only matters for rectangles tilted out of the screen.
struct Affine {
  Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1}, t{};

  Vec3 apply(Vec3 p) const { return x * p.x + y * p.y + z * p.z + t; }
  Vec3 applyVector(Vec3 v) const { return x * v.x + y * v.y + z * v.z; }
  // This map after `local` (local first).
  Affine after(const Affine& local) const {
    return {applyVector(local.x), applyVector(local.y), applyVector(local.z), apply(local.t)};
  }
};

// A rectangle in its local coordinates and the map from them to the screen.
struct Frame {
  Affine toScreen;
  Rect rect;

  Vec2 localToScreen(Vec2 p) const {
    Vec3 s = toScreen.apply({p.x, p.y, 0});
    return {s.x, s.y};
  }
  // False (and `local` zero) when the rectangle's plane is edge-on or collapsed.
  bool screenToLocal(Vec2 screen, Vec2& local) const;
  bool contains(Vec2 screen) const {
    Vec2 local;
    return screenToLocal(screen, local) && rect.contains(local);
  }
};

// The whole screen as a canvas of `scale` pixels per unit.
Frame screenFrame(Vec2 screenSize, float scale);
Frame canvasFrame(const Canvas& canvas);
// The frame an object's content lies in: the root canvas's on a root canvas
// object, its UiRect's, or (for an object without either) its parent's.
Frame frameOfObject(const SceneObject& o);
// The frame that `o`'s UiRect is laid out in.
Frame parentFrameOf(const SceneObject& o);

}  // namespace ui_detail
}  // namespace plat
