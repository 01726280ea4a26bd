#pragma once
/// AutoMass: the body's mass from the area of the object's colliders and the density of each
/// collider's material, so items of any shape and size (mod items too) weigh plausibly.
#include <string>

#include "platform/core/Component.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody2D.h"

class AutoMass : public eng::Component {
  COMPONENT(AutoMass, eng::Component)
 public:
  /// Sum of area x density over the object's colliders.
  float mass = 0;
  /// Added on top (clothing adds its own).
  float massAddition = 0;
  float woodMass = 12.8f;
  float metalMass = 31.2f;
  float fleshMass = 1;
  float weaponWoodMass = 13.2f;
  float fruitMass = 13.2f;
  float dishesMass = 18;
  float rubberMass = 16.8f;
  float paperMass = 13.6f;
  float glassMass = 12.5f;
  float clothMass = 10.75f;
  float concreteMass = 25;

  void visit(eng::FieldVisitor& v) override;
  void onStart();
  /// Recomputes the mass and gives it to the body.
  void CalculateMass();
  /// Density of a material code (1 for none or an unknown code).
  float density(char code) const;
  /// Area of a collider in its own units (boxes with the collision margin added back).
  static float area(const eng::Collider& c);
};
