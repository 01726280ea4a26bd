#pragma once
/// A sliding panel: moves an interface rectangle between its closed position and an open one with
/// the square root of smoothstep, on real time, and switches a list of objects on while it opens
/// and off once it rests closed. Works while the world's time is stopped.
///
/// Add it after the rectangle has its closed position: creation takes the current anchored
/// position as `startPos`.
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/gui/RectTransform.h"

class UISmoothSlide : public eng::Component {
  COMPONENT(UISmoothSlide, eng::Component)
 public:
  /// The rectangle that moves; the one on this object when unset.
  eng::Ref<eng::RectTransform> rectTransform;
  /// Closed position (anchored), taken at creation.
  eng::Vec2 startPos;
  /// Offset from the closed position to the open one.
  eng::Vec2 targetPos;
  /// End and beginning of the current slide.
  eng::Vec2 target, start;
  /// Real time at which the current slide began.
  float timeStartedLerping = 0;
  /// Duration when customLerpSpeed is set; otherwise the world's GlobalSetting::menuLerpTime.
  float lerpTime = 0.3f;
  bool customLerpSpeed = false;
  bool deactivate = false;
  std::vector<eng::Ref<eng::GameObject>> deactivateList;
  bool isMoving = false;
  /// While set, Open, Close and Toggle do nothing.
  bool hold = false;
  eng::Ref<eng::Animator> animator;
  bool toggle = true;
  eng::Ref<eng::GameObject> deactivatedObject;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void onCreate();
  void onDisable();

  /// Slides to the open position (startPos + targetPos) and switches the list on.
  void Open();
  /// Slides back to the closed position.
  void Close();
  /// Opens a panel that is closed or closing, closes one that is open or opening.
  void Toggle();

  /// True when the current destination is the closed position.
  bool closedTarget() const;
  /// The duration a slide takes now.
  float duration() const;

 private:
  eng::Routine slide();
  eng::RectTransform* rect();
  void switchList(bool on);
  void begin(eng::Vec2 to);
};
