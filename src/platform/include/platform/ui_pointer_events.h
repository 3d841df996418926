// Pointer moments of a UI element bound to operations in the scene file:
//   {"type": "UiPointerEvents",
//    "onPointerDown": [{"target": "UI/Panel", "component": "Thing", "method": "Open"}],
//    "onDrag": [...], "onPointerUp": [...]}
// An element's own components can handle pointers directly; this wires an
// element to operations of components elsewhere.
#pragma once

#include "platform/events.h"
#include "platform/reflect.h"

namespace plat {

class UiPointerEvents : public Component {
 public:
  PLAT_COMPONENT_BODY(UiPointerEvents)
  static void describe(TypeBuilder<UiPointerEvents>& t);

  void onPointerDown(const PointerEvent&) override { pressed.invoke(); }
  void onDrag(const PointerEvent&) override { dragged.invoke(); }
  void onPointerUp(const PointerEvent&) override { released.invoke(); }

  EventList pressed;   // scene field "onPointerDown"
  EventList dragged;   // scene field "onDrag"
  EventList released;  // scene field "onPointerUp"
};

}  // namespace plat
