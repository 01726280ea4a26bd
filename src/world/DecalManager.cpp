/*
 * Paints decals onto objects and takes them away again, while decalsList keeps the order in which
 * they were made. AddDecal first rejects unsuitable targets, then thins out crowded spots, makes
 * and lists the new decal, retires the oldest one if the list is too long, and finally attaches
 * the decal to its target. Each decal carries a DecalDestroyer, which fades it through a material
 * of its own and destroys the object after the fade-out. Removal comes in two forms: the Kill
 * methods destroy at once, while RemoveDecal lets the decal fade.
 */
#include "world/DecalManager.h"

#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/render/SortingGroup.h"
#include "platform/render/SpriteMask.h"
#include "platform/time/Routine.h"
#include "world/GlobalSetting.h"
#include "world/Properties.h"
#include "world/WorldTags.h"

REGISTER_COMPONENT(DecalManager)
REGISTER_COMPONENT(DecalDestroyer)

using namespace eng;

namespace {
constexpr float kCloseDecal = 0.1f;
constexpr const char* kAppear = "_AppearScale";
}  // namespace

void DecalManager::visit(FieldVisitor& v) {
  Super::visit(v);
  v("decals", decals);
  v("decal", decal);
  v("decalsList", decalsList);
}

GameObject* DecalManager::makeDecal() {
  if (GameObject* t = decal.get()) return scene().instantiate(*t);
  // No template in the scene: a plain decal sprite does the same job.
  GameObject* o = scene().create("Decal");
  o->tag = tags::Decal;
  auto* sr = o->addComponent<SpriteRenderer>();
  sr->sharedMaterial = Materials::get("Decal");
  sr->sortingOrder = 1000;
  // Added last because its onCreate picks up the sprite renderer and clones the material set
  // above.
  o->addComponent<DecalDestroyer>();
  return o;
}

GameObject* DecalManager::AddDecal(GameObject* objectToPaint, int index, Vec2 position, Vec3 scale, Color color) {
  // These checks all come before anything is created, so a refused call leaves no stray decal
  // behind.
  if (!objectToPaint || objectToPaint->compareTag(tags::Bullet)) return nullptr;
  auto* targetRenderer = objectToPaint->getComponent<SpriteRenderer>();
  if (!targetRenderer) return nullptr;
  if (index < 0 || size_t(index) >= decals.size() || decals[size_t(index)].sprites.empty()) return nullptr;
  const Decal& set = decals[size_t(index)];

  Properties* props = objectToPaint->getComponent<Properties>();
  if (props) {
    if (props->ignoreDecals) return nullptr;
    props->CheckCloseDecals(position);
  } else {
    // Without Properties a spot keeps one decal: later ones at least as fine as the set are replaced.
    float firstPpu = set.sprites.front() ? set.sprites.front()->pixelsPerUnit : 0.f;
    int found = 0;
    std::vector<GameObject*> kill;
    for (auto& ch : objectToPaint->children()) {
      if (!ch->compareTag(tags::Decal) || ch->isDestroying()) continue;
      if (Vec2::distance(ch->transform().position2(), position) >= kCloseDecal) continue;
      // The first close decal found stays. With three in range, only the second and third can be
      // replaced.
      if (found++ == 0) continue;
      auto* sr = ch->getComponent<SpriteRenderer>();
      if (sr && sr->sprite && sr->sprite->pixelsPerUnit >= firstPpu) kill.push_back(ch.get());
    }
    for (GameObject* k : kill) KillDecal(k);
  }

  GameObject* d = makeDecal();
  d->transform().setLocalScale(scale == Vec3{} ? Vec3{1, 1, 1} : scale);
  d->transform().setPosition(Vec3(position, objectToPaint->transform().position().z));
  // The upper bound is the float just below 360, so a full turn, equal to 0, is not drawn.
  d->transform().setRotation(Random::range(0.f, std::nextafter(360.f, 0.f)));
  if (auto* sr = d->getComponent<SpriteRenderer>()) {
    sr->sprite = set.sprites[size_t(Random::range(0, int(set.sprites.size())))];
    sr->color = color;
    sr->maskInteraction = MaskInteraction::VisibleInsideMask;
  }

  decalsList.emplace_back(d);
  // Checked after adding, so with a limit of 400 the 401st decal retires the oldest. One entry
  // goes per call, so a lowered limit does not shrink the list at once, and entries whose object
  // is gone still count.
  if (float(decalsList.size()) > GlobalSetting::decalsLimit()) {
    Ref<GameObject> oldest = decalsList.front();
    decalsList.erase(decalsList.begin());
    if (GameObject* o = oldest.get())
      if (auto* dd = o->getComponent<DecalDestroyer>()) dd->DestroyDecal();
  }

  if (props) {
    props->Paint(d);
  } else {
    // The decal shows only inside a mask, so the target gets one cut from its own sprite. Later
    // decals reuse it.
    if (!objectToPaint->getComponent<SpriteMask>()) {
      auto* mask = objectToPaint->addComponent<SpriteMask>();
      mask->sprite = targetRenderer->sprite;
    }
    if (!objectToPaint->getComponent<SortingGroup>()) {
      auto* group = objectToPaint->addComponent<SortingGroup>();
      // The group takes over the renderer's layer and order, so the object keeps its place among
      // the others.
      group->sortingLayer = targetRenderer->sortingLayer;
      group->sortingOrder = targetRenderer->sortingOrder;
    }
    // Drops the random turn given above; here the decal stays upright.
    d->transform().setRotation(0);
  }
  d->transform().setParent(&objectToPaint->transform(), true);
  return d;
}

void DecalManager::forget(const Ref<GameObject>& d) {
  // An entry that is not in the list is ignored, so callers need not check first.
  auto it = std::find(decalsList.begin(), decalsList.end(), d);
  if (it != decalsList.end()) decalsList.erase(it);
}

void DecalManager::KillDecal(GameObject* d) {
  if (!d) return;
  forget(Ref<GameObject>(d));
  scene().destroy(d);
}

void DecalManager::RemoveDecal(const Ref<GameObject>& d) {
  if (GameObject* o = d.get())
    if (auto* dd = o->getComponent<DecalDestroyer>()) dd->DestroyDecal();
  forget(d);
}

void DecalManager::KillDecals() {
  for (auto& d : decalsList)
    if (GameObject* o = d.get()) scene().destroy(o);
  decalsList.clear();
}

// ---- DecalDestroyer ----

void DecalDestroyer::visit(FieldVisitor& v) {
  Super::visit(v);
  v("spriteRenderer", spriteRenderer);
  v("material", material);
}

void DecalDestroyer::onCreate() {
  fadingOut_ = false;
  fadeInId_ = 0;
  spriteRenderer = gameObject().getComponent<SpriteRenderer>();
  material.reset();
  if (SpriteRenderer* sr = spriteRenderer.get()) {
    auto base = sr->sharedMaterial ? sr->sharedMaterial : Materials::get("Decal");
    // The fade value lives in the material, so each decal needs its own clone; with a shared one,
    // all decals would fade together.
    material = base ? base->clone() : std::make_shared<Material>("Decal");
    material->setFloat(kAppear, 0);
    sr->setMaterial(material);
  }
  fadeInId_ = startRoutine(fadeIn());
}

float DecalDestroyer::appearScale() const { return material ? material->getFloat(kAppear) : 0.f; }

Routine DecalDestroyer::fadeIn() {
  while (material && material->getFloat(kAppear) < 1) {
    material->setFloat(kAppear, material->getFloat(kAppear) + 0.1f);
    co_await waitSeconds(0.001f);
  }
  // Ten steps of 0.1 may not add up to exactly 1, so the end value is set outright.
  if (material) material->setFloat(kAppear, 1);
}

Routine DecalDestroyer::fadeOut() {
  while (material && material->getFloat(kAppear) > 0) {
    // Steps are a tenth of those in fadeIn, so a full fade-out takes about 100 of them. It starts
    // from whatever value the fade-in had reached.
    material->setFloat(kAppear, material->getFloat(kAppear) - 0.01f);
    co_await waitSeconds(0.001f);
  }
  if (material) material->setFloat(kAppear, 0);
  scene().destroy(&gameObject());
}

void DecalDestroyer::DestroyDecal() {
  if (fadingOut_) return;
  fadingOut_ = true;
  // Left running, the fade-in would add 0.1 for each 0.01 taken away, and the decal would not
  // vanish.
  if (fadeInId_) stopRoutine(fadeInId_);
  if (!material) {
    scene().destroy(&gameObject());
    return;
  }
  startRoutine(fadeOut());
}
