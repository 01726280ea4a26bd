// The interface as the player sees it: a panel with a button and a text field drawn by the real
// ImGui back-end into the GL window, read back pixel by pixel. Presses and typing arrive as SDL
// events through the window's handlers, exactly as the desktop build receives them. Runs where a
// display can be opened (Xvfb: tests/with_display.sh) and skips elsewhere. Each test leaves a PNG
// of the frame it checked in the test's temp dir (and in SANDBOX_LOOK_DIR when set).
#include <SDL.h>
#include <imgui.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/ImGuiBackend.h"
#include "platform/backend/SdlInput.h"
#include "platform/backend/Window.h"
#include "platform/backend/WindowRenderer.h"
#include "platform/core/Log.h"
#include "platform/gui/GuiFixture.h"
#include "platform/gui/InputField.h"
#include "platform/gui/Selectable.h"

using namespace eng;

namespace {

struct Pixels {
  std::vector<unsigned char> rgba;  // top row first
  int w = 0, h = 0;
  /// Screen pixel with y up from the bottom, as the interface places things.
  Color at(int x, int y) const {
    size_t i = (size_t(h - 1 - y) * w + x) * 4;
    return {rgba[i] / 255.f, rgba[i + 1] / 255.f, rgba[i + 2] / 255.f, 1};
  }
};

float lum(Color c) { return c.r * 0.299f + c.g * 0.587f + c.b * 0.114f; }
float maxDiff(Color a, Color b) { return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)}); }
Color over(Color top, Color under) {
  // ImGui hands colours to GL as bytes, so the alpha it blends with is a byte too
  float a = std::round(top.a * 255.f) / 255.f;
  return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a), top.b * a + under.b * (1 - a), 1};
}
Rect grow(Rect r, float d) { return {r.x - d, r.y - d, r.w + 2 * d, r.h + 2 * d}; }

const Color kBackground{0.1f, 0.1f, 0.1f, 1};
const Color kPanel{0.16f, 0.36f, 0.62f, 1};
const Color kFace{0.75f, 0.35f, 0.10f, 1};
constexpr float kTol = 3.f / 255.f;

// Counts of what a region shows: pixels of the expected colour, and bright (text) pixels.
struct Census {
  int total = 0, matching = 0, bright = 0;
  int brightMinX = 1 << 30, brightMaxX = -1;
};

class GuiOnDisplayTest : public guitest::GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    Log::setEcho(false);
    backend::WindowConfig cfg;
    cfg.width = 1280;
    cfg.height = 720;
    cfg.vsync = false;
    cfg.title = "interface test";
    window = std::make_unique<backend::Window>();
    if (!window->open(cfg)) {
      window.reset();
      GTEST_SKIP() << "no window can be opened";
    }
    ViewRenderer::install(&backend::WindowRenderer::instance());  // as the app does
    ui = std::make_unique<backend::ImGuiBackend>();
    ASSERT_TRUE(ui->init(*window));
    backend::SdlInput::attach(*window);
    buildPanel();
  }
  void TearDown() override {
    ui.reset();  // before the scene and the window: it holds the text measurer and the GL objects
    GuiFixture::TearDown();
    window.reset();
    ViewRenderer::install(nullptr);
  }

  // The panel the tests look at, on the right half of the screen (away from the middle, where
  // the display's own pointer may rest and would light the button as hovered).
  void buildPanel() {
    panel = node("Panel", {300, 100}, {480, 320});
    panel->addComponent<UiImage>()->color = kPanel;
    GameObject* b = node("Ok", {0, 70}, {240, 72}, panel);
    b->addComponent<UiImage>()->color = kFace;
    button = b->addComponent<Button>();
    button->onClick.addListener([this] { ++clicks; });
    label = node("Label", {0, 0}, {240, 72}, b)->addComponent<Text>();
    label->text = "Press me";
    label->fontSize = 28;
    label->alignment = TextAnchor::MiddleCenter;
    label->color = Color::white();
    field = node("Name", {0, -60}, {360, 64}, panel)->addComponent<InputField>();
    field->setTextWithoutNotify("Bob");
    field->onValueChanged.addListener([this](const std::string& s) { changes.push_back(s); });
    field->onEndEdit.addListener([this](const std::string& s) { ended.push_back(s); });
  }

  /// Pumps the window's events and draws one frame; returns what it drew.
  Pixels frame(const char* png = nullptr) {
    Pixels p;
    EXPECT_TRUE(window->pump());
    window->clear(kBackground.r, kBackground.g, kBackground.b);
    engine.frame(1.f / 60.f);
    window->readPixels(p.rgba, p.w, p.h);
    if (png) {
      window->screenshot(::testing::TempDir() + png);
      if (const char* d = std::getenv("SANDBOX_LOOK_DIR")) window->screenshot(std::string(d) + "/" + png);
    }
    window->swap();
    return p;
  }
  Pixels frames(int n, const char* png = nullptr) {
    for (int i = 1; i < n; ++i) frame();
    return frame(png);
  }

  Rect rectOf(GameObject& o) { return screenRect(&o); }

  // ---- input as SDL delivers it ----
  void finger(Uint32 type, Vec2 screen) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 7;
    e.tfinger.x = screen.x / float(window->width());
    e.tfinger.y = 1.f - screen.y / float(window->height());  // SDL counts from the top
    e.tfinger.pressure = 1;
    e.tfinger.windowID = SDL_GetWindowID(window->sdl());
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  void mouse(Uint32 type, Vec2 screen) {
    SDL_Event e{};
    e.type = type;
    int x = int(screen.x), y = window->height() - 1 - int(screen.y);
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = SDL_GetWindowID(window->sdl());
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.windowID = SDL_GetWindowID(window->sdl());
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = x;
      e.button.y = y;
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  void typeText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SDL_GetWindowID(window->sdl());
    std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  void key(SDL_Keycode sym, SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(window->sdl());
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = code;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  /// A key press held for one frame, as ImGui needs to see it down.
  void pressKey(SDL_Keycode sym, SDL_Scancode code) {
    key(sym, code, true);
    frame();
    key(sym, code, false);
    frame();
  }
  /// A finger tap at a screen point: down on one frame, up on the next.
  void tap(Vec2 p) {
    finger(SDL_FINGERDOWN, p);
    frame();
    finger(SDL_FINGERUP, p);
    frame();
  }

  /// Looks at every pixel of r not inside any of the holes.
  Census census(const Pixels& p, Rect r, Color want, float brightLum, const std::vector<Rect>& holes = {}) {
    Census c;
    for (int y = int(std::ceil(r.y)); y < int(r.y + r.h); ++y)
      for (int x = int(std::ceil(r.x)); x < int(r.x + r.w); ++x) {
        bool skip = false;
        for (const Rect& h : holes) skip = skip || h.contains({float(x) + 0.5f, float(y) + 0.5f});
        if (skip) continue;
        Color q = p.at(x, y);
        ++c.total;
        c.matching += maxDiff(q, want) <= kTol;
        if (lum(q) > brightLum) {
          ++c.bright;
          c.brightMinX = std::min(c.brightMinX, x);
          c.brightMaxX = std::max(c.brightMaxX, x);
        }
      }
    return c;
  }
  /// The field's text area (inside its padding, the height of a line around the middle).
  Rect fieldTextArea() {
    Rect box = rectOf(field->gameObject());
    return {box.x + 12, box.y + box.h / 2 - field->fontSize * 0.75f, box.w - 24, field->fontSize * 1.5f};
  }
  Color fieldFace() { return over(gui->theme().frame, kPanel); }

  std::unique_ptr<backend::Window> window;
  std::unique_ptr<backend::ImGuiBackend> ui;
  GameObject* panel = nullptr;
  Button* button = nullptr;
  Text* label = nullptr;
  InputField* field = nullptr;
  int clicks = 0;
  std::vector<std::string> changes, ended;
};

// What the player sees of the panel before touching anything: each element's colour in its
// rectangle and nowhere else, the label's letters on the button face, the field's text.
TEST_F(GuiOnDisplayTest, PanelButtonAndFieldShowWhereTheirRectanglesAre) {
  Pixels p = frames(3, "gui_panel.png");
  ASSERT_EQ(p.w, 1280);
  ASSERT_EQ(p.h, 720);
  Rect pr = rectOf(*panel), br = rectOf(button->gameObject()), fr = rectOf(field->gameObject());
  guitest::expectRect(pr, {700, 300, 480, 320});
  const float corner = gui->theme().rounding + 2;  // rounded corners stay out of the exact checks

  // the panel: its colour fills it up to its edges, the background shows right outside
  Census inside = census(p, grow(pr, -corner), kPanel, 2, {grow(br, 2), grow(fr, 2)});
  EXPECT_GT(inside.total, 80000);
  EXPECT_EQ(inside.matching, inside.total) << "panel colour everywhere between its controls";
  for (auto [x, y] : {std::pair{pr.x + 2, pr.y + pr.h / 2}, {pr.x + pr.w - 3, pr.y + pr.h / 2}, {pr.x + pr.w / 2, pr.y + 2},
                      {pr.x + pr.w / 2, pr.y + pr.h - 3}}) {
    EXPECT_LE(maxDiff(p.at(int(x), int(y)), kPanel), kTol) << "panel edge at " << x << "," << y;
  }
  for (auto [x, y] : {std::pair{pr.x - 3, pr.y + pr.h / 2}, {pr.x + pr.w + 2, pr.y + pr.h / 2}, {pr.x + pr.w / 2, pr.y - 3},
                      {pr.x + pr.w / 2, pr.y + pr.h + 2}, {pr.x + 1, pr.y + 1}}) {
    EXPECT_LE(maxDiff(p.at(int(x), int(y)), kBackground), kTol) << "outside the panel at " << x << "," << y;
  }
  Census rest = census(p, {0, 0, 640, 720}, kBackground, 2);
  EXPECT_EQ(rest.matching, rest.total) << "nothing drawn on the left half";

  // the button: its face where its rectangle is, the label's letters in the middle of it
  guitest::expectRect(br, {820, 494, 240, 72});
  Vec2 ts = Text::measure(label->text, label->fontSize);
  ASSERT_GT(ts.x, 60.f);
  Rect textBox{br.x + (br.w - ts.x) / 2, br.y + (br.h - label->fontSize) / 2, ts.x, label->fontSize};
  Census face = census(p, grow(br, -corner), kFace, 2, {grow(textBox, 6)});
  EXPECT_GT(face.total, 5000);
  EXPECT_EQ(face.matching, face.total) << "button face colour around the label";
  Census letters = census(p, textBox, kFace, 0.85f);
  EXPECT_GT(letters.bright, 150) << "white letters on the face";
  EXPECT_GT(letters.matching, letters.total / 3) << "letters, not a filled block";
  EXPECT_LE(letters.brightMinX, int(textBox.x + 6)) << "the label starts where its measured width says";
  EXPECT_GE(letters.brightMaxX, int(textBox.x + textBox.w - 6));
  EXPECT_GT(lum(Color::white()) - lum(kFace), 0.4f) << "the test's own colours contrast";

  // the field: the theme's frame over the panel, "Bob" at its left, nothing to the right of it
  guitest::expectRect(fr, {760, 368, 360, 64});
  Rect ta = fieldTextArea();
  float bobW = Text::measure("Bob", field->fontSize).x;
  Census box = census(p, grow(fr, -corner), fieldFace(), 2, {ta});
  EXPECT_EQ(box.matching, box.total) << "field box colour";
  Census bob = census(p, ta, fieldFace(), 0.6f);
  EXPECT_GT(bob.bright, 60) << "the field's text";
  EXPECT_LE(bob.brightMinX, int(ta.x + 4));
  EXPECT_NEAR(bob.brightMaxX, ta.x + bobW, 5);
  EXPECT_LE(maxDiff(p.at(int(fr.x + fr.w / 2), int(fr.y + 1)), fieldFace()), kTol) << "no focus frame yet";
}

// A press through each of the ways the desktop build receives one reaches the button's onClick
// once, on release; while held the face shows pressed; a press beside the button clicks nothing.
// (ImGui reads the mouse's position from the display itself, not from the event, so the mouse
// case leaves the display's pointer where it is and checks the interface tree's side of it.)
TEST_F(GuiOnDisplayTest, ClickingTheButtonCentreFiresOnClick) {
  frames(2);
  Rect br = rectOf(button->gameObject());
  Vec2 centre = br.center();
  Vec2 beside{br.x - 30, br.y + br.h / 2};  // on the panel, left of the button
  struct Way {
    const char* name;
    Uint32 down, up;
    bool isMouse;
  } ways[] = {{"finger", SDL_FINGERDOWN, SDL_FINGERUP, false}, {"mouse", SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, true}};
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    auto send = [&](Uint32 type, Vec2 at) {
      if (w.isMouse) {
        mouse(SDL_MOUSEMOTION, at);
        mouse(type, at);
      } else {
        finger(type, at);
      }
    };
    clicks = 0;
    send(w.down, beside);
    frame();
    send(w.up, beside);
    frames(2);
    EXPECT_EQ(clicks, 0) << "a press on the panel beside the button";

    send(w.down, centre);
    Pixels held = frame();
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(clicks, 0) << "a button clicks on release";
    Color pressedFace = kFace * button->pressedColor;
    EXPECT_LE(maxDiff(held.at(int(br.x + 16), int(centre.y)), pressedFace), kTol) << "the held button looks pressed";
    send(w.up, centre);
    frames(2, w.isMouse ? nullptr : "gui_pressed.png");
    EXPECT_EQ(clicks, 1) << "one click per press";
    EXPECT_FALSE(button->isPressed());
  }
}

// Tapping the field gives it the keyboard: it shows the focus frame with its text selected, as
// ImGui's editor does when focus comes from code, so the first letters typed on the keyboard (SDL
// text events to the editor) replace it and later ones add to it; text and pixels change alike.
// Backspace removes a letter, Enter leaves the field with the text kept on screen.
TEST_F(GuiOnDisplayTest, TypingIntoTheFocusedFieldChangesItsTextAndPixels) {
  Pixels before = frames(2);
  Rect fr = rectOf(field->gameObject());
  Rect ta = fieldTextArea();
  tap(fr.center());
  Pixels focused = frames(3, "gui_focused.png");
  ASSERT_TRUE(field->isFocused());
  EXPECT_TRUE(ImGui::GetIO().WantTextInput) << "ImGui's editor has the keyboard";
  Color accent = gui->theme().accent;
  for (int y : {int(fr.y), int(fr.y + fr.h - 1)}) {
    EXPECT_LE(maxDiff(focused.at(int(fr.x + fr.w / 2), y), accent), kTol) << "focus frame at row " << y;
    EXPECT_LE(maxDiff(before.at(int(fr.x + fr.w / 2), y), fieldFace()), kTol) << "not there before, row " << y;
  }
  float bobW = Text::measure("Bob", field->fontSize).x;
  Rect bobBox{ta.x, fr.y + fr.h / 2 - field->fontSize * 0.4f, bobW, field->fontSize * 0.8f};
  Color selected = over({accent.r, accent.g, accent.b, 0.35f}, fieldFace());
  Census sel = census(focused, bobBox, selected, 0.6f);
  EXPECT_GT(sel.matching, sel.total / 3) << "the text shows selected";
  EXPECT_GT(sel.bright, 60) << "the editor shows the text";
  Census editing = census(focused, ta, fieldFace(), 0.6f);
  EXPECT_LE(editing.brightMaxX, int(ta.x + bobW + 6)) << "once, where the label was";
  EXPECT_TRUE(changes.empty());

  typeText("Zed");
  Pixels replaced = frames(3, "gui_typed.png");
  EXPECT_EQ(field->text(), "Zed");
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.back(), "Zed");
  Census zed = census(replaced, ta, fieldFace(), 0.6f);
  EXPECT_GT(zed.bright, 60);
  EXPECT_EQ(census(replaced, bobBox, selected, 2).matching, 0) << "the selection went with the old text";
  int changed = 0;
  for (int y = int(bobBox.y); y < int(bobBox.y + bobBox.h); ++y)
    for (int x = int(ta.x); x < int(ta.x + bobW); ++x) changed += maxDiff(replaced.at(x, y), before.at(x, y)) > 0.3f;
  EXPECT_GT(changed, 60) << "other letters where Bob was";
  EXPECT_FALSE(Input::getKeyDown(Key::Z)) << "the game does not act on keys typed into the field";

  typeText("dy");
  Pixels longer = frames(2);
  EXPECT_EQ(field->text(), "Zeddy") << "later letters go after the caret";
  float zedW = Text::measure("Zed", field->fontSize).x, zeddyW = Text::measure("Zeddy", field->fontSize).x;
  Census grown = census(longer, ta, fieldFace(), 0.6f);
  EXPECT_GT(grown.bright, zed.bright + 30) << "more letters lit";
  EXPECT_NEAR(grown.brightMaxX, ta.x + zeddyW, 6) << "the text reaches past the new letters";
  EXPECT_LT(zed.brightMaxX, ta.x + zedW + 6);

  pressKey(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
  frame();
  EXPECT_EQ(field->text(), "Zedd");
  EXPECT_EQ(changes.back(), "Zedd");

  pressKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
  Pixels left = frames(3, "gui_left.png");
  EXPECT_FALSE(field->isFocused()) << "Enter leaves a one-line field";
  ASSERT_FALSE(ended.empty());
  EXPECT_EQ(ended.back(), "Zedd");
  EXPECT_FALSE(ImGui::GetIO().WantTextInput);
  EXPECT_LE(maxDiff(left.at(int(fr.x + fr.w / 2), int(fr.y)), fieldFace()), kTol) << "focus frame gone";
  Census shown = census(left, ta, fieldFace(), 0.6f);
  EXPECT_GT(shown.bright, 60);
  EXPECT_NEAR(shown.brightMaxX, ta.x + Text::measure("Zedd", field->fontSize).x, 5) << "the label shows the kept text";
}

}  // namespace

namespace {

// A line of ImGui text entry in a debug window (the in-game console is one): while it has the
// keyboard, what is typed goes to the line alone: the game's key reading sees none of it, from the
// first key on, neither on the frame a key goes down nor while it is held, although no interface
// field of ours is focused meanwhile.
TEST_F(GuiOnDisplayTest, KeysTypedIntoAnImGuiLineDoNotReachTheGame) {
  char line[64] = "";
  bool focus = true, typing = false;
  gui->addDebugWindow([&] {
    ImGui::SetNextWindowPos(ImVec2(20, 20), ImGuiCond_Always);
    ImGui::Begin("Typing test", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
    if (focus) ImGui::SetKeyboardFocusHere();
    focus = false;
    ImGui::InputText("##line", line, sizeof line);
    typing = ImGui::IsItemActive();
    ImGui::End();
  });
  // The first key comes on the frame after the line takes the keyboard, before ImGui's own
  // want-text flag (refreshed as the next frame begins) can hold it back.
  for (int i = 0; i < 6 && !typing; ++i) frame();
  ASSERT_TRUE(typing) << "the line has the keyboard";
  ASSERT_FALSE(field->isFocused());
  struct Press {
    SDL_Keycode sym;
    SDL_Scancode code;
    const char* text;
    Key key;
  };
  const Press presses[] = {{SDLK_a, SDL_SCANCODE_A, "a", Key::A},
                           {SDLK_SPACE, SDL_SCANCODE_SPACE, " ", Key::Space},
                           {SDLK_EQUALS, SDL_SCANCODE_EQUALS, "=", Key::Equals},
                           {SDLK_1, SDL_SCANCODE_1, "1", Key::Num1}};
  for (const Press& p : presses) {
    SCOPED_TRACE(p.text);
    key(p.sym, p.code, true);
    typeText(p.text);
    frame();
    EXPECT_FALSE(Input::getKeyDown(p.key));
    frame();
    EXPECT_FALSE(Input::getKey(p.key)) << "held";
    key(p.sym, p.code, false);
    frame();
    EXPECT_FALSE(Input::getKeyUp(p.key));
  }
  EXPECT_STREQ(line, "a =1") << "the line got every letter";
  EXPECT_EQ(Input::touchCount(), 0) << "= held in the line pinches nothing";
}

}  // namespace
