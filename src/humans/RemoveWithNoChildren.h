#pragma once
/// RemoveWithNoChildren: destroys a group object once neither it nor anything under it carries
/// Properties (every item of the group is gone).
#include "platform/core/Component.h"

class RemoveWithNoChildren : public eng::Component {
  COMPONENT(RemoveWithNoChildren, eng::Component)
 public:
  void onFrame();
};
