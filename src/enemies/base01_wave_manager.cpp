/*
 * Runs a base assault as a chain of coroutines, advanced by a list of clones running empty.
 * StartBaseAttack starts wave 1; from then on onFrame calls CheckEnemies while missionStarted is
 * set, which drops the references of removed clones and starts the next step when none are left.
 * currentWave selects that step: 1 leads to wave 2, 2 to wave 3, and 3 to the boss. During the
 * pauses missionStarted is off, so the empty list is not taken for another cleared wave.
 * bossActive turns the last emptying into completion of the base.
 */
#include "enemies/base01_wave_manager.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/numbers.h"
#include "platform/world.h"

void Base01WaveManager::describe(plat::TypeBuilder<Base01WaveManager>& t) {
  t.field("kRaptorPrefab", &Base01WaveManager::kRaptorPrefab)
      .field("k02BossPrefab", &Base01WaveManager::k02BossPrefab)
      .field("raptorSpawnPoints", &Base01WaveManager::raptorSpawnPoints)
      .field("bossSpawnPoint", &Base01WaveManager::bossSpawnPoint)
      .field("wave1Amount", &Base01WaveManager::wave1Amount)
      .field("wave2Amount", &Base01WaveManager::wave2Amount)
      .field("wave3Amount", &Base01WaveManager::wave3Amount)
      .field("timeBetweenWaves", &Base01WaveManager::timeBetweenWaves)
      .field("timeBeforeBoss", &Base01WaveManager::timeBeforeBoss)
      .field("currentWave", &Base01WaveManager::currentWave)
      .field("destroyedRaptors", &Base01WaveManager::destroyedRaptors)
      .field("bossActive", &Base01WaveManager::bossActive)
      .field("baseCompleted", &Base01WaveManager::baseCompleted)
      .method("StartBaseAttack", &Base01WaveManager::StartBaseAttack);
}

void Base01WaveManager::onFirstFrame() {
  // The count lines keep this total even if the amounts are edited later.
  totalRaptors = wave1Amount + wave2Amount + wave3Amount;
}

void Base01WaveManager::onFrame() {
  if (missionStarted) CheckEnemies();
}

void Base01WaveManager::StartBaseAttack() {
  if (missionStarted || attackBegun) return;
  attackBegun = true;
  missionStarted = true;
  startRoutine(StartWave(1));
}

plat::Routine Base01WaveManager::StartWave(int wave) {
  currentWave = wave;
  int amount = 0;
  switch (wave) {
    case 1: amount = wave1Amount; break;
    case 2: amount = wave2Amount; break;
    case 3: amount = wave3Amount; break;
    default: break;
  }
  plat::log::info("BASE 01 - INICIANDO ONDA " + plat::intForm(wave));
  SpawnRaptors(amount);
  co_await plat::nextFrame();
}

void Base01WaveManager::SpawnRaptors(int amount) {
  if (!kRaptorPrefab) {
    plat::log::error("K-Raptor Prefab nao configurado!");
    return;
  }
  if (raptorSpawnPoints.empty()) {
    plat::log::error("Nenhum SpawnPoint configurado!");
    return;
  }
  const int points = static_cast<int>(raptorSpawnPoints.size());
  for (int i = 0; i < amount; ++i) {
    // The index wraps round the list: with 3 points and an amount of 4 it runs 0, 1, 2, 0, so the
    // first point gets two raptors.
    const plat::Ref<plat::Transform>& point = raptorSpawnPoints[i % points];
    if (!point) {
      // A hole in the list (or a point the scene removed): that raptor is
      // left out rather than cloned at an unknown place.
      plat::log::error("SpawnPoint " + plat::intForm(i % points) + " vazio! K-Raptor nao criado.");
      // totalRaptors still includes a raptor skipped here: with the default amounts and the second
      // of three points empty, 2 + 2 + 3 = 7 are cloned, and the last count line reads 7 / 10.
      continue;
    }
    plat::SceneObject& raptor = world().clone(*kRaptorPrefab, point->position(), point->rotation());
    activeEnemies.push_back(raptor.ref());
  }
}

void Base01WaveManager::CheckEnemies() {
  const int before = static_cast<int>(activeEnemies.size());
  std::erase_if(activeEnemies, [](const plat::Ref<plat::SceneObject>& e) { return !e; });
  const int gone = before - static_cast<int>(activeEnemies.size());
  // Several clones can vanish between two checks, so the count rises by the difference: 3 entries
  // before and 1 after add 2.
  if (gone >= 1 && !bossActive) {
    destroyedRaptors += gone;
    plat::log::info("K-RAPTOR DESTRUIDOS: " + plat::intForm(destroyedRaptors) + " / " + plat::intForm(totalRaptors));
  }
  // A wave that cloned nothing also gets past this test, so the sequence moves on to the following
  // step instead of waiting for a kill.
  if (!activeEnemies.empty()) return;

  if (bossActive) {
    BossDestroyed();
    return;
  }
  switch (currentWave) {
    case 1: startRoutine(NextWave(2)); break;
    case 2: startRoutine(NextWave(3)); break;
    case 3: startRoutine(SpawnBoss()); break;
    default: break;
  }
}

plat::Routine Base01WaveManager::NextWave(int nextWave) {
  // Cleared before the wait: with the check still on, the empty list would start another NextWave
  // every frame of the pause.
  missionStarted = false;
  co_await plat::waitSeconds(timeBetweenWaves);
  missionStarted = true;
  startRoutine(StartWave(nextWave));
}

plat::Routine Base01WaveManager::SpawnBoss() {
  missionStarted = false;
  plat::log::info("ALERTA: K-02 DETECTADO!");
  co_await plat::waitSeconds(timeBeforeBoss);

  if (!k02BossPrefab || !bossSpawnPoint) {
    // Stalled for good: the check stays off and nothing retries.
    plat::log::error("K-02 ou BossSpawnPoint nao configurado!");
    co_return;
  }
  plat::SceneObject& boss = world().clone(*k02BossPrefab, bossSpawnPoint->position(), bossSpawnPoint->rotation());
  // The boss must be in the list, and bossActive set, before the check is turned on again; an
  // empty list with currentWave at 3 would otherwise start SpawnBoss once more.
  activeEnemies.push_back(boss.ref());
  bossActive = true;
  missionStarted = true;
  plat::log::info("K-02 ENTROU NA ZONA DE COMBATE!");
}

void Base01WaveManager::BossDestroyed() {
  if (baseCompleted) return;
  missionStarted = false;
  baseCompleted = true;
  // The end of the assault only declares it: victory is the tracker's alone.
  plat::log::info("===== BASE 01 CONQUISTADA =====");
}

PLAT_COMPONENT(Base01WaveManager)
