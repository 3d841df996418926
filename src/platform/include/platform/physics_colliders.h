// Colliders: the shapes of the physics world.
//
// A collider belongs to the nearest rigid body on its object or above it; a
// collider with no body is static (game code may still move it: the move is a
// teleport at the next sync). A trigger volume ("isTrigger") takes part in no
// collision and reports entries and exits instead (see physics_world.h).
//
// Every shape is placed at its object's pose plus "center" (in the object's
// local space) and scaled by the object's lossy scale.
#pragma once

#include <vector>

#include "platform/physics_types.h"
#include "platform/reflect.h"

namespace plat {

class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool on);
  // Surface material; a touching pair uses the average of both sides.
  float friction() const { return friction_; }
  void setFriction(float f);
  float bounciness() const { return bounciness_; }  // 0 = no bounce, 1 = elastic
  void setBounciness(float b);

  // The body this collider is part of, or null.
  RigidBody* attachedRigidBody() const;
  // World-space box around the shape as the physics world has it placed.
  Bounds bounds() const;
  bool isSimulated() const { return rec_ != nullptr; }

  void onEnable() override;
  void onDisable() override;

 protected:
  friend class physics_detail::Impl;
  // Builds the shape from the fields, for an object of lossy scale `scale`.
  virtual void buildShape(physics_detail::ShapeBuild& out, Vec3 scale) const = 0;
  // Mesh and height-field shapes never move with a body.
  virtual bool staticOnly() const { return false; }
  // Called by setters of shape fields: the shape is rebuilt.
  void shapeChanged();

  template <class C>
  static void describeCommon(TypeBuilder<C>& t) {
    t.template base<Collider>();
    t.template field<bool>("isTrigger", &Collider::isTrigger_);
    t.template field<float>("friction", &Collider::friction_);
    t.template field<float>("bounciness", &Collider::bounciness_);
  }

  bool isTrigger_ = false;
  float friction_ = 0.6f;
  float bounciness_ = 0;
  physics_detail::ColliderRec* rec_ = nullptr;
};

class BoxCollider : public Collider {
 public:
  PLAT_COMPONENT_BODY(BoxCollider)
  static void describe(TypeBuilder<BoxCollider>& t);
  Vec3 center() const { return center_; }
  void setCenter(Vec3 c);
  Vec3 size() const { return size_; }
  void setSize(Vec3 s);

 private:
  void buildShape(physics_detail::ShapeBuild& out, Vec3 scale) const override;
  Vec3 center_{};
  Vec3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
 public:
  PLAT_COMPONENT_BODY(SphereCollider)
  static void describe(TypeBuilder<SphereCollider>& t);
  Vec3 center() const { return center_; }
  void setCenter(Vec3 c);
  float radius() const { return radius_; }
  void setRadius(float r);

 private:
  void buildShape(physics_detail::ShapeBuild& out, Vec3 scale) const override;
  Vec3 center_{};
  float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  PLAT_COMPONENT_BODY(CapsuleCollider)
  static void describe(TypeBuilder<CapsuleCollider>& t);
  Vec3 center() const { return center_; }
  void setCenter(Vec3 c);
  float radius() const { return radius_; }
  void setRadius(float r);
  // End to end, caps included.
  float height() const { return height_; }
  void setHeight(float h);
  // The capsule's axis in the object's local space: 0 = X, 1 = Y, 2 = Z.
  int direction() const { return direction_; }
  void setDirection(int axis);

 private:
  void buildShape(physics_detail::ShapeBuild& out, Vec3 scale) const override;
  Vec3 center_{};
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = 1;
};

// A static triangle mesh: "vertices" in the object's local space and
// "triangles" as three indices a triangle. Under a rigid body it does not
// join the body (a warning is logged) and stays a static shape.
class MeshCollider : public Collider {
 public:
  PLAT_COMPONENT_BODY(MeshCollider)
  static void describe(TypeBuilder<MeshCollider>& t);
  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<int>& triangles() const { return triangles_; }
  void setMesh(std::vector<Vec3> vertices, std::vector<int> triangles);

 private:
  void buildShape(physics_detail::ShapeBuild& out, Vec3 scale) const override;
  bool staticOnly() const override { return true; }
  std::vector<Vec3> vertices_;
  std::vector<int> triangles_;
};

// Static ground from a grid of heights: "width" × "depth" cells of
// "cellSize" metres, (width + 1) × (depth + 1) heights row by row along +X,
// rows along +Z: heights[z · (width + 1) + x] is the height at the local
// point (x · cellSize, h, z · cellSize). The grid starts at the object's
// origin. Missing heights count as 0.
class HeightFieldCollider : public Collider {
 public:
  PLAT_COMPONENT_BODY(HeightFieldCollider)
  static void describe(TypeBuilder<HeightFieldCollider>& t);
  int width() const { return width_; }
  int depth() const { return depth_; }
  float cellSize() const { return cellSize_; }
  const std::vector<float>& heights() const { return heights_; }
  void setGrid(int width, int depth, float cellSize, std::vector<float> heights);

 private:
  void buildShape(physics_detail::ShapeBuild& out, Vec3 scale) const override;
  bool staticOnly() const override { return true; }
  int width_ = 1;
  int depth_ = 1;
  float cellSize_ = 1;
  std::vector<float> heights_;
};

}  // namespace plat
