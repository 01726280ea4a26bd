#pragma once
/// The banner: shows one line of text on its sliding panel and slides it away four seconds of real
/// time later. Every call starts its own wait; the first wait to end closes the banner.
#include <string>

#include "platform/core/Component.h"
#include "platform/gui/Graphic.h"
#include "ui/UISmoothSlide.h"

class ShowDebugText : public eng::Component {
  COMPONENT(ShowDebugText, eng::Component)
 public:
  /// The panel and the label; when unset, the panel on this object and the first label at or under it.
  eng::Ref<UISmoothSlide> uiSmoothSlide;
  eng::Ref<eng::Text> textMesh;
  /// The label's colour when the banner was created.
  eng::Color defaultColor = eng::Color::white();
  /// Real seconds a banner stays.
  static constexpr float kShowSeconds = 4.f;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void onCreate();

  /// Shows text in the default colour.
  void Log(const std::string& text);
  /// Shows text in a colour.
  void Log(const std::string& text, eng::Color color);
  /// The banner on screen, for code that only has the scene (null when there is none).
  static ShowDebugText* find(eng::Scene& scene);

 private:
  eng::Routine closeLater();
};
