#pragma once
/// The resize marker: an interface square that grows around an object on the screen, follows it
/// (turning its first child with the object) and shrinks away when asked or when the object is
/// gone, then removes itself. Runs on real time.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class SetUIObjectPos : public eng::Component {
  COMPONENT(SetUIObjectPos, eng::Component)
 public:
  /// The object followed.
  eng::Ref<eng::GameObject> trgObject;
  float lerpTime = 0.2f;
  /// Set to make the marker shrink away.
  bool isDetroying = false;
  /// Size aimed at, where the current size animation began, and when.
  float target = 1000;
  float start = 0;
  float timeStartedLerping = 0;

  void visit(eng::FieldVisitor& v) override;
  void onCreate();
  void onFrame();
};
