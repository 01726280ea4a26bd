#pragma once
/// A rising notice: a line of text that climbs and fades out over about four seconds of real time,
/// then removes itself. The mod loader makes one per corrupted file and, through
/// LogMessage::corruptedFile, moves the older ones up by the newest one's height.
#include "platform/core/Component.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/UiEvent.h"

class LogMessage : public eng::Component {
  COMPONENT(LogMessage, eng::Component)
 public:
  LogMessage() = default;
  LogMessage(const LogMessage& o);
  ~LogMessage() override;
  eng::Ref<eng::RectTransform> rectTransform;
  eng::Ref<eng::Text> text;
  /// Height climbed per rise step (canvas units) and alpha lost per step; a step every 0.02 s of
  /// real time.
  static constexpr float kRise = 0.3f, kFade = 0.005f, kStepSeconds = 0.02f;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t) { t.message("AddPosition", &LogMessage::AddPosition); }
  void onCreate();
  void onDestroy();

  /// Moves the notice up by addition canvas units.
  void AddPosition(float addition);

  /// The mod loader's corrupted-file event: its argument is the height of the newest notice. Every
  /// live notice listens from its creation until it goes.
  static eng::Callbacks<float>& corruptedFile();

 private:
  eng::Routine rise();
  int listener_ = 0;
};
