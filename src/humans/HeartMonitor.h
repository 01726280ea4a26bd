#pragma once
/// HeartMonitor: shows the pulse of the human whose upper body lies in front of its screen. The
/// heart beats faster as the head's integrity falls toward 400 and slower above it, runs from red
/// (weak) to yellow-green (strong), stops and goes black at 0; each beat raises the scrolling
/// pulse line and beeps. A human seen alive that dies starts the flat line, once.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/physics/Physics2D.h"

namespace eng {
class AudioSource;
class Collider;
class LineRenderer;
class Material;
class SpriteRenderer;
struct Collision;
}  // namespace eng

class HeartMonitor : public eng::Component {
  COMPONENT(HeartMonitor, eng::Component)
 public:
  static constexpr int kPoints = 11;
  static constexpr float kBaseLine = -0.11f;
  static constexpr float kBeatHeight = 0.05f;

  eng::Ref<eng::SpriteRenderer> heartSprite;
  eng::Ref<eng::LineRenderer> lineRenderer;
  eng::Ref<eng::AudioSource> audioSource;
  eng::Ref<eng::AudioSource> deadAudioSource;
  eng::Ref<eng::Collider> monitor;
  eng::Ref<eng::GameObject> heart;
  eng::Ref<eng::GameObject> upperBody;
  eng::ContactFilter2D filter;
  float pulseAddition = 0;
  std::vector<eng::Vec2> pulseLine;
  float lastSin = 0;
  bool tick = false;
  bool deadSound = false;
  bool wasAlive = false;

  void visit(eng::FieldVisitor& v) override;
  void onStart();
  void onFrame();
  void onContactBegin(const eng::Collision& c);

  /// The pulse update: the line scrolls left and its newest point takes the beat (every 0.1 s).
  void PulseUpdate();
  /// Beat speed for a head's integrity.
  static float speedFor(float integrity);
  /// Heart colour for a head's integrity.
  static eng::Color colorFor(float integrity);
  /// The heart material's beat speed (the value the beat and the look read).
  float speed() const;

 private:
  void watch(const std::vector<eng::Collider*>& around);
  double startTime_ = 0;
  float speed_ = 0;
};
