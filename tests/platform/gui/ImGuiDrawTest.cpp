// The ImGui drawing path without a window: an ImGui context, the fonts and the interface's
// shapes going into ImGui's draw lists, and the text editor of a focused field.
#include <imgui.h>

#include "platform/backend/ImGuiDraw.h"
#include "platform/gui/GuiFixture.h"
#include "platform/gui/InputField.h"
#include "platform/gui/ScrollRect.h"
#include "platform/gui/Selectable.h"

using namespace eng;
using eng::backend::ImGuiDrawer;
using eng::backend::ImGuiFonts;

namespace {

// Sets up ImGui by hand, with no window or renderer behind it, so a test can read the draw lists
// directly between NewFrame and Render.
class ImGuiDrawTest : public guitest::GuiFixture {
 protected:
  // The order matters: the base fixture comes first because gui is used below, the context must
  // exist before GetIO, and fonts have to be in the atlas before it is built and measured with.
  void SetUp() override {
    GuiFixture::SetUp();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // A null name keeps ImGui from reading or writing its settings file, so runs don't affect each
    // other.
    io.IniFilename = nullptr;
    // No platform backend fills in the display size and frame time, so they are set here before
    // the first NewFrame.
    io.DisplaySize = ImVec2(1280, 720);
    io.DeltaTime = 1.f / 60;
    fontsFound = fonts.load(*io.Fonts, 1);
    io.Fonts->Build();
    backend::installTextMeasurer(fonts);
    backend::applyTheme(ImGui::GetStyle(), gui->theme(), 1);
    drawer.setScreen(720, 1);
  }
  void TearDown() override {
    // The measurer was installed from the fonts member, so it is taken out before that member goes
    // away with the fixture.
    Text::setMeasurer(nullptr);
    ImGui::DestroyContext();
    GuiFixture::TearDown();
  }
  // One ImGui frame drawing the interface; returns the background list's vertex count.
  int imguiFrame() {
    ImGui::NewFrame();
    drawer.draw(gui->buildDrawList(), *gui, fonts);
    int n = ImGui::GetBackgroundDrawList()->VtxBuffer.Size;
    ImGui::Render();
    return n;
  }
  ImGuiFonts fonts;
  ImGuiDrawer drawer;
  bool fontsFound = false;
};

// Ten characters at size 24 must be between 72 and 240 wide, loose bounds that don't depend on
// exact glyph widths. Doubling the size must double the width within 0.05.
TEST_F(ImGuiDrawTest, FontsMeasureTextInProportionToItsSize) {
  ASSERT_TRUE(fontsFound) << "fonts-dejavu-core provides " << ImGuiFonts::defaultPath();
  Vec2 small = Text::measure("Spawn menu", 24), big = Text::measure("Spawn menu", 48);
  EXPECT_GT(small.x, 24 * 3.f);
  EXPECT_LT(small.x, 24 * 10.f);
  EXPECT_NEAR(big.x / small.x, 2, 0.05f);
  Vec2 wrapped = Text::measure("one two three four five six", 24, 100);
  EXPECT_LE(wrapped.x, 100.f);
  EXPECT_GE(wrapped.y, 24 * 3.f) << "a narrow box wraps onto several lines";
  // Sizes 10 and 16 share one font while 30 gets another, so pick serves ranges of sizes, not one
  // font per size.
  EXPECT_EQ(fonts.pick(10), fonts.pick(16));
  EXPECT_NE(fonts.pick(30), fonts.pick(16));
}

TEST_F(ImGuiDrawTest, TheInterfaceGoesIntoTheBackgroundList) {
  EXPECT_EQ(imguiFrame(), 0) << "an empty canvas draws nothing";
  GameObject* panel = node("Panel", {0, 0}, {400, 300});
  panel->addComponent<UiImage>();
  GameObject* icon = node("Icon", {0, 0}, {64, 64}, panel);
  icon->addComponent<UiImage>()->sprite = "ui/gear";
  auto* t = node("Title", {0, 100}, {380, 40}, panel)->addComponent<Text>();
  t->text = "Settings\nCentred below";
  t->alignment = TextAnchor::MiddleCenter;
  node("Ok", {0, -100}, {120, 50}, panel)->addComponent<Button>();
  GameObject* view = node("View", {150, 0}, {80, 80}, panel);
  view->addComponent<ScrollRect>();
  node("Row", {0, 0}, {80, 20}, view)->addComponent<UiImage>();
  // The icon already names a sprite, but no resolver is set yet, so this frame covers drawing
  // without any picture.
  int withoutTextures = imguiFrame();
  EXPECT_GT(withoutTextures, 0);

  // with a texture for the sprite, the icon is drawn as a picture with its uvs
  void* tex = reinterpret_cast<void*>(intptr_t(42));
  std::string asked;
  // The lambda captures locals by reference, so no frame may be drawn with this resolver once the
  // test body has returned.
  gui->setTextureResolver([&](const std::string& name, ImVec2& uv0, ImVec2& uv1) -> void* {
    asked = name;
    uv0 = ImVec2(0.25f, 0);
    uv1 = ImVec2(0.5f, 0.5f);
    return tex;
  });
  ImGui::NewFrame();
  drawer.draw(gui->buildDrawList(), *gui, fonts);
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  bool usesTexture = false;
  // A command with no elements draws nothing, so merely carrying the texture is not enough.
  for (auto& cmd : dl->CmdBuffer)
    if (cmd.TextureId == tex && cmd.ElemCount > 0) usesTexture = true;
  float minU = 1;
  for (auto& v : dl->VtxBuffer) minU = std::min(minU, v.uv.x);
  ImGui::Render();
  EXPECT_EQ(asked, "ui/gear");
  EXPECT_TRUE(usesTexture);
  EXPECT_LE(minU, 0.25f);
}

TEST_F(ImGuiDrawTest, AFocusedFieldIsEditedThroughImGuiWithItsFilter) {
  auto* f = node("Name", {0, 0}, {300, 60})->addComponent<InputField>();
  f->characterLimit = 4;
  // Returning 0 rejects the character; any other value is what gets inserted.
  f->onValidateInput = [](const std::string&, int, char32_t c) -> char32_t { return c >= '0' && c <= '9' ? 0 : c; };
  std::vector<std::string> changes;
  f->onValueChanged.addListener([&](const std::string& s) { changes.push_back(s); });
  f->activate();
  // the editor appears, takes the keyboard focus, and ImGui reports it wants text a frame later
  for (int i = 0; i < 3; ++i) imguiFrame();
  EXPECT_TRUE(ImGui::GetIO().WantTextInput);
  // Characters are queued here and reach the editor in the frames that follow. From "a1b2cde" the
  // filter leaves "abcde", and the limit of 4 cuts the "e".
  for (char c : std::string("a1b2cde")) ImGui::GetIO().AddInputCharacter(c);
  imguiFrame();
  imguiFrame();
  EXPECT_EQ(f->text(), "abcd") << "digits dropped, four at most";
  EXPECT_FALSE(changes.empty());
  EXPECT_TRUE(f->isFocused());
  f->deactivate();
  // The first frame no longer has an editor, and WantTextInput trails by a frame, hence two.
  imguiFrame();
  imguiFrame();
  EXPECT_FALSE(ImGui::GetIO().WantTextInput) << "the editor goes with the focus";
}

}  // namespace
