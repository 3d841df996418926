// CharacterController: collide-and-slide of an upright capsule by convex
// sweeps against the physics world.
#include "platform/physics_character.h"

#include <algorithm>
#include <cmath>

#include "physics/physics_impl.h"

namespace plat {

using namespace physics_detail;

void CharacterController::describe(TypeBuilder<CharacterController>& t) {
  t.base<Collider>();
  t.field("center", &CharacterController::center_);
  t.field("radius", &CharacterController::radius_);
  t.field("height", &CharacterController::height_);
  t.field("stepOffset", &CharacterController::stepOffset);
  t.field("slopeLimit", &CharacterController::slopeLimit);
  t.field("skinWidth", &CharacterController::skinWidth);
}

void CharacterController::setCenter(Vec3 c) {
  center_ = c;
  shapeChanged();
}

void CharacterController::setRadius(float r) {
  radius_ = r;
  shapeChanged();
}

void CharacterController::setHeight(float h) {
  height_ = h;
  shapeChanged();
}

void CharacterController::buildShape(ShapeBuild& out, Vec3 scale) const {
  const Vec3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
  const float r = std::max(std::fabs(radius_) * std::max(s.x, s.z), 1e-3f);
  const float h = std::fabs(height_) * s.y;
  out.shape = std::make_unique<btCapsuleShape>(r, std::max(0.0f, h - 2 * r));
  out.offset = btTransform(btQuaternion::getIdentity(), toBt(plat::scale(center_, scale)));
  out.volume = 0;  // never part of a body
}

CollisionFlags CharacterController::move(Vec3 motion) {
  if (!rec_) return CollisionFlags::None;
  return rec_->impl->moveCharacter(*this, motion);
}

namespace physics_detail {

namespace {

// Ground this far beyond the skin below the feet still counts as under them.
constexpr float kGroundProbe = 0.01f;
// A hit whose normal points up by more than this is ground (or a slope).
constexpr float kGroundNormalY = 0.05f;

struct PenetrationProbe : btCollisionWorld::ContactResultCallback {
  Impl* impl;
  const QueryFilter* filter;
  const btCollisionObject* self;
  float depth = 0;  // the deepest overlap found (negative)
  btVector3 push{0, 0, 0};

  PenetrationProbe(Impl* i, const QueryFilter* f, const btCollisionObject* s) : impl(i), filter(f), self(s) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o != self && impl->objectMayPass(o, *filter);
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    const bool selfFirst = w0->getCollisionObject() == self;
    const btCollisionObjectWrapper* w = selfFirst ? w1 : w0;
    ColliderRec* c = impl->colliderOf(w->getCollisionObject(), selfFirst ? index1 : index0);
    if (!c || !impl->filterAccepts(*c, *filter)) return 0;
    if (cp.getDistance() < depth) {
      depth = cp.getDistance();
      // The library's normal points from the second object toward the first.
      push = selfFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    }
    return 0;
  }
};

}  // namespace

CollisionFlags Impl::moveCharacter(CharacterController& cc, Vec3 motion) {
  prepareQuery();
  ColliderRec& rec = *cc.rec_;
  const auto& shape = static_cast<const btConvexShape&>(*rec.build.shape);
  Transform& t = cc.transform();
  const btVector3 origin = toBt(t.position());
  const btVector3 centreOffset = colliderWorld(rec).getOrigin() - origin;
  const btVector3 start = origin + centreOffset;

  QueryFilter f;
  f.layerMask = matrix[rec.layer & 31];
  f.ignoreCollider = &rec;
  f.collisionsOnly = true;
  const float skin = std::max(cc.skinWidth, 1e-3f);
  const float walkable = std::cos(std::clamp(cc.slopeLimit, 0.0f, 90.0f) * kDegToRad);
  const btVector3 up(0, 1, 0);

  // 1. Out of anything the capsule overlaps (a body may have moved into it).
  btVector3 pos = start;
  for (int i = 0; i < 4; ++i) {
    rec.object->setWorldTransform(btTransform(btQuaternion::getIdentity(), pos));
    PenetrationProbe probe(this, &f, rec.object.get());
    dynamics.contactTest(rec.object.get(), probe);
    if (probe.depth > -1e-4f) break;
    pos += probe.push * (-probe.depth + 1e-4f);
  }

  const btVector3 horizontal(motion.x, 0, motion.z);
  const float vertical = motion.y;
  const bool mayStep = cc.isGrounded() && horizontal.length2() > 1e-12f && cc.stepOffset > 0;

  // Sweeps from `from` along `dir` for `len` metres plus the skin plus
  // `probe`: how far the capsule may go keeping a skin's width between it
  // and what is ahead (measured along that surface's normal, up to
  // len + probe), and what it met.
  auto cast = [&](const btVector3& from, const btVector3& dir, float len, float probe) {
    const float total = len + skin + probe;
    const SweepHit h = sweep(shape, from, from + dir * total, f);
    if (!h.collider) return std::pair<float, SweepHit>{len, h};
    const float backOff = skin / std::max(-dir.dot(h.normal), 0.25f);
    return std::pair<float, SweepHit>{std::clamp(h.fraction * total - backOff, 0.0f, len + probe), h};
  };

  struct Attempt {
    btVector3 pos;
    CollisionFlags flags = CollisionFlags::None;
    bool steepLanding = false;
  };
  auto attempt = [&](float lift) {
    Attempt r{pos};
    btVector3& p = r.pos;
    // 2. Up: the step lift and any upward motion.
    float liftDone = 0;
    const float upWanted = lift + std::max(vertical, 0.0f);
    if (upWanted > 0) {
      const auto [room, h] = cast(p, up, upWanted, 0);
      const float done = std::min(room, upWanted);
      p += up * done;
      liftDone = std::min(lift, done);
      if (done < upWanted && vertical > 0) r.flags |= CollisionFlags::Above;
    }
    // 3. Across, sliding.
    btVector3 rest = horizontal;
    for (int i = 0; i < 4 && rest.length2() > 1e-12f; ++i) {
      const float len = rest.length();
      const btVector3 dir = rest / len;
      const auto [room, h] = cast(p, dir, len, 0);
      if (room >= len) {
        p += rest;
        break;
      }
      p += dir * room;
      btVector3 left = dir * (len - room);
      const btVector3& n = h.normal;
      if (n.y() >= walkable) {
        left -= n * left.dot(n);  // up the slope
      } else {
        r.flags |= CollisionFlags::Sides;
        btVector3 flat(n.x(), 0, n.z());
        if (flat.length2() < 1e-10f) break;
        flat.normalize();
        left -= flat * left.dot(flat);  // along the wall, staying level
      }
      if (left.dot(horizontal) <= 0) break;
      rest = left;
    }
    // 4. Down: the lift back and any downward motion, settling on ground
    // found just below that.
    if (vertical <= 0 || liftDone > 0) {
      const float drop = liftDone + std::max(-vertical, 0.0f);
      const float probe = vertical <= 0 ? kGroundProbe : 0.0f;
      const auto [room, h] = cast(p, -up, drop, probe);
      if (h.collider && room < drop + probe) {
        p -= up * room;
        if (h.normal.y() > kGroundNormalY) {
          if (vertical <= 0) r.flags |= CollisionFlags::Below;
          r.steepLanding = h.normal.y() < walkable;
        } else {
          r.flags |= CollisionFlags::Sides;
        }
      } else {
        p -= up * drop;
      }
    }
    return r;
  };

  Attempt result = attempt(mayStep ? cc.stepOffset : 0.0f);
  if (mayStep && result.steepLanding) result = attempt(0);

  cc.flags_ = result.flags;
  const double dt = world.deltaTime();
  cc.velocity_ = dt > 0 ? toVec(result.pos - start) / static_cast<float>(dt) : Vec3{};
  t.setPosition(toVec(result.pos - centreOffset));
  rec.sig = chainSignature(cc.object(), nullptr);
  placeOwnObject(rec);
  return result.flags;
}

}  // namespace physics_detail

}  // namespace plat

namespace plat {
PLAT_COMPONENT(CharacterController)
}  // namespace plat
