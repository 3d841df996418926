// WheelCollider: ray-cast suspension and contact friction of simulated wheels.
#include "platform/physics_wheel.h"

#include <algorithm>
#include <cmath>

#include "physics/physics_impl.h"

namespace plat {

using namespace physics_detail;

void WheelCollider::describe(TypeBuilder<WheelCollider>& t) {
  t.field("center", &WheelCollider::center);
  t.field("radius", &WheelCollider::radius);
  t.field("suspensionDistance", &WheelCollider::suspensionDistance);
  t.field("spring", &WheelCollider::spring);
  t.field("damper", &WheelCollider::damper);
  t.field("targetPosition", &WheelCollider::targetPosition);
  t.field("mass", &WheelCollider::mass);
  t.field("forwardFriction", &WheelCollider::forwardFriction);
  t.field("sidewaysFriction", &WheelCollider::sidewaysFriction);
  t.field("steerAngle", &WheelCollider::steerAngle);
}

// The state exists from construction on, which is why the other methods use it without a null
// test.
WheelCollider::WheelCollider() : state_(std::make_unique<WheelState>()) {}

WheelCollider::~WheelCollider() {
  if (state_->registered)
    if (Impl* impl = implOf(*this)) impl->removeWheel(*this);
}

void WheelCollider::onEnable() {
  if (Impl* impl = implOf(*this)) {
    impl->addWheel(*this);
    // A starting pose at the mount, with neither suspension travel nor steering, so that
    // worldPose() has an answer before stepWheels() first runs.
    state_->pose = {transform().transformPoint(center), transform().rotation()};
  }
}

void WheelCollider::onDisable() {
  if (Impl* impl = implOf(*this)) impl->removeWheel(*this);
}

bool WheelCollider::getGroundHit(WheelHit& hit) const {
  // The contact is kept from the last step. The registered test hides it once the wheel has left
  // the physics, and hit is left untouched on false.
  if (!state_->registered || !state_->grounded) return false;
  hit = state_->hit;
  return true;
}

bool WheelCollider::isGrounded() const { return state_->registered && state_->grounded; }

Pose WheelCollider::worldPose() const { return state_->pose; }

RigidBody* WheelCollider::attachedRigidBody() const {
  Impl* impl = implOf(*this);
  BodyRec* b = impl ? impl->findOwner(object()) : nullptr;
  return b ? b->comp : nullptr;
}

namespace physics_detail {

void Impl::stepWheels(float dt) {
  if (wheels.empty()) return;
  // The rays below search the bounds, so these must match the current poses first.
  freshenAabbs();
  struct WheelContact {
    WheelCollider* wheel;
    BodyRec* body;
    btVector3 mount, up, point, normal;
    float distance;
    ColliderRec* ground;
  };
  for (auto& b : bodies) b->wheelCount = b->groundedWheels = 0;

  // Ground rays first: each body's weight is shared among its wheels, and
  // its friction among the wheels that touch.
  std::vector<WheelContact> contacts;
  for (WheelCollider* w : wheels) {
    WheelState& st = *w->state_;
    // Cleared up front, so that each early continue below leaves the wheel airborne.
    st.grounded = false;
    BodyRec* b = findOwner(w->object());
    const float travel = std::max(0.0f, w->suspensionDistance);
    const float radius = std::max(0.0f, w->radius);
    const Vec3 mount = w->transform().transformPoint(w->center);
    const Quat bodyRot = b ? objectPose(*b).rotation : w->transform().rotation();
    const Vec3 up = bodyRot * Vec3::up();
    // The pose of a fully extended wheel, which stands if the ray finds nothing. Its rotation,
    // steering included, is read again in the second loop for the rolling direction.
    st.pose = {mount - up * travel, bodyRot * Quat::angleAxis(w->steerAngle, Vec3::up())};
    if (!b || !b->inWorld) continue;
    ++b->wheelCount;
    QueryFilter f;
    // The body's layer decides what the wheel can stand on, not the layer of the wheel's own
    // object. The mask with 31 keeps the index inside the matrix.
    f.layerMask = matrix[b->layer & 31];
    f.ignoreBody = b;
    f.collisionsOnly = true;
    // The ray reaches from the mount to the bottom of the tyre at full extension: travel 0.3 and
    // radius 0.4 give 0.7.
    auto hits = raycast(mount, -up, travel + radius, f, true);
    if (hits.empty()) continue;
    const RaycastHit& h = hits.front();
    ++b->groundedWheels;
    contacts.push_back({w, b, toBt(mount), toBt(up), toBt(h.point), toBt(h.normal), h.distance,
                        h.collider->rec_});
  }

  for (const WheelContact& c : contacts) {
    WheelCollider& w = *c.wheel;
    WheelState& st = *w.state_;
    BodyRec& b = *c.body;
    btRigidBody& rb = *b.rb;
    const float travel = std::max(0.0f, w.suspensionDistance);
    const float radius = std::max(0.0f, w.radius);
    // With travel 0.3, radius 0.4 and ground at distance 0.5, the spring is compressed by 0.2.
    // Ground nearer than the radius counts as full compression, 0.3.
    const float compression = std::clamp(travel + radius - c.distance, 0.0f, travel);
    const btVector3 down = -c.up;
    const btVector3 com = rb.getCenterOfMassPosition();

    // The ground's own motion, when it is a dynamic body.
    BodyRec* groundBody = c.ground && isDynamic(c.ground->body) ? c.ground->body : nullptr;
    auto groundVelocity = [&](const btVector3& p) {
      if (!groundBody) return btVector3(0, 0, 0);
      const btRigidBody& g = *groundBody->rb;
      return g.getVelocityInLocalPoint(p - g.getCenterOfMassPosition());
    };
    // Measured against the ground's own motion, so a vehicle riding on a moving body is not damped
    // for moving along with it. The speed is positive while the mount sinks.
    const btVector3 mountVel = rb.getVelocityInLocalPoint(c.mount - com) - groundVelocity(c.mount);
    const float compressionSpeed = mountVel.dot(down);

    const bool pushes = isDynamic(&b);
    const float mass = std::max(b.comp->mass(), 1e-6f);
    const btVector3 g = rb.getGravity();
    const float weight = pushes ? std::max(0.0f, g.dot(down)) * mass / static_cast<float>(b.wheelCount) : 0.0f;
    // At the target compression the spring term is zero, so the force equals the wheel's share of
    // the weight: 1200 kg on four wheels under 9.81 rests at 2943 each. The outer max keeps the
    // ground from pulling a wheel down.
    const float force = std::max(0.0f, weight + w.spring * (compression - std::clamp(w.targetPosition, 0.0f, 1.0f) * travel) +
                                            w.damper * compressionSpeed);

    // Rolling and sideways directions on the ground plane.
    const btVector3 n = c.normal;
    btVector3 forward = toBt(st.pose.rotation * Vec3::forward());
    forward -= n * forward.dot(n);
    // When the wheel points straight along the ground normal, nothing is left after the
    // projection, and normalising it would divide by zero. The wheel's up direction supplies a
    // usable one instead.
    if (forward.length2() < 1e-10f) forward = toBt(st.pose.rotation * Vec3::up()).cross(n);
    forward.normalize();
    const btVector3 side = n.cross(forward).normalized();
    const btVector3 slip = rb.getVelocityInLocalPoint(c.point - com) - groundVelocity(c.point);

    st.grounded = true;
    st.hitDistance = c.distance;
    st.hit.point = toVec(c.point);
    st.hit.normal = toVec(n);
    st.hit.forwardDir = toVec(forward);
    st.hit.sidewaysDir = toVec(side);
    st.hit.force = force;
    st.hit.forwardSlip = slip.dot(forward);
    st.hit.sidewaysSlip = slip.dot(side);
    st.hit.collider = c.ground ? c.ground->comp : nullptr;
    st.pose.position = toVec(c.mount + down * std::clamp(c.distance - radius, 0.0f, travel));

    // Kinematic and sleeping bodies still get the hit data and wheel pose stored above; only the
    // forces are left out.
    if (!pushes || !rb.isActive() || force <= 0) continue;
    const btVector3 suspension = c.up * force;
    rb.applyForce(suspension, c.mount - com);
    // Friction, limited by the load: against what pushes along the ground
    // (this wheel's share of gravity, and its own suspension force when the
    // body leans), and toward stopping the contact point's slide. The slide is met with the body's effective mass at the
    // contact point (turning included), shared among the touching wheels,
    // so that wheels pushing at once do not overshoot into a rocking motion.
    const float wheelsDown = static_cast<float>(b.groundedWheels);
    const float share = mass / wheelsDown;
    const btVector3 arm = c.point - com;
    auto effectiveMass = [&](const btVector3& dir) {
      // The inverse of the mass felt at the contact point: the body's inverse mass plus what
      // turning adds. With no lever arm it is the plain mass, and a body that cannot move gives 0
      // instead of a division by zero.
      const float k = rb.getInvMass() + dir.dot((rb.getInvInertiaTensorWorld() * arm.cross(dir)).cross(arm));
      return k > 0 ? 1.0f / k : 0.0f;
    };
    auto hold = [&](const btVector3& dir, float limit) {
      // The first term stops the slide within one step: effective mass 1000, four touching wheels,
      // slip 0.02 and dt 0.02 give -250. The other two cancel the pushes of gravity and suspension
      // along the same direction, which lets a parked vehicle hold on a slope.
      const float need =
          -effectiveMass(dir) / wheelsDown * slip.dot(dir) / dt - share * g.dot(dir) - suspension.dot(dir);
      const float cap = std::max(0.0f, limit) * force;
      // Grip grows with the load: a limit of 1.2 under a force of 3000 allows up to 3600 either
      // way. Beyond that the wheel slides.
      return std::clamp(need, -cap, cap);
    };
    const btVector3 friction = forward * hold(forward, w.forwardFriction) + side * hold(side, w.sidewaysFriction);
    rb.applyForce(friction, c.point - com);
    if (groundBody) {
      btRigidBody& gr = *groundBody->rb;
      // A dynamic ground body takes the equal and opposite force at the contact point. It is woken
      // first because Bullet does not move sleeping bodies.
      gr.activate(true);
      gr.applyForce(-(suspension + friction), c.point - gr.getCenterOfMassPosition());
    }
  }
}

}  // namespace physics_detail

}  // namespace plat

namespace plat {
PLAT_COMPONENT(WheelCollider)
}  // namespace plat
