#pragma once
/// Dear ImGui with the window: its SDL2 and OpenGL3 back-ends, DejaVu fonts scaled to the window,
/// the touch theme, and the interface renderer that draws every canvas and then the debug windows.
/// Touches reach ImGui as its mouse (the first screen or scripted finger), so debug windows and
/// text fields work by touch too.
#include "platform/backend/ImGuiDraw.h"
#include "platform/gui/GuiDraw.h"

namespace eng::backend {

class Window;

class ImGuiBackend : public GuiRenderer {
 public:
  ImGuiBackend() = default;
  ~ImGuiBackend() override;
  ImGuiBackend(const ImGuiBackend&) = delete;
  ImGuiBackend& operator=(const ImGuiBackend&) = delete;

  /// Creates the ImGui context for the open window (ImGui_ImplSDL2_InitForOpenGL,
  /// ImGui_ImplOpenGL3_Init("#version 330")), loads the fonts, applies the theme, registers its
  /// event handler (priority 0, before input) and becomes the interface renderer. False when the
  /// window is not open.
  bool init(Window& window, int eventPriority = 0);
  /// Undoes init (also done by the destructor).
  void shutdown();
  bool initialized() const { return ready_; }

  void renderFrame(GuiService& gui) override;
  bool editsText() const override { return true; }

 private:
  void feedTouches();
  void updateScale(GuiService& gui);
  void collectBlockers(GuiService& gui);
  Window* window_ = nullptr;
  ImGuiFonts fonts_;
  ImGuiDrawer drawer_;
  bool ready_ = false;
  bool touchDown_ = false;
  float styleScale_ = 0;
  int lastH_ = 0;
};

}  // namespace eng::backend
