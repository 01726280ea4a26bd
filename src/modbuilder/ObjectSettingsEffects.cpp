// The effect chooser and the colour pop-up that the builder's pages open.
#include <algorithm>
#include <cmath>

#include "humans/ParticleColorSet.h"
#include "modbuilder/ModMenuGlobalSettings.h"
#include "modbuilder/ObjectSettings.h"
#include "modbuilder/ObjectSettingsUi.h"
#include "platform/assets/Templates.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/gui/RectTransform.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Time.h"
#include "platform/time/Tween.h"
#include "spawn/SpawnUi.h"
#include "world/GlobalSetting.h"

using eng::GameObject;
using eng::Vec2;
using eng::Vec3;
using namespace modbuilder::settings_ui;

// Builds and runs two pop-ups: a chooser that steps through burst effect templates and plays the
// selected one in front of its own camera, and a colour mixer with three sliders. The make
// functions create the widgets, wire the buttons by message name to the pop-up's root and fill in
// the component's references; after that the per-frame handlers keep the picture in step with the
// state. The chooser opens the mixer and gets its colour back through onApply, then drops the
// running burst so that a new one starts in that colour. The result leaves the chooser through
// OnApply as a template, or null for no effect, together with the colour.
REGISTER_COMPONENT(EffectSelect)
REGISTER_COMPONENT(ColorPicker)

namespace {

/// Where effects play for the chooser's preview camera, far from the stage.
constexpr Vec3 kPreviewPoint{0, 1000, 0};

}  // namespace

namespace modbuilder {

// Slot 0 is an empty reference that stands for "no effect", so real effects start at index 1. A
// name without a template is skipped and the later ones move up, so a position is not a fixed
// identity for an effect.
std::vector<eng::Ref<GameObject>> builderEffects() {
  std::vector<eng::Ref<GameObject>> out{eng::Ref<GameObject>()};
  for (const char* name : {"BreakWood", "BreakGlass", "BreakCeramic", "BreakPaper", "BreakFruit", "PartBreak", "BoneBreak"})
    if (GameObject* t = eng::Templates::find(name)) out.emplace_back(t);
  return out;
}

}  // namespace modbuilder

// ---------------------------------------------------------------- EffectSelect

void EffectSelect::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("effects", effects);
  v("index", index);
  v("color", color);
  v("thisEffect", thisEffect);
  v("ticker", ticker);
  v("previewParent", previewParent);
  v("previewCamera", previewCamera);
  v("slider", slider);
  v("previewColor", previewColor);
  v("noEffectsText", noEffectsText);
  v("effectName", effectName);
  v("colorPickerObject", colorPickerObject);
}

// The button calls set up in makeEffectSelect() find these handlers by text, so a name changed
// here must change there too.
void EffectSelect::describe(eng::TypeInfo& t) {
  t.message("NextEffect", &EffectSelect::NextEffect);
  t.message("PreviousEffect", &EffectSelect::PreviousEffect);
  t.message("ChangeCameraSize", &EffectSelect::ChangeCameraSize);
  t.message("OpenColorPicker", &EffectSelect::OpenColorPicker);
  t.message("Apply", &EffectSelect::Apply);
  t.message("Close", &EffectSelect::Close);
}

// The search starts at 1 because slot 0 is the empty entry. Null and a template that is not in the
// list both give 0, which the chooser shows as no effect.
int EffectSelect::FindEffectIndex(const GameObject* effect) const {
  if (!effect) return 0;
  for (size_t i = 1; i < effects.size(); ++i)
    if (effects[i].get() == effect) return int(i);
  return 0;
}

// Emptying thisEffect matters as much as destroying the copy: onFrame() only starts a burst while
// it is empty.
void EffectSelect::dropEffect() {
  if (GameObject* e = thisEffect.get()) scene().destroy(e);
  thisEffect = nullptr;
}

// A burst starts when no copy is held, a real effect is selected and the ticker has run below
// zero. The stepping methods therefore never spawn anything themselves; they change the index,
// drop the copy and leave the rest to the next frames.
void EffectSelect::onFrame() {
  int n = int(effects.size());
  // The remainder keeps the sign in C++, hence the second step: with 8 entries, -1 gives -1, then
  // 7, then 7, and 17 gives 1.
  index = n > 0 ? ((index % n) + n) % n : 0;  // a file's index may be anything, the list empty
  if (!thisEffect && index != 0 && ticker < 0 && index < n)
    if (GameObject* tpl = effects[size_t(index)].get()) {
      GameObject* parent = previewParent.get();
      Vec3 at = parent ? parent->transform().position() : kPreviewPoint;
      GameObject* e = scene().instantiate(*tpl, at, 0, parent);
      e->setActive(true);
      // The tint is set before play() so that the colour is in place when the system starts.
      if (auto* tint = e->getComponent<ParticleColorSet>()) tint->SetColor(color);
      if (auto* ps = e->getComponent<eng::ParticleSystem>()) ps->play();
      thisEffect = e;
      ticker = 1;
    }
  // Also covers an index that became 0 by other means than the two arrow buttons, for example
  // through the wrap above.
  if (index == 0) dropEffect();
  if (GameObject* t = noEffectsText.get()) t->setActive(index == 0);
  if (eng::Text* t = effectName.get())
    t->text = index == 0 || index >= n || !effects[size_t(index)] ? "No effect" : effects[size_t(index)]->name;
  // Counts down from 1 and stops once below zero. With frames of 0.25 the ticker reads 0.75 at the
  // end of the spawning frame and -0.25 four frames later; exactly 0 still counts as waiting.
  if (ticker >= 0) ticker -= eng::Time::deltaTime();
  // The preview camera draws into the chooser's preview frame.
  if (eng::Camera* cam = previewCamera.get())
    if (GameObject* frame = noEffectsText.get())
      if (GameObject* area = frame->parent(); area && eng::Screen::width() > 0 && eng::Screen::height() > 0) {
        // The viewport is in fractions of the screen: an area at (250, 100) sized 500 by 250 on a
        // 1000 by 500 screen gives 0.25, 0.2, 0.5, 0.5. Working it out every frame keeps the
        // picture inside the frame when the window or screen changes. The size test above prevents
        // a division by zero.
        eng::Rect r = eng::rectOf(*area).screenRect();
        float W = float(eng::Screen::width()), H = float(eng::Screen::height());
        cam->viewport = {r.x / W, r.y / H, r.w / W, r.h / H};
      }
}

// The lower bound of 1 keeps the remainder defined for an empty list. From the last of 8 entries,
// 7, the step wraps to 0. If the ticker is still running, the new burst waits for it.
void EffectSelect::NextEffect() {
  int n = std::max(1, int(effects.size()));
  index = (index + 1) % n;
  dropEffect();
}

void EffectSelect::PreviousEffect() {
  int n = std::max(1, int(effects.size()));
  // Adding n before the remainder keeps the result from going negative: from 0 with 8 entries it
  // gives 7.
  index = (index - 1 + n) % n;
  dropEffect();
}

// A larger orthographic size shows more of the world, so the effect looks smaller. Zero or less is
// ignored because the view would have no extent.
void EffectSelect::ChangeCameraSize() {
  eng::Camera* cam = previewCamera.get();
  eng::Slider* s = slider.get();
  if (cam && s && s->value() > 0) cam->orthographicSize = s->value();
}

void EffectSelect::OpenColorPicker() {
  // A mixer that is still shrinking away does not count as open, so a new one can be opened during
  // that animation.
  if (ColorPicker* open = colorPickerObject.get(); open && !open->isClosing) return;
  ColorPicker* p = modbuilder::makeColorPicker(scene(), modbuilder::popupParent(gameObject()), color);
  colorPickerObject = p;
  // The mixer can outlive the chooser, so the listener holds a reference it checks instead of a
  // bare this.
  p->onApply.addListener([self = eng::Ref<EffectSelect>(this)](eng::Color c) {
    if (EffectSelect* e = self.get()) e->GetColor(c);
  });
}

void EffectSelect::GetColor(eng::Color c) {
  color = c;
  if (eng::UiImage* img = previewColor.get()) img->color = c;
  // The next burst shows the new colour.
  dropEffect();
  // Below zero means the wait is over, so onFrame() plays the new colour at once instead of
  // finishing the countdown.
  ticker = -1;
}

// The range is checked again because index may hold a value that onFrame() has not wrapped yet.
// Index 0 still reports, with a null effect, which is how a listener learns that the burst was
// removed. The chooser stays open here.
void EffectSelect::Apply() {
  int n = int(effects.size());
  GameObject* effect = index > 0 && index < n ? effects[size_t(index)].get() : nullptr;
  OnApply.invoke(effect, color);
}

void EffectSelect::Close() {
  if (ColorPicker* p = colorPickerObject.get()) p->Close();
  scene().destroy(&gameObject());
}

// The preview point and its camera are created in the scene without the window as parent, so they
// do not go away with it and have to be destroyed here.
void EffectSelect::onDestroy() {
  dropEffect();
  if (eng::Camera* cam = previewCamera.get()) scene().destroy(&cam->gameObject());
  if (GameObject* p = previewParent.get()) scene().destroy(p);
}

namespace modbuilder {

// The returned chooser has no OnApply listener yet; the caller adds its own. All references that
// the handlers use are filled in before it is returned.
EffectSelect* makeEffectSelect(eng::Scene& s, GameObject& parent) {
  using namespace spawn::ui;
  GameObject& root = makeRect(s, parent, "EffectSelect", {0.5f, 0.5f}, {0.5f, 0.5f}, {140, 0}, {520, 520});
  auto* sel = root.addComponent<EffectSelect>();
  sel->effects = builderEffects();
  GameObject& head = makeRect(s, root, "Header", {0, 1}, {0, 1}, {0, 0}, {520, 56});
  panel(head, kPanel, 14);
  caption(s, head, "Burst effect", {16, -10}, {300, 36}, 22).color = kAccent;
  auto& close = textButton(s, head, "EffectSelectClose", "X", {1, 1}, {1, 1}, {-8, -8}, {40, 40}, kDanger, 20);
  close.onClick.persistent.push_back(eng::PersistentCall{&root, "Close", {}});
  // The preview frame has no background of its own: the preview camera draws there.
  GameObject& area = makeRect(s, root, "PreviewArea", {0, 1}, {0, 1}, {0, -56}, {520, 280});
  GameObject& none = makeRect(s, area, "NoEffectsText", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40});
  label(none, "No effect: the object breaks without a burst", 19, kTextDim);
  sel->noEffectsText = &none;
  // The header takes 56 and the preview 280, so the controls start at -336 and their 184 fill the
  // window's 520.
  GameObject& ctl = makeRect(s, root, "Controls", {0, 1}, {0, 1}, {0, -336}, {520, 184});
  panel(ctl, kPanel, 14);
  auto& prev = textButton(s, ctl, "PreviousEffect", "<", {0, 1}, {0, 1}, {16, -12}, {56, 44}, kTile, 24);
  prev.onClick.persistent.push_back(eng::PersistentCall{&root, "PreviousEffect", {}});
  eng::Text& name = caption(s, ctl, "No effect", {86, -16}, {280, 36}, 20);
  name.color = kText;
  sel->effectName = &name;
  auto& next = textButton(s, ctl, "NextEffect", ">", {0, 1}, {0, 1}, {380, -12}, {56, 44}, kTile, 24);
  next.onClick.persistent.push_back(eng::PersistentCall{&root, "NextEffect", {}});
  caption(s, ctl, "Zoom", {16, -68}, {80, 34});
  eng::Slider& zoom = settings_ui::slider(s, ctl, "PreviewZoom", {100, -72}, {220, 28}, 0.5f, 6, 1.2f, false);
  zoom.onValueChanged.addListener([e = eng::Ref<EffectSelect>(sel)](float) {
    if (EffectSelect* x = e.get()) x->ChangeCameraSize();
  });
  sel->slider = &zoom;
  eng::UiImage& sw = swatch(s, ctl, "PreviewColor", {340, -68}, {40, 34}, sel->color);
  sel->previewColor = &sw;
  auto& colour = textButton(s, ctl, "EffectColor", "Colour", {0, 1}, {0, 1}, {390, -64}, {114, 42}, kTile, 18);
  colour.onClick.persistent.push_back(eng::PersistentCall{&root, "OpenColorPicker", {}});
  auto& apply = textButton(s, ctl, "EffectApply", "Apply", {0, 1}, {0, 1}, {16, -124}, {488, 46}, kAccentDim, 20);
  apply.onClick.persistent.push_back(eng::PersistentCall{&root, "Apply", {}});

  // The preview: effects play at a far point that only the preview camera looks at.
  GameObject* at = s.create("EffectPreview");
  at->transform().setPosition(kPreviewPoint);
  sel->previewParent = at;
  GameObject* camObj = s.create("EffectPreviewCamera");
  camObj->transform().setPosition(Vec3{kPreviewPoint.x, kPreviewPoint.y, -10});
  auto* cam = camObj->addComponent<eng::Camera>();
  // Taking the slider's start value makes view and slider agree before the first drag, since
  // ChangeCameraSize() runs only on a change.
  cam->orthographicSize = zoom.value();
  cam->clearMode = eng::CameraClear::Color;
  cam->backgroundColor = {0.06f, 0.07f, 0.09f, 1};
  cam->depth = 5;
  // Only a starting value: onFrame() replaces it with the real place of the preview area.
  cam->viewport = {0.3f, 0.3f, 0.4f, 0.4f};
  sel->previewCamera = cam;
  return sel;
}

}  // namespace modbuilder

// ---------------------------------------------------------------- ColorPicker

void ColorPicker::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("color", color);
  v("lerpTime", lerpTime);
  v("startScale", startScale);
  v("targetScale", targetScale);
  v("isClosing", isClosing);
  v("image", image);
  v("red", red);
  v("green", green);
  v("blue", blue);
}

void ColorPicker::describe(eng::TypeInfo& t) {
  t.message("Apply", &ColorPicker::Apply);
  t.message("Close", &ColorPicker::Close);
}

// The pop-up starts at zero width and height and grows from there. Unscaled time keeps the
// animation running while game time is slowed or stopped.
void ColorPicker::onCreate() {
  startScale = {0, 0, 1};
  timeStartedLerping = eng::Time::unscaledTime();
  transform().setLocalScale(startScale);
  if (!colorMaterial) colorMaterial = std::make_shared<eng::Material>();
}

// The material holds the current colour, and the color field is the fallback and a copy. Because
// onFrame() overwrites the field from here, a new colour has to go through SetColor() or the
// material to last.
eng::Color ColorPicker::picked() const {
  return colorMaterial ? colorMaterial->getColor("_Color1", color) : color;
}

void ColorPicker::SetColor(eng::Color c) {
  color = c;
  if (!colorMaterial) colorMaterial = std::make_shared<eng::Material>();
  colorMaterial->setColor("_Color1", c);
  // Moving the sliders silently keeps their listeners from writing the colour back one channel at
  // a time.
  if (eng::Slider* s = red.get()) s->setValueWithoutNotify(c.r);
  if (eng::Slider* s = green.get()) s->setValueWithoutNotify(c.g);
  if (eng::Slider* s = blue.get()) s->setValueWithoutNotify(c.b);
  if (eng::UiImage* img = image.get()) img->color = c;
}

// One animation serves both directions: Close() only swaps the end points and restarts the clock.
// The object is destroyed when the shrinking has finished, so it stays reachable with isClosing
// set until then.
void ColorPicker::onFrame() {
  color = picked();
  if (eng::UiImage* img = image.get()) img->color = color;
  float u = eng::progressSince(timeStartedLerping, eng::Time::unscaledTime(), lerpTime);
  Vec3 s = eng::easeExact(startScale, targetScale, u);
  transform().setLocalScale(s);
  if (isClosing && u >= 1) scene().destroy(&gameObject());
}

void ColorPicker::Apply() {
  color = picked();
  // Listeners get the colour before the closing starts, while the pop-up is still intact.
  onApply.invoke(color);
  Close();
}

void ColorPicker::Close() {
  // A second call would restart the shrinking and play the sound again.
  if (closed_) return;
  closed_ = true;
  if (eng::AudioSource* src = GlobalSetting::UISoundSource.get(); src && src->clip) src->playOneShot(src->clip);
  isClosing = true;
  // Starting from the present scale avoids a jump when the pop-up is closed while it is still
  // growing.
  startScale = transform().localScale();
  targetScale = {0, 0, 1};
  timeStartedLerping = eng::Time::unscaledTime();
}

namespace modbuilder {

ColorPicker* makeColorPicker(eng::Scene& s, GameObject& parent, eng::Color c) {
  using namespace spawn::ui;
  // Drawn at a fifth of its size: the pop-up grows to 2.8 times that.
  GameObject& root = makeRect(s, parent, "ColorPicker", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {170, 150});
  panel(root, kPanel, 6);
  caption(s, root, "Colour", {8, -4}, {100, 16}, 9).color = kAccent;
  auto* picker = root.addComponent<ColorPicker>();
  GameObject& control = makeRect(s, root, "Control", {0, 1}, {0, 1}, {8, -24}, {154, 84});
  eng::UiImage& sw = swatch(s, control, "Picked", {0, 0}, {40, 84}, c);
  picker->image = &sw;
  const char* names[] = {"Red", "Green", "Blue"};
  float cs[] = {c.r, c.g, c.b};
  // The three arrays run in parallel: position i gives the label, the start value and the
  // reference to fill for the same channel.
  eng::Ref<eng::Slider>* refs[] = {&picker->red, &picker->green, &picker->blue};
  // Rows are 28 apart, so labels sit at 0, -28 and -56, with each slider 6 lower at -6, -34 and
  // -62.
  for (int i = 0; i < 3; ++i) {
    caption(s, control, names[i], {46, -float(i) * 28}, {36, 24}, 8);
    eng::Slider& sl = settings_ui::slider(s, control, std::string("Color") + names[i], {82, -float(i) * 28 - 6}, {70, 12},
                                          0, 1, cs[i], false);
    *refs[i] = &sl;
    sl.onValueChanged.addListener([p = eng::Ref<ColorPicker>(picker), i](float v) {
      ColorPicker* x = p.get();
      if (!x || !x->colorMaterial) return;
      // Reads the whole colour, replaces one channel and writes it back, so the other channels and
      // alpha survive: moving green to 0.9 turns (0.2, 0.4, 0.6) into (0.2, 0.9, 0.6). The swatch
      // follows in onFrame().
      eng::Color now = x->picked();
      (i == 0 ? now.r : i == 1 ? now.g : now.b) = v;
      x->colorMaterial->setColor("_Color1", now);
    });
  }
  auto& apply = textButton(s, root, "ColorApply", "Apply", {0, 1}, {0, 1}, {8, -116}, {74, 26}, kAccentDim, 10);
  apply.onClick.persistent.push_back(eng::PersistentCall{&root, "Apply", {}});
  auto& close = textButton(s, root, "ColorClose", "Close", {0, 1}, {0, 1}, {88, -116}, {74, 26}, kTile, 10);
  close.onClick.persistent.push_back(eng::PersistentCall{&root, "Close", {}});
  // Comes last because it needs the swatch and slider references, and it is what puts the start
  // colour into the material that picked() reads.
  picker->SetColor(c);
  return picker;
}

}  // namespace modbuilder
