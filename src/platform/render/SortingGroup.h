#pragma once
/// SortingGroup: the renderers of its object and descendants are sorted among themselves and
/// drawn together at the group's own place in the order (a body with its decals), and share the
/// group's sprite masks.
#include <string>

#include "platform/core/Component.h"
#include "platform/render/Sorting.h"

namespace eng {

class SortingGroup : public Component {
  COMPONENT(SortingGroup, Component)
 public:
  /// Joins the scene's drawables while active and enabled.
  void onEnable();
  void onDisable();

  std::string sortingLayer = "Default";
  int sortingOrder = 0;

  void visit(FieldVisitor& v) override {
    Super::visit(v);
    v("sortingLayer", sortingLayer);
    v("sortingOrder", sortingOrder);
  }
  /// Position of its sorting layer, back to front.
  int sortingLayerIndex() const { return SortingLayers::index(sortingLayer); }
};

}  // namespace eng
