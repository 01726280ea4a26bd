/*
 * Builds the settings panel from two tables, one of sliders and one of switches, and ties each
 * control to the SettingsData it is given. A member pointer in each table entry says which
 * SettingsData slot receives the new control. A change to a control runs GetVolume, opening the
 * panel runs SetVolume, and Close runs SaveVolume. The callbacks run long after the builder has
 * returned, so they hold Ref handles and check them on each call.
 */
#include "saves/SettingsWindow.h"

#include <cstdio>

#include "platform/core/Scene.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/Selectable.h"
#include "platform/gui/Slider.h"
#include "platform/gui/Toggle.h"
#include "saves/SettingsData.h"

REGISTER_COMPONENT(ChangeSettingsWindow)

void ChangeSettingsWindow::ChangeWindow(int index) {
  // An index that matches no entry, such as -1, leaves every page hidden. Empty references are
  // skipped but still take up their index.
  for (size_t i = 0; i < windows.size(); ++i)
    if (eng::GameObject* w = windows[i].get()) w->setActive(int(i) == index);
}

namespace saves {
namespace {

using eng::GameObject;
using eng::Vec2;

// Both anchors sit on one point, so size is the element's full size and pos is the offset of its
// pivot from that point. With the top left anchor {0, 1}, y grows more negative going down.
GameObject& rect(eng::Scene& s, GameObject& parent, const char* name, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size) {
  GameObject* o = s.create(name, &parent);
  eng::RectTransform& r = eng::rectOf(*o);
  r.anchorMin = r.anchorMax = anchor;
  r.pivot = pivot;
  r.setAnchoredPosition(pos);
  r.setSizeDelta(size);
  return *o;
}

eng::Text& label(eng::Scene& s, GameObject& parent, const std::string& text, Vec2 pos, Vec2 size, float fontSize,
                 eng::TextAnchor align) {
  GameObject& o = rect(s, parent, "Label", {0, 1}, {0, 1}, pos, size);
  auto* t = o.addComponent<eng::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->alignment = align;
  // Captions let the pointer through; a switch's caption lies on top of the switch and would
  // otherwise take its clicks.
  t->raycastTarget = false;
  return *t;
}

eng::Button& button(eng::Scene& s, GameObject& parent, const char* name, const std::string& text, Vec2 anchor,
                    Vec2 pivot, Vec2 pos, Vec2 size) {
  GameObject& o = rect(s, parent, name, anchor, pivot, pos, size);
  auto* b = o.addComponent<eng::Button>();
  GameObject& l = rect(s, o, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
  auto* t = l.addComponent<eng::Text>();
  t->text = text;
  t->fontSize = 22;
  t->alignment = eng::TextAnchor::MiddleCenter;
  t->raycastTarget = false;
  return *b;
}

// Values from 10 up show no decimals, smaller ones show two: 55.4 gives "55" and 0.5 gives "0.50",
// so the sliders that run from 0.01 to 1 show their small steps.
std::string number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, v >= 10 ? "%.0f" : "%.2f", v);
  return buf;
}

}  // namespace

GameObject& buildSettingsWindow(eng::Scene& scene, GameObject& canvas, SettingsData& settings, Vec2 buttonAnchor,
                                Vec2 buttonPos) {
  eng::Ref<SettingsData> ref(&settings);
  GameObject& window = rect(scene, canvas, "SettingsWindow", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {620, 600});
  window.addComponent<eng::UiImage>()->color = {0.09f, 0.10f, 0.12f, 0.94f};
  label(scene, window, "Settings", {20, -12}, {580, 44}, 30, eng::TextAnchor::MiddleLeft);
  eng::Ref<GameObject> win(&window);

  struct SliderRow {
    const char* name;
    const char* caption;
    float lo, hi;
    eng::Ref<eng::Slider> SettingsData::*slot;
  } rows[] = {
      {"UIVolumeSlider", "Interface volume", 0, 100, &SettingsData::UIVolumeSlider},
      {"AmbientVolumeSlider", "Ambient volume", 0, 100, &SettingsData::AmbientVolumeSlider},
      {"EffectsVolumeSlider", "Effects volume", 0, 100, &SettingsData::EffectsVolumeSlider},
      {"SlowMotionSlider", "Slow motion", 0.01f, 1, &SettingsData::SlowMotionSlider},
      {"UIScaleSlider", "Interface scale", 0, 100, &SettingsData::UIScaleSlider},
      {"ZoomSensitivitySlider", "Zoom sensitivity", 0.01f, 1, &SettingsData::ZoomSensitivitySlider},
  };
  // Rows start 66 below the window's top and go down by 50, so the six rows run from -66 to -316
  // and leave y at -366 for the switches.
  float y = -66;
  for (auto& r : rows) {
    label(scene, window, r.caption, {20, y}, {220, 40}, 22, eng::TextAnchor::MiddleLeft);
    GameObject& o = rect(scene, window, r.name, {0, 1}, {0, 1}, {240, y - 6}, {280, 28});
    auto* sl = o.addComponent<eng::Slider>();
    sl->minValue = r.lo;
    sl->maxValue = r.hi;
    eng::Text& value = label(scene, window, "", {530, y}, {80, 40}, 20, eng::TextAnchor::MiddleLeft);
    eng::Ref<eng::Text> valueRef(&value);
    settings.*r.slot = sl;
    // Appended in row order, so a text's place in sliderTexts follows the table above.
    settings.sliderTexts.emplace_back(&value);
    sl->onValueChanged.addListener([ref, valueRef](float v) {
      if (eng::Text* t = valueRef.get()) t->text = number(v);
      if (SettingsData* s = ref.get()) s->GetVolume();
    });
    y -= 50;
  }

  struct ToggleCell {
    const char* name;
    const char* caption;
    eng::Ref<eng::Toggle> SettingsData::*slot;
  } toggles[] = {
      {"GoreToggle", "Gore", &SettingsData::GoreToggle},
      {"BloomToggle", "Bloom", &SettingsData::BloomToggle},
      {"VignetteToggle", "Vignette", &SettingsData::VignetteToggle},
      {"MuteToggle", "Mute", &SettingsData::MuteToggle},
      {"ExplosionChainReactionToggle", "Chain reaction", &SettingsData::ExplosionChainReactionToggle},
      {"CameraShakeToggle", "Camera shake", &SettingsData::CameraShakeToggle},
  };
  // Three switches to a line; the 6 must match the table's length. With y at -366, i = 4 gives x =
  // 20 + 1 * 195 = 215 and ty = -366 - 8 - 56 = -430.
  for (int i = 0; i < 6; ++i) {
    float x = 20 + float(i % 3) * 195, ty = y - 8 - float(i / 3) * 56;
    GameObject& o = rect(scene, window, toggles[i].name, {0, 1}, {0, 1}, {x, ty}, {185, 48});
    auto* t = o.addComponent<eng::Toggle>();
    label(scene, o, toggles[i].caption, {54, 0}, {130, 48}, 20, eng::TextAnchor::MiddleLeft);
    settings.*toggles[i].slot = t;
    t->onValueChanged.addListener([ref](bool) {
      if (SettingsData* s = ref.get()) s->GetVolume();
    });
  }

  eng::Button& reset = button(scene, window, "ResetHintsButton", "Reset hints", {0, 0}, {0, 0}, {20, 16}, {220, 56});
  reset.onClick.addListener([ref] {
    if (SettingsData* s = ref.get()) s->ResetTutorial();
  });
  eng::Button& close = button(scene, window, "SettingsCloseButton", "Close", {1, 0}, {1, 0}, {-20, 16}, {180, 56});
  close.onClick.addListener([ref, win] {
    if (SettingsData* s = ref.get()) s->SaveVolume();
    if (GameObject* w = win.get()) w->setActive(false);
  });

  // A child of the canvas, not of the window, so it stays on screen while the window is inactive.
  // The anchor doubles as the pivot: {1, 1} with {-272, -12} puts the button's top right corner
  // 272 left of and 12 below the canvas's.
  eng::Button& open = button(scene, canvas, "SettingsButton", "Settings", buttonAnchor, buttonAnchor, buttonPos, {120, 56});
  open.onClick.addListener([ref, win] {
    GameObject* w = win.get();
    if (!w) return;
    bool show = !w->activeSelf();
    w->setActive(show);
    if (show)
      if (SettingsData* s = ref.get()) s->SetVolume();  // the controls show the values in force
  });
  window.setActive(false);
  // Comes after both loops because the control slots of the settings must be filled by then.
  settings.SetVolume();
  return window;
}

}  // namespace saves
