/*
 * Keeps the physical state of one world object: temperature, motion, frozen or free body, collider
 * sizes, ignored collider pairs, material and decals. Creation gathers the components and applies
 * the frozen state; after that the physics step samples velocity, and the frame corrects sizes and
 * gravity before it runs the thermal update over the objects in contact. Contact callbacks
 * maintain that list of touching objects. Methods that act on the object from outside wake it
 * first, because an object that passes the rest test at the top is no longer run.
 */
#include "world/Properties.h"

#include <algorithm>
#include <cmath>

#include "constraints/ConstraintController.h"
#include "humans/HumanController.h"
#include "humans/Wear.h"
#include "input/RotateObject.h"
#include "platform/core/Idle.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics2D.h"
#include "platform/time/Time.h"
#include "world/DecalManager.h"
#include "world/GlobalSetting.h"
#include "world/WorldTags.h"

REGISTER_COMPONENT(Properties)

using namespace eng;

namespace {
// Above this speed a body also gets continuous collision against other moving bodies; below the
// lower one it goes back to the cheaper discrete test. Continuous collision on every body costs
// ten times the step, and slow bodies cannot tunnel through anything at 0.02 s per step.
constexpr float kContinuousOn = 20.f, kContinuousOff = 15.f;

// A mirrored object has a negative scale; sizes and margins need its magnitude.
Vec3 absScale(const Transform& t) {
  Vec3 s = t.lossyScale();
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

// The world scale of a turning object wobbles in the last bits (it is read back from the rotated
// matrix); only a real change of size may rebuild the colliders, or every turning body would get
// new fixtures, and lose its contacts, every frame.
bool scaleChanged(const Vec3& a, const Vec3& b) {
  // Compares squared lengths, so the threshold amounts to a scale difference of 0.00001.
  float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz >= 1e-10f;
}

// Clamp where the lower bound wins when the bounds cross.
float clampLowFirst(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

// Margin in the collider's own units on each axis; a zero scale keeps the full margin.
Vec2 marginAt(const Transform& t) {
  // Dividing by the scale keeps the margin constant in world units: at scale 2 the collider's own
  // units need half of it.
  Vec3 s = absScale(t);
  return {s.x > 0 ? Properties::kColliderMargin / s.x : Properties::kColliderMargin,
          s.y > 0 ? Properties::kColliderMargin / s.y : Properties::kColliderMargin};
}

// Compares type identity, so a collider type derived from T does not match.
template <class T>
bool isExactly(const Component& c) {
  return &c.type() == &T::staticType();
}

// At the world's temperature, not burning, with its material made and its
// velocity what its still body gives: its step and frame change nothing.
bool propertiesRestsWhileIdle(const Component& c) {
  const auto& p = static_cast<const Properties&>(c);
  const Rigidbody2D* body = p.rb.get();
  // What it touches only matters off the world's temperature (the exchange runs on a change).
  if (!body || p.levitate || p.isOnFire || p.thisFire.get() || !p.thisMaterial || p.humanController.get())
    return false;
  // The comparisons are exact on purpose of the rule: even a tiny offset from ambient still has
  // heat to exchange and keeps the object running.
  const float ambient = GlobalSetting::envorimentTemperature;
  if (p.temperature != ambient || p.lastTemperature != ambient || p.temperature < -273.f) return false;
  if (body->gravityScale() != (p.gravity ? 1.f : 0.f) || !(p.lastVelocity == p.velocity)) return false;
  // The same thresholds as updateContinuousCollision: a body that is due for a switch of mode must
  // get one more step to make it.
  if (!body->isStatic()) {
    Vec2 v = body->velocity();
    if (!(p.velocity == Vec3(v, 0))) return false;
    float speed = v.length();
    auto mode = body->collisionDetection();
    if ((mode == CollisionDetectionMode::Discrete && speed > kContinuousOn) ||
        (mode == CollisionDetectionMode::Continuous && speed < kContinuousOff))
      return false;
  }
  // A frozen body keeps its colliders when scaled (the frame resizes them only when it moves).
  const bool resizes = !body->isStatic() && scaleChanged(absScale(p.transform()), p.lastLossyScale) &&
                       p.transform().root().gameObject().name != names::SelectedContainer;
  return p.lastPos == p.transform().position() && !resizes;
}
// Touching others, it trades heat with them as soon as its own temperature is moved off the
// world's, which code anywhere may do by writing the field: such a parked prop is looked at
// before every frame (the few fields a write can change), the others not at all.
bool propertiesTouchesProps(const Component& c) { return !static_cast<const Properties&>(c).propertiesInCollision.empty(); }
bool propertiesStillAtAmbient(const Component& c) {
  const auto& p = static_cast<const Properties&>(c);
  const float ambient = GlobalSetting::envorimentTemperature;
  return p.temperature == ambient && p.lastTemperature == ambient && !p.isOnFire && !p.levitate;
}
[[maybe_unused]] const bool propertiesRestRegistered = (Idle::rests(Properties::staticType(), &propertiesRestsWhileIdle),
                                              Idle::watchParked(Properties::staticType(), &propertiesTouchesProps, &propertiesStillAtAmbient),
                                              Idle::watch(+[] { return GlobalSetting::envorimentTemperature; }), true);
}  // namespace

// These names are how other components reach the methods through sendMessage; ParticleEffect, for
// one, sends "Extinguish".
void Properties::describe(TypeInfo& t) {
  t.message("Ignite", &Properties::Ignite);
  t.message("Extinguish", &Properties::Extinguish);
  t.message("Burn", &Properties::Burn);
  t.message("Freeze", &Properties::Freeze);
  t.message("Unfreeze", &Properties::Unfreeze);
}

// Lists filled at run time are visited too, so a copy arrives with its source's entries. That is
// why onCreate empties some of them before it gathers its own.
void Properties::visit(FieldVisitor& v) {
  Super::visit(v);
  v("collidersPairs", collidersPairs);
  v("materialIgnoreList", materialIgnoreList);
  v("constraints", constraints);
  v("decals", decals);
  v("joints", joints);
  v("humanController", humanController);
  v("spriteRenderer", spriteRenderer);
  v("sortingGroup", sortingGroup);
  v("spriteMask", spriteMask);
  v("takenBy", takenBy);
  v("grabTransform", grabTransform);
  v("thisMaterial", thisMaterial);
  v("meltMap", meltMap);
  v("decalMask", decalMask);
  v("lastVelocity", lastVelocity);
  v("velocity", velocity);
  v("decalsCount", decalsCount);
  v("objectId", objectId);
  v("childName", childName);
  v("temperature", temperature);
  v("fireTicker", fireTicker);
  v("ignoreDecals", ignoreDecals);
  v("canBeActivated", canBeActivated);
  v("canBeTaken", canBeTaken);
  v("isOnFire", isOnFire);
  v("levitate", levitate);
  v("canGlow", canGlow);
  v("canBurn", canBurn);
  v("gravity", gravity);
  v("freezed", freezed);
  v("rb", rb);
  v("collidersInChildrenWithoutProperties", collidersInChildrenWithoutProperties);
  v("thisFire", thisFire);
  v("spriteRenderersInChildren", spriteRenderersInChildren);
  v("propertiesInCollision", propertiesInCollision);
  v("wearScript", wearScript);
  v("originalBoxCollidersSizes", originalBoxCollidersSizes);
  v("originalPolygonCollidersPoints", originalPolygonCollidersPoints);
  v("lastPos", lastPos);
  v("lastLossyScale", lastLossyScale);
  v("layer", layer);
  v("lastTemperature", lastTemperature);
  v("isUnderWater", isUnderWater);
}

// ---- lifecycle ----

void Properties::onCreate() {
  // A copy starts touching nothing, and finds its own child colliders once.
  propertiesInCollision.clear();
  // The gathering below only appends, so without this clear a copy would hold the colliders of its
  // source as well.
  collidersInChildrenWithoutProperties.clear();
  if (joints.empty()) GetJoints();
  GetCollidersInChildrenWithoutProperties();
  spriteRenderer = gameObject().getComponent<SpriteRenderer>();
  if (!grabTransform) grabTransform = &gameObject();
  // The visited temperature is overwritten here: an object begins at ambient, and a HeatSource
  // sets its own value later, in its late frame.
  temperature = GlobalSetting::envorimentTemperature;
  lastTemperature = temperature;
  // Needs `spriteRenderer`, which is fetched above, to hand it the new material.
  SetMaterial();
  humanController = gameObject().getComponent<HumanController>();
  // Objects with a HumanController also get a check once a second, which burns them by 0.3 while
  // they are on fire.
  if (humanController) invokeRepeating([this] { slowUpdate(); }, 1.f, 1.f);
  wearScript = gameObject().getComponent<Wear>();
  GetRigidBody();
  lastPos = transform().position();
  // Reads the child colliders gathered above, so it must follow that call.
  GetOriginalSizes();
  // Comes after GetRigidBody, because both calls act on `rb` and pass the request to the root
  // object when it is empty.
  if (freezed) Freeze();
  else Unfreeze();
}

// `collidersPairs` is the lasting record of the ignores; enabling the object applies them to the
// physics again.
void Properties::onEnable() { ResetCollidersIgnores(); }

void Properties::onStart() { GetLayer(); }

void Properties::slowUpdate() {
  if (isOnFire)
    if (HumanController* h = humanController.get()) h->Burn(0.3f);
}

void Properties::onFrame() {
  temperature = std::max(temperature, -273.f);

  Rigidbody2D* body = rb.get();
  // Resizing waits while the object hangs under the selection container or its body is static.
  // `lastLossyScale` stays old meanwhile, so the change is still noticed once neither holds.
  if (scaleChanged(absScale(transform()), lastLossyScale) && transform().root().gameObject().name != names::SelectedContainer &&
      (!body || !body->isStatic()))
    ResizeColliders();

  if (!thisMaterial) SetMaterial();

  if (body) {
    // Levitation pins the object: gravity is off and its motion is zeroed each frame for as long
    // as the rotate tool targets it.
    if (levitate) {
      body->setGravityScale(0);
      if (!body->isStatic()) {
        body->setVelocity({});
        body->setAngularVelocity(0);
      }
      // Any missing link in the chain from controller to ball to RotateObject counts as not held.
      // Levitation then ends in this frame, and the next one restores the gravity scale from 0 to
      // 1 if `gravity` is set.
      bool held = false;
      if (ConstraintController* cc = GlobalSetting::defaultConstraintController.get())
        if (GameObject* ball = cc->thisBall.get())
          if (auto* rot = ball->getComponent<RotateObject>()) held = rot->trg.get() == &gameObject();
      if (!held) levitate = false;
    } else {
      float g = gravity ? 1.f : 0.f;
      if (body->gravityScale() != g) body->setGravityScale(g);
    }
  }

  // Touching objects may have been destroyed since the last frame; their empty references go
  // before the thermal update uses the list.
  std::erase_if(propertiesInCollision, [](const Ref<Properties>& p) { return !p; });
  ThermalUpdate();
}

// Without a body the velocity is the distance covered in one step, not per second, and points
// backwards: going from x 1 to 1.5 gives -0.5. A static body keeps the last value it had.
void Properties::onStep() {
  lastVelocity = velocity;
  Rigidbody2D* body = rb.get();
  Vec3 pos = transform().position();
  if (!body) {
    // Measured the other way round on purpose: blades read it as the motion into them.
    velocity = {lastPos.x - pos.x, lastPos.y - pos.y, lastPos.z - pos.z};
  } else if (!body->isStatic()) {
    velocity = Vec3(body->velocity(), 0);
    updateContinuousCollision();
  }
  lastPos = pos;
}

// The gap between the two thresholds stops the mode from flipping back and forth: a body at speed
// 18 keeps the mode it has, whichever that is. The caller must have checked that `rb` is set.
void Properties::updateContinuousCollision() {
  Rigidbody2D* body = rb.get();
  float speed = body->velocity().length();
  auto mode = body->collisionDetection();
  if (mode == CollisionDetectionMode::Discrete && speed > kContinuousOn)
    body->setCollisionDetection(CollisionDetectionMode::Continuous);
  else if (mode == CollisionDetectionMode::Continuous && speed < kContinuousOff)
    body->setCollisionDetection(CollisionDetectionMode::Discrete);
}

namespace {
// The collider's own object comes first. A child collider without Properties stands for the object
// that owns the body, so a compound object counts as one.
Properties* propertiesOf(const Collision& c) {
  if (c.otherCollider)
    if (auto* p = c.otherCollider->gameObject().getComponent<Properties>()) return p;
  if (c.otherRigidbody) return c.otherRigidbody->gameObject().getComponent<Properties>();
  return nullptr;
}
}  // namespace

void Properties::onContactBegin(const Collision& c) {
  Properties* other = propertiesOf(c);
  if (!other || other == this) return;
  // Further collider pairs of the same two objects end here, so the list holds each object once
  // and hotContact runs just for the first touch.
  if (std::find(propertiesInCollision.begin(), propertiesInCollision.end(), Ref<Properties>(other)) !=
      propertiesInCollision.end())
    return;
  propertiesInCollision.emplace_back(other);
  hotContact(*other, c);
}

namespace {
// A body reports the colliders attached to it, which can sit on children; without a body just the
// object's own are taken.
std::vector<Collider*> collidersOf(Properties& p) {
  if (Rigidbody2D* body = p.rb.get()) return body->attachedColliders();
  return p.gameObject().getComponents<Collider>();
}

// Objects may touch through several pairs of colliders; one pair ending does not part them.
bool stillTouching(Properties& self, Properties& other) {
  std::vector<Collider*> theirs = collidersOf(other);
  for (Collider* a : collidersOf(self))
    for (Collider* b : theirs)
      if (a->isTouching(*b)) return true;
  return false;
}
}  // namespace

void Properties::onContactEnd(const Collision& c) {
  Properties* other = propertiesOf(c);
  // The list entry stays until the last pair parts: if a table leaves a crate with one leg while
  // another leg still rests on it, nothing is removed.
  if (!other || stillTouching(*this, *other)) return;
  auto it = std::find(propertiesInCollision.begin(), propertiesInCollision.end(), Ref<Properties>(other));
  if (it != propertiesInCollision.end()) propertiesInCollision.erase(it);
}

void Properties::onJointBreak(Joint& j) { RemoveConstraint(&j); }

// A joint that belongs to no constraint finds no match and changes nothing, so any broken joint
// may be passed in.
void Properties::RemoveConstraint(const Joint* joint) {
  auto it = std::find_if(constraints.begin(), constraints.end(),
                         [joint](const Constraint& c) { return c.joint.get() == joint; });
  if (it != constraints.end()) constraints.erase(it);
}

// ---- freezing, layers, bodies, joints ----

void Properties::Freeze() {
  Idle::wake(gameObject());  // acted on: a resting object runs again
  if (Rigidbody2D* body = rb.get()) {
    // The motion is cleared while the body can still move, so no old velocity is left for when it
    // is released.
    if (!body->isStatic()) {
      body->setVelocity({});
      body->setAngularVelocity(0);
    }
    body->setBodyType(BodyType::Static);
    freezed = true;
    return;
  }
  // A part without a body of its own freezes the whole object through its root. The test for being
  // the root itself ends the chain; without it a root lacking a body would call itself forever.
  GameObject& root = transform().root().gameObject();
  if (&root == &gameObject()) return;
  if (auto* p = root.getComponent<Properties>()) p->Freeze();
}

void Properties::Unfreeze() {
  Idle::wake(gameObject());  // acted on: a resting object runs again
  if (Rigidbody2D* body = rb.get()) {
    body->setBodyType(BodyType::Dynamic);
    body->addForce({0, 0.0001f});
    freezed = false;
    return;
  }
  // Passed to the root in the same way as in Freeze, with the same stop at the root itself.
  GameObject& root = transform().root().gameObject();
  if (&root == &gameObject()) return;
  if (auto* p = root.getComponent<Properties>()) p->Unfreeze();
}

// -1 means not recorded yet. Only the first reading counts, because PasteCollisions moves the
// object to another layer for a while and a later reading could record that one.
void Properties::GetLayer() {
  if (layer == -1) layer = gameObject().layer();
}

void Properties::GetRigidBody() { rb = gameObject().getComponent<Rigidbody2D>(); }

// Joints made by constraints are left out, since `constraints` already tracks them. An object
// without joints keeps its list as it was.
void Properties::GetJoints() {
  auto all = gameObject().getComponents<Joint>();
  if (all.empty()) return;
  joints.clear();
  for (Joint* j : all) {
    bool ofConstraint = std::any_of(constraints.begin(), constraints.end(),
                                    [j](const Constraint& c) { return c.joint.get() == j; });
    if (!ofConstraint) joints.emplace_back(j);
  }
}

// Looks at direct children only. A child with its own Properties looks after its own colliders.
void Properties::GetCollidersInChildrenWithoutProperties() {
  for (auto& ch : gameObject().children()) {
    if (ch->getComponent<Properties>()) continue;
    for (Collider* c : ch->getComponents<Collider>()) collidersInChildrenWithoutProperties.emplace_back(c);
  }
}

// ---- collision ignores ----

void Properties::AddCollidersIgnore(Collider* a, Collider* b) {
  Idle::wake(gameObject());  // acted on: a resting object runs again
  if (!a || !b) return;
  Physics2D::ignoreCollision(*a, *b, true);
  collidersPairs.emplace_back(a, b);
}

void Properties::RemoveCollidersIgnore(Collider* a, Collider* b) {
  Idle::wake(gameObject());  // acted on: a resting object runs again
  if (!a || !b) return;
  Physics2D::ignoreCollision(*a, *b, false);
  auto it = std::find_if(collidersPairs.begin(), collidersPairs.end(),
                         [a, b](const CollidersPair& p) { return p.same(a, b); });
  if (it != collidersPairs.end()) collidersPairs.erase(it);
}

// A pair is useless once either collider is gone.
void Properties::UpdateIgnores() {
  std::erase_if(collidersPairs, [](const CollidersPair& p) { return !p.collider || !p.otherCollider; });
}

void Properties::ResetCollidersIgnores() {
  for (auto& p : collidersPairs)
    if (Collider* a = p.collider.get())
      if (Collider* b = p.otherCollider.get()) Physics2D::ignoreCollision(*a, *b, true);
}

// Takes the object out of collision for two physics steps by moving it and its plain children to
// the NoCollide layer. A second call during that time returns at once, so the layer to restore is
// not lost.
void Properties::PasteCollisions() {
  Idle::wake(gameObject());  // acted on: a resting object runs again
  if (gameObject().layer() == layers::NoCollide) return;
  // Must come before the layer is changed, as the routine restores what is recorded here.
  GetLayer();
  for (auto& ch : gameObject().children())
    if (!ch->getComponent<Properties>()) ch->setLayer(layers::NoCollide);
  gameObject().setLayer(layers::NoCollide);
  startRoutine(restoreLayerAfterSteps());
}

Routine Properties::restoreLayerAfterSteps() {
  co_await nextPhysicsStep();
  co_await nextPhysicsStep();
  // With no layer recorded the object goes back to the default one.
  int back = layer < 0 ? layers::Default : layer;
  for (auto& ch : gameObject().children())
    if (!ch->getComponent<Properties>()) ch->setLayer(back);
  gameObject().setLayer(back);
}

// ---- collider sizes ----

Properties::SizedColliders Properties::sizedColliders() const {
  // Sizes are matched to colliders by index, so GetOriginalSizes and ResizeColliders rely on this
  // order: the object's own colliders first, then those of its children.
  SizedColliders out;
  auto take = [&out](Collider* c) {
    if (!c) return;
    if (isExactly<BoxCollider2D>(*c)) out.boxes.push_back(static_cast<BoxCollider2D*>(c));
    else if (isExactly<PolygonCollider2D>(*c)) out.polygons.push_back(static_cast<PolygonCollider2D*>(c));
  };
  for (Collider* c : gameObject().getComponents<Collider>()) take(c);
  for (auto& r : collidersInChildrenWithoutProperties) take(r.get());
  return out;
}

// Takes the present sizes as the full ones, without adding a margin.
void Properties::GetOriginalSizes() {
  originalBoxCollidersSizes.clear();
  originalPolygonCollidersPoints.clear();
  SizedColliders cs = sizedColliders();
  for (auto* b : cs.boxes) originalBoxCollidersSizes.push_back(b->size());
  for (auto* p : cs.polygons) originalPolygonCollidersPoints.push_back(p->points());
}

// The reverse of ResizeColliders: it treats the present colliders as already shrunk and adds the
// margin back to get the full sizes. The colliders themselves are not changed.
void Properties::SetOriginalColliderSize() {
  originalBoxCollidersSizes.clear();
  originalPolygonCollidersPoints.clear();
  SizedColliders cs = sizedColliders();
  for (auto* b : cs.boxes) originalBoxCollidersSizes.push_back(b->size() + marginAt(b->transform()));
  for (auto* p : cs.polygons) {
    Vec2 m = marginAt(p->transform());
    std::vector<Vec2> grown;
    // Each point moves outward from the collider's origin along its own direction: with a margin
    // of 0.1 on both axes, (3, 4) has the direction (0.6, 0.8) and becomes (3.06, 4.08).
    for (Vec2 pt : p->points()) {
      Vec2 n = pt.normalized();
      grown.push_back({pt.x + n.x * m.x, pt.y + n.y * m.y});
    }
    originalPolygonCollidersPoints.push_back(std::move(grown));
  }
  // Noting the scale keeps the next frame from seeing a change and shrinking the colliders again.
  lastLossyScale = absScale(transform());
}

// Starts from the stored full sizes, not the present ones, so repeated resizing does not shrink a
// collider further each time.
void Properties::ResizeColliders() {
  SizedColliders cs = sizedColliders();
  if ((!cs.boxes.empty() && originalBoxCollidersSizes.empty()) ||
      (!cs.polygons.empty() && originalPolygonCollidersPoints.empty()))
    GetOriginalSizes();
  for (size_t i = 0; i < cs.boxes.size() && i < originalBoxCollidersSizes.size(); ++i) {
    Vec2 full = originalBoxCollidersSizes[i];
    Vec2 m = marginAt(cs.boxes[i]->transform());
    Vec3 s = absScale(cs.boxes[i]->transform());
    // The smallest side is a world length too, so it is converted to the collider's units like the
    // margin.
    float minX = s.x > 0 ? kMinBoxSide / s.x : kMinBoxSide, minY = s.y > 0 ? kMinBoxSide / s.y : kMinBoxSide;
    // A box smaller than the minimum side is raised to it: with a full side of 0.03 and a minimum
    // of 0.05 the bounds cross and the result is 0.05.
    cs.boxes[i]->setSize({clampLowFirst(full.x - m.x, minX, full.x), clampLowFirst(full.y - m.y, minY, full.y)});
  }
  for (size_t i = 0; i < cs.polygons.size() && i < originalPolygonCollidersPoints.size(); ++i) {
    Vec2 m = marginAt(cs.polygons[i]->transform());
    std::vector<Vec2> shrunk;
    // Points move toward the origin here: with a margin of 0.1 on both axes, (3, 4) becomes (2.94,
    // 3.92).
    for (Vec2 pt : originalPolygonCollidersPoints[i]) {
      Vec2 n = pt.normalized();
      shrunk.push_back({pt.x - n.x * m.x, pt.y - n.y * m.y});
    }
    cs.polygons[i]->setPoints(std::move(shrunk));
  }
  lastLossyScale = absScale(transform());
}

// ---- material ----

void Properties::SetMaterial() {
  // Each object gets a clone of its own, so charring or glowing on one does not show on others. An
  // earlier material is simply replaced, which also parts a copy from the material of its source.
  thisMaterial = GlobalSetting::worldMaterial()->clone();
  if (SpriteRenderer* sr = spriteRenderer.get()) sr->setMaterial(thisMaterial);
  if (meltMap) thisMaterial->setTexture("_MeltMap", meltMap);
  // The upper bound is the largest float below 1000, so the seed stays under 1000 even if the
  // range includes its end.
  thisMaterial->setFloat("_RandomSeed", Random::range(0.f, std::nextafter(1000.f, 0.f)));
  spriteRenderersInChildren.clear();
  for (SpriteRenderer* sr : gameObject().getComponentsInChildren<SpriteRenderer>()) {
    // Listed before the checks below, so decals and ignored renderers are in the list although
    // they keep their own material.
    spriteRenderersInChildren.emplace_back(sr);
    // Decals keep their fading material when a painted object is copied.
    if (sr->gameObject().compareTag(tags::Decal)) continue;
    bool ignored = std::any_of(materialIgnoreList.begin(), materialIgnoreList.end(),
                               [sr](const Ref<SpriteRenderer>& r) { return r.get() == sr; });
    if (!ignored) sr->setMaterial(thisMaterial);
  }
}

void Properties::SetGlowMap() {
  if (!thisMaterial) thisMaterial = GlobalSetting::worldMaterial()->clone();
  if (!meltMap) return;
  // Point filtering reads single texels without blending neighbours. It is set on the texture
  // itself, so it applies wherever that texture is used.
  meltMap->filter = FilterMode::Point;
  thisMaterial->setTexture("_MeltMap", meltMap);
}

// Without a material the object reads as not charred at all.
float Properties::burnScale() const { return thisMaterial ? thisMaterial->getFloat("_BurnScale") : 0.f; }

void Properties::setFloat(const char* prop, float v) {
  if (thisMaterial) thisMaterial->setFloat(prop, v);
}

// ---- decals ----

void Properties::Paint(GameObject* localDecal) {
  Idle::wake(gameObject());  // acted on: a resting object runs again
  SpriteRenderer* sr = spriteRenderer.get();
  SpriteMask* mask = gameObject().getComponent<SpriteMask>();
  if (!mask) {
    mask = gameObject().addComponent<SpriteMask>();
    // An explicit `decalMask` wins over the object's own sprite as the shape of the mask.
    mask->sprite = decalMask ? decalMask : (sr ? sr->sprite : nullptr);
  }
  spriteMask = mask;
  SortingGroup* group = gameObject().getComponent<SortingGroup>();
  if (!group) {
    group = gameObject().addComponent<SortingGroup>();
    // The group takes over the sprite's layer and order, so adding it does not move the object in
    // the drawing order.
    if (sr) {
      group->sortingLayer = sr->sortingLayer;
      group->sortingOrder = sr->sortingOrder;
    }
  }
  sortingGroup = group;
  mask->setEnabled(true);
  group->setEnabled(true);
  // A null decal just prepares the mask and the group.
  if (!localDecal) return;
  decals.emplace_back(localDecal);
  ++decalsCount;
  CheckDecals();
}

// Recounts the decals among the children instead of trusting the counter, and retires at most one
// live decal per call. That suffices for Paint, which adds one at a time.
void Properties::CheckDecals() {
  Idle::wake(gameObject());  // acted on: a resting object runs again
  decalsCount = 0;
  for (auto& ch : gameObject().children())
    if (ch->compareTag(tags::Decal) && !ch->isDestroying()) ++decalsCount;
  // Exactly `kMaxDecals` decals are still allowed.
  if (decalsCount <= kMaxDecals) return;
  DecalManager* manager = GlobalSetting::decalManager.get();
  // Entries whose object is already gone are dropped from the front, so the one retired below
  // really exists.
  while (!decals.empty() && !decals.front()) {
    if (manager) manager->forget(decals.front());
    decals.erase(decals.begin());
    --decalsCount;
  }
  if (decals.empty()) return;
  // Paint appends at the back, so the front is the oldest. A copy of the reference is needed
  // because the entry is erased before the decal is destroyed.
  Ref<GameObject> oldest = decals.front();
  decals.erase(decals.begin());
  if (auto* dd = oldest->getComponent<DecalDestroyer>()) dd->DestroyDecal();
  if (manager) manager->forget(oldest);
  --decalsCount;
}

void Properties::CheckCloseDecals(Vec2 position) {
  Idle::wake(gameObject());  // acted on: a resting object runs again
  // Collected first, so whatever happens to `decals` while they are killed cannot upset the loop
  // that reads it.
  std::vector<GameObject*> close;
  for (auto& d : decals)
    if (GameObject* o = d.get(); o && !o->isDestroying())
      if (Vec2::distance(o->transform().position2(), position) < 0.1f) close.push_back(o);
  for (GameObject* o : close) {
    if (DecalManager* manager = GlobalSetting::decalManager.get()) manager->KillDecal(o);
    else scene().destroy(o);
  }
}

void Properties::ClearDecals() {
  Idle::wake(gameObject());  // acted on: a resting object runs again
  DecalManager* manager = GlobalSetting::decalManager.get();
  for (auto& d : decals) {
    if (manager) manager->RemoveDecal(d);
    else if (GameObject* o = d.get())
      if (auto* dd = o->getComponent<DecalDestroyer>()) dd->DestroyDecal();
  }
  decals.clear();
}
