// The on-screen enter button and its process-wide latch: a press waits there
// until a vehicle with the walking player in range takes it.
#pragma once

#include "platform/reflect.h"

class EnterCarButton : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(EnterCarButton)
  static void describe(plat::TypeBuilder<EnterCarButton>& t);

  // Bound to the button's click in the scene.
  void PressEnter();
  // The latch's value, cleared in every case.
  static bool ConsumePress();

  // Tests only.
  static void ResetLatch() { pressRequested = false; }
  static bool IsPressPending() { return pressRequested; }

 private:
  static inline bool pressRequested = false;
};
