// The Base 01 trigger volume: only the vehicle the player drives sets off the
// assault, and only the first time.
#include <algorithm>
#include <string>

#include "combat/combat_physics_fixture.h"
#include "enemies/base01_trigger.h"
#include "enemies/base01_wave_manager.h"
#include "platform/physics_character.h"

using namespace plat;

namespace {

// Compared in full with the logged lines, so it has to change together with the text the trigger
// logs.
constexpr const char* kEntryLine = "===== JOGADOR ENTROU NA BASE 01 =====";

// The vehicles and the player wait at z = 50, well short of the volume, which spans z from 115 to
// 185. A test picks the driven vehicle through EnterVehicle::currentVehicle, moves an object in,
// and reads the result from the trigger, the manager and the log.
class AssaultTrigger : public vctest::CombatPhysicsFixture {
 protected:
  Base01WaveManager* manager = nullptr;
  Base01Trigger* trigger = nullptr;
  SceneObject* buggy = nullptr;
  SceneObject* otherBuggy = nullptr;
  SceneObject* player = nullptr;

  void SetUp() override {
    CombatPhysicsFixture::SetUp();
    SceneObject& raptor = world.createDetachedObject("K-Raptor", nullptr, true);
    raptor.addComponent<TargetHealth>();
    SceneObject& spawn = make("RaptorSpawn");
    // Far beyond the volume's end at z = 185, so the raptors of a started wave do not appear
    // inside it.
    spawn.transform().setPosition({0, 0, 400});
    manager = &make("WaveManager").addComponent<Base01WaveManager>();
    manager->kRaptorPrefab = raptor.ref();
    // One point is enough: a wave larger than the list starts over at the first, so all three
    // raptors of wave 1 come here.
    manager->raptorSpawnPoints.push_back(spawn.transform().ref());

    // The compound's inside: 70 x 6 x 70 m around (0, 2, 150).
    SceneObject& volume = make("Base01Trigger");
    volume.transform().setPosition({0, 2, 150});
    auto& box = volume.addComponent<BoxCollider>();
    box.setSize({70, 6, 70});
    box.setTrigger(true);
    trigger = &volume.addComponent<Base01Trigger>();
    trigger->waveManager = manager->ref<Base01WaveManager>();

    buggy = &makeDrivable("Buggy01", {-10, 1, 50});
    otherBuggy = &makeDrivable("Buggy02", {10, 1, 50});
    player = &make("Player");
    player->transform().setPosition({20, 0, 50});
    player->addComponent<CharacterController>();
  }

  // A vehicle as the scene builds one: body, possession and a collider on its
  // main object, and a second collider on a part below it.
  SceneObject& makeDrivable(const std::string& name, Vec3 at) {
    SceneObject& v = makeBodyVehicle(name, at, false).object();
    v.addComponent<BoxCollider>().setSize({2, 0.6f, 4});
    v.addComponent<EnterVehicle>();
    return v;
  }

  // Moves the object in one jump along z, keeping x and y, then runs 0.1 s so that physics steps
  // can report the entry. There is a single remembered position, so an object has to be driven out
  // before another call if it is to return to where it started.
  void driveIn(SceneObject& o) {
    home_ = o.transform().position();
    o.transform().setPosition({home_.x, home_.y, 150});
    simulate(0.1);
  }
  void driveOut(SceneObject& o) {
    o.transform().setPosition(home_);
    simulate(0.1);
  }

 private:
  Vec3 home_;
};

}  // namespace

TEST_F(AssaultTrigger, TheDrivenVehicleStartsTheAssaultOnceAndEveryLaterEntryDoesNothing) {
  EnterVehicle::currentVehicle = buggy->transform().ref();
  frame();
  driveIn(*buggy);  // two colliders of the vehicle enter in the same step
  EXPECT_TRUE(trigger->isActivated());
  EXPECT_EQ(logs.count(kEntryLine), 1u);
  ASSERT_EQ(logs.count("BASE 01 - INICIANDO ONDA 1"), 1u);
  EXPECT_LT(logs.indexOf(kEntryLine), logs.indexOf("BASE 01 - INICIANDO ONDA 1")) << "the entry line first";
  EXPECT_EQ(manager->currentWave, 1);

  // Out and in again; then the player takes the other vehicle in.
  driveOut(*buggy);
  driveIn(*buggy);
  EnterVehicle::currentVehicle = otherBuggy->transform().ref();
  driveIn(*otherBuggy);
  // The manager ignores a second start by itself, so the wave line and the raptor count would hold
  // even if the trigger fired again; the single entry line is what proves that the trigger fires
  // once.
  EXPECT_EQ(logs.count(kEntryLine), 1u);
  EXPECT_EQ(logs.count("BASE 01 - INICIANDO ONDA 1"), 1u);
  EXPECT_EQ(manager->liveEnemies().size(), 3u);
}

TEST_F(AssaultTrigger, TheWalkingPlayerOtherVehiclesEnemiesAndShotsAreIgnored) {
  SceneObject& enemy = makeBodyVehicle("Enemy01", {30, 1, 50}, true).object();
  SceneObject& shot = world.clone(makeProjectileTemplate(), Vec3(40, 1, 50), Quat::identity());
  struct Case {
    const char* what;
    SceneObject* entering;
    SceneObject* current;  // the vehicle the player drives, or nullptr on foot
  };
  // The buggy appears both as the ignored object and as the driven vehicle: what matters is
  // whether the entering object is the current vehicle, not whether it could be driven.
  const Case cases[] = {
      {"the walking player", player, nullptr},
      {"the walking player while a vehicle is driven elsewhere", player, buggy},
      {"a vehicle while the player is on foot", buggy, nullptr},
      {"a vehicle other than the driven one", otherBuggy, buggy},
      {"an enemy vehicle", &enemy, buggy},
      {"a shot", &shot, buggy},
  };
  frame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty reference stands for a player on foot.
    EnterVehicle::currentVehicle = c.current ? c.current->transform().ref() : Ref<Transform>();
    driveIn(*c.entering);
    EXPECT_FALSE(trigger->isActivated());
    EXPECT_FALSE(logs.contains(kEntryLine));
    EXPECT_EQ(manager->currentWave, 0);
    // Puts the object back where it started, so the next case begins without it in the volume and
    // the buggy can make a real entry at the end.
    driveOut(*c.entering);
  }
  // None of them used the trigger up.
  EnterVehicle::currentVehicle = buggy->transform().ref();
  // The same buggy was ignored in the third case; now that it is the current vehicle, its entry
  // counts.
  driveIn(*buggy);
  EXPECT_TRUE(trigger->isActivated());
  EXPECT_EQ(manager->currentWave, 1);
}

TEST_F(AssaultTrigger, WithoutAWaveManagerTheEntryLogsOneErrorAndTheTriggerIsSpent) {
  // Only the trigger's link is cut. The manager stays in the world, so its wave of 0 at the end
  // shows that the trigger does not look for one elsewhere.
  trigger->waveManager.reset();
  EnterVehicle::currentVehicle = buggy->transform().ref();
  frame();
  // Drops what setup and the first frame logged, because the whole log is compared below.
  logs.clear();
  driveIn(*buggy);
  driveOut(*buggy);
  driveIn(*buggy);
  // Exact and in order: the entry line comes before the error, and the second entry adds nothing,
  // as the first used the trigger up even though no assault began.
  EXPECT_EQ(logs.lines(), (std::vector<std::string>{kEntryLine, "Base01WaveManager nao configurado!"}));
  EXPECT_EQ(logs.count(LogLevel::error, "Base01WaveManager nao configurado!"), 1u);
  EXPECT_TRUE(trigger->isActivated());
  EXPECT_EQ(manager->currentWave, 0);
}
