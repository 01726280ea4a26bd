/*
 * Collects log messages into one bounded string and draws it as a read-only overlay. onEnable
 * hooks onLog to the log stream and draw to the debug windows, and onDisable undoes both. A copy
 * takes the text and settings but not the two ids, so it makes its own subscriptions.
 */
#include "ui/ConsoleToGUI.h"

#include <imgui.h>

#include "platform/core/Scene.h"
#include "platform/gui/GuiService.h"
#include "platform/input/Input.h"
#include "platform/io/LogFile.h"

REGISTER_COMPONENT(ConsoleToGUI)

ConsoleToGUI::ConsoleToGUI(const ConsoleToGUI& o)
    : Component(o), myLog(o.myLog), filename(o.filename), doShow(o.doShow), kChars(o.kChars) {}

void ConsoleToGUI::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("myLog", myLog);
  v("filename", filename);
  v("doShow", doShow);
  v("kChars", kChars);
}

std::string keepTail(const std::string& text, size_t n) {
  if (text.size() <= n) return text;
  // Counts bytes, then skips continuation bytes, so the result can be shorter than n: a three-byte
  // text ending in a two-byte letter, cut to 1, gives an empty string.
  size_t from = text.size() - n;
  while (from < text.size() && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80) ++from;
  return text.substr(from);
}

void ConsoleToGUI::onEnable() {
  // Enabling twice must not subscribe twice, or each message would be added two times.
  if (subscription_) return;
  eng::Ref<ConsoleToGUI> self(this);
  subscription_ = eng::Log::subscribe([self](eng::LogType t, const std::string& m) {
    if (auto* c = self.get()) c->onLog(t, m);
  });
  window_ = scene().service<eng::GuiService>().addDebugWindow([self] {
    if (auto* c = self.get()) c->draw();
  });
}

void ConsoleToGUI::onDisable() {
  if (subscription_) eng::Log::unsubscribe(subscription_);
  subscription_ = 0;
  if (window_)
    if (auto* gui = scene().findService<eng::GuiService>()) gui->removeDebugWindow(window_);
  window_ = 0;
}

void ConsoleToGUI::Toggle() { doShow = !doShow; }

void ConsoleToGUI::onLog(eng::LogType type, const std::string& message) {
  // The type name heads the whole text, as the console always showed it.
  std::string text = std::string(eng::Log::typeName(type)) + " :: " + myLog + "\n" + message;
  // A negative kChars would turn into a huge size_t and keep everything, so zero or less empties
  // the text instead.
  myLog = keepTail(text, kChars > 0 ? size_t(kChars) : 0);
  // The log file itself is written by LogFile (capped in size and count); a run without one keeps
  // the console on screen only.
  if (filename.empty()) filename = eng::LogFile::currentPath().string();
}

void ConsoleToGUI::onFrame() {
  if (eng::Input::touchCount() == 2) doShow = false;
}

eng::Rect ConsoleToGUI::screenArea(int w, int h) {
  // Each axis scales on its own: a 600 x 400 screen gives factors of 0.5 and the area (5, 5, 540,
  // 370).
  float sx = float(w) / 1200.f, sy = float(h) / 800.f;
  return {10 * sx, 10 * sy, 1080 * sx, 740 * sy};
}

void ConsoleToGUI::draw() {
  if (!doShow) return;
  ImVec2 display = ImGui::GetIO().DisplaySize;
  eng::Rect r = screenArea(int(display.x), int(display.y));
  ImGui::SetNextWindowPos(ImVec2(r.x, r.y));
  ImGui::SetNextWindowSize(ImVec2(r.w, r.h));
  ImGui::SetNextWindowBgAlpha(0.55f);
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing;
  if (ImGui::Begin("##logconsole", nullptr, flags)) {
    // Read-only, so the text can be scrolled and copied but not edited.
    ImGui::InputTextMultiline("##log", myLog.data(), myLog.size() + 1, ImVec2(-1, -1), ImGuiInputTextFlags_ReadOnly);
  }
  // ImGui wants End after each Begin, even one that returned false, so it stays outside the if.
  ImGui::End();
}
