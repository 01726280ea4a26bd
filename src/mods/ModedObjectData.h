#pragma once
/// ModedObjectData: the mod identifier carried by every object built from a mod (the loader's
/// templates and every clone placed from them). Saves store it for each placed mod object so that
/// loading finds the mod again.
#include <string>

#include "platform/core/Component.h"

class ModedObjectData : public eng::Component {
  COMPONENT(ModedObjectData, eng::Component)
 public:
  std::string id;
  void visit(eng::FieldVisitor& v) override {
    Super::visit(v);
    v("id", id);
  }
};
