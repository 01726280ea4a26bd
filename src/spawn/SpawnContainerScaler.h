#pragma once
/// Page filling of the spawn menu: a page shorter than the menu gets a blank filler so that it
/// fills the view, and a page's content stays top-aligned.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/gui/UiEvent.h"
#include "spawn/SpawnUtil.h"

/// On each tab page.
class SpawnContainerScaler : public eng::Component {
  COMPONENT(SpawnContainerScaler, eng::Component)
 public:
  /// The filler template.
  eng::Ref<eng::GameObject> empty;
  /// The filler made last.
  eng::Ref<eng::GameObject> filler;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t) { t.message("ResolveScale", &SpawnContainerScaler::ResolveScale); }
  void onEnable();
  /// Fills the page again, 0.03 s of real time later (once per enabling).
  void ResolveScale();

 private:
  eng::Routine resolve();
  struct Once {
    bool done = false, pending = false;
    Once() = default;
    Once(const Once&) {}
    Once& operator=(const Once&) { return *this; }
  } once_;
};

/// Asks every page under the root to fill itself again.
class SpawnContainerScalerTrigger : public eng::Component {
  COMPONENT(SpawnContainerScalerTrigger, eng::Component)
 public:
  static void describe(eng::TypeInfo& t) { t.message("Send", &SpawnContainerScalerTrigger::Send); }
  void Send();
};
