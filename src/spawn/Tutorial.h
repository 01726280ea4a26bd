#pragma once
/// Hint panels (one-time tutorials) that grow in and shrink away.
#include "platform/core/Component.h"
#include "spawn/SpawnUtil.h"

class Tutorial : public eng::Component {
  COMPONENT(Tutorial, eng::Component)
 public:
  /// Seconds of real time to grow or shrink.
  float lerpTime = 0.25f;
  float startScale = 0, targetScale = 1, startTime = 0;
  bool isClosing = false;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t) { t.message("Close", &Tutorial::Close); }
  void onCreate();
  void onFrame();
  /// Shrinks the hint away (with the interface click), once.
  void Close();
};
