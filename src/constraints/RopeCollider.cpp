/*
 * Keeps a link's touch area at the middle of its line and shows it while the controller has the
 * delete kind selected. onFrame decides, and update() does the moving and switching. shown_
 * mirrors the area's active flag, so the two have to change together.
 */
#include "constraints/RopeCollider.h"

#include "constraints/ConstraintController.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "world/GlobalSetting.h"

using namespace eng;

namespace {
constexpr int kDeleteKind = 1;
}

void RopeCollider::visit(FieldVisitor& v) {
  Super::visit(v);
  v("coll", coll);
  v("line", line);
  v("controller", controller);
  v("mainCamera", mainCamera);
}

bool RopeCollider::middleOf(const LineRenderer& l, Vec2& out) {
  int n = l.positionCount();
  // With 13 points this is index 6, the exact middle; with 4 it is index 2, one step past it.
  if (n > 2) out = l.worldPoint(n / 2);
  else if (n == 2) out = (l.worldPoint(0) + l.worldPoint(1)) * 0.5f;
  else return false;
  return true;
}

void RopeCollider::placeArea() {
  GameObject* c = coll.get();
  LineRenderer* l = line.get();
  Vec2 m;
  // Only x and y follow the line; the area keeps its own z.
  if (c && l && middleOf(*l, m)) c->transform().setPosition(Vec3{m, c->transform().position().z});
}

void RopeCollider::onStart() {
  mainCamera = Camera::main();
  controller = GlobalSetting::defaultConstraintController;
  if (GameObject* c = coll.get()) c->setActive(false);
  shown_ = false;
  placeArea();
}

void RopeCollider::onFrame() {
  // Every link runs this every frame: while the tool does not delete and the area is hidden, it
  // only checks that the area is still there.
  if (!coll.get()) {
    scene().destroy(&gameObject());
    return;
  }
  ConstraintController* tool = controller.get();
  const bool show = tool && tool->selectedID == kDeleteKind;
  // shown_ lets one more update through after the tool stops deleting, the one that hides the
  // area.
  if (show || shown_) update(show);
}

void RopeCollider::update(bool show) {
  // Used without a null test: onFrame has just checked coll, and that check has to stay ahead of
  // this call.
  GameObject* c = coll.get();
  if (show) placeArea();
  if (show != shown_) {
    c->setActive(show);
    shown_ = show;
  }
}

REGISTER_COMPONENT(RopeCollider)
