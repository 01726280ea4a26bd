/*
 * Keeps recent log lines in a bounded queue and draws them above a command line. A typed line goes
 * from draw through submit into pending_, and onFrame logs and runs it. Drawing also tracks
 * whether the command line holds the keyboard, so each way of hiding the window has to give the
 * keyboard back.
 */
#include "ui/ConsoleWindow.h"

#include <imgui.h>

#include <cstring>

#include "platform/core/Console.h"
#include "platform/core/Scene.h"
#include "platform/gui/GuiService.h"
#include "platform/input/Input.h"

REGISTER_COMPONENT(ConsoleWindow)

void ConsoleWindow::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("visible", visible);
  v("maxLines", maxLines);
}

void ConsoleWindow::onEnable() {
  eng::Ref<ConsoleWindow> self(this);
  subscription_ = eng::Log::subscribe([self](eng::LogType t, const std::string& m) {
    ConsoleWindow* w = self.get();
    if (!w) return;
    w->lines_.emplace_back(t, m);
    while (int(w->lines_.size()) > std::max(w->maxLines, 1)) w->lines_.pop_front();
    // Only a note for draw, since scrolling is possible only while the log area is being built.
    w->scrollDown_ = true;
  });
  window_ = scene().service<eng::GuiService>().addDebugWindow([self] {
    if (ConsoleWindow* w = self.get()) w->draw();
  });
}

void ConsoleWindow::onDisable() {
  if (subscription_) eng::Log::unsubscribe(subscription_);
  subscription_ = 0;
  if (window_)
    if (auto* gui = scene().findService<eng::GuiService>()) gui->removeDebugWindow(window_);
  window_ = 0;
  // draw no longer runs once disabled, so the keyboard would stay captured if it were not released
  // here.
  if (capturing_) eng::Input::setKeyboardCaptured(this, false);
  capturing_ = false;
}

void ConsoleWindow::Toggle() {
  visible = !visible;
  focusInput_ = visible;
}

void ConsoleWindow::submit(const std::string& line) { pending_.push_back(line); }

void ConsoleWindow::onFrame() {
  // Read even while the window's line has the keyboard, so the same key closes it.
  if (eng::Input::rawKeyDown(eng::Key::Backquote)) Toggle();
  // The queue is emptied before anything runs: a command that submits another line must not change
  // the list being looped over, and the new line waits for a later frame.
  auto run = std::move(pending_);
  pending_.clear();
  for (auto& line : run) {
    eng::Log::info("> " + line);
    eng::Console::run(line);
  }
}

void ConsoleWindow::draw() {
  if (!visible) {
    // The command line is not drawn while hidden and cannot report losing focus, so its capture
    // ends here; this also covers the title bar's close button.
    if (capturing_) eng::Input::setKeyboardCaptured(this, false);
    capturing_ = false;
    return;
  }
  ImGui::SetNextWindowSize(ImVec2(720, 380), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowPos(ImVec2(40, 40), ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Console  (` to close)", &visible)) {
    // A negative child height means "leave this much free", here room for the separator and the
    // command line.
    float footer = ImGui::GetStyle().ItemSpacing.y + ImGui::GetFrameHeightWithSpacing();
    ImGui::BeginChild("log", ImVec2(0, -footer), false, ImGuiWindowFlags_HorizontalScrollbar);
    for (auto& [type, text] : lines_) {
      ImVec4 c = type == eng::LogType::Log ? ImVec4(0.92f, 0.92f, 0.88f, 1)
                 : type == eng::LogType::Warning ? ImVec4(1.f, 0.8f, 0.35f, 1)
                                                 : ImVec4(1.f, 0.45f, 0.4f, 1);
      ImGui::PushStyleColor(ImGuiCol_Text, c);
      ImGui::TextUnformatted(text.c_str());
      ImGui::PopStyleColor();
    }
    // Placed after the last line so that this line lands at the bottom. It happens only when a
    // line has arrived, so scrolling back is otherwise left undisturbed.
    if (scrollDown_) ImGui::SetScrollHereY(1.0f);
    scrollDown_ = false;
    ImGui::EndChild();
    ImGui::Separator();
    // Applies to the next widget, so nothing may come between this and the command line.
    if (focusInput_) ImGui::SetKeyboardFocusHere();
    focusInput_ = false;
    ImGui::PushItemWidth(-1);
    if (ImGui::InputText("##command", buffer_, sizeof buffer_, ImGuiInputTextFlags_EnterReturnsTrue)) {
      std::string line = buffer_;
      // The key that opens the window may have typed itself into the line.
      std::erase(line, '`');
      if (!line.empty()) submit(line);
      buffer_[0] = 0;
      // Enter takes the focus off the line; asking for it again lets the next command be typed at
      // once.
      focusInput_ = true;
    }
    ImGui::PopItemWidth();
    // Refers to the last widget submitted, so it must directly follow the command line.
    bool typing = ImGui::IsItemActive();
    if (typing != capturing_) eng::Input::setKeyboardCaptured(this, typing);
    capturing_ = typing;
  }
  ImGui::End();
}
