#pragma once
/// Ranger: the range finder. While on it casts a laser along its right axis (mirrored with its
/// scale) and drives its devices with the distance to what the laser hits, 0 when nothing is in
/// range; its lamp shows green on a hit and red otherwise.
#include "mechanics/Mechanic.h"
#include "platform/core/Record.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"

class Ranger : public Mechanic {
  COMPONENT(Ranger, Mechanic)
 public:
  struct In : eng::Record {
    /// Kept for saves; nothing reads it.
    int mode = 0;
    /// Reach in units at scale 1.
    float maxDist = 1;
    void visit(eng::FieldVisitor& v) override {
      v("mode", mode);
      v("maxDist", maxDist);
    }
  };
  struct Out : eng::Record {
    /// The last measured distance (0 when nothing was in range).
    float dist = 0;
    void visit(eng::FieldVisitor& v) override { v("dist", dist); }
  };
  static constexpr eng::Color kHitColor{0.f, 0.435294f, 0.007843f, 1.f};
  static constexpr eng::Color kMissColor{0.435294f, 0.f, 0.007843f, 1.f};

  In input;
  Out output;
  /// The indicator's renderer, taken when the component is created.
  eng::Ref<eng::SpriteRenderer> indicatorRenderer;
  eng::Ref<eng::LineRenderer> lineRenderer;
  eng::Ref<eng::Rigidbody2D> rigbody;
  eng::Ref<eng::GameObject> indicator;
  /// Where the laser starts.
  eng::Ref<eng::GameObject> laserTransform;

  void visit(eng::FieldVisitor& v) override;
  void onCreate();
  void onStep();

 private:
  void measure();
  void switchOff();
};
