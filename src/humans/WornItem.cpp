/*
 * Small steps that dressing and undressing code runs on an item and the limb it sits on. They keep
 * no state of their own and work through the components found on the objects passed in. A missing
 * component turns a step into a no-op or a default value. The lasting results live elsewhere:
 * ignored collider pairs in the item's Properties, worn ids in the limb's HumanController.
 */
#include "humans/WornItem.h"

#include <algorithm>

#include "humans/HumanController.h"
#include "input/CameraMovementForPhone.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joints.h"
#include "platform/render/SpriteRenderer.h"
#include "world/GlobalSetting.h"
#include "world/Properties.h"

using namespace eng;

namespace humans {

void playWearSound(GameObject& item, const std::vector<AudioClipPtr>& clips) {
  // An empty list has no clip 0 to index, so this must come before the draw.
  if (clips.empty()) return;
  const AudioClipPtr& clip = clips[size_t(Random::range(0, int(clips.size())))];
  GlobalSetting::emitSound(item.scene(), clip, 0.3f, item.transform().position(), &item);
}

void destroyJoints(GameObject& item) {
  for (Joint* j : item.getComponents<Joint>())
    if (!dynamic_cast<TargetJoint2D*>(j)) item.scene().destroy(j);
}

void releaseDrag(GameObject& item) {
  std::vector<TargetJoint2D*> drags = item.getComponents<TargetJoint2D>();
  if (drags.empty()) return;
  // The controller lets go before the joints are destroyed, so its later frames do not go on
  // dragging this item.
  for (CameraMovementForPhone* cam : item.scene().findObjectsOfType<CameraMovementForPhone>())
    if (cam->GOtarget.get() == &item) cam->GOtarget.reset();
  for (TargetJoint2D* j : drags) item.scene().destroy(j);
}

void ignoreCollisions(GameObject& item, GameObject& root, const std::vector<GameObject*>& extra) {
  auto* props = item.getComponent<Properties>();
  if (!props) return;
  std::vector<Collider*> theirs = root.getComponentsInChildren<Collider>(true);
  for (GameObject* o : extra)
    if (o)
      for (Collider* c : o->getComponentsInChildren<Collider>(true)) theirs.push_back(c);
  // An item already hanging under root finds its own colliders in theirs; the test keeps one from
  // being paired with itself.
  for (Collider* mine : item.getComponents<Collider>())
    for (Collider* other : theirs)
      if (other != mine) props->AddCollidersIgnore(mine, other);
}

float limbSpriteWidth(GameObject& limb) {
  auto* sr = limb.getComponent<SpriteRenderer>();
  return sr && sr->sprite ? sr->sprite->size().x : 0.1f;
}

int limbSortingOrder(GameObject& limb) {
  auto* sr = limb.getComponent<SpriteRenderer>();
  return sr ? sr->sortingOrder : 0;
}

void forgetClothesId(GameObject* limb, int id) {
  HumanController* c = limb ? limb->getComponent<HumanController>() : nullptr;
  if (!c) return;
  // One match goes: removing 7 from 7, 4, 7 leaves 4, 7, so a second item recorded under the same
  // id keeps its entry.
  auto it = std::find(c->clothesIds.begin(), c->clothesIds.end(), id);
  if (it != c->clothesIds.end()) c->clothesIds.erase(it);
}

GameObject& rootOf(GameObject& limb) {
  if (HumanController* c = limb.getComponent<HumanController>())
    if (GameObject* r = c->humanRoot()) return *r;
  return limb;
}

}  // namespace humans
