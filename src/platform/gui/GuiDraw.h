#pragma once
/// What the interface looks like, as data: the theme, and the list of shapes the service builds
/// each frame from the retained tree for the drawing back-end (Dear ImGui with the window).
/// Points are screen pixels, origin bottom-left.
#include <array>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/gui/Graphic.h"

namespace eng {

class InputField;
class GameObject;
class GuiService;

/// A touch-friendly look: a dark translucent palette with a warm accent, rounded panels and
/// controls of at least minTarget pixels.
struct GuiTheme {
  Color panel{0.09f, 0.10f, 0.12f, 0.86f};
  /// Lists that open over other controls (drop-downs) are nearly opaque.
  Color popup{0.11f, 0.12f, 0.14f, 0.98f};
  Color frame{0.18f, 0.19f, 0.22f, 0.92f};
  Color frameHover{0.24f, 0.25f, 0.29f, 0.95f};
  Color framePressed{0.30f, 0.22f, 0.14f, 0.98f};
  Color accent{0.98f, 0.62f, 0.24f, 1};
  Color accentDim{0.72f, 0.44f, 0.18f, 1};
  Color text{0.95f, 0.93f, 0.89f, 1};
  Color textDim{0.62f, 0.61f, 0.58f, 1};
  Color border{1, 1, 1, 0.08f};
  /// Corner radius of panels and controls, in canvas units.
  float rounding = 10;
  /// Smallest touch target in screen pixels: small controls catch touches this far around them.
  float minTarget = 48;
  /// Debug window font size in pixels on a 720-pixel-high screen (scaled with the window).
  float debugFontPx = 20;
};

struct GuiDrawCmd {
  enum class Kind {
    Rect,       // filled (rounded when axis-aligned) quad
    Frame,      // outline of the quad
    Image,      // sprite on the quad (colour rectangle when it cannot be resolved)
    Text,       // text aligned in box
    Circle,     // filled circle in box
    Check,      // check mark in box
    Arrow,      // downward triangle in box
    Field,      // where a focused text field is edited (the back-end places its editor here)
    PushClip,   // intersect the clip rectangle with box
    PopClip,
  };
  Kind kind = Kind::Rect;
  /// bottom-left, top-left, top-right, bottom-right
  std::array<Vec2, 4> quad{};
  Rect box;
  Color color;
  /// Pixels.
  float rounding = 0, thickness = 0;
  std::string sprite;
  ImageType imageType = ImageType::Simple;
  std::array<float, 4> border{0, 0, 0, 0};
  float pixelScale = 1;  // screen pixels per canvas unit
  bool preserveAspect = false;
  std::string text;
  float fontPx = 0;
  TextAnchor align = TextAnchor::UpperLeft;
  bool wrap = false;
  InputField* field = nullptr;
  const GameObject* source = nullptr;
};

/// The drawing back-end, installed once there is a window.
class GuiRenderer {
 public:
  virtual ~GuiRenderer() = default;
  /// Draws one frame: the interface, then the debug windows.
  virtual void renderFrame(GuiService& gui) = 0;
  /// True when focused text fields are edited by the back-end (else the service edits them from
  /// Input's typed text).
  virtual bool editsText() const = 0;
};

}  // namespace eng
