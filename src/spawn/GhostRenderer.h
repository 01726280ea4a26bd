#pragma once
/// The drag preview of a spawn menu button. While the player drags an item out of the menu, a
/// translucent copy of its sprites (the ghost) follows the finger; on release over the world the
/// button's Spawner places the real item there. A drag that starts mostly vertically scrolls
/// the menu page instead, and a tap drops the item in the middle of the free part of the view.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/gui/EventHandlers.h"
#include "platform/render/SpriteRenderer.h"

class SpawnMenuSorting;
class Spawner;

class GhostRenderer : public eng::Component,
                      public eng::IPointerDownHandler,
                      public eng::IPointerClickHandler,
                      public eng::IBeginDragHandler,
                      public eng::IDragHandler,
                      public eng::IEndDragHandler {
  COMPONENT(GhostRenderer, eng::Component)
 public:
  /// The item template; for a save button none until a preview has been loaded.
  eng::Ref<eng::GameObject> root;
  /// The save file relative to the saves folder; empty for items.
  std::string path;
  /// One ghost piece: an object with a sprite renderer (tagged "Ghost"); a built-in one when unset.
  eng::Ref<eng::GameObject> piece;
  /// One entry per sprite of the item.
  std::vector<eng::Ref<eng::SpriteRenderer>> sprites;
  std::vector<eng::Vec3> localPositions, lossyScale;
  std::vector<float> localRotation;
  eng::Ref<SpawnMenuSorting> spawnMenu;
  eng::Ref<eng::GameObject> lastGhost;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);

  /// Builds the ghost at the pointer.
  void OnDrag();
  /// Removes the ghost.
  void EndDrag();

  void onPointerDown(const eng::PointerEventData&) override {}
  void onPointerClick(const eng::PointerEventData& e) override;
  void onBeginDrag(const eng::PointerEventData& e) override;
  void onDrag(const eng::PointerEventData& e) override;
  void onEndDrag(const eng::PointerEventData& e) override;

  /// The menu five levels up (button, row, content, page, menu), else the world's menu.
  SpawnMenuSorting* menu() const;
  /// The button's Spawner (the icon, child 1 of this object).
  Spawner* spawner() const;
  /// The world point in the middle of the part of the view the menu does not cover.
  eng::Vec2 freeViewCentre() const;
  /// The built-in ghost piece template.
  static eng::GameObject& defaultPiece(eng::Scene& scene);

 private:
  struct DragState {
    bool scrolling = false, ghosting = false;
    DragState() = default;
    DragState(const DragState&) {}
    DragState& operator=(const DragState&) { return *this; }
  } drag_;
};

/// Keeps the ghost under the pointer.
class Ghost : public eng::Component {
  COMPONENT(Ghost, eng::Component)
 public:
  void onFrame();
};

/// A simpler preview: one template shown under the pointer.
class GhostSpawner : public eng::Component {
  COMPONENT(GhostSpawner, eng::Component)
 public:
  eng::Ref<eng::GameObject> GO;
  std::shared_ptr<eng::Sprite> ghostIcon;
  eng::Ref<eng::GameObject> last;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void Spawn();
  void DestroyLast();
};
