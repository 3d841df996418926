// The user-interface system: screen size, drawing order and the routing of
// pointer events to elements.
//
// Routing. A press goes to the topmost element under the pointer that takes
// presses: among the active objects of the enabled overlay canvases, in drawing
// order (canvases by ascending sortOrder, then depth-first within a canvas,
// an object before its children and later siblings over earlier ones), the
// last one whose rectangle contains the point and which carries an enabled
// raycast-target UiImage or UiText, or an enabled component that overrides
// a pointer moment. The press is then handed to the nearest object at or
// above that element that carries an enabled pointer-handling component; that
// object captures the pointer: its drags and its release go to it wherever
// they happen. Delivery calls the moment on every enabled component of the
// object, in component order (the base versions do nothing).
//
// Pointers are told apart by id, so each finger holds its own element: the
// input layer's pointer events carry theirs (0 for the mouse, 1 and up for
// fingers), and clicks by object path use kClickPointer so that they never
// disturb a held pointer. Input events with a negative id are ignored, since
// negative ids belong to the system itself.
#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"
#include "platform/world.h"

namespace plat {

class Canvas;
class UiRect;
struct PointerEvent;

class UiSystem : public WorldSystem {
 public:
  static constexpr int kDefaultScreenWidth = 1280;
  static constexpr int kDefaultScreenHeight = 720;
  static constexpr int kClickPointer = -1;

  // Also makes sure the UI component types are registered.
  explicit UiSystem(World& world);

  // Screen size in pixels (each side at least 1).
  void setScreenSize(int width, int height);
  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }
  Vec2 screenSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  // The screen size of `world`'s UiSystem, or the default without one.
  static Vec2 screenSizeOf(const World& world);

  // Routes this frame's pointer events, each by its own pointer id, and
  // clicks (World::input()).
  void dispatchPointerEvents() override;

  // The same routing, for one event at a time. A press by a pointer that is
  // already down releases the earlier press first (at the new position).
  // Drags and releases of a pointer that is not down are ignored.
  void pointerDown(Vec2 screen, int pointerId = 0);
  void pointerDrag(Vec2 screen, int pointerId = 0);
  void pointerUp(Vec2 screen, int pointerId = 0);
  // A press and a release at the centre of the rectangle of the object at
  // `path`, routed like any other, so whatever lies topmost there takes them.
  // Logs one warning, presses nothing and gives false when the path names no
  // object, the object has no UiRect, or it is hidden (not in drawList()).
  bool click(std::string_view path);

  // The topmost element under the screen point that takes presses, or nullptr.
  SceneObject* raycast(Vec2 screen) const;
  // The object a press at the screen point would go to, or nullptr.
  SceneObject* pressTargetAt(Vec2 screen) const;
  // The object that has captured the pointer, or nullptr.
  SceneObject* capturedBy(int pointerId) const;

  // The objects with a UiRect (and the canvas objects) of the enabled root
  // overlay canvases, active ones only, in drawing order.
  std::vector<SceneObject*> drawList() const;

  // The rectangle's centre in screen pixels.
  static Vec2 screenCenterOf(const UiRect& rect);
  // Whether the component overrides onPointerDown, onDrag or onPointerUp.
  static bool handlesPointer(const Component& c);

 private:
  struct Press {
    Ref<SceneObject> target;  // empty when the press landed on no handler
    Vec2 pressPosition;
    Vec2 lastPosition;
  };
  enum class Moment { Down, Drag, Up };

  static void deliver(SceneObject& target, Moment m, const PointerEvent& e);
  static SceneObject* handlerFor(SceneObject* element);

  World* world_;
  int width_ = kDefaultScreenWidth;
  int height_ = kDefaultScreenHeight;
  std::map<int, Press> presses_;
};

}  // namespace plat
