#pragma once
/// Draws the interface's shapes through Dear ImGui's draw lists, and the touch theme for ImGui's
/// own windows. Needs only an ImGui context (no window or GL), so it also runs in tests.
#include <string>
#include <utility>
#include <vector>

#include "platform/gui/GuiDraw.h"

struct ImDrawList;
struct ImFont;
struct ImFontAtlas;
struct ImGuiStyle;

namespace eng {
class GuiService;
}

namespace eng::backend {

/// DejaVu Sans at a few sizes; text is drawn with the nearest one scaled to the exact size.
class ImGuiFonts {
 public:
  /// Adds the sizes (in framebuffer pixels) to the atlas; falls back to ImGui's own font when the
  /// file is missing. Call before the atlas is built.
  bool load(ImFontAtlas& atlas, float fbScale, const std::string& path = defaultPath());
  /// The smallest loaded font at least px big (the largest when none is).
  ImFont* pick(float px) const;
  bool empty() const { return fonts_.empty(); }
  static std::string defaultPath();

 private:
  std::vector<std::pair<float, ImFont*>> fonts_;
  float fbScale_ = 1;
};

/// Colours, rounding and touch-sized spacing for ImGui windows; scale grows with the window.
void applyTheme(ImGuiStyle& style, const GuiTheme& theme, float scale);

/// Makes Text measure with the fonts (layout of labels, content size fitters).
void installTextMeasurer(const ImGuiFonts& fonts);

class ImGuiDrawer {
 public:
  /// Screen height and framebuffer scale convert bottom-left pixels to ImGui points.
  void setScreen(float heightPx, float fbScale) {
    screenH_ = heightPx;
    fb_ = fbScale;
  }
  /// Draws the shapes into the background list of the current ImGui frame; a focused text field
  /// gets an ImGui text editor at its place. Call between ImGui::NewFrame and ImGui::Render.
  void draw(const std::vector<GuiDrawCmd>& cmds, GuiService& gui, const ImGuiFonts& fonts);
  /// Name of the editor's window (left out of the blockers).
  static const char* editorWindowName() { return "##ui-field-editor"; }

 private:
  void drawEditor(const GuiDrawCmd& c, const ImGuiFonts& fonts);
  void drawText(ImDrawList* dl, const GuiDrawCmd& c, const ImGuiFonts& fonts) const;
  float screenH_ = 720, fb_ = 1;
  const InputField* editing_ = nullptr;
};

}  // namespace eng::backend
