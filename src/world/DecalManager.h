#pragma once
/// Decals: paint marks (blood, scorch, acid) stuck onto objects as sprite children clipped to the
/// object's outline, fading in when placed and out when removed. The scene's one DecalManager
/// makes them and keeps every decal of the world in one list, oldest first, bounded by the user's
/// `DecalsLimit`; each object with Properties also bounds its own.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Record.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

/// A set of decal pictures; one is picked at random for each decal. Sets are used by position:
/// 0 blood and juice, 2 explosion marks, 3 acid.
struct Decal : eng::Record {
  std::string name;
  std::vector<std::shared_ptr<eng::Sprite>> sprites;
  Decal() = default;
  Decal(std::string n, std::vector<std::shared_ptr<eng::Sprite>> s) : name(std::move(n)), sprites(std::move(s)) {}
  void visit(eng::FieldVisitor& v) override {
    v("name", name);
    v("sprites", sprites);
  }
};

class DecalManager : public eng::Component {
  COMPONENT(DecalManager, eng::Component)
 public:
  /// The decal sets, by index.
  std::vector<Decal> decals;
  /// The decal template: a sprite object tagged "Decal" with a DecalDestroyer. Without one a
  /// plain decal object is made.
  eng::Ref<eng::GameObject> decal;
  /// Every decal of the world, oldest first (may hold entries destroyed with their objects).
  std::vector<eng::Ref<eng::GameObject>> decalsList;

  void visit(eng::FieldVisitor& v) override;

  /// Paints one decal of set index at a world position with a local scale (zero means 1) and a
  /// colour. Returns the decal, or null when nothing was painted.
  eng::GameObject* AddDecal(eng::GameObject* objectToPaint, int index, eng::Vec2 position, eng::Vec3 scale,
                            eng::Color color);
  /// Removes the decal from the list and destroys it at once.
  void KillDecal(eng::GameObject* decal);
  /// Starts the decal's fade-out (if it still exists) and removes it from the list.
  void RemoveDecal(const eng::Ref<eng::GameObject>& decal);
  /// Destroys every decal of the list at once and empties it.
  void KillDecals();
  /// Drops an entry from the list without touching the decal.
  void forget(const eng::Ref<eng::GameObject>& decal);

 private:
  eng::GameObject* makeDecal();
};

/// On each decal: fades it in when made, and out (then destroys it) when asked. Both fades run in
/// scaled time, so they stand still while time is stopped.
class DecalDestroyer : public eng::Component {
  COMPONENT(DecalDestroyer, eng::Component)
 public:
  eng::Ref<eng::SpriteRenderer> spriteRenderer;
  /// The decal's own material, whose "_AppearScale" runs from 0 (hidden) to 1 (shown).
  std::shared_ptr<eng::Material> material;

  void visit(eng::FieldVisitor& v) override;
  void onCreate();
  /// Starts the fade-out; the decal is destroyed when it has faded.
  void DestroyDecal();
  float appearScale() const;
  bool isFadingOut() const { return fadingOut_; }

 private:
  eng::Routine fadeIn();
  eng::Routine fadeOut();
  eng::RoutineId fadeInId_ = 0;
  bool fadingOut_ = false;
};
