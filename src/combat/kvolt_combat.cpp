/*
 * Runs a charged attack that ends in either a beam or a spherical pulse, both of which call
 * ApplyEMP on receivers they reach. BeginAttack admits one attack at a time and starts
 * ChargeAndAttack, which brightens the glowing parts through SetCharge, sets the cooldown,
 * releases the beam or pulse and holds the glow for a moment. The visuals run as separate routines
 * on line objects created below this one. `attack` marks an attack in progress and `readyAt` the
 * earliest time for the next; onDisable clears the first but not the second.
 */
#include "combat/kvolt_combat.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <unordered_set>

#include "combat/kvolt_emp_receiver.h"
#include "platform/physics_colliders.h"
#include "platform/physics_world.h"
#include "platform/world.h"

namespace VandelCombat {

namespace {

// Culture-independent: only ASCII letters change.
std::string upperAscii(std::string s) {
  // toupper is undefined for negative values other than EOF, which non-ASCII bytes become where
  // plain char is signed, hence the cast.
  for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

bool contains(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }

// Lists the parent first, then each child's whole subtree in order; onCreate relies on this order
// to settle which of several sockets with one name it takes.
void collectDepthFirst(plat::SceneObject& o, std::vector<plat::SceneObject*>& out) {
  out.push_back(&o);
  plat::Transform& t = o.transform();
  for (size_t i = 0; i < t.childCount(); ++i) collectDepthFirst(t.child(i).object(), out);
}

float atLeastZero(float v) { return v < 0 ? 0 : v; }

}  // namespace

void KVoltCombat::describe(plat::TypeBuilder<KVoltCombat>& t) {
  t.field("muzzle", &KVoltCombat::muzzle);
  t.field("empOrigin", &KVoltCombat::empOrigin);
  t.field("targetLayers", &KVoltCombat::targetLayers);
  t.field("chargeSeconds", &KVoltCombat::chargeSeconds);
  t.field("cooldownSeconds", &KVoltCombat::cooldownSeconds);
  t.field("shotRange", &KVoltCombat::shotRange);
  t.field("pulseRadius", &KVoltCombat::pulseRadius);
  t.field("disableSeconds", &KVoltCombat::disableSeconds);
  t.field("effectMaterial", &KVoltCombat::effectMaterial);
  t.field("cyan", &KVoltCombat::cyan);
  t.field("violet", &KVoltCombat::violet);
  t.field("onChargeStarted", &KVoltCombat::onChargeStarted);
  t.field("onShot", &KVoltCombat::onShot);
  t.field("onPulse", &KVoltCombat::onPulse);
  t.method("Fire", &KVoltCombat::Fire);
  t.method("PulseEMP", &KVoltCombat::PulseEMP);
}

void KVoltCombat::onCreate() {
  // The lower bounds of the scene-file values, enforced at creation.
  chargeSeconds = std::max(chargeSeconds, kMinChargeSeconds);
  cooldownSeconds = atLeastZero(cooldownSeconds);
  shotRange = atLeastZero(shotRange);
  pulseRadius = atLeastZero(pulseRadius);
  disableSeconds = atLeastZero(disableSeconds);

  std::vector<plat::SceneObject*> hierarchy;
  collectDepthFirst(object(), hierarchy);
  for (plat::SceneObject* o : hierarchy) {
    // A reference set in the scene wins; otherwise the first match is kept, because the field is
    // no longer empty afterwards.
    if (!muzzle && o->name() == "SOCKET_DISPARO") muzzle = o->transform().ref();
    if (!empOrigin && o->name() == "SOCKET_EMP") empOrigin = o->transform().ref();
  }

  for (plat::Renderer* r : object().getComponentsInChildren<plat::Renderer>(true)) {
    std::string part = upperAscii(r->object().name());
    if (!contains(part, "FAIXA") && !contains(part, "DETALHES_CIANO") && !contains(part, "DETALHES_VIOLETA"))
      continue;
    // The material decides the colour, not the part's name.
    bool violetMaterial = !r->material.empty() && contains(upperAscii(r->material), "VIOLETA");
    glowing.push_back(r->ref<plat::Renderer>());
    // Pushed together with the renderer: SetCharge pairs the two lists by index.
    glowColors.push_back(violetMaterial ? violet : cyan);
  }

  SetCharge(0);
}

void KVoltCombat::SetCharge(float amount) {
  float c = std::clamp(amount, 0.0f, 1.0f);
  // Brightness runs from 4 times the base colour at rest to 12 times at full charge; half charge
  // gives 4 + 8 * 0.5 = 8.
  float factor = 4 + 8 * c;
  for (size_t i = 0; i < glowing.size(); ++i) {
    plat::Renderer* r = glowing[i].get();
    if (!r) continue;
    // Reads the current overrides first, so that properties other than the two glow colours
    // survive the write.
    r->getPropertyBlock(block);
    plat::Color glow = glowColors[i] * factor;
    block.setColor("_EmissionColor", glow);
    block.setColor("_EmissiveColor", glow);
    r->setPropertyBlock(block);
  }
}

void KVoltCombat::BeginAttack(bool pulse) {
  if (!isActiveAndEnabled()) return;
  if (attack) return;  // calls do not queue
  if (world().time() < readyAt) return;
  if (!pulse && !muzzle) return;
  // The first step runs inside startRoutine, so `attack` is set only after
  // it; the routine never ends in its first step.
  attack = startRoutine(ChargeAndAttack(pulse));
}

plat::Routine KVoltCombat::ChargeAndAttack(bool pulse) {
  onChargeStarted.invoke();
  const double duration = std::max(chargeSeconds, kMinChargeSeconds);
  double t = 0;
  SetCharge(0);
  co_await plat::nextFrame();
  for (;;) {
    // With a duration of 1 s and frames of 0.25 s, the glow is set for 0.25, 0.5 and 0.75, and the
    // fourth frame releases the attack.
    t += world().deltaTime();
    if (t >= duration) break;
    SetCharge(static_cast<float>(t / duration));
    co_await plat::nextFrame();
  }

  SetCharge(1);
  // The cooldown counts from the release: a release at 20 s with a 3 s cooldown allows the next
  // attack from 23 s. An attack stopped while charging doesn't get here and costs no cooldown.
  readyAt = world().time() + atLeastZero(cooldownSeconds);
  if (pulse)
    ReleasePulse();
  else
    ReleaseBeam();

  co_await plat::waitSeconds(kHoldSeconds);
  SetCharge(0);
  attack.reset();
}

void KVoltCombat::ReleasePulse() {
  plat::Vec3 center = empOrigin ? empOrigin->position() : transform().position();
  float radius = atLeastZero(pulseRadius);
  std::vector<plat::Collider*> colliders;
  if (auto* physics = world().system<plat::PhysicsWorld>())
    colliders = physics->overlapSphere(center, radius, targetLayers, plat::TriggerQuery::Ignore);

  std::unordered_set<KVoltEmpReceiver*> hit;
  for (plat::Collider* c : colliders) {
    if (c->transform().isChildOf(transform())) continue;  // our own colliders
    auto* receiver = c->object().getComponentInParent<KVoltEmpReceiver>(true);
    // A vehicle with several colliders in the sphere leads to the same receiver several times; the
    // set lets only the first through, so one pulse applies the EMP once.
    if (!receiver || !hit.insert(receiver).second) continue;
    receiver->ApplyEMP(disableSeconds);
  }
  onPulse.invoke();
  startRoutine(PulseVisual(center));
}

void KVoltCombat::ReleaseBeam() {
  // A muzzle removed during the charge: the beam leaves from the vehicle itself.
  plat::Transform& from = muzzle ? *muzzle : transform();
  plat::Vec3 p = from.position();
  plat::Vec3 d = from.forward();
  float length = atLeastZero(shotRange);
  plat::Vec3 end = p + d * length;

  std::vector<plat::RaycastHit> hits;
  if (auto* physics = world().system<plat::PhysicsWorld>())
    hits = physics->raycastAll(p, d, length, targetLayers, plat::TriggerQuery::Ignore);
  // The loop stops at the first foreign hit, so order matters: hits at 12, 3 and 7 m, the 3 m one
  // on our own vehicle, end the beam at 7 m.
  std::sort(hits.begin(), hits.end(),
            [](const plat::RaycastHit& a, const plat::RaycastHit& b) { return a.distance < b.distance; });
  for (const plat::RaycastHit& h : hits) {
    plat::Transform* body = h.transform();
    if (body && body->isChildOf(transform())) continue;  // through our own vehicle
    end = h.point;
    if (auto* receiver = h.collider->object().getComponentInParent<KVoltEmpReceiver>(true))
      receiver->ApplyEMP(disableSeconds);
    break;  // anything else shields what lies behind it
  }
  onShot.invoke();
  // Read again because onShot listeners ran in between and may have moved or removed the muzzle.
  plat::Vec3 start = muzzle ? muzzle->position() : transform().position();
  startRoutine(ShotVisual(start, end));
}

// Returns null without a material; the visuals then end at once, while the attack itself has still
// taken effect. The line is a child of this object, where onDisable looks for leftovers.
plat::LineRenderer* KVoltCombat::CreateLine(const std::string& name, int32_t points, float width) {
  if (effectMaterial.empty()) return nullptr;
  plat::SceneObject& o = world().createObject(name, &transform());
  auto& line = o.addComponent<plat::LineRenderer>();
  line.material = effectMaterial;
  line.setPositionCount(points);
  line.startWidth = width;
  line.endWidth = width;
  line.startColor = violet;
  line.endColor = violet;
  return &line;
}

plat::Routine KVoltCombat::ShotVisual(plat::Vec3 start, plat::Vec3 end) {
  plat::LineRenderer* created = CreateLine("KV_Runtime_Shot", 2, 0.025f);
  if (!created) co_return;
  plat::Ref<plat::LineRenderer> line = created->ref<plat::LineRenderer>();
  created->setPosition(0, start);
  created->setPosition(1, end);
  co_await plat::waitSeconds(kHoldSeconds);
  if (line) world().remove(line->object());
}

void KVoltCombat::DrawRing(plat::LineRenderer& line, plat::Vec3 center, double t) const {
  float r = static_cast<float>(t / kPulseSeconds) * atLeastZero(pulseRadius);
  // Sets one point more than there are segments: the last angle is a full turn and closes the ring
  // on the first point.
  for (int i = 0; i <= kRingSegments; ++i) {
    float a = static_cast<float>(i) * 3.14159265358979f * 2 / kRingSegments;
    line.setPosition(i, {center.x + r * std::cos(a), center.y, center.z + r * std::sin(a)});
  }
}

plat::Routine KVoltCombat::PulseVisual(plat::Vec3 center) {
  plat::LineRenderer* created = CreateLine("KV_Runtime_Pulse", kRingSegments + 1, 0.035f);
  if (!created) co_return;
  plat::Ref<plat::LineRenderer> line = created->ref<plat::LineRenderer>();
  double t = 0;
  for (;;) {
    if (!line) co_return;
    DrawRing(*line, center, t);
    co_await plat::nextFrame();
    t += world().deltaTime();
    if (t >= kPulseSeconds) break;
  }
  if (line) world().remove(line->object());
}

void KVoltCombat::onDisable() {
  stopAllRoutines();
  // The stopped routine can no longer reset this itself; left set, it would make BeginAttack
  // refuse later attacks.
  attack.reset();
  SetCharge(0);
  plat::Transform& self = transform();
  for (size_t i = 0; i < self.childCount(); ++i) {
    plat::SceneObject& child = self.child(i).object();
    if (child.name().rfind(kRuntimePrefix, 0) == 0) world().remove(child);
  }
}

}  // namespace VandelCombat

PLAT_COMPONENT(VandelCombat::KVoltCombat)
