/*
 * Writes a message to a label, opens the sliding panel that carries it and starts a timed close.
 * The label and panel are handled separately, so either may be absent.
 */
#include "ui/ShowDebugText.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

REGISTER_COMPONENT(ShowDebugText)

void ShowDebugText::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("uiSmoothSlide", uiSmoothSlide);
  v("textMesh", textMesh);
  v("defaultColor", defaultColor);
}

void ShowDebugText::describe(eng::TypeInfo& t) {
  // Log is overloaded, so the cast picks the version that takes only text.
  t.message("Log", static_cast<void (ShowDebugText::*)(const std::string&)>(&ShowDebugText::Log));
}

void ShowDebugText::onCreate() {
  if (!uiSmoothSlide) uiSmoothSlide = gameObject().getComponent<UISmoothSlide>();
  if (!textMesh) textMesh = gameObject().getComponentInChildren<eng::Text>(true);
  // Read before any message recolours the label, so a plain Log after a coloured one returns to
  // this colour.
  if (auto* t = textMesh.get()) defaultColor = t->color;
}

void ShowDebugText::Log(const std::string& text) { Log(text, defaultColor); }

void ShowDebugText::Log(const std::string& text, eng::Color color) {
  if (auto* t = textMesh.get()) {
    t->color = color;
    t->text = text;
  }
  if (auto* s = uiSmoothSlide.get()) s->Open();
  startRoutine(closeLater());
}

eng::Routine ShowDebugText::closeLater() {
  co_await eng::waitRealSeconds(kShowSeconds);
  // Looked up again after the wait, as the panel may have gone meanwhile.
  if (auto* s = uiSmoothSlide.get()) s->Close();
}

ShowDebugText* ShowDebugText::find(eng::Scene& scene) { return scene.findObjectOfType<ShowDebugText>(); }
