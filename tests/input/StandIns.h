#pragma once
// Stand-ins for components of subsystems the touch controller reaches by type and field names
// (guns, detonators, the constraint tool). Each carries its own TypeInfo and stays out of the type
// registry, so the real components keep their names there.
#include <memory>

#include "platform/core/Component.h"

namespace inputtest {

template <const char* Name>
class Stand : public eng::Component {
 public:
  using Super = eng::Component;
  float activationInput = 0;
  int selectedID = 0;
  bool canBeActivated = false;
  eng::Ref<eng::GameObject> trg, origin;
  int actives = 0;
  static const eng::TypeInfo& staticType() {
    static const eng::TypeInfo ti = [] {
      eng::TypeInfo t;
      t.name = Name;
      t.message("Active", &Stand::Active);
      return t;
    }();
    return ti;
  }
  const eng::TypeInfo& type() const override { return staticType(); }
  std::unique_ptr<eng::Component> cloneComponent() const override { return std::make_unique<Stand>(*this); }
  void visit(eng::FieldVisitor& v) override {
    v("activationInput", activationInput);
    v("selectedID", selectedID);
    v("canBeActivated", canBeActivated);
    v("trg", trg);
    v("origin", origin);
  }
  void Active() { ++actives; }
};

inline constexpr char kGun[] = "Gun", kSpray[] = "Spray", kThrower[] = "ItemThrower", kDetonator[] = "Detonator",
                      kTrap[] = "Trap", kTool[] = "ConstraintController", kMenu[] = "ContextMenu",
                      kProperties[] = "Properties", kOther[] = "Lamp";

}  // namespace inputtest
