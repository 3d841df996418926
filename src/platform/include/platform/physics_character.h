// CharacterController: an upright capsule moved by game code with
// collide-and-slide, for walking characters.
//
// The capsule stands upright in the world whatever the object's rotation,
// centred at the object's position plus "center" (local space); radius and
// height are scaled by the object's lossy scale. It is a collider of its own
// object: dynamic bodies bump into it, and trigger volumes report its
// entries and exits with the controller itself as the collider. It is never
// part of a rigid body.
//
// move(motion) in order:
//   1. The capsule is pushed out of anything it overlaps.
//   2. When the last move ended on the ground and the motion has a
//      horizontal part, it is lifted by stepOffset (less under a ceiling).
//   3. The horizontal part slides along what it meets: walkable surfaces
//      (at most slopeLimit degrees from level) are climbed, steeper ones and
//      walls are slid along horizontally.
//   4. It comes down by the lift plus the downward part of the motion, and
//      settles on ground found just below that (within the skin width and
//      one more centimetre): standing still, or walking level or downhill,
//      keeps it grounded. Landing on a surface too steep to walk after a
//      lift undoes the lift.
// It keeps skinWidth away from what it touches and ignores trigger volumes.
// Switched off, it collides with nothing and move() does nothing.
#pragma once

#include "platform/physics_colliders.h"

namespace plat {

class CharacterController : public Collider {
 public:
  PLAT_COMPONENT_BODY(CharacterController)
  static void describe(TypeBuilder<CharacterController>& t);

  // Moves by `motion` (metres, world space) and reports where it touched.
  CollisionFlags move(Vec3 motion);
  // The last move touched ground below.
  bool isGrounded() const { return any(flags_ & CollisionFlags::Below); }
  CollisionFlags collisionFlags() const { return flags_; }
  // The last move's actual displacement divided by the frame time it ran in
  // (zero when that time was zero).
  Vec3 velocity() const { return velocity_; }

  Vec3 center() const { return center_; }
  void setCenter(Vec3 c);
  float radius() const { return radius_; }
  void setRadius(float r);
  float height() const { return height_; }  // end to end, caps included
  void setHeight(float h);
  float stepOffset = 0.3f;   // metres
  float slopeLimit = 45;     // degrees
  float skinWidth = 0.08f;   // metres

 private:
  friend class physics_detail::Impl;
  void buildShape(physics_detail::ShapeBuild& out, Vec3 scale) const override;
  Vec3 center_{};
  float radius_ = 0.5f;
  float height_ = 2;
  CollisionFlags flags_ = CollisionFlags::None;
  Vec3 velocity_{};
};

}  // namespace plat
