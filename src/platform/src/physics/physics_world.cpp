// PhysicsWorld: the system facade over the internals, its settings, and the
// "physics" section of scene files.
#include "platform/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "physics/physics_impl.h"
#include "platform/scene_file.h"

namespace plat {

namespace {

// Scene files may carry a "physics" section:
//   "physics": { "gravity": [0, -9.81, 0], "queriesHitTriggers": true,
//                "autoSyncTransforms": false, "ignoreLayerCollisions": [[8, 9], [9, 9]] }
void loadPhysicsSection(World& world, const Json& j) {
  // Every failure here leaves as a FieldError. Settings are applied as their keys are read, so an
  // error in a later key leaves the earlier ones already in force.
  PhysicsWorld* pw = world.system<PhysicsWorld>();
  if (!pw) throw FieldError("the world has no physics installed");
  if (!j.is_object()) throw FieldError("expected an object");
  for (auto& [key, value] : j.items()) {
    if (key == "gravity") {
      std::vector<float> g = loadFloats(value, 3, "gravity");
      pw->setGravity({g[0], g[1], g[2]});
    } else if (key == "queriesHitTriggers" || key == "autoSyncTransforms") {
      if (!value.is_boolean()) throw FieldError(key + ": expected true or false");
      if (key == "queriesHitTriggers") pw->setQueriesHitTriggers(value.get<bool>());
      else pw->setAutoSyncTransforms(value.get<bool>());
    } else if (key == "ignoreLayerCollisions") {
      if (!value.is_array()) throw FieldError(key + ": expected a list of layer pairs");
      for (const Json& pair : value) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer() || !pair[1].is_number_integer())
          throw FieldError(key + ": expected pairs of layers like [8, 9]");
        // Read wide: a huge number must not wrap into the range.
        const auto layer = [](const Json& n) -> std::int64_t {
          // Unsigned values are capped at kLayerCount, the first value the range check below
          // rejects, before they are cast to signed. Thus 18446744073709551615 cannot turn into
          // -1, and the signed branch leaves negative numbers as they are for the same check to
          // catch.
          return n.is_number_unsigned() ? static_cast<std::int64_t>(std::min<std::uint64_t>(n.get<std::uint64_t>(), kLayerCount))
                                        : n.get<std::int64_t>();
        };
        const std::int64_t a = layer(pair[0]), b = layer(pair[1]);
        if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount)
          throw FieldError(key + ": layers are 0..31");
        // The list can only switch pairs off: a pair it does not name keeps the state it had. [8,
        // 9] works in either order, and [9, 9] stops layer 9 from colliding with itself.
        pw->setLayersCollide(static_cast<int>(a), static_cast<int>(b), false);
      }
    } else {
      throw FieldError("unknown key '" + key + "'");
    }
  }
}

// Names every physics component type once, so that scene files can create
// them however the program was linked.
void registerPhysicsTypes() {
  // The static local makes the body run once, however often the function is called. Both callers
  // are needed: the initializer below serves scenes loaded before any physics world, and the
  // constructor serves a world built before that initializer has run.
  static const bool done = [] {
    componentTypeOf<RigidBody>();
    componentTypeOf<BoxCollider>();
    componentTypeOf<SphereCollider>();
    componentTypeOf<CapsuleCollider>();
    componentTypeOf<MeshCollider>();
    componentTypeOf<HeightFieldCollider>();
    componentTypeOf<WheelCollider>();
    componentTypeOf<CharacterController>();
    SceneLoader::registerSection("physics", loadPhysicsSection);
    return true;
  }();
  (void)done;
}

// Also before main(): a scene may be loaded before any physics world exists.
[[maybe_unused]] const bool physicsTypesRegistered = (registerPhysicsTypes(), true);

}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<physics_detail::Impl>(world)) {
  // Components that are inactive or disabled at this moment are passed over here. Bodies and
  // wheels among them join later through their own onEnable, which finds the installed physics by
  // then.
  registerPhysicsTypes();
  // Components that went live before the physics world was installed.
  for (RigidBody* b : world.findAll<RigidBody>())
    if (b->isActiveAndEnabled()) impl_->addBody(*b);
  for (Collider* c : world.findAll<Collider>())
    if (c->isActiveAndEnabled()) impl_->addCollider(*c);
  for (WheelCollider* w : world.findAll<WheelCollider>())
    if (w->isActiveAndEnabled()) impl_->addWheel(*w);
  // Starts the step clock at the present time. Otherwise stepFraction() would measure from an
  // older time in a world that has already been running.
  impl_->lastStepTime = world.time();
}

PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::setGravity(Vec3 g) {
  impl_->gravity = g;
  impl_->dynamics.setGravity(physics_detail::toBt(g));
  // Bullet's own setGravity hands the vector only to active bodies, so this loop also reaches
  // sleeping ones. It runs last because applyGravityTo is what settles each body's useGravity
  // choice, as setUseGravity shows.
  for (auto& b : impl_->bodies) impl_->applyGravityTo(*b);
}

bool PhysicsWorld::layersCollide(int a, int b) const {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
  return impl_->layersCollide(a, b);
}

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
  // An unchanged pair returns early, which spares the refilter of all pairs. Testing one direction
  // is enough because the writes below keep the matrix symmetric.
  if (layersCollide(a, b) == collide) return;
  auto& m = impl_->matrix;
  if (collide) {
    m[a] |= layerBit(b);
    m[b] |= layerBit(a);
  } else {
    // Both rows change together: for layers 8 and 9, row 8 loses bit 9 and row 9 loses bit 8. When
    // a equals b, both lines touch the same bit, which does no harm.
    m[a] &= ~layerBit(b);
    m[b] &= ~layerBit(a);
  }
  // Pairs already found were filtered with the old matrix.
  impl_->refilterAll();
}

uint32_t PhysicsWorld::collisionMask(int layer) const {
  if (layer < 0 || layer >= kLayerCount) return 0;
  return impl_->matrix[layer];
}

bool PhysicsWorld::queriesHitTriggers() const { return impl_->queriesHitTriggers; }
void PhysicsWorld::setQueriesHitTriggers(bool hit) { impl_->queriesHitTriggers = hit; }
bool PhysicsWorld::autoSyncTransforms() const { return impl_->autoSync; }
void PhysicsWorld::setAutoSyncTransforms(bool on) { impl_->autoSync = on; }

namespace {
physics_detail::QueryFilter makeFilter(const physics_detail::Impl& impl, uint32_t mask, TriggerQuery t) {
  physics_detail::QueryFilter f;
  f.layerMask = mask;
  // An explicit Collide overrides the world's setting. UseGlobal reads the setting when the query
  // is made, so a later change affects only later queries.
  f.hitTriggers = t == TriggerQuery::Collide || (t == TriggerQuery::UseGlobal && impl.queriesHitTriggers);
  return f;
}
}  // namespace

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                                 TriggerQuery triggers) {
  impl_->prepareQuery();
  return impl_->raycast(origin, direction, maxDistance, makeFilter(*impl_, layerMask, triggers), false);
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit, uint32_t layerMask,
                           TriggerQuery triggers) {
  impl_->prepareQuery();
  auto hits = impl_->raycast(origin, direction, maxDistance, makeFilter(*impl_, layerMask, triggers), true);
  if (hits.empty()) return false;
  // Written only on a hit, so the caller's struct keeps its old content on a miss. A null pointer
  // is fine when only the yes or no matters.
  if (hit) *hit = hits.front();
  return true;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 center, float radius, uint32_t layerMask,
                                                   TriggerQuery triggers) {
  impl_->prepareQuery();
  // A negative radius is treated as zero. The probe holds only a pointer to this shape, so the
  // shape must outlive it; both stay on the stack and the probe is not added to the world.
  btSphereShape sphere(std::max(radius, 0.0f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), physics_detail::toBt(center)));
  std::vector<Collider*> out;
  for (auto* c : impl_->overlap(probe, makeFilter(*impl_, layerMask, triggers))) out.push_back(c->comp);
  return out;
}

void PhysicsWorld::syncTransforms() {
  // The order matters: poses are brought in first, then bounds are computed from them, and only
  // then may the stale flag be cleared. Clearing it earlier would let queries trust bounds of the
  // old poses.
  impl_->settle();
  impl_->syncPoses();
  impl_->dynamics.updateAabbs();
  impl_->aabbsStale = false;
}

double PhysicsWorld::stepFraction() const {
  const double dt = world_.fixedDeltaTime();
  // Written as a negation so that NaN is caught along with zero and negative steps. The answer 1
  // makes interpolated bodies show their newest pose.
  if (!(dt > 0)) return 1;
  // With a step of 0.02, a last step at 1.00 and the time now 1.015, the result is 0.75. The upper
  // clamp holds a late frame at the newest pose instead of running past it.
  return std::clamp((world_.time() - impl_->lastStepTime) / dt, 0.0, 1.0);
}

void PhysicsWorld::physicsStep(double dt) { impl_->step(dt); }

}  // namespace plat
