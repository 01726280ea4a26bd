#pragma once
/// Steps shared by everything a human wears (bandages, splints, garments): the dressing sound,
/// letting go of a finger that drags the item, switching off its collisions with the human, and
/// the take-off that also forgets the item in the limb's clothesIds.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"

class HumanController;
class Properties;

namespace humans {
/// A random clip of `clips` at volume 0.3 through a one-shot sound clone under `item`.
void playWearSound(eng::GameObject& item, const std::vector<eng::AudioClipPtr>& clips);
/// Every joint on the item but the drag joint is destroyed.
void destroyJoints(eng::GameObject& item);
/// If a finger drags the item (it has a target joint), the finger lets go of it.
void releaseDrag(eng::GameObject& item);
/// Switches off collisions between each collider of the item and every collider under `root`
/// (and the colliders of `extra` objects), recorded on the item's Properties.
void ignoreCollisions(eng::GameObject& item, eng::GameObject& root, const std::vector<eng::GameObject*>& extra = {});
/// The width of the limb's picture in the limb's units.
float limbSpriteWidth(eng::GameObject& limb);
/// The limb's drawing order.
int limbSortingOrder(eng::GameObject& limb);
/// Removes one entry of `id` from the limb's clothesIds.
void forgetClothesId(eng::GameObject* limb, int id);
/// The human's root of a limb (nearest ancestor that is not a limb), or the limb itself.
eng::GameObject& rootOf(eng::GameObject& limb);
}  // namespace humans
