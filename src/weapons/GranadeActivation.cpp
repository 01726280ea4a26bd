/*
 * Switches a grenade to its armed look, where each part is optional. Detonator::arm calls Activate
 * through its anim reference and also sends the message, so it can run twice for one arming.
 */
#include "weapons/GranadeActivation.h"

#include "platform/render/SpriteRenderer.h"

REGISTER_COMPONENT(GranadeActivation)

using namespace eng;

void GranadeActivation::visit(FieldVisitor& v) {
  Super::visit(v);
  v("mainGranade", mainGranade);
  v("indicator", indicator);
  v("particles", particles);
}

void GranadeActivation::describe(TypeInfo& t) { t.message("Activate", &GranadeActivation::Activate); }

void GranadeActivation::Activate() {
  if (mainGranade)
    if (auto* r = gameObject().getComponent<SpriteRenderer>()) r->sprite = mainGranade;
  if (GameObject* i = indicator.get()) i->setActive(true);
  for (auto& p : particles)
    if (ParticleSystem* s = p.get()) s->play();
}
