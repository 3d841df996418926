// The assault on Base 01, once the base trigger starts it: three waves of
// K-Raptors cloned at the spawn points, a pause before each later wave, then
// an alert, a wait and the boss K-02; when the boss is gone the base is
// conquered. All waits are seconds of game (scaled) time.
//
// The manager learns of a kill only by seeing one of its own clones removed:
// it checks its list of live clones every frame while a fight is on. It counts
// the raptors of its waves, never the boss, and never reports to the victory
// tracker (the enemies' health components do that themselves).
#pragma once

#include <vector>

#include "platform/reflect.h"

class Base01WaveManager : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(Base01WaveManager)
  static void describe(plat::TypeBuilder<Base01WaveManager>& t);

  plat::Ref<plat::SceneObject> kRaptorPrefab;  // template of the regular enemy
  plat::Ref<plat::SceneObject> k02BossPrefab;  // template of the boss
  // SPAWNS DOS RAPTORS. Used in order, from the first again with every wave;
  // every entry must name a transform.
  std::vector<plat::Ref<plat::Transform>> raptorSpawnPoints;
  // SPAWN DO CHEFE
  plat::Ref<plat::Transform> bossSpawnPoint;
  // ONDAS
  int wave1Amount = 3;
  int wave2Amount = 3;
  int wave3Amount = 4;
  // TEMPO, seconds of game time.
  float timeBetweenWaves = 3;  // pause before waves 2 and 3
  float timeBeforeBoss = 5;    // from the boss alert to the boss
  // STATUS, written only by the manager.
  int currentWave = 0;        // the wave started last, 1 to 3
  int destroyedRaptors = 0;   // raptors of the waves seen gone
  bool bossActive = false;    // the boss has been spawned
  bool baseCompleted = false; // the boss is gone

  // Starts wave 1. Called by the base trigger; a call once the assault has
  // begun does nothing, so the assault runs once per run of the game.
  void StartBaseAttack();

  void onFirstFrame() override;
  void onFrame() override;

  // The live clones of the current wave, or the boss, in spawn order; entries
  // of removed objects test empty until the next check drops them.
  const std::vector<plat::Ref<plat::SceneObject>>& liveEnemies() const { return activeEnemies; }
  int raptorTotal() const { return totalRaptors; }
  // True while a wave or the boss is being fought (the per-frame check is on).
  bool isChecking() const { return missionStarted; }

 private:
  void CheckEnemies();
  void SpawnRaptors(int amount);
  void BossDestroyed();
  plat::Routine StartWave(int wave);
  plat::Routine NextWave(int nextWave);
  plat::Routine SpawnBoss();

  std::vector<plat::Ref<plat::SceneObject>> activeEnemies;
  int totalRaptors = 10;  // the three amounts, summed at the first frame
  bool missionStarted = false;
  // Set by the first StartBaseAttack: the pauses between waves also clear
  // `missionStarted`, and a second start must not run wave 1 again.
  bool attackBegun = false;
};
