// A scorpion tail's strike. On its key (T), and when no strike is under way,
// it picks the nearest health component in reach other than its own
// vehicle's, fires the animation trigger for the side where that target
// stands at that moment (front, right or left, in this object's local
// space), then opens the tail's damage window after `hitDelay` seconds and
// closes it `hitWindow` seconds later; half a second after that it is ready
// again. It answers its key on every vehicle that carries it, whoever drives.
#pragma once

#include "platform/animation.h"
#include "platform/input.h"
#include "platform/key_field.h"
#include "platform/reflect.h"
#include "platform/routine.h"

class ScorpionTailDamage;
class TargetHealth;

class ScorpionTailAttack : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(ScorpionTailAttack)
  static void describe(plat::TypeBuilder<ScorpionTailAttack>& t);

  // Triggers "AtaqueFrente", "AtaqueDireita", "AtaqueEsquerda".
  plat::Ref<plat::Animator> tailAnimator;
  plat::Ref<ScorpionTailDamage> tailDamage;  // the window the strike opens and closes
  float searchRadius = 15;   // metres, around this object
  float hitDelay = 0.35f;    // seconds from the trigger to the window opening
  float hitWindow = 0.3f;    // seconds the window stays open
  plat::Key attackKey = plat::Key::T;

  // A target standing at least this far to the side (local metres at unit
  // scale) is struck from that side even when it is ahead.
  static constexpr float kFrontHalfWidth = 2.5f;
  static constexpr float kRecovery = 0.5f;  // seconds after the window closes

  void onFrame() override;
  // A strike cut short by hiding the vehicle (its routine ends with the
  // object) must not leave the tail locked in mid-strike.
  void onDisable() override;

  bool isAttacking() const { return attacking; }

 private:
  TargetHealth* FindClosestTarget();
  plat::Routine AttackTarget(plat::Ref<plat::Transform> target);

  bool attacking = false;  // from the start of a strike to its end
};
