/*
 * A key press in onFrame starts one AttackTarget routine, which chooses the side and then times
 * the damage window. `attacking` is the lock between them: set when the routine starts and cleared
 * at its end or by onDisable, it keeps strikes from overlapping.
 */
#include "combat/scorpion_tail_attack.h"

#include <cmath>

#include "combat/scorpion_tail_damage.h"
#include "combat/scorpion_tail_target.h"
#include "platform/log.h"
#include "platform/world.h"

void ScorpionTailAttack::describe(plat::TypeBuilder<ScorpionTailAttack>& t) {
  t.field("tailAnimator", &ScorpionTailAttack::tailAnimator)
      .field("tailDamage", &ScorpionTailAttack::tailDamage)
      .field("searchRadius", &ScorpionTailAttack::searchRadius)
      .field("hitDelay", &ScorpionTailAttack::hitDelay)
      .field("hitWindow", &ScorpionTailAttack::hitWindow)
      .field("attackKey", &ScorpionTailAttack::attackKey);
}

TargetHealth* ScorpionTailAttack::FindClosestTarget() {
  return nearestTailTarget(world(), transform().position(), searchRadius, &transform().root());
}

void ScorpionTailAttack::onFrame() {
  if (!world().input().keyPressed(attackKey) || attacking) return;
  if (TargetHealth* found = FindClosestTarget())
    startRoutine(AttackTarget(found->transform().ref()));
  else
    plat::log::info("SCORPION: nenhum inimigo próximo.");
}

void ScorpionTailAttack::onDisable() {
  // When only this component is switched off, the routine closes the window and releases the lock
  // itself; releasing it here would let a second strike overlap the first.
  if (object().activeInHierarchy() || !attacking) return;  // the strike's routine lives on
  if (tailDamage) tailDamage->DisableDamage();
  attacking = false;
}

plat::Routine ScorpionTailAttack::AttackTarget(plat::Ref<plat::Transform> target) {
  attacking = true;
  // The side is settled here, from where the target stood when the key went
  // down; the strike does not follow it afterwards.
  const plat::Vec3 p = target ? transform().inverseTransformPoint(target->position()) : plat::Vec3{};
  // Left is the fallback, also for an empty target, whose zero position passes neither test below.
  const char* trigger = "AtaqueEsquerda";
  const char* line = "SCORPION: ATAQUE ESQUERDA";
  // Local (1, 0, 6) is front, (3, 0, 6) right, (1, 0, -4) right and (-1, 0, -4) left.
  if (p.z > 0 && std::fabs(p.x) < kFrontHalfWidth) {
    trigger = "AtaqueFrente";
    line = "SCORPION: ATAQUE FRENTE";
  } else if (p.x > 0) {
    trigger = "AtaqueDireita";
    line = "SCORPION: ATAQUE DIREITA";
  }
  if (tailAnimator) tailAnimator->setTrigger(trigger);
  plat::log::info(line);

  // With the default times the window opens at 0.35 s, closes by 0.65 s and the lock is released
  // at 1.15 s.
  co_await plat::waitSeconds(hitDelay);
  if (tailDamage) tailDamage->EnableDamage();
  co_await plat::waitSeconds(hitWindow);
  // A hit may have closed the window already; closing it again changes nothing.
  if (tailDamage) tailDamage->DisableDamage();
  co_await plat::waitSeconds(kRecovery);
  attacking = false;
}

PLAT_COMPONENT(ScorpionTailAttack)
