/*
 * Runs one fixed sequence per frame: refresh playerVehicle, hide the markers and stop if there is
 * none, otherwise add entries for new enemies and then place, hide or drop every entry. The order
 * matters, because the placing step uses playerVehicle without testing it again. The list
 * enemyMarkers carries the pairs of enemy and marker from one frame to the next.
 */
#include "shell/vehicle_radar.h"

#include <cmath>

#include "platform/scene_object.h"
#include "platform/world.h"
#include "player/enter_vehicle.h"

void VehicleRadar::describe(plat::TypeBuilder<VehicleRadar>& t) {
  t.field("radarArea", &VehicleRadar::radarArea)
      .field("playerMarker", &VehicleRadar::playerMarker)
      .field("enemyMarkerPrefab", &VehicleRadar::enemyMarkerPrefab)
      .field("radarRange", &VehicleRadar::radarRange)
      .field("radarRadius", &VehicleRadar::radarRadius);
}

void VehicleRadar::onFrame() {
  UpdatePlayer();
  if (!playerVehicle) {
    HideMarkers();
    return;
  }
  FindEnemies();
  UpdateEnemyMarkers();
}

plat::UiRect* VehicleRadar::markerOf(const TargetHealth& enemy) const {
  for (const EnemyMarker& m : enemyMarkers)
    if (m.enemy == &enemy) return m.marker.get();
  return nullptr;
}

void VehicleRadar::UpdatePlayer() {
  playerVehicle = EnterVehicle::currentVehicle;
  if (plat::UiRect* p = playerMarker.get()) {
    p->setAnchoredPosition({0, 0});
    p->transform().setLocalRotation(plat::Quat::identity());
  }
}

void VehicleRadar::HideMarkers() {
  for (const EnemyMarker& m : enemyMarkers)
    if (plat::UiRect* r = m.marker.get()) r->object().setActive(false);
}

bool VehicleRadar::Tracks(const TargetHealth& enemy) const {
  // Compared through the live reference only: a removed component's address
  // may be reused by a new one before its entry is dropped.
  for (const EnemyMarker& m : enemyMarkers)
    if (m.enemy == &enemy) return true;
  return false;
}

void VehicleRadar::FindEnemies() {
  for (TargetHealth* h : world().findAll<TargetHealth>()) {
    // Tested only before a marker is created: an entry already in the list is not dropped when
    // either condition stops holding.
    if (!h->object().isLive() || !h->isEnemy) continue;
    if (&h->transform() == playerVehicle.get() || Tracks(*h)) continue;
    plat::SceneObject& clone = world().clone(*enemyMarkerPrefab, &radarArea->transform());
    // The template must carry a UiRect on its root object, since the entry refers to that.
    enemyMarkers.push_back({h->ref<TargetHealth>(), clone.getComponent<plat::UiRect>()->ref<plat::UiRect>()});
  }
}

void VehicleRadar::UpdateEnemyMarkers() {
  const plat::Vec3 q = playerVehicle->position();
  // The predicate does the placing as well as the choosing: true drops the entry, false keeps it
  // for the next frame.
  std::erase_if(enemyMarkers, [&](const EnemyMarker& entry) {
    TargetHealth* e = entry.enemy.get();
    plat::UiRect* m = entry.marker.get();
    if (!e) {
      if (m) world().remove(m->object());
      return true;
    }
    if (!m) return false;  // someone else removed the marker: nothing to place
    const plat::Vec3 p = e->transform().position();
    const plat::Vec3 offset{p.x - q.x, p.y - q.y, p.z - q.z};
    // Height is left out, so an enemy straight above the vehicle is at distance 0.
    const float distance = std::sqrt(offset.x * offset.x + offset.z * offset.z);
    if (distance > radarRange) {
      m->object().setActive(false);
      return false;
    }
    m->object().setActive(true);
    const plat::Vec3 l = playerVehicle->inverseTransformDirection(offset);
    // With a range of 200 and a radius of 100, an enemy 50 m to the right lands at x = 25.
    float x = l.x / radarRange * radarRadius;
    float y = l.z / radarRange * radarRadius;
    const float lengthSq = x * x + y * y;
    // The offset still holds the height difference, and a tilted vehicle turns part of it into
    // local x or z. That can pass the rim although the horizontal distance was in range; (90, 120)
    // with radius 100 is pulled back to (60, 80).
    if (lengthSq > radarRadius * radarRadius) {
      const float length = std::sqrt(lengthSq);
      x = radarRadius * x / length;
      y = radarRadius * y / length;
    }
    m->setAnchoredPosition({x, y});
    return false;
  });
}

PLAT_COMPONENT(VehicleRadar)
