#include "player/player_movement.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/world.h"

using plat::Quat;
using plat::Vec3;

void PlayerMovement::describe(plat::TypeBuilder<PlayerMovement>& t) {
  t.field("cameraTransform", &PlayerMovement::cameraTransform)
      .field("leftJoystick", &PlayerMovement::leftJoystick)
      .field("walkSpeed", &PlayerMovement::walkSpeed)
      .field("runSpeed", &PlayerMovement::runSpeed)
      .field("jumpHeight", &PlayerMovement::jumpHeight)
      .field("gravity", &PlayerMovement::gravity)
      .field("rotationSpeed", &PlayerMovement::rotationSpeed);
  t.method("Jump", &PlayerMovement::Jump);
}

void PlayerMovement::onFirstFrame() {
  auto* cc = object().getComponent<plat::CharacterController>();
  // Every step below moves the capsule; without one there is nothing to walk.
  if (!requireComponent(cc, "PlayerMovement: CharacterController não encontrado no jogador.")) return;
  controller = cc->ref<plat::CharacterController>();
  animator = plat::refOf(object().getComponent<plat::Animator>());
}

void PlayerMovement::onFrame() {
  if (!controller) return;
  plat::CharacterController& cc = *controller;
  plat::InputState& in = world().input();
  const float dt = static_cast<float>(world().deltaTime());

  // Read once: the jump test and the animation see where the frame began.
  const bool grounded = cc.isGrounded();
  if (grounded && velocity.y < 0) velocity.y = kGroundedFallSpeed;

  float h = in.axisRaw("Horizontal");
  float v = in.axisRaw("Vertical");
  // A deflected joystick replaces both keys; they are never added.
  if (leftJoystick && leftJoystick->input.length() > kJoystickThreshold) {
    h = leftJoystick->input.x;
    v = leftJoystick->input.y;
  }
  // Normalised: any input at all walks at full speed, diagonals no faster.
  const Vec3 direction = Vec3(h, 0, v).normalised();
  const bool moving = direction.length() >= 0.1f;
  const bool running = in.keyHeld(plat::Key::LeftShift) && moving;

  if (moving) {
    // From world forward toward world right.
    float targetAngle = std::atan2(direction.x, direction.z) * plat::kRadToDeg;
    if (cameraTransform) targetAngle += cameraTransform->eulerAngles().y;
    plat::Transform& self = transform();
    const float current = self.eulerAngles().y;
    const float factor = plat::clamp01(rotationSpeed * dt * 10);
    const float yaw = current + plat::deltaAngle(current, targetAngle) * factor;
    self.setRotation(Quat::euler(0, yaw, 0));
    // Along the input at once, even while the facing is still turning.
    const Vec3 moveDirection = (Quat::euler(0, targetAngle, 0) * Vec3::forward()).normalised();
    cc.move(moveDirection * (running ? runSpeed : walkSpeed) * dt);
  }

  // Jump() tests the ground again, after the horizontal move.
  if (grounded && in.keyPressed(plat::Key::Space)) Jump();

  velocity.y += gravity * dt;
  cc.move(velocity * dt);

  if (animator) {
    animator->setBool("Walking", moving && !running);
    animator->setBool("Running", running);
    animator->setBool("Grounded", grounded);
  }
}

void PlayerMovement::Jump() {
  // A hidden walking player (the player drives) does not run, and a paused
  // game would keep the take-off speed and spring it on resuming: neither
  // takes a jump from a bound button or the key.
  if (!controller || !isActiveAndEnabled() || world().timeScale() == 0) return;
  if (!controller->isGrounded()) return;
  // v² = 2·g·h; a height below zero or an upward gravity gives no jump
  // rather than a NaN speed.
  velocity.y = std::sqrt(std::max(0.0f, jumpHeight * -2 * gravity));
  if (animator) animator->setTrigger("Jump");
}

PLAT_COMPONENT(PlayerMovement)
