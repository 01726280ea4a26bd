#pragma once
/// RopePreviewRender: the line that follows the finger while a link is drawn, from the point
/// where the touch began (`localPos1` on `parent1`) to the finger (`localPos3`, also in
/// `parent1`'s frame). It goes when `parent1` does.
#include "constraints/ConstraintLineRenderer.h"
#include "platform/render/LineRenderer.h"

class RopePreviewRender : public ConstraintLineRenderer {
  COMPONENT(RopePreviewRender, ConstraintLineRenderer)
 public:
  eng::Ref<eng::LineRenderer> linerenderer;
  bool anchored = false;

  void visit(eng::FieldVisitor& v) override;
  void onStart();
  void onFrame();

 private:
  void draw();
};
