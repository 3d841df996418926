/*
 * Each frame reads the sky material's current "_Rotation" and writes it back moved on, keeping no
 * angle of its own, so a value set elsewhere is continued from.
 */
#include "shell/skybox_rotator.h"

#include "platform/render_world.h"
#include "platform/world.h"

void SkyboxRotator::describe(plat::TypeBuilder<SkyboxRotator>& t) {
  t.field("rotationSpeed", &SkyboxRotator::rotationSpeed);
}

void SkyboxRotator::onFrame() {
  plat::RenderWorld* rw = plat::RenderWorld::of(world());
  if (!rw || !rw->hasSkyMaterial()) return;
  plat::Material& sky = rw->skyMaterial();
  float rotation = sky.getFloat("_Rotation", 0);
  sky.setFloat("_Rotation", rotation + rotationSpeed * static_cast<float>(world().deltaTime()));
}

PLAT_COMPONENT(SkyboxRotator)
