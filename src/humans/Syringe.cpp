/*
 * Replaces the stuck blade's contact handling: the syringe passes through the collider and
 * messages the ragdoll limbs it touches. The operation is picked by name at run time, so
 * effectName must match a message the limb answers to.
 */
#include "humans/Syringe.h"

#include "humans/HumanController.h"
#include "platform/render/SpriteRenderer.h"
#include "world/Properties.h"
#include "world/WorldTags.h"

REGISTER_COMPONENT(Syringe)

using namespace eng;

void Syringe::visit(FieldVisitor& v) {
  Super::visit(v);
  v("effectName", effectName);
  v("fluidRenderer", fluidRenderer);
  v("properties", properties);
}

void Syringe::onStart() {
  BladeScript::onStart();
  properties = gameObject().getComponent<Properties>();
}

void Syringe::touchStuck(const Collision& c) {
  passThrough(*c.otherCollider);
  Vec2 needle = hitPos ? hitPos->transform().position2() : transform().position2();
  // Sends once per contact point, so a limb with two contacts is messaged twice unless isOnEffect
  // gets set in between.
  for (const ContactPoint2D& p : c.contacts) {
    Collider* o = p.otherCollider ? p.otherCollider : c.otherCollider;
    if (!o || !o->gameObject().compareTag(tags::Ragdoll)) continue;
    auto* limb = o->gameObject().getComponent<HumanController>();
    if (!limb || limb->isOnEffect) continue;
    o->gameObject().sendMessage(effectName, o->gameObject().transform().inverseTransformPoint(needle));
  }
}
