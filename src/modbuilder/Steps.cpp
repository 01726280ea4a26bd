/*
 * Lays out the step buttons as a wrapping grid, choosing the list by the global object mode. The
 * mode is read only when SetSteps runs, so a change of mode shows after the next call.
 */
#include "modbuilder/Steps.h"

#include "modbuilder/ModMenuGlobalSettings.h"
#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/Selectable.h"
#include "spawn/SpawnUi.h"

using namespace eng;

void Steps::describe(TypeInfo& t) { t.message("SetSteps", &Steps::SetSteps); }

void Steps::onStart() {
  // Skips the build when SetSteps has already run before the start.
  if (builtMode < 0) SetSteps();
}

void Steps::SetSteps() {
  for (auto& b : buttons)
    if (GameObject* o = b.get()) scene().destroy(o);
  buttons.clear();
  int mode = ModMenuGlobalSettings::objectMode == 1 ? 1 : 0;
  builtMode = mode;
  const std::vector<Step>& list = mode == 1 ? humanSteps : objectSteps;
  // Left to right from the top-left corner, in as many rows as the bar's width needs.
  float width = 0;
  if (auto* r = gameObject().getComponent<RectTransform>()) width = r->sizeDelta().x;
  // The last button in a row needs no gap, hence the added gap: a width of 700 gives 708 / 138, so
  // 5 buttons. At least 1 is kept, since perRow is a divisor below.
  int perRow = std::max(1, int((width + gap) / (buttonWidth + gap)));
  for (size_t i = 0; i < list.size(); ++i) {
    const Step& s = list[i];
    // With 5 per row, i = 7 is column 2 of row 1: x = 276, y = -50, negative because rows go down
    // from the top.
    Vec2 at{float(int(i) % perRow) * (buttonWidth + gap), -float(int(i) / perRow) * (buttonHeight + gap)};
    Button& b = spawn::ui::textButton(scene(), gameObject(), s.name, s.label, {0, 1}, {0, 1}, at,
                                      {buttonWidth, buttonHeight}, s.accent ? spawn::ui::kAccentDim : spawn::ui::kTile,
                                      19);
    if (s.action) b.onClick.addListener(s.action);
    buttons.push_back(&b.gameObject());
  }
}

REGISTER_COMPONENT(Steps)
