#pragma once
/// The settings window: a button that opens a panel of sliders (interface, ambient and effects
/// volume, slow motion, interface scale, zoom sensitivity) and switches (gore, bloom, vignette,
/// mute, chain reaction, camera shake), with Reset hints and Close. The controls are the
/// settings' own (SettingsData's sliders and toggles): changes apply at once and Close writes the
/// settings file.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class SettingsData;

/// Shows one page of the settings window at a time.
class ChangeSettingsWindow : public eng::Component {
  COMPONENT(ChangeSettingsWindow, eng::Component)
 public:
  std::vector<eng::Ref<eng::GameObject>> windows;
  void visit(eng::FieldVisitor& v) override {
    Super::visit(v);
    v("windows", windows);
  }
  /// Hides every page, then shows page index (none when out of range).
  void ChangeWindow(int index);
};

namespace saves {
/// Builds the window (closed) and its open button under a screen canvas, for the settings given.
/// Returns the window.
eng::GameObject& buildSettingsWindow(eng::Scene& scene, eng::GameObject& canvas, SettingsData& settings,
                                     eng::Vec2 buttonAnchor = {1, 1}, eng::Vec2 buttonPos = {-272, -12});
}  // namespace saves
