#pragma once
/// Menu icons drawn from item templates: the template's sprites, fitted into a transparent
/// 64 x 64 picture by the CPU rasteriser (so it works headless), drawn once per template and
/// kept for the run. Each icon is also registered as a named picture ("icon/" + template name)
/// so that interface images can show it.
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"

class IconCache {
 public:
  static constexpr int kIconSize = 64;
  /// The template's icon, drawn on first use; null when the template draws no sprite.
  static std::shared_ptr<eng::Sprite> iconFor(const eng::GameObject& templ);
  /// Draws the sprites of an object tree (active or not, as templates are) into a new
  /// size x size texture with a transparent background, fitted with a small margin.
  static std::shared_ptr<eng::Texture> render(const eng::GameObject& root, int size = kIconSize);
  /// The same for a w x h picture of one region of the tree (in the root's space), stretched to
  /// fill it: map thumbnails show the part of the map the camera starts on.
  static std::shared_ptr<eng::Texture> renderRegion(const eng::GameObject& root, eng::Rect region, int w, int h);
  /// Forgets the cached icons (tests).
  static void clear();
};
