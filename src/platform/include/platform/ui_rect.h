// Canvases (screen overlays, or panels placed in the world) and the
// rectangles laid out on them.
//
// Screen coordinates are pixels with the origin at the bottom-left corner of
// the screen, +x right and +y up (the same convention as pointer events).
//
// A Canvas is the top of a tree of UiRects: an overlay canvas's rectangle
// covers the whole screen, measured in canvas units, where one unit is
// `scaleFactor()` pixels.
// Each UiRect is placed inside its parent rectangle: the UiRect on the nearest
// ancestor object that has one, or the canvas when the nearest such ancestor
// is the canvas object. Objects without a UiRect in between are transparent to
// layout. A UiRect with no canvas above it is laid out on the bare screen at
// scale 1.
//
// Placement follows the anchor rule: the anchors are fractions of the parent
// rectangle (anchorMin and anchorMax; equal anchors pin a point, different
// ones stretch), sizeDelta is the rectangle's size minus the anchors' span,
// and anchoredPosition is the pivot's offset from the point that the pivot
// picks between the two anchor corners. The rectangle then turns and scales
// about its pivot by the object's transform (local rotation and local scale);
// the transform's position plays no part in layout.
#pragma once

#include <array>

#include "platform/math.h"
#include "platform/reflect.h"

namespace plat {

class UiRect;

// An axis-aligned rectangle: `x`, `y` is the minimum corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Vec2 min() const { return {x, y}; }
  constexpr Vec2 max() const { return {x + width, y + height}; }
  constexpr Vec2 size() const { return {width, height}; }
  constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges count as inside.
  constexpr bool contains(Vec2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  constexpr bool operator==(const Rect&) const = default;
};

enum class CanvasRenderMode {
  ScreenSpaceOverlay,  // drawn over the whole screen; takes pointer events
  WorldSpace,          // a panel placed in the 3D scene by the canvas object's transform
};

// The root of a user interface. An overlay canvas's content is authored at
// `referenceResolution` and scaled to the screen: the scale is the width ratio
// and the height ratio blended in log space by `matchWidthOrHeight` (0: follow
// the width, 1: follow the height, values outside 0..1 are clamped). Canvases
// draw in ascending `sortOrder`, so a higher order lies on top; equal orders
// keep creation order. A Canvas below another Canvas's object is part of the
// outer canvas and its own fields are not used.
//
// A world-space canvas takes no pointer events and is not in the overlay's
// drawing order. Its content is laid out in the canvas object's own UiRect
// (its sizeDelta about its pivot; anchors ignored), or in a rectangle of
// referenceResolution about the centre without one, at one unit per unit:
// the "screen" positions of its rectangles (worldCorners, localToScreen) are
// points in the canvas object's local X-Y plane, which its transform carries
// into the world.
class Canvas : public Component {
 public:
  PLAT_COMPONENT_BODY(Canvas)
  static void describe(TypeBuilder<Canvas>& t);

  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  Vec2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0.5f;
  int sortOrder = 0;

  bool isOverlay() const { return renderMode == CanvasRenderMode::ScreenSpaceOverlay; }
  // Pixels per canvas unit at the current screen size (1 in world space).
  float scaleFactor() const;
  // The screen size in pixels that this canvas covers.
  Vec2 screenSize() const;
  // Whether no ancestor object carries a Canvas.
  bool isRootCanvas() const;
};

class UiRect : public Component {
 public:
  PLAT_COMPONENT_BODY(UiRect)
  static void describe(TypeBuilder<UiRect>& t);

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  void setAnchorMin(Vec2 a) { anchorMin_ = a; }
  void setAnchorMax(Vec2 a) { anchorMax_ = a; }
  void setAnchors(Vec2 min, Vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
  }
  void setPivot(Vec2 p) { pivot_ = p; }
  void setAnchoredPosition(Vec2 p) { anchoredPosition_ = p; }
  void setSizeDelta(Vec2 s) { sizeDelta_ = s; }

  // Turn about the screen normal in degrees, counter-clockwise on screen.
  // It is the transform's local rotation: setRotation replaces that rotation
  // with a pure turn about local Z, and rotation() reads its Z Euler angle
  // (0..360).
  float rotation() const;
  void setRotation(float degrees);

  // The rectangle in its own local coordinates (canvas units, origin at the
  // pivot, before rotation and scale).
  Rect rect() const;
  Vec2 size() const { return rect().size(); }

  // A local point (as in rect()) in screen pixels.
  Vec2 localToScreen(Vec2 local) const;
  // The four corners in screen pixels: bottom-left, top-left, top-right,
  // bottom-right of the local rectangle (after rotation they need not be
  // bottom-left etc. on screen).
  std::array<Vec2, 4> worldCorners() const;

  // The rectangle this one is laid out in: the nearest ancestor's UiRect, or
  // nullptr when that is a canvas (or the bare screen).
  UiRect* parentRect() const;
  // The root canvas above (or on) this object, or nullptr.
  Canvas* canvas() const;

 private:
  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{};
  Vec2 sizeDelta_{100, 100};
};

// The point of `rect`'s plane under the screen point, in the rectangle's
// local coordinates (origin at its pivot), for an overlay canvas, where the
// view runs straight into the screen. Rotation and scale of the rectangle
// and its parents are taken into account. Gives false, with `local` set to
// (0, 0), only when the rectangle is degenerate: zero scale, or turned edge-on
// to the screen.
bool screenPointToLocalPointInRectangle(const UiRect& rect, Vec2 screen, Vec2& local);
// Whether the screen point falls inside the rectangle (edges included).
bool rectContainsScreenPoint(const UiRect& rect, Vec2 screen);

}  // namespace plat

PLAT_ENUM_NAMES(plat::CanvasRenderMode, {{plat::CanvasRenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
                                         {plat::CanvasRenderMode::WorldSpace, "WorldSpace"}})
