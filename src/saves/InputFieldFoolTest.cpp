/*
 * Keeps a name field's text within the save name rules and, on confirmation, turns it into the
 * world's save name. Set filters on each change, EndSet fills in an empty name, and ApplySave runs
 * EndSet itself before reading the field.
 */
#include "saves/InputFieldFoolTest.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/gui/InputField.h"
#include "saves/SaveRecords.h"
#include "world/GlobalSetting.h"

REGISTER_COMPONENT(InputFieldFoolTest)
REGISTER_COMPONENT(SaveFileNameApply)

void InputFieldFoolTest::onCreate() {
  // The listeners hold a Ref instead of this, so a call after the component is gone does nothing.
  eng::Ref<InputFieldFoolTest> self(this);
  if (auto* f = gameObject().getComponent<eng::InputField>()) {
    f->onValueChanged.addListener([self](const std::string&) {
      if (auto* s = self.get()) s->Set();
    });
    f->onEndEdit.addListener([self](const std::string&) {
      if (auto* s = self.get()) s->EndSet();
    });
  }
}

void InputFieldFoolTest::Set() {
  auto* f = gameObject().getComponent<eng::InputField>();
  if (!f) return;
  std::string kept = saves::keepNameCharacters(f->text());
  // Written without notifying, as a notification would call Set again from inside itself.
  if (kept != f->text()) f->setTextWithoutNotify(kept);
}

void InputFieldFoolTest::EndSet() {
  auto* f = gameObject().getComponent<eng::InputField>();
  if (f && f->text().empty()) f->setTextWithoutNotify(defaultText);
}

void SaveFileNameApply::ApplySave() {
  // On the dialog itself; its confirm button sends ApplySave here.
  eng::GameObject* dialog = &gameObject();
  std::string name;
  for (InputFieldFoolTest* f : dialog->getComponentsInChildren<InputFieldFoolTest>(true)) {
    f->EndSet();
    if (auto* field = f->gameObject().getComponent<eng::InputField>()) name = field->text();
  }
  // Cleaned once more because the field filter lets the copy buffer's reserved name through;
  // cleanSaveName turns it into "Copy 1".
  GlobalSetting::saveName = saves::cleanSaveName(name);
  eng::Log::info("Save name: " + GlobalSetting::saveName);
  scene().destroy(dialog);
}
