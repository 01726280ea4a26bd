#pragma once
/// MinigunSpinning: the minigun's barrel spins while the gun fires (its texture scrolls, the
/// picture turns over), runs down when it stops and settles at a rest position; its heat glow
/// follows the gun's.
#include <memory>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"

class Gun;

class MinigunSpinning : public eng::Component {
  COMPONENT(MinigunSpinning, eng::Component)
 public:
  /// Turns per second while firing, and how fast the spin runs down when it stops.
  static constexpr float kSpin = 30, kRunDown = 20;
  /// The slowest the barrel turns on its way to a rest position.
  static constexpr float kSettle = 1;

  eng::Ref<Gun> gunScript;
  /// The material with the scrolling texture (a copy goes on the barrel).
  std::shared_ptr<eng::Material> spinMaterial;
  /// The gun object whose heat glow the barrel copies.
  eng::Ref<eng::GameObject> main;
  eng::Ref<eng::AudioSource> loopSource, stopSource;
  std::shared_ptr<eng::Material> thisMaterial;
  eng::Ref<eng::SpriteRenderer> spriteRenderer;
  float spinSpeed = 0;
  bool isShoting = false;

  void visit(eng::FieldVisitor& v) override;
  void onStart();
  void onFrame();
  /// The barrel's scroll ("_Offset" y).
  float offset() const;

 private:
  void setOffset(float y);
};
