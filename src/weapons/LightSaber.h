#pragma once
/// LightSaber: a hilt whose glowing blade shows once it is activated and never goes out again.
/// The blade blurs with the sword's speed ("_Speed" of its own material copy). Its cutting is a
/// BladeScript on the same item whose blade collider lives on the blade object, so it cuts only
/// while the blade shows.
#include <memory>

#include "mechanics/Mechanic.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"
#include "world/GlobalSetting.h"

class Properties;

class LightSaber : public Mechanic {
  COMPONENT(LightSaber, Mechanic)
 public:
  eng::Ref<eng::GameObject> blade;
  /// The blade's material template (with "_Speed").
  std::shared_ptr<eng::Material> bladeMaterial;
  eng::Ref<eng::Collider> bladeCollider;
  eng::ContactFilter2D filter;
  eng::Ref<eng::SpriteRenderer> spriteRenderer;
  /// The blade's own copy of bladeMaterial.
  std::shared_ptr<eng::Material> loaclBladeMaterial;
  eng::Ref<Properties> properties;
  bool isActive = false;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void onStart();
  void onFrame();
  /// Switches the blade on for good (a second activation does not switch it off).
  void Active() override;
};
