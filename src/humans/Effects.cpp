/*
 * Runs two damage spreads on a limb from one repeating tick. Acid and Burn only store a point and
 * raise a progress number; Tick then does the painting, the loss of blood, health and head
 * integrity, and the advance of that number. Each spread ends by clearing its points and returning
 * its progress to the idle value, 0 for acid and kBurnIdle for burns.
 */
#include "humans/Effects.h"

#include <algorithm>

#include "humans/Head.h"
#include "humans/HumanController.h"
#include "humans/Pixel.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/time/Time.h"
#include "world/GlobalSetting.h"
#include "world/SoundController.h"

REGISTER_COMPONENT(Effects)

using namespace eng;

void Effects::visit(FieldVisitor& v) {
  Super::visit(v);
  v("smokeEffect", smokeEffect);
  v("controller", controller);
  v("acidPositions", acidPositions);
  v("burnPositions", burnPositions);
  v("originTransform", originTransform);
  v("acidMultiply", acidMultiply);
  v("burnMultiply", burnMultiply);
}

void Effects::describe(TypeInfo& t) {
  // The cast picks the one-argument overload, since the name Acid alone is ambiguous.
  t.message("Acid", static_cast<void (Effects::*)(Vec2)>(&Effects::Acid));
}

void Effects::onStart() {
  controller = gameObject().getComponent<HumanController>();
  invokeRepeating([this] { Tick(); }, kTick, kTick);
}

void Effects::Acid(Vec2 pos) { Acid(pos, nullptr); }

void Effects::Acid(Vec2 pos, GameObject* origin) {
  acidPositions.push_back(pos);
  originTransform = origin;
  acidMultiply += 0.1f;
}

void Effects::Burn(Vec2 pos) {
  if (GameObject* smoke = smokeEffect.get()) scene().instantiate(*smoke, transform().position(), 0);
  // Only the contact that starts a burn hisses. The exact comparison works because the end of a
  // burn assigns kBurnIdle itself; later contacts find at least 2.1.
  if (burnMultiply == kBurnIdle)
    if (SoundController* bank = SoundController::bank(); bank && !bank->fastBurn.empty()) {
      const auto& clip = bank->fastBurn[size_t(Random::range(0, int(bank->fastBurn.size())))];
      if (AudioSource* s = GlobalSetting::emitSound(scene(), clip, 1, transform().position())) s->pitch = Time::timeScale();
    }
  burnPositions.push_back(pos);
  originTransform.reset();
  burnMultiply += 0.1f;
}

void Effects::Tick() {
  // A part that is not a limb has nothing to corrode or char.
  HumanController* c = controller.get();
  if (!c) return;
  // Neither running, the limb is under an effect only while an infection spreads in it (the flag
  // that keeps syringes and spreads off it must not drop between two of its ticks).
  bool spreading = c->onInfectMultiply != 0;
  // An immortal limb takes neither step, yet its stored points and progress stay and would move on
  // once it is mortal again.
  if (acidMultiply != 0 && !c->isImmortal) acidStep(*c);
  else c->isOnEffect = spreading;
  if (burnMultiply > kBurnIdle && !c->isImmortal) burnStep(*c);
  else c->isOnEffect = spreading;
}

// Acid fed once starts at 0.1 and gains 0.5 per tick: after 20 ticks it is near 10.1 and reaches
// the neighbours, after 40 it is near 20.1 and ends.
void Effects::acidStep(HumanController& c) {
  c.isOnEffect = true;
  // Acid points are limb-local, so they follow the moving limb and are converted to world space at
  // each tick.
  if (Pixel* px = c.pixel.get())
    for (Vec2 p : acidPositions) px->Hit(transform().transformPoint(p), acidMultiply - 1, acidMultiply, 0.3f);
  if (Head* hd = c.headComponent()) hd->integrity = std::clamp(hd->integrity - 100, 0.f, Head::kMaxIntegrity);
  c.blood = std::clamp(c.blood - 10, 0.f, 100.f);
  c.health = std::clamp(c.health - 10, 0.f, 100.f);
  // A second loss on top of the 10 above: blood of 100 goes to 90, then 76.
  if (c.blood > 0) c.blood = std::max(0.f, c.blood - 14);
  acidMultiply += 0.5f;
  if (acidMultiply >= 10 && acidMultiply <= 10.6f) {
    GameObject* parent = gameObject().parent();
    if (parent && parent != originTransform.get() && parent->getComponent<Collider>()) passAcid(*parent);
    std::vector<GameObject*> kids;
    for (auto& ch : gameObject().children()) kids.push_back(ch.get());
    for (GameObject* ch : kids)
      if (ch != originTransform.get() && ch->getComponent<Collider>()) passAcid(*ch);
  }
  if (acidMultiply > 20) {
    originTransform.reset();
    acidPositions.clear();
    acidMultiply = 0;
  }
}

void Effects::passAcid(GameObject& neighbour) {
  Effects* fx = neighbour.getComponent<Effects>();
  Collider* col = neighbour.getComponent<Collider>();
  if (!fx || !col) return;
  Vec2 p = col->closestPoint(transform().position2());
  // The neighbour receives the point of its collider nearest this limb's centre, in its own space.
  // Naming this limb as origin keeps the neighbour from passing the acid straight back.
  fx->Acid(neighbour.transform().inverseTransformPoint(p), &gameObject());
}

void Effects::burnStep(HumanController& c) {
  c.isOnEffect = true;
  if (Pixel* px = c.pixel.get())
    for (Vec2 p : burnPositions) px->PointBurn(p, burnMultiply * 0.5f - 1, burnMultiply * 1.5f, 0.3f);
  if (Head* hd = c.headComponent()) hd->integrity = std::clamp(hd->integrity - 20, 0.f, Head::kMaxIntegrity);
  c.blood = std::clamp(c.blood - 2, 0.f, 100.f);
  c.health = std::clamp(c.health - 2, 0.f, 100.f);
  // One contact gives 2.1, then 3.1, 4.1 and 5.1, which passes 5 and ends the burn on the third
  // tick.
  burnMultiply += 1;
  if (burnMultiply > 5) {
    originTransform.reset();
    burnPositions.clear();
    burnMultiply = kBurnIdle;
  }
}
