#include "saves/InputFieldFoolTest.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/gui/InputField.h"
#include "world/GlobalSetting.h"

REGISTER_COMPONENT(InputFieldFoolTest)
REGISTER_COMPONENT(SaveFileNameApply)

std::string InputFieldFoolTest::filterName(const std::string& typed) {
  std::string out;
  for (char ch : typed) {
    bool keep = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == ' ';
    if (keep) out += ch;
    if (out.size() == 20) break;
  }
  return out;
}

void InputFieldFoolTest::onCreate() {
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
  std::string kept = filterName(f->text());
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
  GlobalSetting::saveName = InputFieldFoolTest::filterName(name);
  if (GlobalSetting::saveName.empty()) GlobalSetting::saveName = "Untitled";
  eng::Log::info("Save name: " + GlobalSetting::saveName);
  scene().destroy(dialog);
}
