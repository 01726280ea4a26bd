#pragma once
/// Impact sounds: a knock when the object bumps into something, a bullet-impact sound when a
/// projectile hits it and a scrape loop while it slides, from the sound set its physics material
/// names (metal objects choose by their tag).
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"

class HitSoundController : public eng::Component {
  COMPONENT(HitSoundController, eng::Component)
 public:
  /// Knocks and bullet hits.
  eng::Ref<eng::AudioSource> source;
  /// The scrape loop.
  eng::Ref<eng::AudioSource> frictionSource;
  eng::Ref<eng::Rigidbody2D> rb;
  eng::Ref<eng::Camera> mainCamera;
  /// Angular velocity at the previous frame, degrees per second.
  float lastAngularVelocity = 0;

  void visit(eng::FieldVisitor& v) override;
  void onStart();
  void onFrame();
  void onContactBegin(const eng::Collision& c);
  void onContactStay(const eng::Collision& c);
  void onContactEnd(const eng::Collision& c);

  /// The sound set a knock of this object uses when its collider has that material.
  static int knockSet(const eng::GameObject& obj, const std::string& materialName);

 private:
  void stopScrape();
};
