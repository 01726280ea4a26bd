#pragma once
/// The save identity of an object that carries no Properties (a garment set's group object): its
/// position in the save system's template list, -1 when it cannot be saved.
#include "platform/core/Component.h"

class SaveData : public eng::Component {
  COMPONENT(SaveData, eng::Component)
 public:
  int objectId = -1;

  void visit(eng::FieldVisitor& v) override {
    Super::visit(v);
    v("objectId", objectId);
  }
};
