#pragma once
/// Syringe: a blade that injects instead of wounding. Stuck in a limb, it sends the limb the
/// operation named by `effectName` (healing, regeneration, infection, immortality...) with the
/// needle's point in the limb's coordinates; a limb whose infection is spreading takes nothing.
#include <string>

#include "weapons/BladeScript.h"

namespace eng {
class SpriteRenderer;
}
class Properties;

class Syringe : public BladeScript {
  COMPONENT(Syringe, BladeScript)
 public:
  /// The limb operation injected ("HealPx", "Regen", "InfectPx", "MakeImmortal"...).
  std::string effectName;
  /// The fluid seen in the barrel.
  eng::Ref<eng::SpriteRenderer> fluidRenderer;
  eng::Ref<Properties> properties;

  void visit(eng::FieldVisitor& v) override;
  void onStart();

 protected:
  void touchStuck(const eng::Collision& c) override;
};
