/*
 * Binds the field names onPointerDown, onDrag and onPointerUp to the members pressed, dragged and
 * released.
 */
#include "platform/ui_pointer_events.h"

namespace plat {

void UiPointerEvents::describe(TypeBuilder<UiPointerEvents>& t) {
  t.field("onPointerDown", &UiPointerEvents::pressed)
      .field("onDrag", &UiPointerEvents::dragged)
      .field("onPointerUp", &UiPointerEvents::released);
}

}  // namespace plat

PLAT_COMPONENT(plat::UiPointerEvents)
