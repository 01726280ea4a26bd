/*
 * Fills a grid with hidden tile clones, reveals them on a message and destroys randomly picked
 * ones after a delay. layTiles is called from both onStart and DropPlates, and a filled plates
 * list turns the later call into a no-op. Each pick starts its own dropLater routine, which ends
 * in PlateDropper::Drop or, for a tile without that component, in a plain destroy.
 */
#include "weapons/Plates.h"

#include "platform/core/Random.h"
#include "platform/core/Scene.h"

REGISTER_COMPONENT(PlateDropper)
REGISTER_COMPONENT(Plates)

using namespace eng;

void PlateDropper::visit(FieldVisitor& v) {
  Super::visit(v);
  v("image", image);
  v("particles", particles);
}

void PlateDropper::Drop() {
  if (UiImage* i = image.get()) i->color.a = 0;
  if (ParticleSystem* ps = particles.get()) {
    // The particles must leave the tile before it is destroyed, or they would go with it.
    ps->transform().setParent(transform().parent(), true);
    ps->play();
  }
  scene().destroy(&gameObject());
}

void Plates::visit(FieldVisitor& v) {
  Super::visit(v);
  v("plate", plate);
  v("plates", plates);
  v("wasDropped", wasDropped);
}

void Plates::describe(TypeInfo& t) {
  t.message("DropPlates", &Plates::DropPlates);
  t.message("DisablePlates", &Plates::DisablePlates);
}

void Plates::onStart() { layTiles(); }

void Plates::layTiles() {
  GameObject* tmpl = plate.get();
  if (!tmpl || !plates.empty()) return;
  for (int i = 0; i < kColumns; ++i)
    for (int j = 0; j < kRows; ++j) {
      GameObject* tile = scene().instantiate(*tmpl, &gameObject());
      // The last tile, column 29 and row 19, sits at about (29.11, 19.05).
      tile->transform().setLocalPosition({float(i) * kStepX, float(j) * kStepY, 0});
      tile->setActive(false);
      plates.emplace_back(tile);
    }
}

void Plates::DropPlates() {
  if (wasDropped) return;
  wasDropped = true;
  layTiles();  // dropped before its first frame
  for (auto& r : plates)
    if (GameObject* t = r.get()) t->setActive(true);
  if (plates.empty()) return;
  // Picks run from the first tile to the last but one.
  int last = int(plates.size()) - 1;
  for (int k = 0; k < kDrops; ++k)
    startRoutine(dropLater(plates[size_t(Random::range(0, last))], float(Random::range(1, 3))));
}

void Plates::DisablePlates() {
  for (auto& r : plates)
    if (GameObject* t = r.get()) t->setActive(false);
}

Routine Plates::dropLater(Ref<GameObject> tile, float seconds) {
  co_await waitSeconds(seconds);
  GameObject* t = tile.get();
  // A tile picked twice may already be gone, or on its way out, when the second routine wakes.
  if (!t || t->isDestroying()) co_return;
  if (auto* d = t->getComponent<PlateDropper>()) d->Drop();
  else scene().destroy(t);
}
