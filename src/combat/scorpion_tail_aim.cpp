/*
 * onFrame picks the target afresh and onLateFrame turns the bone toward it, with `target` carrying
 * the result between them. The heading is measured in the ground plane from the vehicle's forward
 * and limited. The bone then covers a fraction of the remaining turn each frame, so it slows as it
 * arrives.
 */
#include "combat/scorpion_tail_aim.h"

#include <algorithm>
#include <cmath>

#include "combat/scorpion_tail_target.h"
#include "platform/world.h"

using plat::Vec3;

void ScorpionTailAim::describe(plat::TypeBuilder<ScorpionTailAim>& t) {
  t.field("vehicleRoot", &ScorpionTailAim::vehicleRoot)
      .field("tailYaw", &ScorpionTailAim::tailYaw)
      .field("aimPivot", &ScorpionTailAim::aimPivot)
      .field("searchRadius", &ScorpionTailAim::searchRadius)
      .field("rotateSpeed", &ScorpionTailAim::rotateSpeed)
      .field("maxAngle", &ScorpionTailAim::maxAngle);
}

float ScorpionTailAim::signedYaw(Vec3 from, Vec3 to) {
  from.y = 0;
  to.y = 0;
  const float lengths = from.length() * to.length();
  // Catches a line pointing straight up or down too, whose flat length is 0, before the division.
  if (lengths <= 0) return 0;
  const float cosine = std::clamp(plat::dot(from, to) / lengths, -1.0f, 1.0f);
  const float unsignedDeg = std::acos(cosine) * plat::kRadToDeg;
  return plat::dot(Vec3::up(), plat::cross(from, to)) < 0 ? -unsignedDeg : unsignedDeg;
}

void ScorpionTailAim::FindTarget() {
  // Without its vehicle the tail could not tell its own health from a
  // target's, so it aims at nothing rather than at itself.
  if (!vehicleRoot) {
    target.reset();
    return;
  }
  TargetHealth* best =
      nearestTailTarget(world(), transform().position(), searchRadius, &vehicleRoot->root());
  target = best ? best->transform().ref() : plat::Ref<plat::Transform>();
}

void ScorpionTailAim::onFrame() { FindTarget(); }

void ScorpionTailAim::onLateFrame() {
  if (!target || !tailYaw || !aimPivot || !vehicleRoot) return;
  Vec3 d = target->position() - aimPivot->position();
  d.y = 0;
  if (plat::dot(d, d) < 0.01f) return;  // closer than 0.1 m across: no sensible heading
  Vec3 f = vehicleRoot->forward();
  f.y = 0;
  float angle = signedYaw(f, d);
  // With a limit of 100, a target at 150 degrees gives 100. One crossing directly behind flips the
  // wanted angle from 100 to -100.
  if (angle < -maxAngle)
    angle = -maxAngle;
  else if (angle > maxAngle)
    angle = maxAngle;
  const Vec3 euler = tailYaw->localEulerAngles();
  const plat::Quat wanted = plat::Quat::euler(euler.x, euler.y, angle);
  // At 8 per second, a 0.05 s frame covers 0.4 of the remaining turn; from 0.125 s upward the cap
  // lands on the wanted angle instead of passing it.
  const float t = std::min(1.0f, rotateSpeed * static_cast<float>(world().deltaTime()));
  tailYaw->setLocalRotation(plat::slerp(tailYaw->localRotation(), wanted, t));
}

PLAT_COMPONENT(ScorpionTailAim)
