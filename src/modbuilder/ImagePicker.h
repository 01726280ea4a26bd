#pragma once
/// ImagePicker: picks a picture from the game's own gallery (PNG files of the pictures and
/// downloads folders). A chosen picture is checked for size before it is read; a refused one
/// leaves the previous picture and shows its reason on the builder's banner.
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"

class ImagePicker : public eng::Component {
  COMPONENT(ImagePicker, eng::Component)
 public:
  /// The picture chosen.
  std::shared_ptr<eng::Sprite> localSprite;
  /// The sprite it had when it started (put back by ResetSprite()).
  std::shared_ptr<eng::Sprite> placeHolderSprite;
  /// Pixels per unit of the pictures it makes.
  float pixelsPerUnit = 100;
  /// Raised with the new picture.
  std::vector<std::function<void(const std::shared_ptr<eng::Sprite>&)>> OnImageChange;

  void visit(eng::FieldVisitor& v) override;
  void onStart();
  /// Loads the gallery file and, when it is accepted, makes it the picture; false when refused.
  bool choose(const std::filesystem::path& path);
  void ResetSprite();
};
