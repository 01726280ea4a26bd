/*
 * Replays the interface's draw commands, in list order, into ImGui's background list, and lays a
 * real ImGui text box over the field being edited. Commands are in framebuffer pixels with y
 * upwards; they are divided by fb_ and flipped against screenH_, so both must be current before
 * drawing. The fonts are loaded first, and the text measurer and the drawing choose from them by
 * the same rule, so layout and picture agree. Drawing has to happen between ImGui's NewFrame and
 * Render.
 */
#include "platform/backend/ImGuiDraw.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <fstream>

#include "platform/core/GameObject.h"
#include "platform/gui/GuiService.h"
#include "platform/gui/InputField.h"

namespace eng::backend {
namespace {

ImU32 toU32(Color c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }
ImVec4 toV4(Color c) { return ImVec4(c.r, c.g, c.b, c.a); }
ImVec4 toV4(Color c, float a) { return ImVec4(c.r, c.g, c.b, a); }

// Corners run lower left, upper left, upper right, lower right, so this asks for a vertical left
// edge and a horizontal lower edge. A mirrored quad passes; one turned by 90 degrees does not.
bool axisAligned(const std::array<Vec2, 4>& q) {
  return std::fabs(q[0].x - q[1].x) < 0.01f && std::fabs(q[0].y - q[3].y) < 0.01f;
}

// Glyphs: Latin-1, punctuation, arrows and geometric shapes (the interface's ▲ ▼ ● marks).
const ImWchar* glyphRanges() {
  // Inclusive pairs ended by 0. The array is static because ImGui keeps the pointer until the
  // atlas is built.
  static const ImWchar r[] = {0x0020, 0x00FF, 0x2010, 0x205E, 0x2190, 0x21FF, 0x25A0, 0x25FF, 0};
  return r;
}

// ImGui calls this for each typed character; returning 1 drops it. validate may replace the
// character or refuse it with 0. Values above 0xFFFF are dropped because a 16-bit ImWchar would
// cut 0x1F600 down to 0xF600, a different character.
int filterChar(ImGuiInputTextCallbackData* d) {
  if (d->EventFlag != ImGuiInputTextFlags_CallbackCharFilter) return 0;
  auto* f = static_cast<InputField*>(d->UserData);
  if (!f->hasRoom()) return 1;
  char32_t r = f->validate(f->text(), utf8Length(f->text()), char32_t(d->EventChar));
  if (r == 0 || r > 0xFFFF) return 1;
  d->EventChar = ImWchar(r);
  return 0;
}

}  // namespace

std::string ImGuiFonts::defaultPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

// Adds fonts to the atlas, which owns them, and leaves building it to the caller. False does not
// mean there is no font: with the file missing, the built-in one is registered and pick still
// works.
bool ImGuiFonts::load(ImFontAtlas& atlas, float fbScale, const std::string& path) {
  fonts_.clear();
  fbScale_ = fbScale > 0 ? fbScale : 1;
  bool exists = std::ifstream(path).good();
  // Checked beforehand because ImGui asserts when it cannot open a font file.
  if (!exists) {
    ImFontConfig cfg;
    cfg.SizePixels = 13 * fbScale_;
    ImFont* f = atlas.AddFontDefault(&cfg);
    fonts_.emplace_back(cfg.SizePixels, f);
    return false;
  }
  // Keep these sizes ascending, since pick takes the first that is large enough. At fbScale 2 they
  // become 32, 48, 72 and 112 pixels.
  for (float px : {16.f, 24.f, 36.f, 56.f}) {
    ImFontConfig cfg;
    cfg.OversampleH = 2;
    cfg.OversampleV = 1;
    float size = px * fbScale_;
    if (ImFont* f = atlas.AddFontFromFileTTF(path.c_str(), size, &cfg, glyphRanges())) fonts_.emplace_back(size, f);
  }
  return !fonts_.empty();
}

// Prefers shrinking a larger font to enlarging a smaller one, which would blur. At scale 1, a
// request for 20 gets the 24 font, and 60 gets the largest, 56. Null only when nothing was loaded.
ImFont* ImGuiFonts::pick(float px) const {
  if (fonts_.empty()) return nullptr;
  for (auto& [size, f] : fonts_)
    if (size >= px) return f;
  return fonts_.back().second;
}

void applyTheme(ImGuiStyle& style, const GuiTheme& t, float scale) {
  // Start from defaults, because ScaleAllSizes multiplies whatever is there: without the reset,
  // fields not set below would grow again on each call.
  style = ImGuiStyle();
  style.WindowRounding = t.rounding;
  style.ChildRounding = t.rounding;
  style.PopupRounding = t.rounding;
  style.FrameRounding = t.rounding * 0.7f;
  style.GrabRounding = t.rounding * 0.6f;
  style.ScrollbarRounding = t.rounding;
  style.TabRounding = t.rounding * 0.7f;
  style.WindowPadding = ImVec2(14, 12);
  style.FramePadding = ImVec2(12, 10);
  style.ItemSpacing = ImVec2(10, 10);
  style.ItemInnerSpacing = ImVec2(8, 8);
  // fingers are blunter than pointers: react a little around every control
  style.TouchExtraPadding = ImVec2(4, 4);
  style.ScrollbarSize = 22;
  style.GrabMinSize = 22;
  style.WindowBorderSize = 0;
  style.FrameBorderSize = 0;
  style.PopupBorderSize = 0;
  style.WindowTitleAlign = ImVec2(0.02f, 0.5f);
  ImVec4* c = style.Colors;
  Color title{t.panel.r * 0.7f, t.panel.g * 0.7f, t.panel.b * 0.7f, 0.95f};
  c[ImGuiCol_Text] = toV4(t.text);
  c[ImGuiCol_TextDisabled] = toV4(t.textDim);
  c[ImGuiCol_WindowBg] = toV4(t.panel);
  c[ImGuiCol_ChildBg] = ImVec4(0, 0, 0, 0);
  c[ImGuiCol_PopupBg] = toV4(t.panel, 0.97f);
  c[ImGuiCol_Border] = toV4(t.border);
  c[ImGuiCol_FrameBg] = toV4(t.frame);
  c[ImGuiCol_FrameBgHovered] = toV4(t.frameHover);
  c[ImGuiCol_FrameBgActive] = toV4(t.framePressed);
  c[ImGuiCol_TitleBg] = toV4(title);
  c[ImGuiCol_TitleBgActive] = toV4(t.framePressed);
  c[ImGuiCol_TitleBgCollapsed] = toV4(title, 0.7f);
  c[ImGuiCol_MenuBarBg] = toV4(title);
  c[ImGuiCol_ScrollbarBg] = ImVec4(0, 0, 0, 0);
  c[ImGuiCol_ScrollbarGrab] = toV4(t.frameHover);
  c[ImGuiCol_ScrollbarGrabHovered] = toV4(t.accentDim);
  c[ImGuiCol_ScrollbarGrabActive] = toV4(t.accent);
  c[ImGuiCol_CheckMark] = toV4(t.accent);
  c[ImGuiCol_SliderGrab] = toV4(t.accentDim);
  c[ImGuiCol_SliderGrabActive] = toV4(t.accent);
  c[ImGuiCol_Button] = toV4(t.frame);
  c[ImGuiCol_ButtonHovered] = toV4(t.frameHover);
  c[ImGuiCol_ButtonActive] = toV4(t.accentDim);
  c[ImGuiCol_Header] = toV4(t.accent, 0.25f);
  c[ImGuiCol_HeaderHovered] = toV4(t.accent, 0.4f);
  c[ImGuiCol_HeaderActive] = toV4(t.accent, 0.55f);
  c[ImGuiCol_Separator] = toV4(t.border);
  c[ImGuiCol_ResizeGrip] = toV4(t.accent, 0.2f);
  c[ImGuiCol_ResizeGripHovered] = toV4(t.accent, 0.5f);
  c[ImGuiCol_ResizeGripActive] = toV4(t.accent, 0.8f);
  c[ImGuiCol_Tab] = toV4(t.frame);
  c[ImGuiCol_TabHovered] = toV4(t.frameHover);
  c[ImGuiCol_TabActive] = toV4(t.framePressed);
  c[ImGuiCol_TextSelectedBg] = toV4(t.accent, 0.35f);
  c[ImGuiCol_NavHighlight] = toV4(t.accent);
  // Must come after all sizes are set, as it scales the current values and rounds them down: 22 at
  // 0.75 gives 16. Colours are unaffected.
  style.ScaleAllSizes(scale);
}

// The measurer keeps a pointer to fonts, so fonts must outlive it or the measurer must be removed
// first, as ImGuiBackend::shutdown does.
void installTextMeasurer(const ImGuiFonts& fonts) {
  const ImGuiFonts* fp = &fonts;
  Text::setMeasurer([fp](const std::string& s, float size, float wrap) -> Vec2 {
    ImFont* f = fp->pick(size);
    // Until a font is usable, layout gets an estimate: ten characters at size 20 measure 110 by
    // 25.
    if (!f || !f->IsLoaded()) return {float(utf8Length(s)) * size * 0.55f, size * 1.25f};
    ImVec2 v = f->CalcTextSizeA(size, FLT_MAX, wrap > 0 ? wrap : 0.f, s.c_str(), s.c_str() + s.size());
    return {v.x, std::max(v.y, size)};
  });
}

void ImGuiDrawer::draw(const std::vector<GuiDrawCmd>& cmds, GuiService& gui, const ImGuiFonts& fonts) {
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  // With screenH_ 720 and fb_ 2, the pixel (100, 700) becomes (50, 10). The flip also swaps a
  // rectangle's edges, so minOf starts from its upper edge, y + h.
  auto pt = [this](Vec2 p) { return ImVec2(p.x / fb_, (screenH_ - p.y) / fb_); };
  auto minOf = [this](const Rect& r) { return ImVec2(r.x / fb_, (screenH_ - r.y - r.h) / fb_); };
  auto maxOf = [this](const Rect& r) { return ImVec2((r.x + r.w) / fb_, (screenH_ - r.y) / fb_); };
  // A field being edited shows its text in the editor only.
  const InputField* focused = gui.focusedField();
  const GameObject* skipA = focused ? &focused->gameObject() : nullptr;
  const GameObject* skipB = focused && focused->textComponent.get() ? &focused->textComponent.get()->gameObject() : nullptr;
  bool sawField = false;
  for (const GuiDrawCmd& c : cmds) {
    ImU32 col = toU32(c.color);
    switch (c.kind) {
      case GuiDrawCmd::Kind::Rect:
        if (axisAligned(c.quad)) dl->AddRectFilled(minOf(c.box), maxOf(c.box), col, c.rounding / fb_);
        else dl->AddQuadFilled(pt(c.quad[0]), pt(c.quad[1]), pt(c.quad[2]), pt(c.quad[3]), col);
        break;
      case GuiDrawCmd::Kind::Frame:
        if (axisAligned(c.quad)) dl->AddRect(minOf(c.box), maxOf(c.box), col, c.rounding / fb_, 0, c.thickness / fb_);
        else dl->AddQuad(pt(c.quad[0]), pt(c.quad[1]), pt(c.quad[2]), pt(c.quad[3]), col, c.thickness / fb_);
        break;
      case GuiDrawCmd::Kind::Image: {
        ImVec2 uv0(0, 0), uv1(1, 1);
        // A missing resolver counts as a missing texture. Below, uv0 belongs to the picture's
        // upper left corner and uv1 to its lower right.
        void* tex = gui.textureResolver() ? gui.textureResolver()(c.sprite, uv0, uv1) : nullptr;
        if (!tex) {  // no texture yet: the colour shows where the picture goes
          if (axisAligned(c.quad)) dl->AddRectFilled(minOf(c.box), maxOf(c.box), col);
          else dl->AddQuadFilled(pt(c.quad[0]), pt(c.quad[1]), pt(c.quad[2]), pt(c.quad[3]), col);
          break;
        }
        Vec2 spx = gui.spriteSize(c.sprite);
        // Slicing needs a known sprite size, which it divides by, and an upright box, as its grid
        // has no rotation. Otherwise the picture is drawn as one quad.
        bool sliced = c.imageType == ImageType::Sliced && spx.x > 0 && spx.y > 0 && axisAligned(c.quad) &&
                      (c.border[0] + c.border[1] + c.border[2] + c.border[3]) > 0;
        if (sliced) {
          // border: left, bottom, right, top in sprite pixels = canvas units
          float bl = c.border[0] * c.pixelScale, bb = c.border[1] * c.pixelScale;
          float br = c.border[2] * c.pixelScale, bt = c.border[3] * c.pixelScale;
          // Grid lines of the nine cells: the corners keep their size and the middle stretches. A
          // box 100 wide at x = 0 with side borders of 8 and pixelScale 2 is cut at 0, 16, 84 and
          // 100. The texture cuts below use the unscaled border, so 8 of 32 sprite pixels is a
          // quarter of the span.
          float xs[4] = {c.box.x, c.box.x + bl, c.box.x + c.box.w - br, c.box.x + c.box.w};
          float ys[4] = {c.box.y + c.box.h, c.box.y + c.box.h - bt, c.box.y + bb, c.box.y};  // top first
          float us[4] = {uv0.x, uv0.x + (uv1.x - uv0.x) * c.border[0] / spx.x,
                         uv1.x - (uv1.x - uv0.x) * c.border[2] / spx.x, uv1.x};
          float vs[4] = {uv0.y, uv0.y + (uv1.y - uv0.y) * c.border[3] / spx.y,
                         uv1.y - (uv1.y - uv0.y) * c.border[1] / spx.y, uv1.y};
          // Empty or reversed cells are skipped: with borders of 16 in a box 20 wide the cuts are
          // 0, 16, 4 and 20, and the middle column drops out.
          for (int yi = 0; yi < 3; ++yi)
            for (int xi = 0; xi < 3; ++xi)
              if (xs[xi + 1] > xs[xi] && ys[yi] > ys[yi + 1])
                dl->AddImage(tex, pt({xs[xi], ys[yi]}), pt({xs[xi + 1], ys[yi + 1]}), ImVec2(us[xi], vs[yi]),
                             ImVec2(us[xi + 1], vs[yi + 1]), col);
          break;
        }
        auto q = c.quad;
        if (c.preserveAspect && spx.x > 0 && spx.y > 0 && axisAligned(q)) {
          // The tighter side decides: a 32 by 32 sprite in a 100 by 50 box gets s = 1.5625 and is
          // drawn 50 by 50, centred.
          float s = std::min(c.box.w / spx.x, c.box.h / spx.y);
          Rect fit{c.box.center().x - spx.x * s / 2, c.box.center().y - spx.y * s / 2, spx.x * s, spx.y * s};
          // keep the quad's corner order, which carries any mirroring
          bool mx = q[2].x < q[1].x, my = q[1].y < q[0].y;
          float x0 = mx ? fit.x + fit.w : fit.x, x1 = mx ? fit.x : fit.x + fit.w;
          float y0 = my ? fit.y + fit.h : fit.y, y1 = my ? fit.y : fit.y + fit.h;
          q = {Vec2{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
        }
        // Starts at corner 1, the upper left, to match uv0. Mirrored quads have their corners
        // swapped, so the same texture order flips the picture.
        dl->AddImageQuad(tex, pt(q[1]), pt(q[2]), pt(q[3]), pt(q[0]), uv0, ImVec2(uv1.x, uv0.y), uv1,
                         ImVec2(uv0.x, uv1.y), col);
        break;
      }
      case GuiDrawCmd::Kind::Text: {
        // The null test matters: without a focused field both skips are null, and every text
        // without a source would match them.
        if (c.source && (c.source == skipA || c.source == skipB)) break;
        drawText(dl, c, fonts);
        break;
      }
      case GuiDrawCmd::Kind::Circle:
        dl->AddCircleFilled(pt(c.box.center()), std::min(c.box.w, c.box.h) / 2 / fb_, col);
        break;
      case GuiDrawCmd::Kind::Check: {
        const Rect& b = c.box;
        // Fractions of the box measured from its lower left: a short stroke down to the low point,
        // then a long one up to the right.
        ImVec2 p[3] = {pt({b.x + b.w * 0.08f, b.y + b.h * 0.5f}), pt({b.x + b.w * 0.4f, b.y + b.h * 0.18f}),
                       pt({b.x + b.w * 0.92f, b.y + b.h * 0.85f})};
        dl->AddPolyline(p, 3, col, 0, std::max(1.f, c.thickness / fb_));
        break;
      }
      case GuiDrawCmd::Kind::Arrow: {
        const Rect& b = c.box;
        // Points down, since b.y is the lower edge.
        dl->AddTriangleFilled(pt({b.x, b.y + b.h}), pt({b.x + b.w, b.y + b.h}), pt({b.x + b.w / 2, b.y}), col);
        break;
      }
      case GuiDrawCmd::Kind::Field:
        sawField = true;
        drawEditor(c, fonts);
        break;
      case GuiDrawCmd::Kind::PushClip:
        // The last argument intersects with the current clip, so a nested area cannot reach
        // outside its parent. Each push needs its PopClip later in the list.
        dl->PushClipRect(minOf(c.box), maxOf(c.box), true);
        break;
      case GuiDrawCmd::Kind::PopClip:
        dl->PopClipRect();
        break;
    }
  }
  // Forgetting the field once it is no longer drawn makes the next edit, even of the same field,
  // count as new and take the focus again.
  if (!sawField) editing_ = nullptr;
}

// Splits the text into lines, then places the whole block by the vertical anchor and each line by
// the horizontal one. Lines are exactly one font size apart.
void ImGuiDrawer::drawText(ImDrawList* dl, const GuiDrawCmd& c, const ImGuiFonts& fonts) const {
  ImFont* f = fonts.pick(c.fontPx);
  if (!f) f = ImGui::GetFont();
  if (!f || c.text.empty() || c.fontPx <= 0) return;
  float size = c.fontPx / fb_;
  float scale = size / f->FontSize;
  float bx = c.box.x / fb_, by = (screenH_ - c.box.y - c.box.h) / fb_, bw = c.box.w / fb_, bh = c.box.h / fb_;
  float wrap = c.wrap && bw > 0 ? bw : 0;
  // break into lines first, so each line can be aligned on its own
  std::vector<std::pair<const char*, const char*>> lines;
  const char* s = c.text.c_str();
  const char* end = s + c.text.size();
  // The <= lets a text ending in a newline produce a last empty line, so "a\n" takes two. The
  // inner loop also runs at least once, so blank lines keep their height.
  while (s <= end) {
    const char* nl = std::find(s, end, '\n');
    const char* p = s;
    do {
      const char* cut = wrap > 0 ? f->CalcWordWrapPositionA(scale, p, nl, wrap) : nl;
      // Without this step nothing would be consumed when no character fits, and the loop would not
      // end.
      if (cut == p && p < nl) ++cut;  // a word wider than the box: break inside it
      lines.emplace_back(p, cut);
      p = cut;
      while (p < nl && *p == ' ') ++p;
    } while (p < nl);
    if (nl == end) break;
    s = nl + 1;
  }
  Vec2 a = anchorFractions(c.align);
  // Two lines of 20 in a box 100 high with a.y = 0.5 start 30 below the top. Text taller than the
  // box gives a negative remainder and sticks out according to the anchor.
  float y = by + (bh - size * float(lines.size())) * a.y;
  ImU32 col = toU32(c.color);
  for (auto& [ls, le] : lines) {
    float w = f->CalcTextSizeA(size, FLT_MAX, 0, ls, le).x;
    dl->AddText(f, size, ImVec2(bx + (bw - w) * a.x, y), col, ls, le);
    y += size;
  }
}

// Places a borderless, transparent ImGui window over the field's box on every frame it is edited.
// ImGui works on a copy of the text; the field learns of changes only after the window is closed.
void ImGuiDrawer::drawEditor(const GuiDrawCmd& c, const ImGuiFonts& fonts) {
  InputField* f = c.field;
  if (!f) return;
  bool fresh = editing_ != f;
  editing_ = f;
  ImFont* font = fonts.pick(c.fontPx);
  bool multi = f->lineType == LineType::MultiLine;
  float h = c.box.h / fb_, px = c.fontPx / fb_;
  ImGui::SetNextWindowPos(ImVec2(c.box.x / fb_, (screenH_ - c.box.y - c.box.h) / fb_));
  ImGui::SetNextWindowSize(ImVec2(c.box.w / fb_, h));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
  // Centres a single line vertically: a height of 40 and text of 20 give a padding of 10. The
  // clamp covers text taller than its box.
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(0, multi ? 4 : std::max(0.f, (h - px) / 2)));
  ImGui::PushStyleColor(ImGuiCol_FrameBg, ImVec4(0, 0, 0, 0));
  ImGui::PushStyleColor(ImGuiCol_Text, toV4(c.color));
  ImGuiWindowFlags wf = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings |
                        ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoScrollWithMouse;
  // Only on the first frame; asking again each frame would pull the focus back from any other
  // window.
  if (fresh) ImGui::SetNextWindowFocus();
  ImGui::Begin(editorWindowName(), nullptr, wf);
  if (font) {
    ImGui::PushFont(font);
    // the editor's text matches the label it replaces, whatever the global font scale
    ImGui::SetWindowFontScale(px / (font->FontSize * ImGui::GetIO().FontGlobalScale));
  }
  // Applies to the next widget, so it has to stay before the input call.
  if (fresh) ImGui::SetKeyboardFocusHere();
  std::string buf = f->text();
  ImGuiInputTextFlags tf = ImGuiInputTextFlags_CallbackCharFilter;
  if (f->readOnly) tf |= ImGuiInputTextFlags_ReadOnly;
  bool submitted = false;
  if (multi) {
    ImGui::InputTextMultiline("##text", &buf, ImVec2(-FLT_MIN, -FLT_MIN), tf, filterChar, f);
  } else {
    ImGui::SetNextItemWidth(-FLT_MIN);
    // With EnterReturnsTrue the result reports Enter and not an edit, so changes are found by
    // comparing buf with the field's text. The multi-line branch never submits.
    submitted = ImGui::InputText("##text", &buf, tf | ImGuiInputTextFlags_EnterReturnsTrue, filterChar, f);
  }
  // Refers to the last item submitted, so read it before anything else is added.
  bool left = ImGui::IsItemDeactivated();
  if (font) ImGui::PopFont();
  ImGui::End();
  ImGui::PopStyleColor(2);
  ImGui::PopStyleVar(3);
  // Hand over the text before submit or deactivate, so both act on the final version. By now the
  // pushed styles are popped, and these calls run outside the editor's window.
  if (buf != f->text()) f->applyEditorText(buf);
  // Enter can also end the editing in the same frame; testing it first makes that a submit and not
  // a plain deactivate.
  if (submitted) f->submit();
  else if (left) f->deactivate();  // Escape, or ImGui lost the focus
}

}  // namespace eng::backend
