// Shared by the combat and enemy tests: a world with the game's process-wide
// state reset around each test (by the one shared reset), the log's decimal
// separator pinned, and factories for the objects the tests shoot at.
#pragma once

#include <string>

#include "combat/target_health.h"
#include "enemies/victory_manager.h"
#include "platform/numbers.h"
#include "platform/renderer.h"
#include "support/game_state.h"
#include "support/world_fixture.h"

namespace vctest {

class CombatFixture : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    savedSeparator_ = plat::decimalSeparator();
    plat::setDecimalSeparator('.');
    resetGameState();
  }
  void TearDown() override {
    resetGameState();
    plat::setDecimalSeparator(savedSeparator_);
    WorldFixture::TearDown();
  }

  // A vehicle root with a health component and a body renderer below it.
  TargetHealth& makeVehicle(const std::string& name, plat::Vec3 position, bool enemy, float health = 100) {
    plat::SceneObject& root = make(name);
    root.transform().setPosition(position);
    auto& body = make("Body", &root);
    body.addComponent<plat::MeshRenderer>();
    auto& h = root.addComponent<TargetHealth>();
    h.isEnemy = enemy;
    h.health = health;
    return h;
  }
  TargetHealth& makeEnemy(const std::string& name, plat::Vec3 position, float health = 100) {
    return makeVehicle(name, position, true, health);
  }
  TargetHealth& makePlayerVehicle(const std::string& name, plat::Vec3 position, float health = 100) {
    return makeVehicle(name, position, false, health);
  }

  // A tracker (and its panel), built off-line as a scene file would build
  // it, so that its fields are set when its creation runs.
  VictoryManager& makeTracker(int total, bool withPanel = true) {
    plat::SceneObject& o = world.createDetachedObject("Victory", nullptr, false);
    auto& v = o.addComponent<VictoryManager>();
    v.totalEnemies = total;
    if (withPanel) v.victoryPanel = make("VictoryPanel").ref();
    world.makeLive(o);
    return v;
  }

 private:
  char savedSeparator_ = '.';
};

}  // namespace vctest
