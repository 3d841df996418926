// The victory tracker: counts the enemies destroyed anywhere in the scene and,
// at the configured total, shows the victory panel and freezes the game.
// Health components report kills through `instance`.
#pragma once

#include "platform/reflect.h"

class VictoryManager : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(VictoryManager)
  static void describe(plat::TypeBuilder<VictoryManager>& t);

  // The tracker that receives kill reports: the one created last. Never
  // cleared; it tests empty once that tracker's object is removed.
  static inline plat::Ref<VictoryManager> instance;

  int totalEnemies = 4;                  // destroyed enemies that win
  plat::Ref<plat::SceneObject> victoryPanel;  // shown on victory; may be empty

  // One call per destroyed enemy. Reports after victory are ignored.
  void EnemyDestroyed();

  void onCreate() override;

  int destroyedCount() const { return enemiesDestroyed; }
  bool hasWon() const { return victoryShown; }

 private:
  void ShowVictory();

  int enemiesDestroyed = 0;
  bool victoryShown = false;
};
