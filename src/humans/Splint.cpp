/*
 * Supplies a wrap's limb-specific steps: which limb is accepted, where the brace sits and how the
 * bone is treated. The limb's hinge links them, since fits demands one and place reads its anchor
 * unchecked.
 */
#include "humans/Splint.h"

#include <algorithm>

#include "humans/HumanController.h"
#include "humans/WornItem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joints.h"
#include "platform/render/SpriteRenderer.h"

REGISTER_COMPONENT(Splint)

using namespace eng;

void Splint::onFrame() {
  HumanController* c = connectedHumanController.get();
  if (weared && c && c->isBoneBreak) c->HealBone();
}

bool Splint::fits(const HumanController& limb) const { return limb.hinge.get() != nullptr; }

void Splint::place(GameObject& limbObj, HumanController& limb, float width, Vec2) {
  // On the joint.
  Vec2 anchor = limb.hinge->anchor();
  transform().setLocalPosition({anchor.x - 0.015f, anchor.y, -sortingPos});
  if (auto* sr = gameObject().getComponent<SpriteRenderer>()) sr->sortingOrder = humans::limbSortingOrder(limbObj);
  // Width is trimmed by 0.06 with a floor of 0.01: 0.3 gives 0.24, 0.05 gives 0.01.
  if (auto* box = gameObject().getComponent<BoxCollider2D>())
    box->setSize({std::max(0.01f, width - 0.06f), box->size().y});
}

void Splint::treat(HumanController& limb) { limb.HealBone(); }
