/*
 * Flips a deployed state and flies a drone's transform to match it, one frame at a time. A toggle
 * only raises the flight flag; the frame callback does the moving, clears the flag on arrival, and
 * lets the bob run only when no flight is under way.
 */
#include "combat/sentinel_drone_launcher.h"

#include <cmath>

#include "platform/math.h"
#include "platform/world.h"

using plat::Vec3;

void SentinelDroneLauncher::describe(plat::TypeBuilder<SentinelDroneLauncher>& t) {
  t.field("drone", &SentinelDroneLauncher::drone)
      .field("dockPoint", &SentinelDroneLauncher::dockPoint)
      .field("launchPoint", &SentinelDroneLauncher::launchPoint)
      .field("moveSpeed", &SentinelDroneLauncher::moveSpeed)
      .field("hoverHeight", &SentinelDroneLauncher::hoverHeight)
      .field("hoverSpeed", &SentinelDroneLauncher::hoverSpeed)
      .field("deployed", &SentinelDroneLauncher::deployed)
      .field("toggleKey", &SentinelDroneLauncher::toggleKey)
      .method("ToggleDrone", &SentinelDroneLauncher::ToggleDrone);
}

void SentinelDroneLauncher::ToggleDrone() {
  // Raised in mid-flight too, so a second toggle turns the drone round from wherever it is.
  moving = true;
  deployed = !deployed;
}

void SentinelDroneLauncher::onFrame() {
  // The state flips even without a drone to move.
  if (world().input().keyPressed(toggleKey)) ToggleDrone();
  if (!drone || !dockPoint || !launchPoint) return;

  const float step = moveSpeed * static_cast<float>(world().deltaTime());
  if (moving) {
    const Vec3 destination = deployed ? launchPoint->position() : dockPoint->position();
    const Vec3 moved = plat::moveTowards(drone->position(), destination, step);
    drone->setPosition(moved);
    if ((moved - destination).length() < kArrival) {
      drone->setPosition(destination);
      moving = false;
    }
  } else if (deployed) {
    // The phase comes from the game clock, not from the arrival, so the bob can begin anywhere in
    // its swing; the capped step eases the drone into it.
    const float bob = hoverHeight * std::sin(static_cast<float>(world().time()) * hoverSpeed);
    const Vec3 hover = launchPoint->position() + Vec3::up() * bob;
    drone->setPosition(plat::moveTowards(drone->position(), hover, step));
  }
}

PLAT_COMPONENT(SentinelDroneLauncher)
