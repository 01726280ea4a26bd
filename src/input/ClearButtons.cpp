/*
 * Builds a panel of buttons from a template and turns a press into a message to the panel's own
 * object, which runs a clearing action. An action first puts the panel away, then destroys the
 * top-level objects its test picks or has the decals removed. The panel moves by relative shifts
 * of its anchored position, so the shifts must stay in step with the shown flag.
 */
#include "input/ClearButtons.h"

#include "ads/AdsManager.h"
#include "humans/HumanController.h"
#include "input/CameraMovementForPhone.h"
#include "platform/core/Scene.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/Selectable.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/time/Routine.h"
#include "world/DecalManager.h"
#include "world/GlobalSetting.h"
#include "world/UndoBehaviour.h"

REGISTER_COMPONENT(ClearButtons)

namespace {
// How far off the screen the hidden panel waits.
constexpr float kAway = 4000;
}  // namespace

using eng::GameObject;

void ClearButtons::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("buttons", buttons);
  v("buttonPreset", buttonPreset);
}

void ClearButtons::describe(eng::TypeInfo& t) {
  // The press handler sends ClearButton::func as a message, so func has to match a string here to
  // run one of these methods.
  t.message("ClearEverything", &ClearButtons::ClearEverything);
  t.message("ClearLiving", &ClearButtons::ClearLiving);
  t.message("ClearCorpses", &ClearButtons::ClearCorpses);
  t.message("ClearGibs", &ClearButtons::ClearGibs);
  t.message("ClearDecals", &ClearButtons::ClearDecals);
  t.message("TogglePanel", &ClearButtons::TogglePanel);
}

void ClearButtons::onCreate() {
  if (GameObject* tmpl = buttonPreset.get()) {
    // The listener keeps a Ref and its own copy of func, so a press needs neither the loop's cb
    // nor a panel that still exists.
    eng::Ref<ClearButtons> self(this);
    for (const ClearButton& cb : buttons) {
      GameObject* b = scene().instantiate(*tmpl, &gameObject());
      b->setActive(true);
      b->name = cb.name;
      b->transform().setLocalScale({1, 1, 1});
      for (eng::Text* t : b->getComponentsInChildren<eng::Text>(true)) t->text = cb.name;
      if (auto* button = b->getComponent<eng::Button>()) {
        std::string op = cb.func;
        button->onClick.addListener([self, op] {
          if (ClearButtons* c = self.get()) c->gameObject().sendMessage(op);
        });
      }
    }
  }
  startRoutine(dropDown());
}

eng::Routine ClearButtons::dropDown() {
  co_await eng::waitRealSeconds(0.01f);
  eng::RectTransform& r = eng::rectOf(gameObject());
  // Read after the wait, not before: a hidden panel of height 300 found at {0, 300} ends at {4000,
  // 0}.
  eng::Vec2 p = r.anchoredPosition();
  r.setAnchoredPosition({p.x + (shown ? 0 : kAway), p.y - r.size().y});
}

void ClearButtons::TogglePanel() {
  shown = !shown;
  eng::RectTransform& r = eng::rectOf(gameObject());
  eng::Vec2 p = r.anchoredPosition();
  r.setAnchoredPosition({p.x + (shown ? -kAway : kAway), p.y});
}

void ClearButtons::hide() {
  // TogglePanel flips the state, so without this test the second hide in ClearEverything, made
  // through ClearDecals, would bring the panel back.
  if (shown) TogglePanel();
}

namespace {
template <class Pred>
void destroyRoots(eng::Scene& scene, Pred pred) {
  // Gathered before anything is destroyed, so that destroying cannot disturb the walk over the
  // roots.
  std::vector<GameObject*> doomed;
  for (auto& r : scene.roots())
    if (r->activeSelf() && !r->isDestroying() && pred(*r)) doomed.push_back(r.get());
  for (GameObject* g : doomed) scene.destroy(g);
}
}  // namespace

void ClearButtons::ClearEverything() {
  hide();
  AdsManager* ads = nullptr;
  eng::Camera* cam = GlobalSetting::camera();
  if (cam) ads = cam->gameObject().getComponent<AdsManager>();
  if (!ads) ads = scene().findObjectOfType<AdsManager>();
  if (ads) ads->ShowAd();
  if (cam)
    if (auto* c = cam->gameObject().getComponent<CameraMovementForPhone>()) c->shakeIntensity = 0;
  if (UndoBehaviour* u = GlobalSetting::undoBehaviour.get()) u->Clear();
  destroyRoots(scene(), [](GameObject& r) {
    // Tested first, so a bound stays even if it has a Rigidbody2D.
    if (r.compareTag("Bound") || r.compareTag("EasterEgg")) return false;
    return r.getComponent<eng::Rigidbody2D>() || r.compareTag("Ragdoll") || r.compareTag("Container") ||
           r.compareTag("Particle");
  });
  ClearDecals();
}

void ClearButtons::ClearLiving() {
  hide();
  destroyRoots(scene(), [](GameObject& r) { return r.compareTag("Ragdoll"); });
}

void ClearButtons::ClearCorpses() {
  hide();
  destroyRoots(scene(), [](GameObject& r) {
    // A ragdoll without children, or whose first child has no HumanController, is kept. Health of
    // exactly 0 counts as dead.
    if (!r.compareTag("Ragdoll") || r.children().empty()) return false;
    auto* h = r.children()[0]->getComponent<HumanController>();
    return h && h->health <= 0;
  });
}

void ClearButtons::ClearGibs() {
  hide();
  destroyRoots(scene(), [](GameObject& r) { return r.compareTag("Gib"); });
}

void ClearButtons::ClearDecals() {
  hide();
  if (DecalManager* d = GlobalSetting::decalManager.get()) d->KillDecals();
}
