#pragma once
/// The root of an interface tree. A screen canvas covers the screen: its rectangle is the screen
/// size divided by the scale factor, and its Transform is kept at the screen centre with that
/// scale (also when it is the child of a moving object such as the camera), so everything under
/// it is placed in screen pixels. A world canvas is an ordinary rectangle in the world, drawn
/// through the camera (GuiService::setWorldCamera).
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace eng {

enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Component {
  COMPONENT(Canvas, Component)
 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  /// Among root canvases, higher is drawn later (on top) and hit first.
  int sortingOrder = 0;
  /// Canvas units per pixel divisor when there is no CanvasScaler.
  float scaleFactor = 1;
  /// False: touches pass through this canvas.
  bool receivesPointer = true;

  void visit(FieldVisitor& v) override;
  static void describe(TypeInfo& t) { t.priority = -60; }
  void onCreate();
  void onEnable();
  void onDisable();

  /// A canvas with no canvas above it.
  bool isRootCanvas() const;
  bool isScreenSpace() const { return renderMode == CanvasRenderMode::ScreenSpaceOverlay; }
  /// The scale in use: the scaler's, else scaleFactor.
  float effectiveScale() const;
  /// Sizes and places a root screen canvas on the current screen (layout pass and queries).
  void updateRoot();
};

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

/// Chooses the canvas scale from the screen size.
class CanvasScaler : public Component {
  COMPONENT(CanvasScaler, Component)
 public:
  CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
  /// ConstantPixelSize: the scale.
  float scaleFactor = 1;
  /// ScaleWithScreenSize: the design resolution, and how much the width (0) or height (1)
  /// decides the scale (blended in log space, so 0.5 keeps the geometric mean).
  Vec2 referenceResolution{800, 600};
  float matchWidthOrHeight = 0;

  void visit(FieldVisitor& v) override;
  /// The scale for a screen of w x h pixels.
  float computeScale(int w, int h) const;
};

}  // namespace eng
