// Colliders: the shared Collider behaviour and the shapes of each kind.
#include "platform/physics_colliders.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "physics/physics_impl.h"
#include "platform/log.h"

namespace plat {

using namespace physics_detail;

namespace {

constexpr float kMinSize = 1e-4f;  // metres; thinner shapes are thickened to this

// Sizes use the magnitude of the scale, so a mirrored object (scale -2) gets the same extents as
// an unmirrored one (scale 2).
Vec3 absScale(Vec3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

// The centre keeps the sign of the scale, unlike the sizes: centre (1, 0, 0) under scale (-2, 1,
// 1) lands at (-2, 0, 0).
btTransform shift(Vec3 centre, Vec3 scale) {
  return btTransform(btQuaternion::getIdentity(), toBt(plat::scale(centre, scale)));
}

}  // namespace

// --- Collider ------------------------------------------------------------------------

Collider::~Collider() {
  // The record holds a raw pointer back to this collider, so it must go first. After onDisable, or
  // once the physics world is gone, rec_ is already null and nothing happens.
  if (rec_) rec_->impl->removeCollider(*this);
}

// Without a PhysicsWorld system in the world the collider simply stays without a record, which the
// other methods here treat as "not simulated".
void Collider::onEnable() {
  if (Impl* impl = implOf(*this)) impl->addCollider(*this);
}

void Collider::onDisable() {
  if (rec_) rec_->impl->removeCollider(*this);
}

// For a collider with a record, colliderChanged sees that the record's trigger state no longer
// matches and removes and adds it again, so an unchanged value must return early.
void Collider::setTrigger(bool on) {
  if (isTrigger_ == on) return;
  isTrigger_ = on;
  shapeChanged();
}

// No shapeChanged here: combineMaterials reads friction and bounciness from the component for each
// new contact point, so a later contact picks up the new value without a rebuild.
void Collider::setFriction(float f) { friction_ = f; }
void Collider::setBounciness(float b) { bounciness_ = b; }

// Before the collider has a record the setters only store their value; addCollider builds the
// shape from the stored fields later.
void Collider::shapeChanged() {
  if (rec_) rec_->impl->colliderChanged(*this);
}

// Searches from the collider's own object up through its parents, so the nearest body wins. While
// this collider has no record, a body that is not simulated counts too.
RigidBody* Collider::attachedRigidBody() const {
  if (dynamic_cast<const CharacterController*>(this) || staticOnly()) return nullptr;
  for (const SceneObject* o = &object(); o;) {
    for (auto& c : o->components())
      if (auto* rb = dynamic_cast<RigidBody*>(c.get()); rb && (rb->isSimulated() || !rec_)) return rb;
    const Transform* p = o->transform().parent();
    o = p ? &p->object() : nullptr;
  }
  return nullptr;
}

// Bounds holds a centre and half extents: corners at 1 and 3 on an axis give centre 2 and half
// extent 1. Without a record the result is an empty box at the object's position.
Bounds Collider::bounds() const {
  if (!rec_) return {transform().position(), {}};
  btVector3 lo, hi;
  rec_->build.shape->getAabb(rec_->impl->colliderWorld(*rec_), lo, hi);
  return {toVec((lo + hi) * 0.5f), toVec((hi - lo) * 0.5f)};
}

// --- Box ------------------------------------------------------------------------------

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
  describeCommon(t);
  t.field("center", &BoxCollider::center_);
  t.field("size", &BoxCollider::size_);
}

void BoxCollider::setCenter(Vec3 c) {
  center_ = c;
  shapeChanged();
}

void BoxCollider::setSize(Vec3 s) {
  size_ = s;
  shapeChanged();
}

// size_ is the full edge length and Bullet wants half of it: size 2 under scale -3 gives a half
// extent of 3. A zero size becomes kMinSize.
void BoxCollider::buildShape(ShapeBuild& out, Vec3 scale) const {
  const Vec3 s = absScale(scale);
  const btVector3 half(std::max(std::fabs(size_.x * s.x) * 0.5f, kMinSize),
                       std::max(std::fabs(size_.y * s.y) * 0.5f, kMinSize),
                       std::max(std::fabs(size_.z * s.z) * 0.5f, kMinSize));
  auto box = std::make_unique<btBoxShape>(half);
  // The margin sits inside the box; small boxes get a smaller one.
  box->setMargin(std::min(0.04f, 0.2f * std::min({half.x(), half.y(), half.z()})));
  out.shape = std::move(box);
  out.offset = shift(center_, scale);
  // The volume is the weight by which buildCompound shares a body's mass among its colliders.
  out.volume = 8 * half.x() * half.y() * half.z();
}

// --- Sphere -----------------------------------------------------------------------------

void SphereCollider::describe(TypeBuilder<SphereCollider>& t) {
  describeCommon(t);
  t.field("center", &SphereCollider::center_);
  t.field("radius", &SphereCollider::radius_);
}

void SphereCollider::setCenter(Vec3 c) {
  center_ = c;
  shapeChanged();
}

void SphereCollider::setRadius(float r) {
  radius_ = r;
  shapeChanged();
}

// A Bullet sphere cannot become an ellipsoid, so the largest axis scale decides: radius 0.5 under
// scale (1, 2, 3) gives 1.5.
void SphereCollider::buildShape(ShapeBuild& out, Vec3 scale) const {
  const Vec3 s = absScale(scale);
  const float r = std::max(std::fabs(radius_) * std::max({s.x, s.y, s.z}), kMinSize);
  out.shape = std::make_unique<btSphereShape>(r);
  out.offset = shift(center_, scale);
  out.volume = 4.0f / 3.0f * kPi * r * r * r;
}

// --- Capsule ----------------------------------------------------------------------------

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
  describeCommon(t);
  t.field("center", &CapsuleCollider::center_);
  t.field("radius", &CapsuleCollider::radius_);
  t.field("height", &CapsuleCollider::height_);
  t.field("direction", &CapsuleCollider::direction_);
}

void CapsuleCollider::setCenter(Vec3 c) {
  center_ = c;
  shapeChanged();
}

void CapsuleCollider::setRadius(float r) {
  radius_ = r;
  shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
  height_ = h;
  shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
  direction_ = axis;
  shapeChanged();
}

// height_ includes both round caps, while Bullet takes only the length of the cylinder between
// them: height 2 and radius 0.5 leave 1. A height below twice the radius gives 0, which is a
// sphere.
void CapsuleCollider::buildShape(ShapeBuild& out, Vec3 scale) const {
  const Vec3 s = absScale(scale);
  const int axis = std::clamp(direction_, 0, 2);
  const float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
  // The radius follows the larger of the two scales perpendicular to the capsule's axis, so the
  // cross section stays a circle.
  const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
  const float r = std::max(std::fabs(radius_) * across, kMinSize);
  const float h = std::fabs(height_) * along;
  const float cylinder = std::max(0.0f, h - 2 * r);
  if (axis == 0) out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
  else if (axis == 1) out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
  else out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
  out.offset = shift(center_, scale);
  out.volume = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
}

// --- Mesh -----------------------------------------------------------------------------

void MeshCollider::describe(TypeBuilder<MeshCollider>& t) {
  describeCommon(t);
  t.field("vertices", &MeshCollider::vertices_);
  t.field("triangles", &MeshCollider::triangles_);
}

// Indices are not checked here; buildShape checks them on each build and leaves the stored arrays
// as they were given.
void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  shapeChanged();
}

void MeshCollider::buildShape(ShapeBuild& out, Vec3 scale) const {
  // The scale is baked into the vertices.
  for (const Vec3& v : vertices_) {
    const Vec3 p = plat::scale(v, scale);
    out.vertexData.insert(out.vertexData.end(), {p.x, p.y, p.z});
  }
  const int n = static_cast<int>(vertices_.size());
  size_t dropped = 0;
  // Writing the bound as i + 2 keeps an empty array from wrapping around and skips an incomplete
  // last triangle: 7 indices give two triangles, and the odd one triggers the warning below.
  for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    const int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
      ++dropped;
      continue;
    }
    out.indexData.insert(out.indexData.end(), {a, b, c});
  }
  if (dropped > 0 || triangles_.size() % 3 != 0)
    log::warning(object().path() + ": MeshCollider has triangles with bad vertex indices; they are left out");
  // With no usable triangle the collider still needs a shape to hand to Bullet, so it gets one
  // that collides with nothing.
  if (out.indexData.empty()) {
    out.shape = std::make_unique<btEmptyShape>();
    return;
  }
  // Bullet keeps pointers into these arrays instead of copying them, so both must be complete by
  // now and must live in the ShapeBuild as long as the shape does.
  out.meshData = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(out.indexData.size() / 3), out.indexData.data(), static_cast<int>(3 * sizeof(int)), n,
      out.vertexData.data(), static_cast<int>(3 * sizeof(btScalar)));
  out.shape = std::make_unique<btBvhTriangleMeshShape>(out.meshData.get(), true);
}

// --- Height field ------------------------------------------------------------------------

void HeightFieldCollider::describe(TypeBuilder<HeightFieldCollider>& t) {
  describeCommon(t);
  t.field("width", &HeightFieldCollider::width_);
  t.field("depth", &HeightFieldCollider::depth_);
  t.field("cellSize", &HeightFieldCollider::cellSize_);
  t.field("heights", &HeightFieldCollider::heights_);
}

void HeightFieldCollider::setGrid(int width, int depth, float cellSize, std::vector<float> heights) {
  width_ = width;
  depth_ = depth;
  cellSize_ = cellSize;
  heights_ = std::move(heights);
  shapeChanged();
}

// Width and depth count cells, and heights sit on the cell corners: 2 by 3 cells need 3 * 4 = 12
// heights.
void HeightFieldCollider::buildShape(ShapeBuild& out, Vec3 scale) const {
  const int w = std::max(width_, 1), d = std::max(depth_, 1);
  const size_t points = static_cast<size_t>(w + 1) * static_cast<size_t>(d + 1);
  out.heightData.assign(points, 0.0f);
  // Missing heights stay at 0 and surplus ones are ignored; either case logs the warning below.
  std::copy_n(heights_.begin(), std::min(points, heights_.size()), out.heightData.begin());
  if (heights_.size() != points)
    log::warning(object().path() + ": HeightFieldCollider expects " + std::to_string(points) + " heights, has " +
                 std::to_string(heights_.size()));
  const auto [lo, hi] = std::minmax_element(out.heightData.begin(), out.heightData.end());
  const float minH = *lo, maxH = std::max(*hi, *lo + kMinSize);
  // The shape reads the heights through this pointer, so heightData must not be resized
  // afterwards. The 1 makes y the height axis.
  auto field = std::make_unique<btHeightfieldTerrainShape>(w + 1, d + 1, out.heightData.data(), minH, maxH, 1, false);
  const Vec3 s = absScale(scale);
  const float cell = std::max(std::fabs(cellSize_), kMinSize);
  // The library's grid has a spacing of one unit, so the cell size enters through x and z only,
  // while heights take just the object's y scale.
  field->setLocalScaling(btVector3(cell * s.x, s.y, cell * s.z));
  // With 4 cells of 0.5 m, heights from 0 to 2 and scale 1, the shape moves by 1 m in x and 1 m in
  // y.
  out.shape = std::move(field);
  // The library centres the grid on its bounding box; the grid starts at the
  // object's origin here.
  out.offset = btTransform(btQuaternion::getIdentity(),
                           btVector3(0.5f * w * cell * s.x, 0.5f * (minH + maxH) * s.y, 0.5f * d * cell * s.z));
}

}  // namespace plat

namespace plat {
PLAT_COMPONENT(BoxCollider)
PLAT_COMPONENT(SphereCollider)
PLAT_COMPONENT(CapsuleCollider)
PLAT_COMPONENT(MeshCollider)
PLAT_COMPONENT(HeightFieldCollider)
}  // namespace plat
