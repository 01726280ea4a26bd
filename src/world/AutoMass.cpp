/*
 * Derives a body's mass from the area and material of its colliders. CalculateMass gathers the
 * shapes, multiplies each area by the density its material code selects, and sums them into mass.
 * Only at the end are the object's scale and the fixed addition applied, so mass itself stays
 * unscaled.
 */
#include "world/AutoMass.h"

#include <cmath>

#include "world/RigidBodyData.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "world/GlobalSetting.h"
#include "world/Properties.h"
#include "world/WorldTags.h"

REGISTER_COMPONENT(AutoMass)

using namespace eng;

void AutoMass::visit(FieldVisitor& v) {
  Super::visit(v);
  v("mass", mass);
  v("massAddition", massAddition);
  v("woodMass", woodMass);
  v("metalMass", metalMass);
  v("fleshMass", fleshMass);
  v("weaponWoodMass", weaponWoodMass);
  v("fruitMass", fruitMass);
  v("dishesMass", dishesMass);
  v("rubberMass", rubberMass);
  v("paperMass", paperMass);
  v("glassMass", glassMass);
  v("clothMass", clothMass);
  v("concreteMass", concreteMass);
}

void AutoMass::onStart() { CalculateMass(); }

float AutoMass::density(char code) const {
  switch (code) {
    case 'D': return woodMass;
    case '8': return metalMass;
    case '3': return fleshMass;
    case 'C': return weaponWoodMass;
    case '4': return fruitMass;
    case '2': return dishesMass;
    case 'A': return rubberMass;
    case '9': return paperMass;
    case '5': return glassMass;
    case '1':
    case '7': return clothMass;
    case 'F': return concreteMass;
    // An unlisted code weighs 1 per unit of area.
    default: return 1;
  }
}

float AutoMass::area(const Collider& c) {
  if (auto* box = dynamic_cast<const BoxCollider2D*>(&c)) {
    Vec3 s = box->transform().lossyScale();
    float sx = std::fabs(s.x), sy = std::fabs(s.y);
    // The margin is a world length, so it is divided by the scale to fit the local size: size 1 at
    // scale 2 with margin m gives 1 + m/2, which scales back to 2 + m. A zero scale gets no margin
    // instead of a division by zero.
    float mx = sx > 0 ? Properties::kColliderMargin / sx : 0.f, my = sy > 0 ? Properties::kColliderMargin / sy : 0.f;
    return (box->size().x + mx) * (box->size().y + my);
  }
  if (auto* circle = dynamic_cast<const CircleCollider2D*>(&c)) return kPi * circle->radius() * circle->radius();
  if (auto* capsule = dynamic_cast<const CapsuleCollider2D*>(&c)) {
    float w = capsule->size().x, h = capsule->size().y;
    // A rectangle plus two half circles: width 2 and height 6 give 4 * 2 + pi, about 11.14.
    if (capsule->isVertical()) return (h - w) * w + kPi * (w / 2) * (w / 2);
    return (w - h) * h + kPi * (h / 2) * (h / 2);
  }
  if (auto* poly = dynamic_cast<const PolygonCollider2D*>(&c)) {
    const auto& p = poly->points();
    float sum = 0;
    // Shoelace formula; the modulo joins the last point to the first. A unit square sums to 2 or
    // -2 depending on its winding, and halving and fabs make it 1.
    for (size_t i = 0; i < p.size(); ++i) sum += Vec2::cross(p[i], p[(i + 1) % p.size()]);
    return std::fabs(sum / 2);
  }
  // Other collider types add no mass.
  return 0;
}

void AutoMass::CalculateMass() {
  // Starts from zero so that repeated calls do not add up.
  mass = 0;
  std::vector<Collider*> colliders;
  for (auto* c : gameObject().getComponents<BoxCollider2D>()) colliders.push_back(c);
  for (auto* c : gameObject().getComponents<PolygonCollider2D>()) colliders.push_back(c);
  // Child colliders without Properties of their own count towards this object, but only boxes and
  // polygons.
  if (auto* props = gameObject().getComponent<Properties>())
    for (auto& r : props->collidersInChildrenWithoutProperties)
      if (Collider* c = r.get(); c && (dynamic_cast<BoxCollider2D*>(c) || dynamic_cast<PolygonCollider2D*>(c)))
        colliders.push_back(c);
  for (auto* c : gameObject().getComponents<CircleCollider2D>()) colliders.push_back(c);
  for (auto* c : gameObject().getComponents<CapsuleCollider2D>()) colliders.push_back(c);
  for (Collider* c : colliders) mass += area(*c) * density(materials::code(c->materialName()));

  if (auto* body = gameObject().getComponent<Rigidbody2D>()) {
    Vec3 ls = transform().localScale();
    // fabs keeps mirrored objects positive: a sum of 3 at scale -2 by 1 with an addition of 1
    // gives 7.
    float m = massAddition + std::fabs(mass * ls.x * ls.y);
    // With no area and no addition the body keeps the mass it had.
    if (m > 0 && std::isfinite(m)) body->setMass(m);
  }
}
