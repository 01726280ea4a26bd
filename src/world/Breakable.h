#pragma once
/// Breakable: the object shatters when hit hard, damaged enough or fully charred. Breaking plays a
/// sound and a burst shaped like the object, may splash paint nearby, releases the object's
/// attachments and leaves debris that inherits its motion, heat and char and never collides
/// within itself. The debris joins the broken object's undo entry.
#include <functional>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"
#include "platform/render/SpriteRenderer.h"

class Breakable : public eng::Component {
  COMPONENT(Breakable, eng::Component)
 public:
  /// Holds the debris pieces, laid out like the object.
  eng::Ref<eng::GameObject> gibsContainer;
  /// Taken from the world's soundEmmiter when created.
  eng::Ref<eng::GameObject> soundEmitter;
  /// Burst played when breaking.
  eng::Ref<eng::GameObject> onDestroyEffect;
  std::vector<eng::AudioClipPtr> breakSounds;
  float health = 50;
  /// Relative contact speed above which a contact breaks the object.
  float breakForce = 50;
  bool paintOnBreak = false;
  bool breakable = true;
  eng::Color paintColor = eng::Color::white();
  bool breaked = false;
  float maxHealth = 50;

  void visit(eng::FieldVisitor& v) override;
  void onCreate();
  void onFrame();
  void onContactBegin(const eng::Collision& c);
  static void describe(eng::TypeInfo& t);

  /// Takes damage; breaks at 0 or below.
  void Hit(float damage);
  /// Breaks the object once (when allowed).
  void Break();
  /// Allows breaking again with full health.
  void MakeBreakable();

  /// Calls fn first thing when the object breaks; returns an id for unsubscribing.
  int subscribeOnBreak(std::function<void()> fn);
  void unsubscribeOnBreak(int id);

 private:
  void paintAround();
  void releaseChildren();
  void playSound();
  void playBurst();
  void makeDebris();
  // Listeners belong to this object alone: a clone starts with none.
  struct Listeners {
    std::vector<std::pair<int, std::function<void()>>> list;
    int next = 1;
    Listeners() = default;
    Listeners(const Listeners&) {}
    Listeners& operator=(const Listeners&) { return *this; }
  };
  Listeners onBreak_;
};

/// Debris that stops colliding 0.2 s (scaled) after it appears, by moving to layer 31.
class GibsDisableCollision : public eng::Component {
  COMPONENT(GibsDisableCollision, eng::Component)
 public:
  void onStart();
};

/// A fragment that flies off without physics and goes once it has fallen out of the world.
class FakePhysic : public eng::Component {
  COMPONENT(FakePhysic, eng::Component)
 public:
  float xShift = 0, yShift = 0, turn = 0;
  void visit(eng::FieldVisitor& v) override;
  void onCreate();
  void onStep();
};

/// Darkens and fades the object out in just over a second, then removes it and frees its children.
class Desintegrate : public eng::Component {
  COMPONENT(Desintegrate, eng::Component)
 public:
  void onCreate();
  void onFrame();

 private:
  eng::Ref<eng::SpriteRenderer> renderer_;
};
