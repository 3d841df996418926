// The overlay user interface, without any drawing: canvases and rectangles
// (ui_rect.h), images, texts, buttons and sliders (ui_widgets.h), and the
// system that routes pointer events to them (ui_system.h). Components that
// handle pointer moments include this header for PointerEvent.
#pragma once

#include "platform/math.h"
#include "platform/ui_rect.h"
#include "platform/ui_system.h"
#include "platform/ui_pointer_events.h"
#include "platform/ui_widgets.h"

namespace plat {

class SceneObject;

// One pointer moment as an element receives it.
struct PointerEvent {
  Vec2 position;       // screen pixels, origin bottom-left
  Vec2 delta;          // movement since this pointer's previous event (zero at a press)
  int pointerId = 0;
  Vec2 pressPosition;  // where this pointer went down
  // The object that a press at `position` would go to now (nullptr over
  // nothing). A release still over the pressed element has it here.
  SceneObject* hoveredTarget = nullptr;
};

}  // namespace plat
