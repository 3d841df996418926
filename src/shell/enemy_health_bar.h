// The bar over an enemy: sits in a world-space panel inside the enemy's
// hierarchy, finds the enemy's TargetHealth at or above it and a slider at or
// below it at its first frame, and keeps the slider at the enemy's health.
// The slider's range is 0 to the health at that first frame. The bar goes
// away with its enemy, whose object is removed when it is destroyed.
#pragma once

#include "platform/reflect.h"
#include "platform/ui_widgets.h"

class TargetHealth;

class EnemyHealthBar : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(EnemyHealthBar)
  static void describe(plat::TypeBuilder<EnemyHealthBar>& t);

  void onFirstFrame() override;
  void onFrame() override;

 private:
  // Found once, at the first frame; never looked for again.
  plat::Ref<TargetHealth> targetHealth;
  plat::Ref<plat::UiSlider> slider;
  float maxHealth = 0;  // the slider's maximum
};
