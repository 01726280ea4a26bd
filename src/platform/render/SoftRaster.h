#pragma once
/// CPU rasteriser: draws a DrawList into a texture with the same shading as the GL path, point
/// sampling, alpha and additive blending and stencil masks; unlit and without post effects.
/// Used for the 64 x 64 icons, so they work headless.
#include "platform/render/DrawList.h"
#include "platform/render/Texture.h"

namespace eng {

class SoftRaster {
 public:
  /// Draws every batch of the list into target, first clearing it to transparent when asked.
  /// The list should be built for the target's size.
  static void draw(const DrawList& list, Texture& target, bool clear = true);
};

}  // namespace eng
