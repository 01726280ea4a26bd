/*
 * Turns pointer gestures on a spawn menu button into a page scroll, a drag preview or a spawn.
 * onBeginDrag picks scrolling or ghosting once per gesture and records it in drag_, which the
 * later drag events obey. A ghosting drag runs OnDrag, which flattens the item's active sprites
 * into parallel arrays and clones one piece per entry under a Ghost object that tracks the
 * pointer. On release onEndDrag runs EndDrag first, then asks the Spawner for the real item.
 * GhostSpawner is separate and shares only the pointer position helper.
 */
#include "spawn/GhostRenderer.h"

#include <cmath>

#include "platform/assets/Templates.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/ScrollRect.h"
#include "platform/input/Input.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Files.h"
#include "platform/io/SafeName.h"
#include "saves/SaveRecords.h"
#include "saves/SaveSystem.h"
#include "spawn/SaveBridge.h"
#include "spawn/SpawnMenuSorting.h"
#include "spawn/SpawnUtil.h"
#include "spawn/Spawner.h"
#include "world/GlobalSetting.h"

REGISTER_COMPONENT(GhostRenderer)
REGISTER_COMPONENT(Ghost)
REGISTER_COMPONENT(GhostSpawner)

using eng::GameObject;

void GhostRenderer::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("root", root);
  v("path", path);
  v("piece", piece);
  v("sprites", sprites);
  v("localPositions", localPositions);
  v("lossyScale", lossyScale);
  v("localRotation", localRotation);
  v("spawnMenu", spawnMenu);
  v("lastGhost", lastGhost);
}

// These messages differ only in case from the pointer handler onDrag: OnDrag builds the ghost,
// onDrag forwards scroll movement.
void GhostRenderer::describe(eng::TypeInfo& t) {
  t.message("OnDrag", &GhostRenderer::OnDrag);
  t.message("EndDrag", &GhostRenderer::EndDrag);
}

GameObject& GhostRenderer::defaultPiece(eng::Scene& scene) {
  const char* name = "GhostPiece";
  if (GameObject* t = eng::Templates::find(name)) return *t;
  GameObject* o = scene.create(name, eng::Templates::holder(scene));
  o->tag = "Ghost";
  o->addComponent<eng::SpriteRenderer>();
  eng::Templates::adopt(*o, name);
  return *o;
}

// An assigned reference wins, then the fifth ancestor, then the global menu. The result can still
// be null, so callers test it.
SpawnMenuSorting* GhostRenderer::menu() const {
  if (SpawnMenuSorting* m = spawnMenu.get()) return m;
  if (GameObject* up = spawn::ancestor(gameObject(), 5))
    if (auto* m = up->getComponent<SpawnMenuSorting>()) return m;
  return GlobalSetting::spawnMenu.get();
}

Spawner* GhostRenderer::spawner() const {
  auto& kids = gameObject().children();
  if (kids.size() > 1)
    if (auto* s = kids[1]->getComponent<Spawner>()) return s;
  return gameObject().getComponentInChildren<Spawner>(true);
}

void GhostRenderer::OnDrag() {
  eng::Log::info("Ghost spawned");
  // The four arrays share one index, so they are cleared together here and filled together in
  // record.
  sprites.clear();
  localPositions.clear();
  lossyScale.clear();
  localRotation.clear();
  bool loaded = false;
  // Without a root the preview comes from the save at path. Each failure returns before a ghost
  // exists, yet drag_.ghosting stays set, so releasing over the world still calls SpawnAt.
  if (!root) {
    if (path.empty() || !eng::safeFileName(path)) return;
    if (!eng::pathExists(eng::DataFolder::path(std::string(saves::kSavesFolder) + path))) return;
    SaveSystem* saves = spawn::saveLoader();
    if (!saves) return;
    eng::Transform* parent = transform().parent();
    bool flip = parent && parent->lossyScale().x < 0;
    root = saves->Load(path, true, {0, 0, 0}, flip, true);
    if (!root) return;
    loaded = true;
  }
  GameObject& r = *root;
  eng::Vec3 base = r.transform().position();
  auto record = [&](eng::SpriteRenderer& sr, eng::Vec3 offset) {
    sprites.push_back(&sr);
    localPositions.push_back(offset);
    lossyScale.push_back(sr.transform().lossyScale());
    localRotation.push_back(sr.transform().rotation());
  };
  if (auto* sr = r.getComponent<eng::SpriteRenderer>(); sr && sr->sprite) record(*sr, {0, 0, 0});
  // Templates sit under an inactive holder: follow each object's own flag, not the hierarchy's.
  std::vector<GameObject*> stack;
  // Children are pushed in reverse so that they pop in their own order: A, B, C go in as C, B, A
  // and A is visited first, with its subtree, before B.
  for (auto it = r.children().rbegin(); it != r.children().rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    // Skipping here also drops the whole subtree, because its children are never pushed.
    if (!o->activeSelf()) continue;
    for (auto* sr : o->getComponents<eng::SpriteRenderer>())
      if (sr->sprite) record(*sr, o->transform().position() - base);
    for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(it->get());
  }

  GameObject& pieceTpl = piece ? *piece : defaultPiece(scene());
  eng::Vec3 at(spawn::pointerWorld(), 0);
  GameObject* ghost = scene().instantiate(pieceTpl, at, 0);
  ghost->addComponent<Ghost>();
  for (size_t i = 0; i < sprites.size(); ++i) {
    eng::SpriteRenderer* src = sprites[i].get();
    if (!src) continue;
    eng::Vec3 off = localPositions[i];
    // Pieces are placed in world space. With the item at (2, 1), a sprite at (3, 1.5) has offset
    // (1, 0.5), and with the pointer at (10, 4) its piece lands at (11, 4.5).
    GameObject* p = scene().instantiate(pieceTpl, eng::Vec3(at.x + off.x, at.y + off.y, 0), localRotation[i], ghost);
    p->transform().setLocalScale(lossyScale[i]);
    auto* sr = p->getComponent<eng::SpriteRenderer>();
    if (!sr) sr = p->addComponent<eng::SpriteRenderer>();
    sr->sprite = src->sprite;
    sr->color = src->color * eng::Color(1, 1, 1, 0.5f);
    sr->sortingOrder = src->sortingOrder;
    sr->sortingLayer = src->sortingLayer;
    sr->flipX = src->flipX;
    sr->flipY = src->flipY;
    sr->drawMode = src->drawMode;
    sr->size = src->size;
  }
  // Mirroring waits until the pieces are attached, so one scale on the parent flips offsets and
  // pictures together.
  float mirror = 1;
  if (SpawnMenuSorting* m = menu()) mirror = m->targetScale;
  eng::Vec3 s = ghost->transform().localScale();
  ghost->transform().setLocalScale({s.x * mirror, s.y, s.z});
  lastGhost = ghost;
  // Only a preview loaded by this call is destroyed, and only after the loop has read its
  // renderers. A root that was already set is kept.
  if (loaded) {
    spawn::selfDestroy(r, false);
    root.reset();  // the next drag loads the file anew
  }
}

void GhostRenderer::EndDrag() {
  if (GameObject* g = lastGhost.get()) scene().destroy(g);
  lastGhost.reset();
}

// Only x depends on the menu. On a 1280 wide screen a menu covering 0 to 400 gives (400 + 1280) /
// 2 = 840, and one covering 900 to 1280 gives 450.
eng::Vec2 GhostRenderer::freeViewCentre() const {
  float w = float(eng::Screen::width()), h = float(eng::Screen::height());
  eng::Vec2 centre{w * 0.5f, h * 0.5f};
  if (SpawnMenuSorting* m = menu())
    if (auto* rt = m->gameObject().getComponent<eng::RectTransform>()) {
      eng::Rect r = rt->screenRect();
      float left = std::max(0.f, r.x), right = std::min(w, r.x + r.w);
      // The item goes to the middle of the wider strip beside the menu.
      if (left > w - right) centre.x = left * 0.5f;
      else centre.x = (right + w) * 0.5f;
    }
  return spawn::screenToWorld(centre);
}

void GhostRenderer::onPointerClick(const eng::PointerEventData& e) {
  // A drag that came back onto the button is not a tap.
  if (e.dragging) return;
  if (Spawner* s = spawner()) s->SpawnAt(freeViewCentre());
}

void GhostRenderer::onBeginDrag(const eng::PointerEventData& e) {
  eng::Vec2 d = e.position - e.pressPosition;
  auto* scroll = gameObject().getComponentInParent<eng::ScrollRect>();
  // Scrolling needs a ScrollRect above the button and a strictly larger vertical move: (5, -12)
  // scrolls, while (8, 8) makes a ghost.
  if (scroll && std::fabs(d.y) > std::fabs(d.x)) {
    drag_.scrolling = true;
    scroll->onBeginDrag(e);
    return;
  }
  drag_.ghosting = true;
  OnDrag();
}

void GhostRenderer::onDrag(const eng::PointerEventData& e) {
  // A ghosting drag needs nothing here, since Ghost::onFrame moves the preview.
  if (!drag_.scrolling) return;
  if (auto* scroll = gameObject().getComponentInParent<eng::ScrollRect>()) scroll->onDrag(e);
}

void GhostRenderer::onEndDrag(const eng::PointerEventData& e) {
  if (drag_.scrolling) {
    drag_.scrolling = false;
    if (auto* scroll = gameObject().getComponentInParent<eng::ScrollRect>()) scroll->onEndDrag(e);
    return;
  }
  if (!drag_.ghosting) return;
  drag_.ghosting = false;
  // The ghost goes before the interface test, so it disappears whether or not an item is spawned.
  EndDrag();
  // Released over the menu (or any control): the player changed their mind.
  if (eng::Input::isScreenPointOverUI(e.position)) return;
  if (Spawner* s = spawner()) s->SpawnAt(spawn::screenToWorld(e.position));
}

void Ghost::onFrame() { transform().setPosition(eng::Vec3(spawn::pointerWorld(), 0)); }

void GhostSpawner::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("GO", GO);
  v("ghostIcon", ghostIcon);
  v("last", last);
}

void GhostSpawner::describe(eng::TypeInfo& t) {
  t.message("Spawn", &GhostSpawner::Spawn);
  t.message("DestroyLast", &GhostSpawner::DestroyLast);
}

void GhostSpawner::Spawn() {
  eng::Log::info("Ghost spawned");
  GameObject* tpl = GO.get();
  if (!tpl) return;
  GameObject* c = scene().instantiate(*tpl, eng::Vec3(spawn::pointerWorld(), 0), 0);
  eng::Transform* parent = transform().parent();
  // Under a mirrored parent this replaces the clone's scale outright instead of multiplying it.
  if (parent && parent->lossyScale().x < 0) c->transform().setLocalScale({-1, 1, 1});
  if (c->compareTag("Ghost") && ghostIcon)
    if (auto* sr = c->getComponent<eng::SpriteRenderer>()) sr->sprite = ghostIcon;
  last = c;
}

// The reference is reset in either case, so a repeated call does nothing. Only the latest clone
// from Spawn is remembered.
void GhostSpawner::DestroyLast() {
  if (GameObject* l = last.get()) scene().destroy(l);
  last.reset();
}
