#pragma once
/// Camera: an orthographic view centred on its object's position (x, y; rotation z), showing
/// orthographicSize world units above and below the centre. Screen points are pixels with the
/// origin at the bottom-left and y up; viewport points run 0..1 over the camera's rectangle.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Texture.h"
#include "platform/render/EnumFields.h"

namespace eng {

/// How a camera starts its picture: the built-in sky, a plain colour, or over what is there.
enum class CameraClear { Sky, Color, None };
ENG_NAMED_ENUM_FIELD(CameraClear, "Sky", "Color", "None")

class Camera : public Component {
  COMPONENT(Camera, Component)
 public:
  ~Camera() override;
  /// Half the visible height in world units.
  float orthographicSize = 5;
  Color backgroundColor{0.53f, 0.75f, 0.93f, 1};
  CameraClear clearMode = CameraClear::Sky;
  /// Cameras draw in increasing depth (a magnifier above the main view).
  int depth = 0;
  /// Part of the screen drawn into, as fractions (x, y, w, h).
  Rect viewport{0, 0, 1, 1};
  /// Object layers (bits 0..31) this camera shows.
  uint32_t cullingMask = 0xFFFFFFFFu;

  void visit(FieldVisitor& v) override;
  void onEnable();
  void onDisable();

  /// The enabled camera tagged "MainCamera", else the first enabled one; null when none.
  static Camera* main();
  /// Every enabled camera, in the order they were enabled.
  static const std::vector<Camera*>& all();
  /// Cameras that exist, enabled or not (templates included).
  static int instances() { return LiveCount<Camera>::live(); }

  /// Screen rectangle in pixels (of the current screen size).
  Rect pixelRect() const;
  /// Width over height of the camera's rectangle on screen.
  float aspect() const;
  /// Visible world rectangle (axis-aligned; rotation ignored) for a target of that aspect.
  Rect worldRect(float aspect) const;
  Rect worldRect() const { return worldRect(aspect()); }

  /// World point to 0..1 over the camera's rectangle (and back), on the screen or for an aspect.
  Vec2 worldToViewport(Vec2 w) const { return worldToViewport(w, aspect()); }
  Vec2 viewportToWorld(Vec2 v) const { return viewportToWorld(v, aspect()); }
  Vec2 worldToViewport(Vec2 w, float aspect) const;
  Vec2 viewportToWorld(Vec2 v, float aspect) const;
  /// Viewport point to screen pixels (and back).
  Vec2 viewportToScreen(Vec2 v) const;
  Vec2 screenToViewport(Vec2 s) const;
  /// Screen pixel (bottom-left origin) to world point, and back.
  Vec2 screenToWorld(Vec2 s) const { return viewportToWorld(screenToViewport(s)); }
  Vec2 worldToScreen(Vec2 w) const { return viewportToScreen(worldToViewport(w)); }
  /// As above with z: a screen point's z is the distance in front of the camera, a world point's z
  /// comes back as its distance from the camera.
  Vec3 screenToWorld(Vec3 s) const;
  Vec3 worldToScreen(Vec3 w) const;

  /// World to clip space (-1..1 on both axes) for a target of that aspect.
  Affine2 worldToClip(float aspect) const;

  /// Draws this camera's view on the CPU into a new w x h texture with a transparent background
  /// (icons); works headless and whether or not the camera is enabled.
  std::shared_ptr<Texture> renderToTexture(int w, int h) const;
  /// The same, as PNG bytes.
  std::vector<uint8_t> renderToPng(int w, int h) const;

 private:
  [[no_unique_address]] LiveCount<Camera> count_;
};

}  // namespace eng
