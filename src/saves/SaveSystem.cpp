/*
 * Turns a selection of live scene objects into a save record and builds the objects of such a
 * record again under one group object. Both directions hinge on saveIds: parents, link ends and
 * held objects are written as positions in that list, so saving fills it before any such number is
 * looked up, and loading fills it in the same order, an entry first and then its parts. MakeSave
 * therefore runs in two passes, first the records and then the numbers, and Place mirrors it by
 * creating objects first and linking and gluing them afterwards. Save and Load wrap the two with
 * file access; AddSaveToSpawnMenu adds a button for a fresh save. The member loadPreview is set by
 * Place and read by the methods it calls, and the lists of the last load are reset at its start.
 */
#include "saves/SaveSystem.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "constraints/ConstraintController.h"
#include "humans/AnimationController.h"
#include "humans/Bandage.h"
#include "humans/Head.h"
#include "humans/HumanController.h"
#include "humans/Splint.h"
#include "humans/Wear.h"
#include "mechanics/Mechanic.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Files.h"
#include "platform/io/Png.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "saves/SaveData.h"
#include "spawn/SpawnButtonsList.h"
#include "spawn/SpawnMenuSorting.h"
#include "ui/ShowDebugText.h"
#include "world/Breakable.h"
#include "world/GlobalSetting.h"
#include "world/Properties.h"
#include "world/RigidBodyData.h"

REGISTER_COMPONENT(SaveSystem)

using eng::GameObject;
using eng::Ref;

namespace {

/// Where the save camera looks when the scene has none: far from anything a player builds.
constexpr eng::Vec2 kIconStage{-20000, 20000};

// An object without a parent is its own root, so the result is never null.
GameObject& rootOf(GameObject& o) {
  GameObject* r = &o;
  while (r->parent()) r = r->parent();
  return *r;
}

// Null is answered before the search, because an empty Ref in the list would otherwise compare
// equal to it and give a valid looking position.
int positionIn(const std::vector<Ref<GameObject>>& list, const GameObject* o) {
  if (!o) return -1;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == o) return int(i);
  return -1;
}

/// World Euler angles: x and y summed along the chain, z the world angle.
void setWorldEuler(eng::Transform& t, eng::Vec3 e) {
  // The parent's x and y are taken off because they add up along the chain: a wanted x of 30 under
  // a parent at 10 becomes a local 20. Without a parent nothing is taken off.
  eng::Vec3 p = t.parent() ? t.parent()->eulerAngles() : eng::Vec3{};
  t.setLocalEulerAngles({e.x - p.x, e.y - p.y, t.localEulerAngles().z});
  // The z angle is set last and as a world angle; the line above only carries the old local z
  // through.
  t.setRotation(e.z);
}

/// Sibling indexes from `top` (excluded) down to obj; empty when obj is top.
std::vector<int> pathFrom(const GameObject& top, const GameObject& obj) {
  std::vector<int> out;
  // The walk goes upwards and collects the deepest index first, hence the reverse below. The third
  // child of top's first child gives 2, 0 here and {0, 2} as the result.
  for (const GameObject* o = &obj; o && o != &top; o = o->parent()) out.push_back(o->transform().siblingIndex());
  std::reverse(out.begin(), out.end());
  return out;
}

/// A glued object: a part with its own template index (the context menu's Parent keeps it).
bool isGlued(const GameObject& o, const GameObject& unit) {
  if (&o == &unit) return false;
  const Properties* p = o.getComponent<Properties>();
  // Index 0 marks a plain template part; another number, -1 included, makes the part a glued
  // object. A child without Properties is not glued, so the walk in partsOf goes on beneath it.
  return p && p->objectId != 0;
}

/// Kinds whose far point in the world is placed by the load offset (ropes, rods, springs).
bool usesWorldOffset(int kind) { return (kind >= 1 && kind <= 5) || kind == 9; }

/// Clothes and dressings on a limb: saved as the limb's clothesIds, not as parts.
bool isWorn(const GameObject& o) {
  if (auto* w = o.getComponent<Wear>(); w && w->weared) return true;
  if (auto* b = o.getComponent<Bandage>(); b && b->weared) return true;
  if (auto* s = o.getComponent<Splint>(); s && s->weared) return true;
  return false;
}

/// The Properties under unit in hierarchy order (active objects), not descending into glued
/// objects, which are saved as entries of their own; they are appended to `glued`.
void partsOf(GameObject& unit, std::vector<Properties*>& parts, std::vector<GameObject*>& glued) {
  std::vector<GameObject*> stack;
  // Children are pushed last to first, so that the stack hands them back first to last. Part
  // records, and with them the numbers in the file, follow this order.
  for (size_t i = unit.children().size(); i-- > 0;) stack.push_back(unit.children()[i].get());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    // Skipping before the children are pushed leaves out the whole branch below an inactive or
    // dying object. The same holds for worn and glued objects below.
    if (!o->activeInHierarchy() || o->isDestroying()) continue;
    if (isWorn(*o)) continue;  // put back on from the limb's clothesIds
    if (isGlued(*o, unit)) {
      glued.push_back(o);
      continue;
    }
    // An object without Properties gets no record, but its children are still visited, so a part
    // below a plain holder object is found.
    if (Properties* p = o->getComponent<Properties>()) parts.push_back(p);
    for (size_t i = o->children().size(); i-- > 0;) stack.push_back(o->children()[i].get());
  }
}

/// The mod identifier of a placed object, "" for items of the template list.
std::string modIdOf(const GameObject& o) {
  // The identify hook is optional. Without it every object counts as one of the template list.
  const auto& identify = SaveSystem::itemResolver.identify;
  return identify ? identify(o) : std::string();
}

// Puts the alpha back to 1 and tells whether it did. A fully transparent sprite is left as it is,
// since it would otherwise become visible.
bool clearTint(GameObject& o) {
  if (auto* r = o.getComponent<eng::SpriteRenderer>(); r && r->color.a > 0) {
    r->color.a = 1;
    return true;
  }
  return false;
}

// Shared by entries and parts, as a part's record is a SaveObject too. The object index and the
// pose are left to the caller, because entries and parts measure them differently. Without a
// Breakable, notBreakable stays false.
void fillFromProperties(SaveObject& rec, GameObject& o, const Properties& p) {
  rec.freezed = p.freezed;
  rec.layer = o.layer();
  rec.gravity = p.gravity;
  rec.hingeJoints = SaveSystem::GetHingeJoints(p);
  rec.distJoints = SaveSystem::GetDistJoints(p);
  rec.brokenJoints = SaveSystem::GetBrokenJoints(p);
  if (auto* b = o.getComponent<Breakable>()) rec.notBreakable = !b->breakable;
}

// Encodes the limb's current texture. Without a sprite or texture the result is empty and size
// keeps its zeros; restoreLimb then leaves the template picture in place.
std::vector<std::uint8_t> limbPicture(const HumanController& h, SaveVec2& size) {
  auto* r = h.gameObject().getComponent<eng::SpriteRenderer>();
  if (!r || !r->sprite || !r->sprite->texture) return {};
  const eng::Texture& t = *r->sprite->texture;
  size = SaveVec2(float(t.width()), float(t.height()));
  return t.encodePng();
}

// One saved unit between the two passes. The live objects stay paired with their records, because
// parents, links and held objects can be numbered only when the whole list is known.
struct Entry {
  GameObject* obj = nullptr;
  SaveObject rec;
  std::vector<std::pair<GameObject*, SaveObjectChild>> children;
};

}  // namespace

// Gives the first position of the template, or -1 for null and for an object that is not in the
// list. Null is caught first so that it does not match an empty slot.
int SaveSystem::indexOf(const GameObject* templ) const {
  if (!templ) return -1;
  for (size_t i = 0; i < objectsIDs.size(); ++i)
    if (objectsIDs[i].get() == templ) return int(i);
  return -1;
}

// ---------------------------------------------------------------------------------------------
// Saving

std::vector<HingeJointSaveData> SaveSystem::GetHingeJoints(const Properties& p) {
  std::vector<HingeJointSaveData> out;
  for (size_t i = 0; i < p.joints.size(); ++i) {
    // An empty slot of a broken joint gives null here and is skipped; GetBrokenJoints records
    // those.
    auto* h = dynamic_cast<eng::HingeJoint2D*>(p.joints[i].get());
    // The cast also accepts derived types, so the exact type is compared as well.
    if (!h || &h->type() != &eng::HingeJoint2D::staticType()) continue;
    HingeJointSaveData d;
    // The index is the position in p.joints, not in the result. SetProperties uses it to find the
    // same joint on a fresh copy, so the order of that list must be the same for each copy of a
    // template.
    d.index = int(i);
    d.useLimits = h->useLimits();
    // Unused limits stay 0, 0 in the file.
    if (h->useLimits()) d.limits = SaveVec2(h->lowerAngle(), h->upperAngle());
    out.push_back(d);
  }
  return out;
}

std::vector<DistJointSaveData> SaveSystem::GetDistJoints(const Properties& p) {
  std::vector<DistJointSaveData> out;
  for (size_t i = 0; i < p.joints.size(); ++i) {
    auto* d = dynamic_cast<eng::DistanceJoint2D*>(p.joints[i].get());
    if (!d || &d->type() != &eng::DistanceJoint2D::staticType()) continue;  // a spring is not one
    DistJointSaveData s;
    s.index = int(i);
    s.dist = d->distance();
    out.push_back(s);
  }
  return out;
}

// Relies on a broken joint leaving an empty slot behind. With slots 0 to 3 and slot 2 empty the
// result is {2}, and a load destroys joint 2 of the new copy.
std::vector<int> SaveSystem::GetBrokenJoints(const Properties& p) {
  std::vector<int> out;
  for (size_t i = 0; i < p.joints.size(); ++i)
    if (!p.joints[i]) out.push_back(int(i));
  return out;
}

// The path starts below the root, so the root itself gives an empty path. The const_cast only
// serves the walk upwards; nothing is changed.
std::vector<int> SaveSystem::GetChildIndex(const GameObject& obj) { return pathFrom(rootOf(const_cast<GameObject&>(obj)), obj); }

// Moves the roots in front of the save camera, fits the view to their sprites, draws, and puts
// everything back. The roots must be distinct: a repeated one would have its moved position noted
// as the original and would stay displaced.
std::vector<std::uint8_t> SaveSystem::GetIcon(eng::Vec2 centre, const std::vector<GameObject*>& roots) {
  eng::Camera* cam = GlobalSetting::saveCamera.get();
  GameObject* temp = nullptr;
  if (!cam) {
    temp = scene().create("SaveCamera");
    temp->transform().setPosition(eng::Vec3(kIconStage, -10));
    cam = temp->addComponent<eng::Camera>();
    cam->setEnabled(false);  // it only draws the icon
  }
  eng::Vec3 camPos = cam->transform().position();
  std::vector<std::pair<GameObject*, eng::Vec3>> moved;
  for (GameObject* r : roots) {
    eng::Vec3 p = r->transform().position();
    moved.emplace_back(r, p);
    // The group's centre lands on the camera's x and y. Depth is kept, so the objects overlap in
    // the picture as they do in the world.
    r->transform().setPosition({p.x - centre.x + camPos.x, p.y - centre.y + camPos.y, p.z});
  }
  // The visible half height that holds every sprite of the group.
  float a = 0.01f;
  for (GameObject* r : roots)
    for (auto* sr : r->getComponentsInChildren<eng::SpriteRenderer>()) {
      if (!sr->sprite || !sr->sprite->texture) continue;
      // A sprite without a usable pixel density is measured at 100 pixels per unit, which also
      // avoids a division by zero.
      float p = sr->sprite->pixelsPerUnit > 0 ? sr->sprite->pixelsPerUnit : 100;
      eng::Vec2 v = sr->transform().position2() - camPos.xy();
      float w = sr->sprite->rect.w / p, h = sr->sprite->rect.h / p;
      float s = std::max(std::fabs(sr->transform().lossyScale().x), std::fabs(sr->transform().lossyScale().y));
      // The reach of a sprite is half its size plus its distance from the centre. At 100 pixels
      // per unit and scale 1, a sprite 200 pixels wide and 3 units to the side needs 1 + 3 = 4.
      // The picture is square, so one number covers both axes.
      a = std::max({a, std::fabs(w * 0.5f * s + std::fabs(v.x)), std::fabs(h * 0.5f * s + std::fabs(v.y))});
    }
  float oldSize = cam->orthographicSize;
  // Leaves a margin of five percent: a reach of 4 becomes a half height of 4.2. The starting value
  // of 0.01 keeps the view from having no size when the group has no sprite.
  cam->orthographicSize = a * 1.05f;
  std::vector<std::uint8_t> png = cam->renderToPng(64, 64);
  // The camera may belong to the scene, so its size is put back before the objects are.
  cam->orthographicSize = oldSize;
  for (auto& [r, p] : moved) r->transform().setPosition(p);
  if (temp) scene().destroy(temp);
  return png;
}

// Prunes the selection, finds the centre, draws the icon, records the units and then fills in the
// numbers that refer to other objects. The caller's selection is changed, and saveIds is left
// holding the saved objects.
SaveObjectDataContainer SaveSystem::MakeSave(int verison, std::vector<Ref<GameObject>>& selection,
                                             const MakeOptions& how) {
  // Objects that are not spawnable items are dropped, with their selection tint.
  std::erase_if(selection, [&how](Ref<GameObject>& r) {
    GameObject* o = r.get();
    if (!o) return true;
    Properties* p = o->getComponent<Properties>();
    // The mod identifier is asked of the root, so a part numbered -1 stays when it belongs to a
    // modded item. An object without Properties also stays for now; the loop that writes the units
    // judges it by its root.
    if (p && p->objectId == -1 && modIdOf(rootOf(*o)).empty()) {
      if (how.clearSelectionTint) clearTint(*o);
      return true;
    }
    return false;
  });

  // The centre: each root once, a root without Properties by its direct children.
  std::vector<GameObject*> roots;
  eng::Vec2 sum;
  int count = 0;
  for (auto& r : selection) {
    GameObject& o = *r;
    if (how.clearSelectionTint) clearTint(o);
    GameObject& root = rootOf(o);
    // Several selected parts of one object lead to the same root, which must count once in the
    // centre and be moved once by GetIcon.
    if (std::find(roots.begin(), roots.end(), &root) != roots.end()) continue;
    roots.push_back(&root);
    if (root.getComponent<Properties>() || root.children().empty()) {
      if (root.getComponent<Properties>()) sum += root.transform().position2();
      ++count;
    } else {
      // A holder without Properties is weighed by its children instead of its own position.
      // Children at x 2 and 4 add 6 to the sum and 2 to the count, which puts the centre at 3.
      for (auto& ch : root.children()) {
        sum += ch->transform().position2();
        ++count;
      }
    }
  }
  // A centre given by the caller wins. With nothing counted the origin is used, so there is no
  // division by zero.
  eng::Vec2 centre = how.centre ? *how.centre : count ? sum / float(count) : eng::Vec2{};

  SaveObjectDataContainer save;
  save.versionId = verison;
  save.iconSize = SaveVec2(64, 64);
  // GetIcon moves the roots and puts them back, so the positions recorded below are the real ones
  // again.
  if (how.icon && !roots.empty()) save.icon = GetIcon(centre, roots);

  // The entries: top-level objects, and glued objects as entries of their own written before
  // the object they are glued to.
  std::vector<Entry> entries;
  std::vector<GameObject*> written;
  // Records one unit and, through self, the objects glued to it. With top false the unit comes
  // from partsOf, which passes on only glued objects that have Properties, so p is not null in
  // that branch.
  auto writeUnit = [&](auto& self, GameObject& unit, bool top) -> void {
    Entry e;
    e.obj = &unit;
    Properties* p = unit.getComponent<Properties>();
    if (top) {
      // An item without Properties may carry its index in SaveData instead; with neither, 0 is
      // written.
      e.rec.objectId = p ? p->objectId : (unit.getComponent<SaveData>() ? unit.getComponent<SaveData>()->objectId : 0);
      e.rec.modedObjectId = modIdOf(unit);
      // A modded object may have index -1, which is raised to 0. The loader looks at the
      // identifier first and ignores the index when there is one.
      if (!e.rec.modedObjectId.empty()) e.rec.objectId = std::max(e.rec.objectId, 0);
      eng::Vec3 w = unit.transform().position();
      // Positions are relative to the centre: x 12 with the centre at 10 is written as 2. Depth
      // stays absolute.
      e.rec.position = SaveVec3(eng::Vec3{w.x - centre.x, w.y - centre.y, w.z});
    } else {
      e.rec.objectId = p->objectId;
      // A glued object is placed relative to its parent; Place writes this value back after it has
      // set the parent again.
      e.rec.position = SaveVec3(unit.transform().localPosition());
    }
    // The rotation is the world one while the scale is local; setWorldEuler is the matching reader
    // for the angles.
    e.rec.rotation = SaveVec3(unit.transform().eulerAngles());
    e.rec.scale = SaveVec3(unit.transform().localScale());
    if (p) fillFromProperties(e.rec, unit, *p);
    else if (auto* b = unit.getComponent<Breakable>()) e.rec.notBreakable = !b->breakable;
    // A glued object gets no mechanism data, and its list stays empty in the file.
    if (top)
      if (Mechanic* m = Mechanic::findOn(unit)) e.rec.mechanicData = {mechanics::GetMechanicData(*m)};
    std::vector<Properties*> parts;
    std::vector<GameObject*> glued;
    partsOf(unit, parts, glued);
    // The recursion runs before this unit is added to entries, so glued objects come first at
    // every depth. If C is glued to B and B to A, the file holds C, B, A.
    for (GameObject* g : glued) self(self, *g, false);
    for (Properties* q : parts) {
      GameObject& qo = q->gameObject();
      SaveObjectChild c;
      c.objectId = q->objectId;
      c.childName = qo.name;
      c.position = SaveVec3(qo.transform().localPosition());
      c.rotation = SaveVec3(qo.transform().eulerAngles());
      c.scale = SaveVec3(qo.transform().localScale());
      fillFromProperties(c, qo, *q);
      // The path is counted from the unit and not from the scene root, because the loader walks it
      // from the copy it has just made of that unit.
      c.childIndex = pathFrom(unit, qo);
      if (auto* h = qo.getComponent<HumanController>()) {
        c.isHuman = true;
        HumanData d;
        // The older texture member stays empty. restoreLimb reads this text only when the file's
        // version is not 0.
        d.textureOPT = saves::BytesToAscii(limbPicture(*h, d.textureSize));
        d.blood = h->blood;
        d.health = h->health;
        d.infected = h->infected;
        d.immortal = h->isImmortal;
        // The flag is the reverse of canBurn, which lives in the limb's Properties and not in its
        // HumanController.
        d.isFireProof = !q->canBurn;
        d.clothesIds = h->clothesIds;
        if (auto* anim = h->animController.get()) d.anId = anim->animationIndex;
        // Without a head the blood colour and integrity are written as zeros.
        if (Head* head = h->headScript.get()) {
          d.bloodColor = SaveColor(head->color);
          d.integrity = head->integrity;
        }
        // takenObjectId is still -1 here, as the held object has no number before the list is
        // complete. A human part has exactly one such record, which the second pass relies on.
        c.humanData.push_back(std::move(d));
      }
      e.children.emplace_back(&qo, std::move(c));
    }
    entries.push_back(std::move(e));
  };
  for (auto& r : selection) {
    if (!r) continue;
    GameObject& t = rootOf(*r);
    if (std::find(written.begin(), written.end(), &t) != written.end()) continue;
    Properties* p = t.getComponent<Properties>();
    SaveData* sd = t.getComponent<SaveData>();
    // The root decides whether a unit is saved: a real index in Properties or in SaveData, or a
    // mod identifier, is enough.
    if (!((p && p->objectId != -1) || (sd && sd->objectId != -1) || !modIdOf(t).empty())) continue;
    written.push_back(&t);
    writeUnit(writeUnit, t, true);
  }

  // The object list in the order a reader creates the objects, then the numbers that point
  // into it.
  saveIds.clear();
  // A unit with Properties and three parts takes 0 to 3, and the next unit starts at 4. A unit
  // without Properties takes no number itself, but its parts do. Place must count the same way, or
  // links and parents point at the wrong objects.
  for (Entry& e : entries) {
    if (e.obj->getComponent<Properties>()) saveIds.emplace_back(e.obj);
    for (auto& [o, c] : e.children) saveIds.emplace_back(o);
  }
  std::set<const GameObject*> selected;
  for (auto& r : selection)
    if (r) selected.insert(r.get());
  // Adds the links and ignored collisions of one object. It runs when saveIds is complete, because
  // the far end of a link may lie in a later entry.
  auto links = [&](GameObject& o, SaveObject& rec) {
    Properties* p = o.getComponent<Properties>();
    if (!p) return;
    for (const Constraint& k : p->constraints) {
      GameObject* far = k.endObject.get();
      // One shared body stands for the world. It is not in saveIds, so it has to be told apart
      // from an object that is not saved: the file holds -2 for the world, while -1 drops the
      // link.
      bool world = far && far == GlobalSetting::defaultConstraintBody.get();
      int e = positionIn(saveIds, far);
      // A wire ends on the device part of an item (a car's wheel); the item is what is saved,
      // and the tool finds the same device on it again.
      if (e == -1 && !world && far && k.constraintId == constraint_kind::Wire)
        for (GameObject* up = far->parent(); up && e == -1; up = up->parent()) e = positionIn(saveIds, up);
      if (e == -1 && !world) continue;  // its far end is not saved
      ConstraintSaveData d(k);
      d.startObjectId = positionIn(saveIds, &o);
      d.endObjectId = world ? -2 : e;
      // A link to the world holds its far point where it is now, as seen from where the object
      // is now (world axes), which is how a load puts it back; the point noted when the link was
      // made is stale once the object has swung.
      if (world && k.joint && usesWorldOffset(k.constraintId)) {
        // The joint keeps its anchor in the far body's own space, so it is turned into a world
        // point first. With the anchor at (5, 8) and the object at (3, 2), (2, 6) is written.
        eng::Vec2 anchor = far->transform().transformPoint(k.joint->connectedAnchor());
        eng::Vec2 here = o.transform().position2();
        d.endPoint = SaveVec3(eng::Vec3{anchor.x - here.x, anchor.y - here.y, 0});
      }
      rec.constraints.push_back(d);
    }
    for (const CollidersPair& pair : p->collidersPairs) {
      eng::Collider* other = pair.otherCollider.get();
      // The test is on the other collider's own object, not on its root, so an ignored pair is
      // written when that very object was in the selection.
      if (!other || !selected.count(&other->gameObject())) continue;
      CollisionIgnore ci;
      auto mine = o.getComponents<eng::Collider>();
      auto theirs = other->gameObject().getComponents<eng::Collider>();
      // Finds a collider's position among those on its object, or -1 when it is not there.
      auto at = [](auto& list, const eng::Collider* c) {
        auto it = std::find(list.begin(), list.end(), c);
        return it == list.end() ? -1 : int(it - list.begin());
      };
      ci.thisColliderIndex = at(mine, pair.collider.get());
      ci.otherColliderIndex = at(theirs, other);
      ci.otherTransformIndex = GetChildIndex(other->gameObject());
      rec.collisionIgnores.push_back(std::move(ci));
    }
  };
  for (Entry& e : entries) {
    SaveObjectsContainer out;
    out.saveObjects = e.rec;
    // A top-level object is a scene root and keeps -1; a glued object gets the number of what it
    // hangs on. Its parent is written later in the file but already has its number.
    if (e.obj->parent()) out.saveObjects.parentId = positionIn(saveIds, e.obj->parent());
    links(*e.obj, out.saveObjects);
    for (auto& [o, c] : e.children) {
      c.parentId = positionIn(saveIds, o->parent());
      links(*o, c);
      // Gives the number of the held object, or -1 when the limb holds nothing or the object is
      // not part of the save.
      if (c.isHuman)
        if (auto* h = o->getComponent<HumanController>()) c.humanData[0].takenObjectId = positionIn(saveIds, h->takenObj.get());
      out.saveObjectChildren.push_back(std::move(c));
    }
    save.saveObjectContainers.push_back(std::move(out));
  }
  return save;
}

// Returns false after logging the reason. The name is joined to the folder as it is, extension
// included, so the caller has to clean it first, as Save does.
bool SaveSystem::WriteFile(const std::string& fileName, const SaveObjectDataContainer& save) {
  std::filesystem::path folder = eng::DataFolder::path(saves::kSavesFolder);
  if (auto made = eng::createFolders(folder); !made.ok()) {
    eng::Log::error("Could not save " + fileName + ": " + made.message());
    return false;
  }
  auto written = eng::writeFileAtomic(folder / fileName, saves::writeSave(save));
  if (!written.ok()) {
    eng::Log::error("Could not save " + fileName + ": " + written.message());
    return false;
  }
  return true;
}

void SaveSystem::Save(const std::string& name, int verison, std::vector<Ref<GameObject>>& selection) {
  // The copy buffer keeps its name; a typed name follows the save dialog's rules.
  std::string clean = name == saves::kCopyName ? name : saves::cleanSaveName(name);
  SaveObjectDataContainer save = MakeSave(verison, selection);
  bool ok = WriteFile(clean + std::string(saves::kSaveExtension), save);
  // The selection is emptied whether or not the file could be written.
  selection.clear();
  if (!ok) return;
  eng::Log::info("Saved");
  // Reached only when the file exists, so the menu does not offer a save that was not written.
  AddSaveToSpawnMenu(save, clean);
}

// Puts the button into the last category of the last tab; without one, no button is added. The
// copy buffer gets none. A picture that cannot be decoded leaves the button without an icon.
void SaveSystem::AddSaveToSpawnMenu(const SaveObjectDataContainer& save, const std::string& name) {
  if (name == saves::kCopyName) return;
  static int serial = 0;
  // The serial gives each picture a name of its own. If \"House\" is saved twice in a row, its
  // pictures are registered as save/House#new1 and save/House#new2, so the second does not meet
  // the first under the same name.
  auto icon = saves::decodeIcon(save, "save/" + name + "#new" + std::to_string(++serial));
  auto& tabs = *SpawnButtonsList::localSpawnButtonList;
  if (tabs.empty() || tabs.back().category.empty()) return;
  Category& cat = tabs.back().category.back();
  SpawnButton b{name, name + std::string(saves::kSaveExtension), icon.ok() ? icon.value() : nullptr, nullptr};
  // Saving under a known name replaces the button in its place instead of adding a second one.
  auto same = std::find_if(cat.buttons.begin(), cat.buttons.end(), [&](const SpawnButton& x) { return x.name == name; });
  if (same != cat.buttons.end()) *same = b;
  else cat.buttons.push_back(b);
  if (SpawnMenuSorting* menu = GlobalSetting::spawnMenu.get()) menu->UpdateSaves();
}

// ---------------------------------------------------------------------------------------------
// Loading

void SaveSystem::SetProperties(Properties& p, const SaveObject& rec) {
  // A preview keeps the settings the template came with; only its pose, breakable flags and limbs
  // are restored by Place.
  if (loadPreview) return;
  p.GetRigidBody();
  p.GetJoints();
  p.objectId = rec.objectId;
  p.GetLayer();
  // Layers run from 0 to 31. Another number from a file leaves the object on its template's layer.
  if (rec.layer >= 0 && rec.layer < 32) p.gameObject().setLayer(rec.layer);
  p.gravity = rec.gravity;
  if (rec.freezed) p.Freeze();
  else p.Unfreeze();
  for (const HingeJointSaveData& h : rec.hingeJoints) {
    // Indexes come from the file and are checked at both ends; the cast below then skips a slot
    // that is empty or holds another kind of joint.
    if (h.index < 0 || size_t(h.index) >= p.joints.size()) continue;
    auto* j = dynamic_cast<eng::HingeJoint2D*>(p.joints[size_t(h.index)].get());
    if (!j) continue;
    j->setUseLimits(h.useLimits);
    // Limits in the wrong order are ignored, and the joint keeps those of its template.
    if (h.limits.x <= h.limits.y) j->setLimits(h.limits.x, h.limits.y);
  }
  for (const DistJointSaveData& d : rec.distJoints) {
    if (d.index < 0 || size_t(d.index) >= p.joints.size()) continue;
    auto* j = dynamic_cast<eng::DistanceJoint2D*>(p.joints[size_t(d.index)].get());
    if (j && d.dist >= 0) j->setDistance(d.dist);
  }
  // A new copy starts with its template's joints whole, so those noted as broken are taken away
  // here, by the same index GetBrokenJoints wrote.
  for (int i : rec.brokenJoints)
    if (i >= 0 && size_t(i) < p.joints.size())
      if (eng::Joint* j = p.joints[size_t(i)].get()) scene().destroy(j);
}

// Brings back picture, clothes, condition and pose of one limb. What cannot be used is reported
// and left as the template has it, so a damaged record does not stop the load.
void SaveSystem::restoreLimb(HumanController& h, const SaveObjectChild& c, int versionId) {
  if (c.humanData.empty()) {
    eng::Log::warn("Broken save: a limb without its record (" + c.childName + ")");
    return;
  }
  const HumanData& d = c.humanData[0];
  auto* r = h.gameObject().getComponent<eng::SpriteRenderer>();
  // Version 0 holds the raw PNG bytes and later versions the nibble text. The stored form itself
  // is the cache key, so a repeated picture is recognised without decoding it.
  const std::string key = versionId != 0 ? d.textureOPT : std::string(d.texture.begin(), d.texture.end());
  if (r && r->sprite && !key.empty()) {
    // The humans of one save mostly share their limbs' pictures: each is decoded once per load.
    std::shared_ptr<const LimbPicture>& pic = limbPictures_[key];
    // A failed picture is cached too, with its error. It is not decoded again, yet the warning
    // below still names each limb that wanted it.
    if (!pic) {
      auto made = std::make_shared<LimbPicture>();
      std::vector<std::uint8_t> bytes = versionId != 0 ? saves::AsciiToBytes(d.textureOPT) : d.texture;
      auto image = eng::decodePng(bytes, saves::kMaxLimbTextureSide, saves::kMaxLimbTextureSide);
      if (image.ok()) {
        made->width = image->width;
        made->height = image->height;
        made->pixels.resize(size_t(image->width) * size_t(image->height));
        // The decoded image has four bytes for a pixel, so pixel 3 is read from bytes 12 to 15.
        for (size_t i = 0; i < made->pixels.size(); ++i)
          made->pixels[i] = {image->pixels[i * 4], image->pixels[i * 4 + 1], image->pixels[i * 4 + 2],
                             image->pixels[i * 4 + 3]};
      } else {
        made->error = image.message().empty() ? std::string("not a picture") : image.message();
      }
      pic = std::move(made);
    }
    // A picture of another size than the limb's own would be painted out of range; the limb
    // keeps its template picture then, as it does when the picture cannot be read.
    if (!pic->error.empty()) {
      eng::Log::warn("Broken save: the picture of " + c.childName + " cannot be read: " + pic->error);
    } else if (pic->width > 0 && r->sprite->texture && pic->width == r->sprite->texture->width() &&
        pic->height == r->sprite->texture->height()) {
      // The pixels are shared through the cache but the texture is new for each limb, so that a
      // change to one limb's picture does not show on the others.
      auto tex = eng::Texture::create(pic->width, pic->height);
      tex->setPixels(pic->pixels);
      tex->filter = eng::FilterMode::Point;
      tex->apply();
      // The template's pixels per unit are kept, so the limb keeps its size in the world.
      r->sprite = eng::Sprite::create(tex, {}, {0.5f, 0.5f}, r->sprite->pixelsPerUnit, h.gameObject().name + "(saved)");
    } else {
      eng::Log::warn("Broken save: the picture of " + c.childName + " does not fit the limb");
    }
  }
  // Clothes first: putting on a dressing heals a little, and the saved values below win.
  restoreClothes(h, d.clothesIds);
  h.isImmortal = d.immortal;
  h.infected = d.infected;
  // Values from the file are held to 0 to 100: a health of 250 becomes 100, and -5 becomes 0.
  h.health = std::clamp(d.health, 0.f, 100.f);
  h.blood = std::clamp(d.blood, 0.f, 100.f);
  if (d.isFireProof) h.MakeFireProof();
  if (Head* head = h.headScript.get()) {
    head->integrity = std::clamp(d.integrity, 0.f, Head::kMaxIntegrity);
    head->ChangeBloodColorOnStart(d.bloodColor.color());
  }
  // Only the two poses there are (1 seated, 2 walking); another number would leave the human in
  // a pose its animation does not know.
  bool pose = d.anId == 1 || d.anId == 2;
  // The trigger is set only when the pose differs. Where limbs share one controller, the first
  // limb updates animationIndex and the others then find it equal.
  if (AnimationController* anim = h.animController.get(); anim && pose && d.anId != anim->animationIndex) {
    anim->animationIndex = d.anId;
    if (eng::Animator* a = anim->animator.get()) {
      if (d.anId == 2) a->setTrigger("WalkPermanently");
      else if (d.anId == 1) a->setTrigger("Sit");
    }
  }
}

// Puts copies of the listed templates on the limb. ids must not be the limb's own clothesIds,
// because that list is cleared before ids is read.
void SaveSystem::restoreClothes(HumanController& h, const std::vector<int>& ids) {
  // The limb's list is rebuilt by what is put on.
  h.clothesIds.clear();
  GameObject& limb = h.gameObject();
  size_t n = 0;
  for (int id : ids) {
    // Entries that are refused count as well, so a long list of wrong numbers also ends after 16.
    if (++n > saves::kMaxClothes) {
      eng::Log::warn("Broken save: more than " + std::to_string(saves::kMaxClothes) + " clothes on " + limb.name);
      break;
    }
    // Index 0, a negative number and one past the template list all give null, which the test
    // below reports as not clothing.
    GameObject* t = id > 0 && size_t(id) < objectsIDs.size() ? objectsIDs[size_t(id)].get() : nullptr;
    // Only clothes and dressings: any other template would be left in the world.
    bool garment = t && !t->getComponentsInChildren<Wear>(true).empty();
    // A dressing carries its component on the template itself, while a garment may hold its Wear
    // pieces deeper down.
    bool dressing = t && (t->getComponent<Bandage>() || t->getComponent<Splint>());
    if (!garment && !dressing) {
      eng::Log::warn("Broken save: " + std::to_string(id) + " is not clothing (" + limb.name + ")");
      continue;
    }
    GameObject* clone = scene().instantiate(*t);
    if (!clone->activeSelf()) clone->setActive(true);
    bool worn = false;
    if (garment) {
      if (auto* sd = clone->getComponent<SaveData>()) sd->objectId = id;
      // A garment can have pieces for several body parts. Only the one whose wearIndex equals the
      // limb's partIndex is put on; with none, worn stays false and the misfit is reported.
      for (Wear* w : clone->getComponentsInChildren<Wear>(true))
        if (w->wearIndex == h.partIndex) {
          w->WearToObj(&limb, h.rootIndex);
          worn = w->weared;
          break;
        }
      scene().destroy(clone);  // the worn part has moved onto the limb; the rest goes
    } else if (auto* b = clone->getComponent<Bandage>()) {
      if (auto* p = clone->getComponent<Properties>()) p->objectId = id;
      b->WearToObj(&limb, false);
      worn = b->weared;
      // Unlike a garment, the copy of a dressing is itself what is worn, so it is removed only
      // when it was not put on.
      if (!worn) scene().destroy(clone);
    } else if (auto* sp = clone->getComponent<Splint>()) {
      if (auto* p = clone->getComponent<Properties>()) p->objectId = id;
      sp->WearToObj(&limb, false);
      worn = sp->weared;
      if (!worn) scene().destroy(clone);
    }
    if (!worn) eng::Log::warn("Broken save: " + t->name + " does not fit " + limb.name);
  }
}

// Works out where the start object's root-relative place and the load position put the origin of a
// link's far point. The result is zero for a link between two objects and for kinds that do not
// use the offset.
eng::Vec2 SaveSystem::linkOffset(const ConstraintSaveData& k, const GameObject& start, bool isFlipped,
                                 eng::Vec3 loadPosition) {
  if (!usesWorldOffset(k.constraintId) || k.endObjectId != -2) return {};
  const GameObject& root = rootOf(const_cast<GameObject&>(start));
  // The start object's place in its root's own space, so a part far from the root's origin shifts
  // the far point with it.
  eng::Vec2 v = root.transform().inverseTransformPoint(start.transform().position2());
  // Taking endPoint.x off twice mirrors the far point once endPoint.x is added. Load x 10,
  // endPoint.x 3 and v.x 1: unflipped with positive scale the offset is 11 and the point 14;
  // flipped, b is 4, the offset 3 and the point 6. The object goes from 11 to 9, so the point
  // stays 3 away, on the other side.
  float b = loadPosition.x - 2 * k.endPoint.x;
  float s = start.transform().lossyScale().x;
  eng::Vec2 off;
  if (isFlipped) off.x = (s > 0 ? b : loadPosition.x) - v.x;
  else off.x = v.x + (s < 0 ? b : loadPosition.x);
  // A flip mirrors left and right only, so y is the same in both cases.
  off.y = loadPosition.y + v.y;
  return off;
}

// Both numbers are used as indexes without a check, so the caller must have passed the link
// through linkOk in Place.
void SaveSystem::AddConstraint(const ConstraintSaveData& k, bool isFlipped, eng::Vec3 loadPosition) {
  GameObject* a = saveIds[size_t(k.startObjectId)].get();
  GameObject* f = k.endObjectId == -2 ? nullptr : saveIds[size_t(k.endObjectId)].get();
  if (!a) return;
  if (Properties* p = f ? f->getComponent<Properties>() : nullptr) p->PasteCollisions();
  if (Properties* p = a->getComponent<Properties>()) p->PasteCollisions();
  eng::Vec2 offset = linkOffset(k, *a, isFlipped, loadPosition);
  // The link is noted together with its offset even when there is no tool to make it.
  pendingLinks_.push_back({a, f, k, offset});
  // The tool makes the link one physics step later, when the spawner has placed the objects and
  // dissolved the group; it refuses kinds that make no link.
  ConstraintController* tool = GlobalSetting::defaultConstraintController.get();
  if (!tool) {
    eng::Log::warn("Broken save: no constraint tool for the links");
    return;
  }
  // Without a far object the link goes to the shared world body, the one that saving turned into
  // -2.
  GameObject* far = f ? f : GlobalSetting::defaultConstraintBody.get();
  tool->DelayedAddConstraint(a, far, k.startPoint.vec().xy(), k.constraintId, k.endPoint.vec().xy(), offset, true,
                             k.distance);
}

// Works in three passes: create the objects and number them, then links and held objects, then
// glue. Returns the group, or null when nothing could be placed, and writes to why only in that
// case. loadPosition goes into the link offsets and nowhere else; the group stays at the origin.
eng::GameObject* SaveSystem::Place(const SaveObjectDataContainer& save, bool mustBeDestroyed, eng::Vec3 loadPosition,
                                   bool isFlipped, bool localLoadPreview, std::string* why) {
  // Kept in a member because SetProperties reads it too.
  loadPreview = localLoadPreview;
  limbPictures_.clear();
  pendingLinks_.clear();
  missingMods_.clear();
  missingItems_.clear();
  eng::Scene& sc = scene();
  GameObject* g = loadContainer ? sc.instantiate(*loadContainer) : sc.create("LoadContainer");
  if (!g->activeSelf()) g->setActive(true);
  // With the group at the origin, the saved positions of the entries are also their world
  // positions until the caller moves the group.
  g->transform().setPosition(eng::Vec3{});
  std::vector<GameObject*> remove;
  saveIds.clear();
  // localId of every record, in memory: -1 for one that got no place.
  std::vector<int> entryId(save.saveObjectContainers.size(), -1);
  std::vector<std::vector<int>> childId(save.saveObjectContainers.size());
  // Null marks an entry that was left out. entryId is no substitute, since it is also -1 for a
  // placed object without Properties.
  std::vector<GameObject*> entryObj(save.saveObjectContainers.size(), nullptr);
  int skipped = 0;

  for (size_t ei = 0; ei < save.saveObjectContainers.size(); ++ei) {
    const SaveObjectsContainer& e = save.saveObjectContainers[ei];
    const SaveObject& s = e.saveObjects;
    childId[ei].assign(e.saveObjectChildren.size(), -1);
    GameObject* templ = nullptr;
    if (!s.modedObjectId.empty()) {
      if (itemResolver.find) templ = itemResolver.find(s.modedObjectId);
      // The resolver's answer comes first, then an equal id, then an equal name. The test of templ
      // inside the loop makes the first match win.
      for (const ModedObject& m : SpawnButtonsList::modedObjects)
        if (!templ && m.id == s.modedObjectId && m.Object) templ = m.Object.get();
      if (!templ)
        for (const ModedObject& m : SpawnButtonsList::modedObjects)
          if (!templ && m.name == s.modedObjectId && m.Object) templ = m.Object.get();
      if (!templ) {
        // A mod used by many objects is named once in the message to the player.
        if (std::find(missingMods_.begin(), missingMods_.end(), s.modedObjectId) == missingMods_.end())
          missingMods_.push_back(s.modedObjectId);
        continue;
      }
    } else if (s.objectId > 0 && size_t(s.objectId) < objectsIDs.size()) {
      // Index 0 is not an item, so it ends up among the missing ones like a number past the list.
      templ = objectsIDs[size_t(s.objectId)].get();
    }
    if (!templ) {
      // An item of a newer copy of the game, most likely.
      std::string item = "item " + std::to_string(s.objectId);
      if (std::find(missingItems_.begin(), missingItems_.end(), item) == missingItems_.end())
        missingItems_.push_back(item);
      continue;
    }
    // A scale near zero would divide by zero in collider sizes and balance.
    if (std::fabs(s.scale.x) < 1e-4f || std::fabs(s.scale.y) < 1e-4f) {
      eng::Log::warn("Broken save: an object of scale 0");
      ++skipped;
      continue;
    }
    GameObject* x = sc.instantiate(*templ, g);
    if (!x->activeSelf()) x->setActive(true);
    entryObj[ei] = x;
    x->transform().setLocalPosition(s.position.vec());
    setWorldEuler(x->transform(), s.rotation.vec());
    x->transform().setLocalScale(s.scale.vec());
    if (Properties* p = x->getComponent<Properties>()) {
      SetProperties(*p, s);
      // The number is the position the next line fills. The object is numbered before its parts,
      // as in MakeSave.
      entryId[ei] = int(saveIds.size());
      saveIds.emplace_back(x);
    } else if (SaveData* sd = x->getComponent<SaveData>()) {
      sd->objectId = s.objectId;
    }
    if (auto* b = x->getComponent<Breakable>()) b->breakable = !s.notBreakable;
    // Parts of the new copy that no record has claimed yet. Each record found below takes its part
    // out, and what remains was not in the save.
    std::vector<Properties*> left;
    for (Properties* p : x->getComponentsInChildren<Properties>())
      if (&p->gameObject() != x) left.push_back(p);
    if (!s.mechanicData.empty())
      if (Mechanic* m = Mechanic::findOn(*x)) mechanics::SetMechanicData(s.mechanicData[0], *m);
    // Brings parts that were direct children when saved directly under the object, in case the
    // template keeps them deeper. It has to come before the next loop, whose paths describe the
    // saved arrangement.
    for (const SaveObjectChild& c : e.saveObjectChildren) {
      if (c.childIndex.size() != 1) continue;
      for (Properties* p : left)
        if (p->gameObject().name == c.childName) {
          p->transform().setParent(&x->transform(), true);
          break;
        }
    }
    for (size_t ci = 0; ci < e.saveObjectChildren.size(); ++ci) {
      const SaveObjectChild& c = e.saveObjectChildren[ci];
      GameObject* y = x;
      bool broken = false;
      // Walks down by sibling index. One index out of range spoils the whole path, and the record
      // is then skipped without getting a number, as is one with an empty path.
      for (int k : c.childIndex) {
        if (k >= 0 && size_t(k) < y->children().size()) y = y->children()[size_t(k)].get();
        else broken = true;
      }
      if (broken || y == x) continue;
      GameObject* named = nullptr;
      // The path finds the right level and the name picks the part on it, because sibling indexes
      // can differ after the move above. A path {2, 0} named \"Hand\" takes the first child of
      // that name under child 2, whichever index it has.
      for (auto& sib : y->parent()->children())
        if (sib->name == c.childName && !sib->isDestroying()) {
          named = sib.get();
          break;
        }
      if (!named) {
        eng::Log::warn("Invalid child object");
        continue;
      }
      y = named;
      childId[ei][ci] = int(saveIds.size());
      saveIds.emplace_back(y);
      y->transform().setLocalPosition(c.position.vec());
      setWorldEuler(y->transform(), c.rotation.vec());
      // A part with a scale near zero keeps its template's scale, while an entry with one is left
      // out altogether.
      if (std::fabs(c.scale.x) >= 1e-4f && std::fabs(c.scale.y) >= 1e-4f) y->transform().setLocalScale(c.scale.vec());
      if (auto* b = y->getComponent<Breakable>()) b->breakable = !c.notBreakable;
      Properties* yp = y->getComponent<Properties>();
      std::erase(left, yp);
      if (c.isHuman)
        if (auto* h = y->getComponent<HumanController>()) restoreLimb(*h, c, save.versionId);
      if (yp) SetProperties(*yp, c);
    }
    // Such parts, for instance ones that had broken off before the save, are gathered here and
    // destroyed at the end of the load.
    for (Properties* p : left) remove.push_back(&p->gameObject());
  }

  std::string notInstalled;
  for (auto& m : missingMods_) notInstalled += (notInstalled.empty() ? "" : ", ") + m;
  for (auto& m : missingItems_) notInstalled += (notInstalled.empty() ? "" : ", ") + m;
  // Also true for a file without entries. The empty group is destroyed, so a failed load leaves
  // nothing in the scene.
  if (entryObj.empty() || std::all_of(entryObj.begin(), entryObj.end(), [](GameObject* o) { return !o; })) {
    limbPictures_.clear();
    sc.destroy(g);
    if (why) {
      *why = save.saveObjectContainers.empty() ? "no objects" : "nothing could be placed";
      if (!notInstalled.empty()) *why += "; not installed: " + notInstalled;
    }
    return nullptr;
  }
  if (!notInstalled.empty()) {
    // The player is told which items did not come back, on the banner too.
    std::string line = "Left out, not installed: " + notInstalled;
    eng::Log::warn(line);
    if (!loadPreview)
      if (ShowDebugText* banner = ShowDebugText::find(sc)) banner->Log(line);
  }

  auto valid = [&](int i) { return i >= 0 && size_t(i) < saveIds.size(); };
  auto linkOk = [&](const ConstraintSaveData& k) {
    // The world, -2, is accepted as the far end but not as the start, since AddConstraint needs a
    // start object to attach to.
    if (!valid(k.startObjectId) || !(k.endObjectId == -2 || valid(k.endObjectId))) return false;
    if (!makesLink(k.constraintId)) {
      eng::Log::warn("Broken save: link kind " + std::to_string(k.constraintId) + " is not a link");
      return false;
    }
    return true;
  };
  // A preview gets neither links nor held objects. The pass waits until every entry has been
  // created, because a number may point to an object of a later one.
  if (!loadPreview) {
    for (size_t ei = 0; ei < save.saveObjectContainers.size(); ++ei) {
      const SaveObjectsContainer& e = save.saveObjectContainers[ei];
      if (!entryObj[ei]) continue;
      for (const ConstraintSaveData& k : e.saveObjects.constraints)
        if (linkOk(k)) AddConstraint(k, isFlipped, loadPosition);
      for (size_t ci = 0; ci < e.saveObjectChildren.size(); ++ci) {
        const SaveObjectChild& c = e.saveObjectChildren[ci];
        // A part that was not found has no object to carry its links.
        if (childId[ei][ci] < 0) continue;
        if (c.isHuman && !c.humanData.empty() && c.humanData[0].takenObjectId != -1) {
          int t = c.humanData[0].takenObjectId;
          // A limb never holds itself.
          if (valid(t) && t != childId[ei][ci])
            if (auto* h = saveIds[size_t(childId[ei][ci])]->getComponent<HumanController>())
              h->TakeObject(saveIds[size_t(t)].get());
        }
        for (const ConstraintSaveData& k : c.constraints)
          if (linkOk(k)) AddConstraint(k, isFlipped, loadPosition);
      }
    }
  }

  // Glue, also in a preview. An object is never glued into itself or its own descendants.
  for (size_t ei = 0; ei < save.saveObjectContainers.size(); ++ei) {
    const SaveObject& s = save.saveObjectContainers[ei].saveObjects;
    // Ordinary top-level objects have parentId -1 and stay directly under the group.
    if (entryId[ei] < 0 || !valid(s.parentId)) continue;
    GameObject* o = saveIds[size_t(entryId[ei])].get();
    GameObject* target = saveIds[size_t(s.parentId)].get();
    if (!o || !target) continue;
    bool cycle = false;
    // Climbs from the target to the top. Meeting the object itself means that gluing would close a
    // ring in the hierarchy, on which walks such as rootOf would not end.
    for (GameObject* t = target; t; t = t->parent())
      if (t == o) cycle = true;
    if (cycle) {
      eng::Log::warn("Broken save: an object glued into itself");
      continue;
    }
    // The object's own body is removed, so its mass and centre of mass are copied to RigidBodyData
    // first; after the destroy they could not be read.
    auto* data = o->getComponent<RigidBodyData>();
    if (!data) data = o->addComponent<RigidBodyData>();
    if (auto* rb = o->getComponent<eng::Rigidbody2D>()) {
      data->mass = rb->mass();
      data->centerOfMass = rb->centerOfMass();
      sc.destroy(rb);
    }
    o->transform().setParent(&target->transform(), true);
    // Changing the parent keeps the world angle set earlier, but the position was saved relative
    // to the parent and is therefore written again afterwards.
    o->transform().setLocalPosition(s.position.vec());
  }

  limbPictures_.clear();
  for (GameObject* o : remove) sc.destroy(o);
  if (skipped) eng::Log::warn("Broken save: " + std::to_string(skipped) + (skipped == 1 ? " object" : " objects") + " left out");
  (void)mustBeDestroyed;  // the spawner and the ghost dissolve the group (spawn::selfDestroy)
  return g;
}

// Reads, parses and places a save by its file name, extension included. Each failure is logged
// with its reason and gives null.
eng::GameObject* SaveSystem::Load(const std::string& name, bool mustBeDestroyed, eng::Vec3 loadPosition, bool isFlipped,
                                  bool localLoadPreview) {
  // The name comes from the menu's listing; it never leaves the saves folder.
  if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "." ||
      name == "..") {
    eng::Log::warn("Broken save: " + name + " (not a save name)");
    return nullptr;
  }
  // The size limit applies while reading, before the text is parsed.
  auto text = eng::readTextFile(eng::DataFolder::path(saves::kSavesFolder) / name, eng::kMaxSaveBytes);
  if (!text.ok()) {
    eng::Log::warn("Broken save: " + name + " (" + text.message() + ")");
    return nullptr;
  }
  // The reader refuses wrong types and numbers that are not finite, so Place is left to check
  // those that point into lists.
  auto save = saves::readSave(text.value());
  if (!save.ok()) {
    eng::Log::warn("Broken save: " + name + " (" + save.message() + ")");
    return nullptr;
  }
  std::string why;
  GameObject* g = Place(save.value(), mustBeDestroyed, loadPosition, isFlipped, localLoadPreview, &why);
  if (!g) eng::Log::warn("Broken save: " + name + " (" + why + ")");
  return g;
}
