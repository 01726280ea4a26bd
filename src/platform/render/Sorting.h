#pragma once
/// Sorting layers, back to front: "Background", "Default", "Foreground", "Effects", "UI".
/// Draw order: layer, then sorting order, then depth (larger z is farther and drawn first),
/// then tree order. Everything below "UI" is lit and post-processed; "UI" is drawn on top, unlit.
#include <string>
#include <string_view>
#include "platform/render/EnumFields.h"

namespace eng {

class SortingLayers {
 public:
  static constexpr int kCount = 5;
  static constexpr int kUI = 4;
  /// Index of a layer name (0 = back); unknown names count as "Default".
  static int index(std::string_view name) {
    for (int i = 0; i < kCount; ++i)
      if (name == names()[i]) return i;
    return 1;
  }
  /// True for one of the layer names.
  static bool known(std::string_view name) {
    for (int i = 0; i < kCount; ++i)
      if (name == names()[i]) return true;
    return false;
  }
  /// The name of layer i ("Default" outside the range).
  static const char* name(int i) { return names()[i < 0 || i >= kCount ? 1 : i]; }

 private:
  static const char* const* names() {
    static const char* const n[kCount] = {"Background", "Default", "Foreground", "Effects", "UI"};
    return n;
  }
};

/// Where a renderer shows relative to the sprite masks of its sorting group.
enum class MaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };
ENG_NAMED_ENUM_FIELD(MaskInteraction, "None", "VisibleInsideMask", "VisibleOutsideMask")

}  // namespace eng
