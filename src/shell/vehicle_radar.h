// The radar: one marker per live enemy health component, drawn in the current
// vehicle's own frame (its forward up, its right to the right) around the
// player's marker at the centre. Markers are cloned from a UI template under
// the radar area; the radar is the only one that creates or removes them.
// While the player is on foot every marker is hidden and none is created or
// removed; a marker goes in the first frame with a current vehicle after its
// enemy's health component is gone.
#pragma once

#include <vector>

#include "combat/target_health.h"
#include "platform/reflect.h"
#include "platform/ui_rect.h"

class VehicleRadar : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(VehicleRadar)
  static void describe(plat::TypeBuilder<VehicleRadar>& t);

  void onFrame() override;

  // The marker of `enemy`, or nullptr while it has none (for tests and tools).
  plat::UiRect* markerOf(const TargetHealth& enemy) const;
  int markerCount() const { return static_cast<int>(enemyMarkers.size()); }

 private:
  struct EnemyMarker {
    plat::Ref<TargetHealth> enemy;  // empties once the component is removed
    plat::Ref<plat::UiRect> marker;
  };

  void UpdatePlayer();
  void HideMarkers();
  void FindEnemies();
  void UpdateEnemyMarkers();
  bool Tracks(const TargetHealth& enemy) const;

  // RADAR
  plat::Ref<plat::UiRect> radarArea;  // parent of the enemy markers
  plat::Ref<plat::UiRect> playerMarker;
  // INIMIGOS: a UI element cloned once per enemy
  plat::Ref<plat::SceneObject> enemyMarkerPrefab;
  // CONFIGURACAO
  float radarRange = 100;   // metres of horizontal world distance; must be > 0
  float radarRadius = 100;  // the rim, in the markers' anchored-position units

  plat::Ref<plat::Transform> playerVehicle;  // the current vehicle of this frame
  // At most one entry per health component; an entry leaves only together
  // with its marker, once its component has been removed.
  std::vector<EnemyMarker> enemyMarkers;
};
