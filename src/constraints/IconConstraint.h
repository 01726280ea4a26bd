#pragma once
/// IconConstraint: shows the constraint tool's current kind on its button: the kind's icon and,
/// when a label is set, its name.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class ConstraintController;
namespace eng {
class Text;
class UiImage;
}  // namespace eng

class IconConstraint : public eng::Component {
  COMPONENT(IconConstraint, eng::Component)
 public:
  eng::Ref<ConstraintController> controller;
  /// Sprite names by kind (14: kinds 0 to 13).
  std::vector<std::string> icons;
  /// Kind names by kind, shown under the icon.
  std::vector<std::string> names;
  eng::Ref<eng::UiImage> image;
  eng::Ref<eng::Text> label;

  void visit(eng::FieldVisitor& v) override;
  void onFrame();
};
