#pragma once
/// ConstraintLineRenderer: the base of every link's drawing. The link's two ends are points fixed
/// in the frames of its two end objects; the end markers follow them so the line can be drawn
/// between the markers. The helpers below are the rest-length rule the link renderers share:
/// while time is stopped, moving an end object re-measures the length.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class ConstraintLineRenderer : public eng::Component {
  COMPONENT(ConstraintLineRenderer, eng::Component)
 public:
  /// End markers (objects placed at the two ends).
  eng::Ref<eng::GameObject> Point1, Point3;
  /// End objects: where the link starts and where it ends.
  eng::Ref<eng::GameObject> parent1, parent3;
  /// The ends in their end objects' frames.
  eng::Vec3 localPos1{}, localPos3{};

  void visit(eng::FieldVisitor& v) override;

  /// The world point of `localPos1` on `parent1` (z = 0); false when `parent1` is gone.
  bool end1(eng::Vec3& out) const { return endOf(parent1, localPos1, out); }
  /// The world point of `localPos3` on `parent3` (z = 0); false when `parent3` is gone.
  bool end3(eng::Vec3& out) const { return endOf(parent3, localPos3, out); }
  /// Places the two ends (an end whose object is gone stays where it was) and moves each marker
  /// that exists to its end. Markers are optional: a template may leave them out. Every link
  /// does this every frame, so it stays small and inline. True when the far end's object exists.
  bool placeEnds() {
    if (end1(end1_) && !Point1.isUnset()) placeMarker(Point1, end1_);
    if (!end3(end3_)) return false;
    if (!Point3.isUnset()) placeMarker(Point3, end3_);
    return true;
  }
  /// The ends as placed last (z = 0).
  eng::Vec3 marker1() const { return end1_; }
  eng::Vec3 marker3() const { return end3_; }
  /// Distance between the two ends as placed last.
  float endDistance() const;

 protected:
  static bool endOf(const eng::Ref<eng::GameObject>& parent, eng::Vec3 local, eng::Vec3& out) {
    eng::GameObject* p = parent.get();
    if (!p) return false;
    eng::Vec2 w = p->transform().world().point(eng::Vec2{local.x, local.y});
    out = eng::Vec3{w.x, w.y, 0};
    return true;
  }
  static void placeMarker(const eng::Ref<eng::GameObject>& marker, eng::Vec3 at);
  /// True while time is stopped and an end object moved since recordEnds() noted it.
  bool endsMovedWhilePaused(const eng::Vec3& lastPos1, const eng::Vec3& lastPos3) const;
  /// Notes the end objects' positions while time is stopped; clears them while it runs.
  void recordEnds(eng::Vec3& lastPos1, eng::Vec3& lastPos3) const;

 private:
  eng::Vec3 end1_{}, end3_{};
};
