/*
 * Turns a trigger contact at the mouth into an infection on the touched limb. The head found at
 * start leads to the biter's controller, whose state decides whether the bite counts and which
 * effect is cloned, and the head lends its colour to that effect. Without a head, contacts do
 * nothing.
 */
#include "humans/Bite.h"

#include "humans/Head.h"
#include "humans/HumanController.h"
#include "humans/ParticleColorSet.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"

REGISTER_COMPONENT(Bite)

using namespace eng;

void Bite::visit(FieldVisitor& v) {
  Super::visit(v);
  v("source", source);
  v("head", head);
}

void Bite::onStart() {
  GameObject* root = &gameObject();
  while (root->parent()) root = root->parent();
  head = root->getComponentInChildren<Head>(true);
}

void Bite::onTriggerEnter(Collider& other) {
  auto* bitten = other.gameObject().getComponent<HumanController>();
  Head* hd = head.get();
  HumanController* biter = hd ? hd->humanController.get() : nullptr;
  // A limb that is already infected is not bitten again.
  if (!bitten || !biter || !biter->infected || bitten->infected || !(biter->health > 0)) return;
  Vec2 at = transform().position2();
  GameObject* effect = biter->temperature() <= 0 ? biter->FreezedBiteEffect.get() : biter->BiteEffect.get();
  if (effect) {
    GameObject* fx = scene().instantiate(*effect, transform().position(), 0);
    if (auto* set = fx->getComponent<ParticleColorSet>()) set->SetColor(hd->color);
    for (auto* ps : fx->getComponentsInChildren<ParticleSystem>(true)) ps->play(false);
  }
  if (AudioSource* s = source.get()) s->playOneShot(s->clip, 1);
  // The mouth's world position is converted into the bitten limb's own space for InfectPx.
  bitten->InfectPx(bitten->transform().inverseTransformPoint(at));
}
