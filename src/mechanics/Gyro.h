#pragma once
/// Gyro: a rotation lock. "Active" flips it; while it is set its body's rotation is frozen. The
/// body never sleeps, so the lock takes hold at once.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody2D.h"

class Gyro : public eng::Component {
  COMPONENT(Gyro, eng::Component)
 public:
  bool toggle = false;
  /// Its rigid body, taken when created.
  eng::Ref<eng::Rigidbody2D> rb;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void onCreate();
  void onFrame();
  /// Flips the lock.
  void Active() { toggle = !toggle; }
};
