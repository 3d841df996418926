/*
 * Builds the stress scene as JSON and supplies the two components that keep its load steady.
 * stressScene() writes the shot and enemy templates, the ground, a circling target, a respawner
 * and a square grid of enemy instances. Once the scene runs, CircleDrive moves the target in each
 * physics step, while KeepEnemies notes the tagged enemies on the first frame and from then on
 * clones replacements from the template. The two halves meet in the JSON's type and field names,
 * so a field renamed in describe() must be renamed there too.
 */
#include "stress_scene.h"

#include <cmath>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "enemies/enemy_ai_new_vehicles.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace stress {

namespace {

// Whatever its yaw, a 2 by 4 m box reaches at most 2.24 m from its centre, so neighbours start
// clear of each other.
constexpr float kSpacing = 10;  // m between grid cells
constexpr const char* kEnemyTag = "StressEnemy";

plat::Json vec(float x, float y, float z) { return plat::Json::array({x, y, z}); }

}  // namespace

plat::Json stressScene(int enemies, uint32_t seed) {
  using plat::Json;
  Json scene;
  scene["settings"] = {{"fixedDeltaTime", 0.02}};

  Json shot = {{"name", "StressShot"},
               {"components",
                Json::array({{{"type", "RigidBody"}, {"mass", 1}, {"useGravity", false}},
                             {{"type", "SphereCollider"}, {"radius", 0.1}},
                             {{"type", "BulletDamage"}, {"damage", 10}}})}};
  Json enemy = {
      {"name", "StressEnemy"},
      {"tag", kEnemyTag},
      {"components",
       Json::array({{{"type", "RigidBody"}, {"mass", 1000}},
                    {{"type", "BoxCollider"}, {"size", vec(2, 1, 4)}},
                    {{"type", "TargetHealth"}, {"health", 100}},
                    {{"type", "EnemyAI_NewVehicles"},
                     {"moveSpeed", 6},
                     {"turnSpeed", 3},
                     {"detectionRange", 100},
                     {"attackDistance", 80},
                     {"stopDistance", 25},
                     {"aimTolerance", 12},
                     {"firePoint1", "@StressEnemy/Barrel"},
                     {"aimPoint1", "@StressEnemy/Barrel"},
                     {"bulletPrefab", "@StressShot"},
                     {"bulletSpeed", 120},
                     {"fireRate", 0.5}}})},
      {"children", Json::array({{{"name", "Barrel"}, {"position", vec(0, 0, 4)}}})}};
  scene["templates"] = Json::array({shot, enemy});

  Json objects = Json::array();
  objects.push_back({{"name", "Ground"},
                     {"position", vec(0, -0.5f, 0)},
                     {"components", Json::array({{{"type", "BoxCollider"}, {"size", vec(1000, 1, 1000)}}})}});
  // Placed where CircleDrive's angle 0 puts it, 100 m out along x, so the first step does not make
  // it jump.
  objects.push_back({{"name", "Target"},
                     {"position", vec(100, 0.5f, 0)},
                     {"components", Json::array({{{"type", "RigidBody"}, {"mass", 1000}, {"isKinematic", true}},
                                                 {{"type", "BoxCollider"}, {"size", vec(2, 1, 4)}},
                                                 {{"type", "CircleDrive"},
                                                  {"centre", vec(0, 0.5f, 0)},
                                                  {"radius", 100},
                                                  {"speed", 20}}})}});
  objects.push_back({{"name", "Respawn"},
                     {"components", Json::array({{{"type", "KeepEnemies"}, {"enemy", "@StressEnemy"}, {"target", "Target"}}})}});
  // One yaw is drawn per enemy, in order, so with the same seed the first 50 face the same way in
  // a scene of 50 and one of 200.
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> yaw(0, 360);
  // Side of the smallest square that holds them all: 50 enemies give side 8 and half 3.5, so enemy
  // 0 stands at x, z = (-35, -35) and enemy 49, column 1 of row 6, at (-25, 25).
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(enemies))));
  const float half = (side - 1) * 0.5f;
  for (int k = 0; k < enemies; ++k) {
    const float x = (k % side - half) * kSpacing, z = (k / side - half) * kSpacing;
    objects.push_back({{"instance", "@StressEnemy"},
                       {"name", "Enemy" + std::to_string(k)},
                       {"position", vec(x, 0.5f, z)},
                       {"rotation", vec(0, yaw(rng), 0)},
                       {"override", {{"", {{"EnemyAI_NewVehicles", {{"playerTarget", "Target"}}}}}}}});
  }
  scene["objects"] = objects;
  return scene;
}

// --- CircleDrive ---------------------------------------------------------------

void CircleDrive::describe(plat::TypeBuilder<CircleDrive>& t) {
  t.field("centre", &CircleDrive::centre)
      .field("radius", &CircleDrive::radius)
      .field("speed", &CircleDrive::speed)
      .field("angle", &CircleDrive::angle);
}

void CircleDrive::onPhysicsStep() {
  auto* body = object().getComponent<plat::RigidBody>();
  if (!body || radius <= 0) return;
  // At 20 m/s, radius 100 m and 0.02 s steps this adds 0.004 rad, an arc of 0.4 m. The check above
  // keeps a zero radius out of the division.
  angle += speed / radius * static_cast<float>(world().fixedDeltaTime());
  const plat::Vec3 out(std::cos(angle), 0, std::sin(angle));
  body->movePosition(centre + out * radius);
  // The nose follows the tangent, which is the outward direction turned a quarter: at angle 0 that
  // is (1, 0, 0) and the nose points along (0, 0, 1).
  body->moveRotation(plat::Quat::lookRotation({-out.z, 0, out.x}));
}

// --- KeepEnemies ---------------------------------------------------------------

void KeepEnemies::describe(plat::TypeBuilder<KeepEnemies>& t) {
  t.field("enemy", &KeepEnemies::enemy).field("target", &KeepEnemies::target);
}

void KeepEnemies::onFirstFrame() {
  for (plat::SceneObject* o : world().findWithTag(kEnemyTag))
    cells_.push_back({o->ref(), o->transform().position(), o->transform().rotation()});
}

void KeepEnemies::onPhysicsStep() {
  plat::SceneObject* tmpl = enemy.get();
  if (!tmpl) return;
  for (Cell& c : cells_) {
    if (c.live.get()) continue;
    plat::SceneObject& clone = world().clone(*tmpl, c.position, c.rotation);
    // The scene sets playerTarget by an override on each instance, not in the template, so a clone
    // has to be given it here.
    if (auto* ai = clone.getComponent<EnemyAI_NewVehicles>()) ai->playerTarget = target;
    // Without the new ref the cell would still count as empty and get another clone in every step.
    c.live = clone.ref();
    ++respawns;
  }
}

}  // namespace stress

PLAT_COMPONENT(stress::CircleDrive)
PLAT_COMPONENT(stress::KeepEnemies)
