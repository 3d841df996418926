// The physics world: the rigid-body simulation behind RigidBody, the
// colliders, the simulated wheels and the character controller.
//
// Installed once per World:
//   world.addSystem(std::make_unique<plat::PhysicsWorld>(world));
// and found by components with world().system<plat::PhysicsWorld>().
//
// One physics step (World::runFrame calls physicsStep once per fixed step):
//   1. Structure: colliders, bodies and wheels that joined or left since the
//      last step are settled (a body's colliders are the ones on its object
//      and below it, down to any descendant with a rigid body of its own).
//   2. Sync: every transform that game code moved since the last sync
//      (Transform::revision changed, on the object or any parent) teleports
//      its body or collider there; velocities are kept.
//   3. Drag, wheel suspension and friction forces, pending moves.
//   4. Exactly one simulation step of the fixed length. No wall clock is read
//      anywhere: identical inputs give bit-identical poses.
//   5. Dynamic and kinematic bodies write their poses back to their
//      transforms; those writes do not count as moves by game code.
//   6. Reports, delivered after the step (never from inside the simulation):
//      trigger exits, then trigger entries, then contact begins, each group
//      in the order the colliders joined the world.
//
// Reports:
//   - A contact begins once for each new touching pair of non-trigger
//     colliders (not every step while they touch); it starts again only after
//     the pair has separated. It begins in the step in which the shapes
//     first touch, whatever either side's motion: a fast body stopped at an
//     obstacle within the step, a body pushed by one that moves away from
//     it, a body resting on another. Shapes that only come near do not
//     touch. Only pairs with a dynamic (non-kinematic) body on at least one
//     side touch; each collider of a compound body makes its own pairs.
//   - A trigger entry is reported once per pair of a trigger volume and any
//     other collider (a character controller's capsule included), and its
//     exit when the pair stops overlapping. Pairs in which neither side can
//     move (no rigid body on either, no character controller) are not
//     reported, nor pairs of two colliders of the same body.
//   - Each side is told: the components on the collider's object and, when
//     different, on the object that carries its rigid body. A trigger's side
//     gets onTriggerEntry(other collider), the other side
//     onTriggerEntry(trigger collider).
//   - Reports go to every component of an active object, whether the
//     component's own switch is on or off.
//   - A pair is heard when a component told about either side overrides the
//     moment (onContactBegin; onTriggerEntry or onTriggerExit). Pairs nobody
//     hears are not kept: when a listener appears on either side (added, or
//     its object made active) while the shapes touch or overlap, the pair is
//     new and begins (enters) in the next step. A pair heard all along reports
//     as above, and a listener added to it later hears nothing until it
//     separates and touches again.
//   - A collider that leaves the world (its object made inactive or removed,
//     or the collider switched off) reports no exit to anyone: its pairs are
//     dropped silently. Back in the world and still overlapping, it is
//     reported as a new entry (or a new contact).
//
// Layers: each pair is tested against the layer collision matrix (all 32
// layers collide with each other by default). Simulated collisions of a body
// use the layer of the body's object; queries and trigger pairs use each
// collider's own object's layer.
//
// Queries see the physics world as of the last step or sync: transforms moved
// since then are not seen until syncTransforms() (or set autoSyncTransforms).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics_types.h"
#include "platform/world.h"

namespace plat {

class PhysicsWorld : public WorldSystem {
 public:
  // Components already live in `world` join at once.
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  World& world() const { return world_; }

  // --- settings --------------------------------------------------------------
  // World gravity in m/s², default (0, -9.81, 0).
  Vec3 gravity() const;
  void setGravity(Vec3 g);

  // Whether colliders on layers a and b collide (and see each other as
  // triggers). Symmetric.
  bool layersCollide(int a, int b) const;
  void setLayersCollide(int a, int b, bool collide);
  // The mask of layers that collide with `layer`.
  uint32_t collisionMask(int layer) const;

  // Whether queries with TriggerQuery::UseGlobal see trigger volumes (default true).
  bool queriesHitTriggers() const;
  void setQueriesHitTriggers(bool hit);

  // When set, every query first syncs moved transforms (default off).
  bool autoSyncTransforms() const;
  void setAutoSyncTransforms(bool on);

  // --- queries ---------------------------------------------------------------
  // Every collider that the ray from `origin` along `direction` (normalised
  // here) meets within `maxDistance`, one hit per collider (its nearest), in
  // no particular order: callers sort by distance when they need to.
  std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                     uint32_t layerMask = kAllLayers,
                                     TriggerQuery triggers = TriggerQuery::UseGlobal);
  // The nearest hit; false when there is none (`hit` untouched then).
  bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit = nullptr,
               uint32_t layerMask = kAllLayers, TriggerQuery triggers = TriggerQuery::UseGlobal);
  // Every collider that overlaps the sphere, each once, in the order the
  // colliders joined the world.
  std::vector<Collider*> overlapSphere(Vec3 center, float radius, uint32_t layerMask = kAllLayers,
                                       TriggerQuery triggers = TriggerQuery::UseGlobal);

  // Pushes every transform moved by game code since the last sync into the
  // physics world at once (teleports; velocities are kept).
  void syncTransforms();

  // How far the game clock is past the last physics step, in steps (0..1):
  // the blend factor for drawing interpolated bodies (RigidBody::renderPose).
  double stepFraction() const;

  // --- frame loop ----------------------------------------------------------------
  void physicsStep(double dt) override;

  physics_detail::Impl& impl() { return *impl_; }

 private:
  World& world_;
  std::unique_ptr<physics_detail::Impl> impl_;
};

}  // namespace plat
