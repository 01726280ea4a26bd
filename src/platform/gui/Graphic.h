#pragma once
/// Drawn interface elements: images (a sprite by name, or a plain colour) and text labels.
/// A Graphic with raycastTarget catches touches at its rectangle.
#include <array>
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace eng {

class RectTransform;

class Graphic : public Component {
  COMPONENT(Graphic, Component)
 public:
  Color color = Color::white();
  bool raycastTarget = true;
  void visit(FieldVisitor& v) override;
  RectTransform& rectTransform() const;
};

enum class ImageType { Simple, Sliced };

/// An image: a sprite, or a colour rectangle. Templates name the type "Image"; in code it is
/// UiImage, because eng::Image is the pixel buffer of the PNG reader.
class UiImage : public Graphic {
  COMPONENT(UiImage, Graphic)
 public:
  /// Sprite name; empty draws a colour rectangle.
  std::string sprite;
  ImageType imageType = ImageType::Simple;
  /// Sliced: the unscaled border of the sprite in its pixels (left, bottom, right, top).
  std::array<float, 4> border{0, 0, 0, 0};
  bool preserveAspect = false;
  /// Corner rounding of a colour rectangle in canvas units; -1 takes the theme's.
  float cornerRadius = -1;
  void visit(FieldVisitor& v) override;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

/// Horizontal (0, 0.5, 1) and vertical-from-top (0, 0.5, 1) fractions of an anchor.
Vec2 anchorFractions(TextAnchor a);

class Text : public Graphic {
  COMPONENT(Text, Graphic)
 public:
  std::string text;
  /// Canvas units (pixels at scale 1).
  float fontSize = 24;
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// Wraps at the rectangle's width.
  bool wrap = true;
  void visit(FieldVisitor& v) override;

  /// Size of the text in canvas units, wrapped at wrapWidth when > 0.
  Vec2 preferredSize(float wrapWidth = 0) const;
  using Measurer = std::function<Vec2(const std::string& text, float fontSize, float wrapWidth)>;
  /// Installs font metrics (the drawing back-end); the default estimates from character counts.
  static void setMeasurer(Measurer m);
  static Vec2 measure(const std::string& text, float fontSize, float wrapWidth = 0);
};

}  // namespace eng
