// Internals of the physics layer: the Bullet world and the records that tie
// components to Bullet objects. Nothing here is visible to game code.
//
// Records:
//   BodyRec      one per simulated RigidBody: a btRigidBody whose shape is
//                its one solid collider's own shape, or a compound of them
//                all. The Bullet body frame is the mass frame (centre of
//                mass, principal axes: with one collider, that collider's
//                shape frame); `com` places it in the object's frame.
//   ColliderRec  one per simulated Collider. A solid collider of a body is
//                the body's shape or a child of its compound and has no
//                Bullet object of its own; every other collider (static, trigger, character) owns
//                a btCollisionObject. Triggers of a body follow it each step.
// Every Bullet object's user pointer is an ObjectTag naming its record.
//
// Joining and leaving only mark the structure dirty; settle() resolves
// owners and rebuilds body shapes before each step and each query, so a burst
// of changes (an object and all its components going away) costs one pass.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/physics.h"

namespace plat::physics_detail {

// --- conversions -------------------------------------------------------------
// Both sides use the same numbers for the same geometry (the quaternion
// product and rotation formulas agree), so conversions are plain copies.
inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 toVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat toQuat(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform toBt(const Pose& p) { return btTransform(toBt(p.rotation), toBt(p.position)); }
inline Pose toPose(const btTransform& t) { return {toVec(t.getOrigin()), toQuat(t.getRotation())}; }
bool sameTransform(const btTransform& a, const btTransform& b);

// --- shapes ------------------------------------------------------------------
struct ShapeBuild {
  // Data that mesh shapes point into; declared first so it outlives `shape`.
  std::vector<btScalar> vertexData;
  std::vector<int> indexData;
  std::vector<float> heightData;
  std::unique_ptr<btTriangleIndexVertexArray> meshData;
  std::unique_ptr<btCollisionShape> shape;
  // The shape's frame in the collider object's (unscaled) frame.
  btTransform offset = btTransform::getIdentity();
  float volume = 0;  // m³, for spreading a body's mass
};

enum class TagKind { Body, Collider };
struct ObjectTag {
  TagKind kind = TagKind::Collider;
  BodyRec* body = nullptr;
  ColliderRec* collider = nullptr;
  // The object's shape bounds in the narrow phase of step `boundsStep`
  // (poses do not change within it, and an object meets several others).
  uint64_t boundsStep = 0;
  btVector3 boundsMin{0, 0, 0}, boundsMax{0, 0, 0};
};

struct ColliderRec {
  Impl* impl = nullptr;
  Collider* comp = nullptr;
  uint64_t serial = 0;  // order of joining; identifies the collider in pairs
  ShapeBuild build;
  Vec3 builtScale{1, 1, 1};
  bool trigger = false;
  bool character = false;
  bool staticOnly = false;
  bool warnedStatic = false;

  // The body it belongs to (solid child or trigger follower), once settled.
  BodyRec* body = nullptr;
  bool settled = false;
  std::unique_ptr<btCollisionObject> object;  // own Bullet object, when not a compound child
  bool inWorld = false;                        // `object` is in the Bullet world
  ObjectTag tag;
  // Shape frame in the body object's frame (attached colliders).
  btTransform relative = btTransform::getIdentity();
  // Pose signature: up to the body's object for attached colliders, the
  // whole parent chain otherwise.
  uint64_t sig = 0;
  int layer = 0;
  std::list<std::unique_ptr<ColliderRec>>::iterator self;  // its place in Impl::colliders
  // The colliders with higher serials it touched after the last step, with
  // the reports pass that last saw each pair (kept by the lower serial).
  // Only pairs someone hears are tracked there (see Impl::computeAndDeliverReports).
  std::vector<std::pair<uint64_t, uint64_t>> touchingWith;
  // Whether a component told about this collider listens to contacts /
  // trigger moments, as found in reports pass `hearsPass`.
  uint64_t hearsPass = 0;
  bool hearsContacts = false, hearsTriggers = false;
  // What the components of one object hear, for the object and the stamp of
  // its component list it was worked out from: the collider's own object
  // and its body's.
  struct Listening {
    const SceneObject* object = nullptr;
    uint64_t stamp = 0;
    bool contacts = false, triggers = false;
  };
  Listening ownListening, bodyListening;
};

struct BodyRec {
  Impl* impl = nullptr;
  RigidBody* comp = nullptr;
  uint64_t serial = 0;
  std::unique_ptr<btCompoundShape> compound;  // null while the shape is one collider's own
  std::unique_ptr<btRigidBody> rb;
  std::list<std::unique_ptr<BodyRec>>::iterator self;  // its place in Impl::bodies
  ObjectTag tag;
  std::vector<ColliderRec*> solids;    // compound children, in joining order
  std::vector<ColliderRec*> triggers;  // trigger volumes that follow the body
  btTransform com = btTransform::getIdentity();     // mass frame in the object's frame
  btTransform comInv = btTransform::getIdentity();  // com's inverse
  btVector3 inertia{0, 0, 0};                    // principal moments, kg·m²
  // Sweeps of fast bodies: past `ccdThreshold` metres in a step, a ball of
  // `ccdRadius` is swept along the step's path (the library's own sweep
  // skips compound shapes).
  float ccdThreshold = 0, ccdRadius = 0;
  uint64_t sig = 0;
  int layer = 0;
  bool inWorld = false;
  bool dirty = true;  // shape and mass properties need a rebuild
  // Shapes of colliders that left while the body's shape still points at
  // them; freed by the next rebuild.
  std::vector<ShapeBuild> graveyard;

  // Pending moves (RigidBody::movePosition / moveRotation).
  bool hasMovePos = false, hasMoveRot = false;
  Vec3 movePos;
  Quat moveRot;
  // Scratch of one step.
  bool moving = false;
  btVector3 moveLin{0, 0, 0}, moveAng{0, 0, 0};    // velocities that carry the move
  btVector3 expectLin{0, 0, 0}, expectAng{0, 0, 0};  // end-of-step velocities without contacts
  int wheelCount = 0;
  int groundedWheels = 0;
  btVector3 stepStart{0, 0, 0};  // centre of mass at the step's start

  Pose prev, curr;  // object pose after the previous and the last step
  // The object pose as the library's frame gives it, kept by every write to
  // the body (a step, a teleport, a rebuild) so that reads need not
  // recompute it.
  Pose pose;
  bool reportedOutOfRange = false;  // holdIfOutOfRange has logged this body
};

struct WheelState {
  bool registered = false;
  bool grounded = false;
  WheelHit hit;
  Pose pose;
  float hitDistance = 0;
};

// What a query or sweep is allowed to see.
struct QueryFilter {
  uint32_t layerMask = kAllLayers;
  bool hitTriggers = false;
  const BodyRec* ignoreBody = nullptr;        // a body's own colliders are skipped
  const ColliderRec* ignoreCollider = nullptr;
  bool collisionsOnly = false;  // skip bodies whose collision detection is off
};

struct SweepHit {
  float fraction = 1;
  btVector3 normal{0, 1, 0};
  btVector3 point{0, 0, 0};
  ColliderRec* collider = nullptr;
};

using PairKey = std::pair<uint64_t, uint64_t>;  // (lower serial, higher serial)

// A fast body's sweep that met a collider within the step: a touch, although
// the library may never see the pair in contact (a target moving away has
// moved on before the next detection).
struct SweepTouch {
  ColliderRec* mover = nullptr;
  ColliderRec* other = nullptr;
  btVector3 point{0, 0, 0};
  btVector3 normalTowardMover{0, 1, 0};
};

enum class ReportKind { TriggerExit, TriggerEntry, ContactBegin };

struct ReportEvent {
  ReportKind kind;
  PairKey pair;
  ColliderRec* first = nullptr;  // the side with the lower serial (contact begins)
  btVector3 point{0, 0, 0};
  btVector3 normalTowardFirst{0, 0, 0};  // toward the collider with the lower serial
  float distance = 0;                    // of the contact point it came from
};

class Impl {
 public:
  explicit Impl(World& world);
  ~Impl();

  World& world;

  // Declaration order is destruction order in reverse: the dynamics world
  // goes before the parts it uses, and the records go before all of them.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};

  struct PairFilter : btOverlapFilterCallback {
    Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
  } pairFilter;

  // In joining order, which every pass keeps; lists, so that leaving costs
  // no search.
  std::list<std::unique_ptr<BodyRec>> bodies;
  std::list<std::unique_ptr<ColliderRec>> colliders;
  std::vector<WheelCollider*> wheels;
  std::unordered_map<uint64_t, ColliderRec*> bySerial;
  uint64_t nextSerial = 1;

  Vec3 gravity{0, -9.81f, 0};
  std::array<uint32_t, kLayerCount> matrix;
  bool queriesHitTriggers = true;
  bool autoSync = false;
  bool structureDirty = false;
  double lastStepTime = 0;

  // Report state, kept from step to step in containers that keep their room:
  // the touching pairs (on the colliders, ColliderRec::touchingWith), the
  // pairs overlapping a trigger (sorted), and scratch.
  std::vector<PairKey> overlapping;
  uint64_t reportPass = 0;
  uint64_t narrowStep = 0;  // counts simulation steps, for ObjectTag::boundsStep
  std::vector<SweepTouch> sweepTouches;  // of the step just taken
  std::vector<ReportEvent> begunScratch, eventScratch;
  std::vector<PairKey> overlapScratch;
  std::vector<ColliderRec*> foundScratch;

  // --- joining and leaving (components call these) ------------------------------
  void addBody(RigidBody& b);
  void removeBody(RigidBody& b);
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void colliderChanged(Collider& c);  // shape fields changed
  void addWheel(WheelCollider& w);
  void removeWheel(WheelCollider& w);
  void bodySettingsChanged(BodyRec& b);  // kinematic, mass, gravity, ... changed

  // --- structure and poses --------------------------------------------------------
  void settle();
  // Game code's moves of transforms taken in; at a step's start the poses
  // of the last step also become the previous ones.
  void syncPoses(bool startingStep = false);
  void prepareQuery();
  // The library's object bounds brought up to the poses written after the
  // last step, when that has not been done yet.
  void freshenAabbs() {
    if (!aabbsStale) return;
    aabbsStale = false;
    dynamics.updateAabbs();
  }
  bool aabbsStale = false;
  BodyRec* findOwner(const SceneObject& o) const;
  Pose objectPose(const BodyRec& b) const;  // as the physics world has it, computed afresh
  void teleportBody(BodyRec& b, const Pose& objectPose);
  // The activation a body in the world keeps: kinematic ones never sleep.
  void activateInWorld(BodyRec& b);
  void placeOwnObject(ColliderRec& c);
  btTransform colliderWorld(const ColliderRec& c) const;  // the shape's world frame
  ColliderRec* colliderOf(const btCollisionObject* o, int childIndex) const;
  bool pairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
  bool isDynamic(const BodyRec* b) const;
  bool layersCollide(int a, int b) const { return (matrix[a & 31] & layerBit(b)) != 0; }
  void applyGravityTo(BodyRec& b);
  void refilterAll();  // every object's pairs are found afresh
  void rebuildBody(BodyRec& b);  // shape and mass properties from the solids

  // --- the step ---------------------------------------------------------------------
  void step(double dt);
  void stepWheels(float dt);
  void computeAndDeliverReports();

  // --- queries (also used by wheels and the character controller) ---------------------
  std::vector<RaycastHit> raycast(Vec3 origin, Vec3 dir, float maxDistance, const QueryFilter& f,
                                  bool nearestOnly);
  std::vector<ColliderRec*> overlap(btCollisionObject& probe, const QueryFilter& f);
  SweepHit sweep(const btConvexShape& shape, const btVector3& from, const btVector3& to,
                 const QueryFilter& f);
  bool filterAccepts(const ColliderRec& c, const QueryFilter& f) const;
  bool objectMayPass(const btCollisionObject* o, const QueryFilter& f) const;

  CollisionFlags moveCharacter(CharacterController& cc, Vec3 motion);

 private:
  void detach(ColliderRec& c);
  void attach(ColliderRec& c, BodyRec* body);
  void configureBody(BodyRec& b);
  void addBodyToWorld(BodyRec& b);
  void removeBodyFromWorld(BodyRec& b);
  void addOwnObject(ColliderRec& c);
  void removeOwnObject(ColliderRec& c);
  void rebuildShape(ColliderRec& c);
  void refilter(ColliderRec& c);
  void buildCompound(BodyRec& b, float mass, float inertiaFloor);
  btTransform relativeTo(const ColliderRec& c, const BodyRec& b) const;
  void preStep(float dt);
  void postStep(float dt);
  void sweepFast(BodyRec& b);
  void applyMove(BodyRec& b, float dt);
};

// Pose signature of a transform chain from `o` up to (not including) `stopAt`.
uint64_t chainSignature(const SceneObject& o, const SceneObject* stopAt);
Pose worldPose(const Transform& t);
Impl* implOf(const Component& c);  // the installed physics world's internals, or null
// Metres from the origin on any axis that a body may reach. The library's
// bounds hold up to about 1e9 m a side; no scene comes near either.
constexpr float kPhysicsReach = 1e9f;
// After a step: when `b`'s pose or velocity is no longer finite, its position
// is beyond kPhysicsReach, or the library dropped it (a step's sweep too long
// to bound), puts it back at its last pose within range, at rest, logs one
// error naming its object (once per body) and gives true.
bool holdIfOutOfRange(Impl& impl, BodyRec& b);

}  // namespace plat::physics_detail
