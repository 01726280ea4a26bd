#pragma once
/// The user settings. For now only the values the world reads; the settings file, its window and
/// the mixer and post-processing it drives come with the settings subsystem.
#include "platform/core/Component.h"

class SettingsData : public eng::Component {
  COMPONENT(SettingsData, eng::Component)
 public:
  /// Most decals the world keeps at once (not stored in the file).
  float DecalsLimit = 400;

  void visit(eng::FieldVisitor& v) override {
    Super::visit(v);
    v("DecalsLimit", DecalsLimit);
  }
};
