#include "enemies/victory_manager.h"

#include "platform/log.h"
#include "platform/numbers.h"
#include "platform/world.h"

void VictoryManager::describe(plat::TypeBuilder<VictoryManager>& t) {
  t.field("totalEnemies", &VictoryManager::totalEnemies).field("victoryPanel", &VictoryManager::victoryPanel);
}

void VictoryManager::onCreate() {
  // No check for a second tracker: the last one created takes the reports.
  instance = ref<VictoryManager>();
  if (victoryPanel) victoryPanel->setActive(false);
}

void VictoryManager::EnemyDestroyed() {
  if (victoryShown) return;
  ++enemiesDestroyed;
  plat::log::info("INIMIGOS DESTRUIDOS: " + plat::intForm(enemiesDestroyed) + "/" + plat::intForm(totalEnemies));
  if (enemiesDestroyed >= totalEnemies) ShowVictory();
}

void VictoryManager::ShowVictory() {
  victoryShown = true;
  plat::log::info("===== VOCE VENCEU! =====");
  if (victoryPanel)
    victoryPanel->setActive(true);
  else
    plat::log::error("VICTORY PANEL NAO ESTA CONECTADO!");
  // Frozen whether or not there was a panel to show.
  world().setTimeScale(0);
}

PLAT_COMPONENT(VictoryManager)
