/*
 * Runs a repeating swap whose clean-up and placing happen behind a cover. Each tick starts a new
 * Swap without waiting for the last, so interval should stay longer than the cover's duration.
 */
#include "spawn/ChangeMenuSkins.h"

#include <algorithm>

#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody2D.h"

REGISTER_COMPONENT(ChangeMenuSkins)

void ChangeMenuSkins::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("scenes", scenes);
  v("image", image);
  v("cam", cam);
  v("playedScenes", playedScenes);
  v("current", current);
  v("interval", interval);
}

void ChangeMenuSkins::onStart() {
  invokeRepeating([this] { startRoutine(Swap()); }, 0, interval);
}

// Draws again until an unplayed index comes up: with 3 scenes and 0 and 2 played, only 1 is
// accepted. The size check ends the loop once the list is full.
int ChangeMenuSkins::pickNext() {
  int n = int(scenes.size());
  if (n == 0) return -1;
  auto played = [this](int i) { return std::find(playedScenes.begin(), playedScenes.end(), i) != playedScenes.end(); };
  int i = eng::Random::range(0, n);
  while (played(i) && int(playedScenes.size()) < n) i = eng::Random::range(0, n);
  playedScenes.push_back(i);
  return i;
}

eng::Routine ChangeMenuSkins::Swap() {
  if (UISmoothSlide* s = image.get()) {
    s->Open();
    co_await eng::waitSeconds(s->duration());
  }
  if (eng::GameObject* old = current.get()) {
    scene().destroy(old);
    for (eng::GameObject* p : scene().findAllWithTag("Particle")) scene().destroy(p);
    // Loose bodies and ragdolls at the root go too, except those tagged "Bound". They are
    // collected first so the roots are not walked while objects are destroyed.
    std::vector<eng::GameObject*> doomed;
    for (auto& r : scene().roots())
      if ((r->getComponent<eng::Rigidbody2D>() || r->compareTag("Ragdoll")) && !r->compareTag("Bound"))
        doomed.push_back(r.get());
    for (auto* d : doomed) scene().destroy(d);
  }
  int i = pickNext();
  eng::GameObject* tpl = i >= 0 ? scenes[size_t(i)].get() : nullptr;
  if (tpl) {
    eng::Camera* c = cam.get();
    eng::GameObject* camObj = c ? &c->gameObject() : nullptr;
    eng::Vec2 at = camObj ? camObj->transform().position2() : eng::Vec2{};
    eng::GameObject* shown = scene().instantiate(*tpl, eng::Vec3(at, 0), 0, camObj);
    // Detached from the camera, so the scene does not follow its later moves.
    shown->transform().setParent(nullptr, true);
    current = shown;
  }
  if (int(playedScenes.size()) >= int(scenes.size())) playedScenes.clear();
  if (UISmoothSlide* s = image.get()) s->Close();
}
