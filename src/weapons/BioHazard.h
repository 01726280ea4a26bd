#pragma once
/// BioHazard: the biohazard canister. Struck harder than 25 units/s it ruptures, once: a burst and a
/// purple splash on what it hit, the camera shakes, the world turns red under a wailing alarm, the
/// canister stays where it is, empty and unseen, and 9 s of real time after the scene transition
/// starts the game goes back to the main menu.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"
#include "platform/render/Light2D.h"
#include "platform/time/Routine.h"

class BioHazard : public eng::Component {
  COMPONENT(BioHazard, eng::Component)
 public:
  /// The impact speed it survives.
  static constexpr float kBreakSpeed = 25;
  /// Real seconds from the start of the transition to the main menu.
  static constexpr float kMenuDelay = 9;

  eng::Ref<eng::AudioSource> alarmSource;
  eng::AudioClipPtr explosionSound;
  eng::Ref<eng::GameObject> explosion;
  /// The scene's global light; the first one of the scene when the template sets none (one is made
  /// at the rupture when the scene has none).
  eng::Ref<eng::Light2D> globalLight;
  /// Hidden at the rupture.
  eng::Ref<eng::GameObject> text;

  void visit(eng::FieldVisitor& v) override;
  void onStart();
  void onContactBegin(const eng::Collision& c);
  /// True once it has ruptured.
  bool ruptured() const { return ruptured_; }

 private:
  void rupture(const eng::Collision& c);
  eng::Routine backToMenu();
  bool ruptured_ = false;
};
