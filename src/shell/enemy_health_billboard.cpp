#include "shell/enemy_health_billboard.h"

#include "platform/scene_object.h"
#include "platform/world.h"

namespace {
// Below this squared distance (about 3 cm) the direction is too unsteady to use.
constexpr float kMinSquaredDistance = 0.001f;
}  // namespace

// Nothing is set in the scene file.
void EnemyHealthBillboard::describe(plat::TypeBuilder<EnemyHealthBillboard>&) {}

plat::Camera* EnemyHealthBillboard::FindActiveCamera() const {
  if (plat::Camera* main = plat::Camera::main(world()); main && main->isActiveAndEnabled()) return main;
  for (plat::Camera* c : plat::Camera::allCameras(world()))
    if (c && c->isActiveAndEnabled()) return c;
  return nullptr;
}

void EnemyHealthBillboard::onLateFrame() {
  plat::Camera* camera = FindActiveCamera();
  activeCamera = plat::refOf(camera);
  if (!camera) return;
  const plat::Vec3 d = transform().position() - camera->transform().position();
  if (d.sqrLength() < kMinSquaredDistance) return;
  transform().setRotation(plat::Quat::lookRotation(d, plat::Vec3::up()));
}

PLAT_COMPONENT(EnemyHealthBillboard)
