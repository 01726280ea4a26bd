#pragma once
/// The interface service (order 200): each frame it lays out every canvas, hit-tests the touches
/// against the interface tree and delivers pointer events (presses, clicks, drags, the wheel),
/// edits the focused text field when no back-end does, and hands drawing to the renderer.
///
/// Hit test: the topmost (last drawn) object under the point that carries an enabled raycast
/// Graphic, a Selectable or a ScrollRect, on an active object, inside every scroll view or mask
/// above it, on a canvas that receives the pointer. When nothing is hit exactly, a Selectable
/// smaller than the theme's minTarget pixels catches touches within that size around its centre.
/// An open drop-down list and the back-end's debug windows are above everything.
///
/// A touch that begins on the interface belongs to it; Input::isPointerOverUI (installed by this
/// service) tells the game's touch controller to leave it alone.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/gui/GuiDraw.h"

struct ImVec2;

namespace eng {

class Canvas;
class Dropdown;
class InputField;
class ScrollRect;
class Selectable;
class RectTransform;

class GuiService : public SceneService {
 public:
  explicit GuiService(Scene& scene);
  ~GuiService() override;
  GuiService(const GuiService&) = delete;
  GuiService& operator=(const GuiService&) = delete;
  int order() const override { return 200; }
  /// Layout, pointer events, wheel, text entry, scroll inertia.
  void beginFrame() override;
  /// Layout again for drawing.
  void afterFrame() override;
  /// Draws through the renderer, when there is one.
  void render() override;
  void sceneUnloading() override;

  Scene& scene() { return scene_; }
  /// Runs the layout pass on every canvas (tests call it after building a tree).
  void layout();
  /// Root canvases in drawing order, bottom first.
  std::vector<Canvas*> rootCanvases() const;

  /// The topmost object that catches touches at a screen point, or null.
  GameObject* raycast(Vec2 screen) const;
  /// Over an interface element, an open drop-down list or a debug window.
  bool isOverUI(Vec2 screen) const;
  /// True while that finger's touch began on the interface.
  bool ownsTouch(int fingerId) const;
  /// Pixels a finger must move before a drag begins.
  float dragThreshold = 10;

  InputField* focusedField() const;
  Dropdown* expandedDropdown() const;
  // called by the controls
  void setFocusedField(InputField* f);
  void clearFocusedField(InputField* f);
  void setExpandedDropdown(Dropdown* d);
  void clearExpandedDropdown(Dropdown* d);
  void registerCanvas(Canvas* c);
  void unregisterCanvas(Canvas* c);
  void registerScrollRect(ScrollRect* s);

  // ---- drawing ----
  GuiTheme& theme() { return theme_; }
  /// The frame's shapes in drawing order (the renderer calls it).
  std::vector<GuiDrawCmd> buildDrawList();
  /// Maps a sprite name to a texture for the back-end (uv0 top-left, uv1 bottom-right, in the
  /// back-end's texture convention); null: the image is drawn as a colour rectangle.
  using TextureResolver = std::function<void*(const std::string& sprite, ImVec2& uv0, ImVec2& uv1)>;
  void setTextureResolver(TextureResolver r) { textureResolver_ = std::move(r); }
  const TextureResolver& textureResolver() const { return textureResolver_; }
  /// Size in pixels of a sprite, for 9-slicing (zero when unknown: the image is drawn simple).
  using SpriteSizeResolver = std::function<Vec2(const std::string& sprite)>;
  void setSpriteSizeResolver(SpriteSizeResolver r) { spriteSize_ = std::move(r); }
  Vec2 spriteSize(const std::string& sprite) const { return spriteSize_ ? spriteSize_(sprite) : Vec2{}; }
  /// Plain ImGui windows drawn after the widgets (log console, tools); returns an id.
  int addDebugWindow(std::function<void()> draw);
  void removeDebugWindow(int id);
  /// Runs the debug windows (the renderer calls it inside its ImGui frame).
  void drawDebugWindows();
  /// Screen rectangles of the back-end's own windows: touches there belong to the interface.
  void setForeignBlockers(std::vector<Rect> r) { blockers_ = std::move(r); }
  /// The camera's mapping for world canvases; without it world points are screen points.
  void setWorldCamera(std::function<Vec2(Vec2)> worldToScreen, std::function<Vec2(Vec2)> screenToWorld);
  Vec2 worldToScreen(Vec2 world) const;
  bool screenToWorld(Vec2 screen, Vec2& world) const;

  /// The drawing back-end (one for the process); null when headless.
  static void setRenderer(GuiRenderer* r);
  static GuiRenderer* renderer();

 private:
  struct Pointer {
    Ref<GameObject> pressObj, dragObj;
    Ref<Selectable> pressedSel;
    Ref<Dropdown> list;
    int listRow = -1;
    float listScroll = 0;
    Vec2 pressPos;
    bool ui = false, dragging = false, eligibleForClick = false, swallowed = false;
  };
  void handleTouches();
  void handleWheel();
  void handleHover();
  void handleText();
  void press(Pointer& p, Vec2 pos, int fingerId);
  void move(Pointer& p, Vec2 pos, Vec2 delta, int fingerId);
  void release(Pointer& p, Vec2 pos, int fingerId, bool canceled);
  GameObject* raycastImpl(Vec2 screen, bool padded) const;
  std::set<const RectTransform*> activeViewports() const;

  Scene& scene_;
  GuiTheme theme_;
  std::map<int, Pointer> pointers_;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Ref<ScrollRect>> scrollRects_;
  Ref<InputField> focused_;
  Ref<Dropdown> expanded_;
  Ref<Selectable> hovered_;
  TextureResolver textureResolver_;
  SpriteSizeResolver spriteSize_;
  std::vector<std::pair<int, std::function<void()>>> debugWindows_;
  int nextDebugId_ = 0;
  std::vector<Rect> blockers_;
  std::function<Vec2(Vec2)> worldToScreen_, screenToWorld_;
  int hitToken_ = 0;
};

}  // namespace eng
