/*
 * Chases one of two goal poses each late frame and moves the component's own transform toward it.
 * The child lookup is cached in `cameraPoint`, with `lastTarget` recording whom it was made for,
 * so the search and its warning run once per target change instead of every frame. SetTarget only
 * clears that cache; the next late frame does the lookup.
 */
#include "player/camera_follow.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/world.h"

using plat::Quat;
using plat::Vec3;

void CameraFollow::describe(plat::TypeBuilder<CameraFollow>& t) {
  t.field("target", &CameraFollow::target)
      .field("defaultOffset", &CameraFollow::defaultOffset)
      .field("smoothSpeed", &CameraFollow::smoothSpeed)
      .field("lookHeight", &CameraFollow::lookHeight)
      .method("SetTarget", &CameraFollow::SetTarget);
}

void CameraFollow::SetTarget(plat::Ref<plat::Transform> newTarget) {
  target = newTarget;
  lastTarget = {};
  cameraPoint = {};
}

void CameraFollow::onLateFrame() {
  if (!target) return;
  // Also catches a `target` field written directly, without SetTarget.
  if (!(target == lastTarget)) {
    lastTarget = target;
    // Only a direct child counts: a deeper "CameraPoint" belongs to some part
    // of the target (a turret, a trailer), not to the target itself.
    plat::Transform* point = target->find("CameraPoint");
    cameraPoint = point ? point->ref() : plat::Ref<plat::Transform>{};
    if (!point) plat::log::warning("CameraPoint não encontrado em: " + target->object().name());
  }
  // A camera point removed later falls back to the offset until the target changes.
  if (cameraPoint)
    FollowCameraPoint();
  else
    FollowDefaultOffset();
}

void CameraFollow::FollowCameraPoint() {
  float rate = smoothSpeed * static_cast<float>(world().deltaTime());
  // With smoothSpeed 8, a 0.02 s frame closes 0.16 of the gap; from 0.125 s on the factor stays 1,
  // so a long frame lands on the goal instead of passing it.
  float factor = std::clamp(rate, 0.0f, 1.0f);
  plat::Transform& self = transform();
  Vec3 current = self.position();
  self.setPosition(current + (cameraPoint->position() - current) * factor);
  self.setRotation(plat::slerp(self.rotation(), cameraPoint->rotation(), rate));
}

void CameraFollow::FollowDefaultOffset() {
  float rate = smoothSpeed * static_cast<float>(world().deltaTime());
  float factor = std::clamp(rate, 0.0f, 1.0f);
  plat::Transform& self = transform();
  Vec3 desired = target->transformPoint(defaultOffset);
  Vec3 current = self.position();
  Vec3 next = current + (desired - current) * factor;
  self.setPosition(next);

  // Aims from the position just set, not from where the frame began, so the view direction fits
  // the new place.
  Vec3 look = target->position() + Vec3::up() * lookHeight - next;
  Quat lookRotation = Quat::lookRotation(look, Vec3::up());
  self.setRotation(plat::slerp(self.rotation(), lookRotation, rate));
}

PLAT_COMPONENT(CameraFollow)
