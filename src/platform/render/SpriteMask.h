#pragma once
/// SpriteMask: the opaque pixels of a sprite (alpha above the cutoff), placed at its object, form
/// a mask for the renderers of the same sorting group whose maskInteraction asks for one (decals
/// clipped to the outline of the object they stick to). Without a sorting group above it, a mask
/// acts on every renderer of the view.
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Sprite.h"

namespace eng {

class SpriteMask : public Component {
  COMPONENT(SpriteMask, Component)
 public:
  /// Joins the scene's drawables while active and enabled.
  void onEnable();
  void onDisable();

  std::shared_ptr<Sprite> sprite;
  /// Pixels with alpha at or below this are outside the mask.
  float alphaCutoff = 0.2f;
  bool flipX = false, flipY = false;

  void visit(FieldVisitor& v) override {
    Super::visit(v);
    v("sprite", sprite);
    v("alphaCutoff", alphaCutoff);
    v("flipX", flipX);
    v("flipY", flipY);
  }
};

}  // namespace eng
