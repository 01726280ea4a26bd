/*
 * Waits for a hard enough contact, then runs a one-way sequence: effects, red light and alarm,
 * hiding the canister, and a timed return to the menu. onContactBegin guards the entry with
 * ruptured_, rupture() does the visible work in one go, and the backToMenu() routine does the
 * waiting. An unset effect reference skips only its own effect, while a missing light is created.
 */
#include "weapons/BioHazard.h"

#include "input/CameraMovementForPhone.h"
#include "platform/anim/Animator.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "world/DecalManager.h"
#include "world/GlobalSetting.h"

REGISTER_COMPONENT(BioHazard)

using namespace eng;

void BioHazard::visit(FieldVisitor& v) {
  Super::visit(v);
  v("alarmSource", alarmSource);
  v("explosionSound", explosionSound);
  v("explosion", explosion);
  v("globalLight", globalLight);
  v("text", text);
}

void BioHazard::onStart() {
  if (!globalLight) globalLight = Light2D::global(scene());
}

// The speed must exceed kBreakSpeed: a hit at exactly 25 does nothing, one at 25.1 ruptures it.
void BioHazard::onContactBegin(const Collision& c) {
  // Once: the emptied canister stays in the world and may be struck again.
  if (ruptured_ || c.relativeVelocity.length() <= kBreakSpeed) return;
  ruptured_ = true;
  rupture(c);
}

void BioHazard::rupture(const Collision& c) {
  Vec2 at = transform().position2();
  // 1.
  if (GameObject* fx = explosion.get()) scene().instantiate(*fx, Vec3(at, 0), 0);
  if (DecalManager* decals = GlobalSetting::decalManager.get(); decals && c.otherCollider && !c.contacts.empty())
    decals->AddDecal(&c.otherCollider->gameObject(), 3, c.contacts.back().point, {1, 1, 1}, {0.1764f, 0, 0.349f, 0.3f});
  if (Camera* cam = GlobalSetting::camera())
    if (auto* rig = cam->gameObject().getComponent<CameraMovementForPhone>()) rig->shakeIntensity = 1;
  // 2.
  Light2D* light = globalLight.get();
  if (!light) {
    GameObject* o = scene().create("GlobalLight");
    light = o->addComponent<Light2D>();
    light->lightType = LightType::Global;
    globalLight = light;
  }
  light->color = {0.8f, 0.2f, 0.2f, 1};
  if (AudioSource* s = alarmSource.get()) s->play();
  if (explosionSound) GlobalSetting::emitSound(scene(), explosionSound, 1, transform().position());
  // 3.
  if (auto* b = gameObject().getComponent<Rigidbody2D>()) b->setBodyType(BodyType::Static);
  // Made transparent, not destroyed, because backToMenu() runs on this component and would stop
  // with its object.
  if (auto* r = gameObject().getComponent<SpriteRenderer>()) r->color.a = 0;
  if (GameObject* t = text.get()) t->setActive(false);
  // 4.
  startRoutine(backToMenu());
}

Routine BioHazard::backToMenu() {
  if (GameObject* loader = scene().find("LevelLoader"))
    if (auto* a = loader->getComponentInChildren<Animator>(true)) a->setTrigger("Start");
  // Counted in real time, the wait stays 9 s even when the world is slowed or paused.
  co_await waitRealSeconds(kMenuDelay);
  scene().loadScene("MainMenu");
}
