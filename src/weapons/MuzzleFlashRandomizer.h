#pragma once
/// MuzzleFlashRandomizer: the flash picture at a gun's muzzle. A shot shows one of its pictures
/// (any but the last) for `duration` seconds. When `gun` is set it listens to that gun's shots.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Sprite.h"

class Gun;

class MuzzleFlashRandomizer : public eng::Component {
  COMPONENT(MuzzleFlashRandomizer, eng::Component)
 public:
  std::vector<std::shared_ptr<eng::Sprite>> muzzleFlash;
  float duration = 0.1f;
  float ticker = 0;
  /// The gun whose shots show the flash (the shooting animation may send "Shot" instead).
  eng::Ref<Gun> gun;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void onStart();
  void onDestroy();
  void onFrame();
  /// Shows a random picture for `duration` seconds.
  void Shot();

 private:
  struct Sub {
    int id = 0;
    Sub() = default;
    Sub(const Sub&) {}
    Sub& operator=(const Sub&) { return *this; }
  } sub_;
};
