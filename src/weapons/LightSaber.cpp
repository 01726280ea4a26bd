/*
 * Shows a blade object once activated and feeds the item's speed into a material copy. Active and
 * the input both set isActive, which nothing here sets back to false; onFrame then brings the
 * blade into line with it, also for a saber loaded as active.
 */
#include "weapons/LightSaber.h"

#include <algorithm>

#include "world/GlobalSetting.h"
#include "world/Properties.h"

REGISTER_COMPONENT(LightSaber)

using namespace eng;

void LightSaber::visit(FieldVisitor& v) {
  Super::visit(v);
  v("blade", blade);
  v("bladeMaterial", bladeMaterial);
  v("bladeCollider", bladeCollider);
  v("filter", filter);
  v("spriteRenderer", spriteRenderer);
  v("loaclBladeMaterial", loaclBladeMaterial);
  v("properties", properties);
  v("isActive", isActive);
}

void LightSaber::describe(TypeInfo& t) { t.message("Active", &LightSaber::Active); }

void LightSaber::onStart() {
  if (SpriteRenderer* r = spriteRenderer.get()) {
    // Writing "_Speed" to a clone leaves other users of the same material unchanged.
    loaclBladeMaterial = bladeMaterial ? bladeMaterial->clone() : r->drawMaterial().clone();
    r->setMaterial(loaclBladeMaterial);
  }
  properties = gameObject().getComponent<Properties>();
}

void LightSaber::onFrame() {
  // A wire or a held trigger switches it on like the message does.
  if (activationInput > 0) isActive = true;
  if (GameObject* b = blade.get(); b && b->activeSelf() != isActive) b->setActive(isActive);
  if (loaclBladeMaterial) {
    float speed = properties ? properties->velocity.length() : 0.f;
    // Speed 0.1 gives 0.5, and 0.2 or more gives the full 1.
    loaclBladeMaterial->setFloat("_Speed", std::clamp(speed * 5, 0.f, 1.f));
  }
}

void LightSaber::Active() {
  isActive = true;
  activationInput = 1;
}
