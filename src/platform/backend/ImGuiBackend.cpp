#include "platform/backend/ImGuiBackend.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstring>

#include "platform/backend/Window.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/gui/GuiService.h"
#include "platform/input/Input.h"

namespace eng::backend {
namespace {

bool isKeyboardEvent(const SDL_Event& e) {
  return e.type == SDL_KEYDOWN || e.type == SDL_TEXTINPUT || e.type == SDL_TEXTEDITING;
}

// Drawable pixels per window point (2 on a high-density screen).
float framebufferScale(SDL_Window* w) {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(w, &ww, &wh);
  SDL_GL_GetDrawableSize(w, &dw, &dh);
  return ww > 0 && dw > 0 ? float(dw) / float(ww) : 1.f;
}

}  // namespace

ImGuiBackend::~ImGuiBackend() { shutdown(); }

bool ImGuiBackend::init(Window& window, int eventPriority) {
  if (ready_) return true;
  if (!window.isOpen()) {
    Log::error("The interface needs an open window");
    return false;
  }
  window_ = &window;
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // window layout is not kept between runs
  io.ConfigFlags |= ImGuiConfigFlags_IsTouchScreen;
  ImGui_ImplSDL2_InitForOpenGL(window.sdl(), window.glContext());
  ImGui_ImplOpenGL3_Init("#version 330");
  float fb = framebufferScale(window.sdl());
  if (!fonts_.load(*io.Fonts, fb)) Log::warn("DejaVu Sans not found; the interface uses ImGui's built-in font");
  io.FontGlobalScale = 1.f / fb;  // fonts are rasterised in framebuffer pixels
  io.Fonts->Build();
  installTextMeasurer(fonts_);
  SDL_StartTextInput();
  window.addEventHandler(eventPriority, [](const SDL_Event& e) {
    ImGui_ImplSDL2_ProcessEvent(&e);
    // While ImGui edits text the game must not also act on the keys; key-ups always pass so no
    // key stays held.
    const ImGuiIO& io = ImGui::GetIO();
    return isKeyboardEvent(e) && (io.WantTextInput || io.WantCaptureKeyboard);
  });
  GuiService::setRenderer(this);
  ready_ = true;
  return true;
}

void ImGuiBackend::shutdown() {
  if (!ready_) return;
  if (GuiService::renderer() == this) GuiService::setRenderer(nullptr);
  Input::setKeyboardCaptured(this, false);
  Text::setMeasurer(nullptr);
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  ready_ = false;
  window_ = nullptr;
}

void ImGuiBackend::feedTouches() {
  // The first finger that is not the mouse itself drives ImGui's pointer.
  ImGuiIO& io = ImGui::GetIO();
  float fb = framebufferScale(window_->sdl());
  float h = float(Screen::height());
  for (const Touch& t : Input::touches()) {
    if (t.source != TouchSource::Screen && t.source != TouchSource::Script) continue;
    io.MousePos = ImVec2(t.position.x / fb, (h - t.position.y) / fb);
    bool down = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    io.MouseDown[0] = down;
    touchDown_ = down;
    return;
  }
  if (touchDown_) {  // the finger vanished without a lift this frame
    io.MouseDown[0] = false;
    touchDown_ = false;
  }
}

void ImGuiBackend::updateScale(GuiService& gui) {
  int h = Screen::height();
  float fb = framebufferScale(window_->sdl());
  // ImGui's own windows grow with the window from a 720-pixel-high design
  float scale = std::clamp(float(h) / 720.f, 0.75f, 3.f) / fb;
  if (scale != styleScale_) {
    applyTheme(ImGui::GetStyle(), gui.theme(), scale);
    styleScale_ = scale;
  }
  if (h != lastH_) {
    ImGui::GetIO().FontDefault = fonts_.pick(gui.theme().debugFontPx * scale * fb);
    if (ImFont* f = ImGui::GetIO().FontDefault)
      ImGui::GetIO().FontGlobalScale = gui.theme().debugFontPx * scale / f->FontSize;
    lastH_ = h;
  }
  drawer_.setScreen(float(h), fb);
}

void ImGuiBackend::collectBlockers(GuiService& gui) {
  std::vector<Rect> rects;
  ImGuiContext* g = ImGui::GetCurrentContext();
  float fb = framebufferScale(window_->sdl());
  float h = float(Screen::height());
  for (ImGuiWindow* w : g->Windows) {
    if (!w->Active || w->Hidden || (w->Flags & ImGuiWindowFlags_ChildWindow)) continue;
    if (std::strcmp(w->Name, ImGuiDrawer::editorWindowName()) == 0) continue;
    rects.push_back({w->Pos.x * fb, h - (w->Pos.y + w->Size.y) * fb, w->Size.x * fb, w->Size.y * fb});
  }
  gui.setForeignBlockers(std::move(rects));
}

void ImGuiBackend::renderFrame(GuiService& gui) {
  if (!ready_) return;
  updateScale(gui);
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  feedTouches();
  ImGui::NewFrame();
  drawer_.draw(gui.buildDrawList(), gui, fonts_);
  gui.drawDebugWindows();
  // Any of ImGui's text entries that is active now keeps the keys from the game from the next
  // frame on; io.WantTextInput only follows a frame later, after the next events have passed.
  Input::setKeyboardCaptured(this, ImGui::GetCurrentContext()->WantTextInputNextFrame == 1);
  ImGui::Render();
  collectBlockers(gui);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace eng::backend
