// The page of the edited object's physical settings: burning, glowing and the glow picture,
// floating, the grab point; for a human also the blood colour and the head's blinking eyelids.
#include <cmath>
#include <cstdio>

#include "humans/Head.h"
#include "humans/Pixel.h"
#include "modbuilder/ModMenuGlobalSettings.h"
#include "modbuilder/ObjectSettings.h"
#include "modbuilder/ObjectSettingsUi.h"
#include "platform/core/Console.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "spawn/SpawnUi.h"
#include "world/GlobalSetting.h"
#include "world/Properties.h"

using eng::GameObject;
using eng::Vec2;
using eng::Vec3;
using namespace modbuilder::settings_ui;

// Builds the settings page and the small components behind it, each of which ties widgets to one
// property of the edited object. physicsTab() creates the widgets and hands out the references;
// each onStart() then copies the object's state into its widget and starts listening, so the
// references must be set before it runs. Switches and grab point changes are written straight to
// the object, while a colour is written when its pop-up is applied. Objects that are not human get
// the grab point block, humans get blood and eyelid colours instead. The blocks share the
// builder's global settings for the selection, the mode and the right to drag the camera.
REGISTER_COMPONENT(CanBurn)
REGISTER_COMPONENT(AddGlowSettings)
REGISTER_COMPONENT(CanFloat)
REGISTER_COMPONENT(CanBeTakenSettings)
REGISTER_COMPONENT(BlinkScript)
REGISTER_COMPONENT(SetHumanBloodColor)

namespace {

// Null for a missing object as well as for one without Properties, so callers need a single test.
Properties* propsOf(GameObject* o) { return o ? o->getComponent<Properties>() : nullptr; }

/// The edited human's root: the builder's, else the preview's child above the limb.
GameObject* humanRoot(GameObject* limb) {
  if (GameObject* r = ModMenuGlobalSettings::selectedObjectRoot.get()) return r;
  // Climbs until the parent is the preview: from a hand in preview > body > arm > hand it returns
  // body. Without a preview it ends at the topmost ancestor.
  GameObject* preview = ModMenuGlobalSettings::preview.get();
  GameObject* o = limb;
  while (o && o->parent() && o->parent() != preview) o = o->parent();
  return o;
}

// May return null; the components that use it then keep an empty reference, and their handlers do
// nothing.
Head* humanHead(GameObject* limb) {
  GameObject* root = humanRoot(limb);
  return root ? root->getComponentInChildren<Head>(true) : nullptr;
}

// Keeps three significant digits, so 1.23456 becomes "1.23" and 1234 becomes "1.23e+03". Only the
// text is rounded, not the position it was taken from.
std::string number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3g", double(v));
  return buf;
}

}  // namespace

// ---------------------------------------------------------------- switches

void CanBurn::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("toggle", toggle);
  v("edited", edited);
}

// The toggle is set silently and before the listener is added, so showing the stored value never
// counts as a change. Without Properties it keeps the state it was built with, and Set() has no
// effect.
void CanBurn::onStart() {
  Properties* p = propsOf(edited.get());
  eng::Toggle* t = toggle.get();
  if (!t) return;
  if (p) t->setIsOnWithoutNotify(p->canBurn);
  t->onValueChanged.addListener([self = eng::Ref<CanBurn>(this)](bool on) {
    if (CanBurn* x = self.get()) x->Set(on);
  });
}

void CanBurn::Set(bool on) {
  if (Properties* p = propsOf(edited.get())) p->canBurn = on;
}

void AddGlowSettings::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("toggle", toggle);
  v("picker", picker);
  v("edited", edited);
}

// Toggle and picker are handled separately, so either one works when the other is missing.
void AddGlowSettings::onStart() {
  Properties* p = propsOf(edited.get());
  if (eng::Toggle* t = toggle.get()) {
    if (p) t->setIsOnWithoutNotify(p->canGlow);
    t->onValueChanged.addListener([self = eng::Ref<AddGlowSettings>(this)](bool on) {
      if (AddGlowSettings* x = self.get()) x->Set(on);
    });
  }
  if (ImagePicker* pk = picker.get())
    pk->OnImageChange.push_back([self = eng::Ref<AddGlowSettings>(this)](const std::shared_ptr<eng::Sprite>& sp) {
      // The picker is fetched through the component again at call time, because its placeholder is
      // needed for the comparison and either of them may be gone by then.
      AddGlowSettings* x = self.get();
      ImagePicker* k = x ? x->picker.get() : nullptr;
      // A reset puts the picker's placeholder back; the object keeps its glow picture.
      if (x && k && sp && sp != k->placeHolderSprite) x->SetMap(sp);
    });
}

void AddGlowSettings::Set(bool on) {
  if (Properties* p = propsOf(edited.get())) p->canGlow = on;
}

// Only the sprite's texture is stored. It has to be in meltMap before SetGlowMap() is called, as
// that call takes no argument and gets the picture only through the object. The glow switch itself
// is left alone.
void AddGlowSettings::SetMap(const std::shared_ptr<eng::Sprite>& sp) {
  Properties* p = propsOf(edited.get());
  if (!p || !sp || !sp->texture) return;
  p->meltMap = sp->texture;
  p->SetGlowMap();
}

void CanFloat::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("toggle", toggle);
  v("edited", edited);
}

void CanFloat::onStart() {
  eng::Toggle* t = toggle.get();
  if (!t) return;
  // Floating has no flag of its own here: the object's layer is the state, and anything other than
  // 8 shows as off.
  if (GameObject* o = edited.get()) t->setIsOnWithoutNotify(o->layer() == 8);
  t->onValueChanged.addListener([self = eng::Ref<CanFloat>(this)](bool on) {
    if (CanFloat* x = self.get()) x->Set(on);
  });
}

// Switching off writes layer 0, whatever layer the object was on before it was switched on.
void CanFloat::Set(bool on) {
  if (GameObject* o = edited.get()) o->setLayer(on ? 8 : 0);
}

// ---------------------------------------------------------------- grab point

void CanBeTakenSettings::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("toggle", toggle);
  v("xField", xField);
  v("yField", yField);
  v("edited", edited);
  v("marker", marker);
}

void CanBeTakenSettings::describe(eng::TypeInfo& t) {
  t.message("OnToggle", &CanBeTakenSettings::OnToggle);
  t.message("PlaceFromFields", &CanBeTakenSettings::PlaceFromFields);
}

Properties* CanBeTakenSettings::props() const { return propsOf(edited.get()); }

// Mode 1 is the human mode, where this block hides itself and adds no listeners. Otherwise both
// Properties and the toggle are required, since neither the marker nor the fields make sense
// without them.
void CanBeTakenSettings::onStart() {
  if (ModMenuGlobalSettings::objectMode == 1) {
    gameObject().setActive(false);
    return;
  }
  Properties* p = props();
  eng::Toggle* t = toggle.get();
  if (!p || !t) return;
  t->setIsOnWithoutNotify(p->canBeTaken);
  t->onValueChanged.addListener([self = eng::Ref<CanBeTakenSettings>(this)](bool on) {
    if (CanBeTakenSettings* x = self.get()) x->OnToggle(on);
  });
  for (eng::InputField* f : {xField.get(), yField.get()})
    if (f)
      f->onEndEdit.addListener([self = eng::Ref<CanBeTakenSettings>(this)](const std::string&) {
        if (CanBeTakenSettings* x = self.get()) x->PlaceFromFields();
      });
  // A toggle that is already on was set silently and raises no event, so the marker has to be
  // created by hand.
  if (t->isOn() && !marker) createMarker();
}

// Creates the visible marker and, where needed, the grab point it stands for, then brings marker
// and fields to the point's position. The marker is a handle for editing; the point under the
// object is what Properties refers to.
void CanBeTakenSettings::createMarker() {
  GameObject* o = edited.get();
  Properties* p = props();
  if (!o || !p) return;
  GameObject* canvas = ModMenuGlobalSettings::worldCanvas.get();
  // The marker goes under the world canvas, or under this block if there is none, so that it does
  // not become a child of the edited object.
  GameObject* m = scene().create("GrabMarker", canvas ? canvas : &gameObject());
  auto* sr = m->addComponent<eng::SpriteRenderer>();
  sr->sprite = eng::Sprites::get("link_pin");
  sr->color = {0.98f, 0.62f, 0.24f, 1};
  sr->sortingOrder = 45;
  m->transform().setLocalScale({2, 2, 1});
  marker = m;
  GameObject* grab = p->grabTransform.get();
  // A grab point equal to the object itself means that it has no separate point, which is the
  // state OnToggle() leaves behind when switched off.
  if (!grab || grab == o) {
    if (GameObject* tpl = GlobalSetting::grabTransform.get()) grab = scene().instantiate(*tpl, o);
    else grab = scene().create("GrabTransform", o);
    grab->name = "GrabTransform";
    grab->transform().setLocalPosition({0, 0, 0});
    p->grabTransform = grab;
    // Brings back a point still typed in the fields, for instance after switching off and on
    // again. With empty or unusable fields this does nothing and the point stays at the object's
    // origin.
    PlaceFromFields();
  }
  Vec3 at = grab->transform().position();
  m->transform().setPosition(Vec3{at.x, at.y, -1});
  // The fields hold coordinates in the object's own space: for an unrotated, unscaled object at
  // (3, 1), a point at (3.5, 1) reads as 0.5 and 0.
  Vec2 local = o->transform().inverseTransformPoint(at.xy());
  if (eng::InputField* f = xField.get()) f->setTextWithoutNotify(number(local.x));
  if (eng::InputField* f = yField.get()) f->setTextWithoutNotify(number(local.y));
}

// The marker's existence tells whether editing is active, so a repeated "on" creates no second
// one. Switching off removes the marker and the separate grab point and makes the object its own
// grab point; the fields keep their text.
void CanBeTakenSettings::OnToggle(bool on) {
  Properties* p = props();
  if (!p) return;
  p->canBeTaken = on;
  if (!marker) {
    if (on) createMarker();
    return;
  }
  if (!on) {
    if (GameObject* m = marker.get()) scene().destroy(m);
    marker = nullptr;
    // Without the comparison, an object that is its own grab point would be destroyed here.
    if (GameObject* g = p->grabTransform.get(); g && g != edited.get()) scene().destroy(g);
    p->grabTransform = edited.get();
  }
}

// Carries a dragged position over to the grab point and the fields. The point takes the exact
// world position, not the rounded text, and keeps its z. The fields are set silently so that
// PlaceFromFields() is not triggered by the drag.
void CanBeTakenSettings::MarkerMoved(Vec2 world) {
  GameObject* o = edited.get();
  Properties* p = props();
  GameObject* g = p ? p->grabTransform.get() : nullptr;
  if (!o || !g || g == o) return;
  g->transform().setPosition(Vec3{world.x, world.y, g->transform().position().z});
  Vec2 local = o->transform().inverseTransformPoint(world);
  if (eng::InputField* f = xField.get()) f->setTextWithoutNotify(number(local.x));
  if (eng::InputField* f = yField.get()) f->setTextWithoutNotify(number(local.y));
}

// The opposite direction to MarkerMoved(): typed local coordinates move the point and the marker.
// Any missing part or unusable text ends it before anything has moved.
void CanBeTakenSettings::PlaceFromFields() {
  GameObject* o = edited.get();
  Properties* p = props();
  GameObject* g = p ? p->grabTransform.get() : nullptr;
  eng::InputField* fx = xField.get();
  eng::InputField* fy = yField.get();
  // Both fields are needed, so filling in X alone has no effect until Y is there too.
  if (!o || !g || g == o || !fx || !fy || fx->text().empty() || fy->text().empty()) return;
  float x, y;
  if (!eng::Console::toFloat(fx->text(), x) || !eng::Console::toFloat(fy->text(), y)) return;
  // The finite test is not redundant: a NaN compares false with 1000 and would pass the range
  // check. Exactly 1000 is accepted, 1000.5 is not.
  if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1000 || std::fabs(y) > 1000) return;
  // For an unrotated, unscaled object at (3, 1), typing 0.5 and 0.2 gives the world point (3.5,
  // 1.2).
  Vec2 world = o->transform().transformPoint(Vec2{x, y});
  g->transform().setPosition(Vec3{world.x, world.y, g->transform().position().z});
  if (GameObject* m = marker.get()) m->transform().setPosition(Vec3{world.x, world.y, m->transform().position().z});
}

// Runs the marker drag from the first touch: a touch that begins near the marker starts it, each
// further frame moves marker and point, and the end of the touch releases it.
void CanBeTakenSettings::onFrame() {
  GameObject* m = marker.get();
  eng::Camera* cam = ModMenuGlobalSettings::mainCamera.get();
  if (!cam) cam = eng::Camera::main();
  if (!m || !cam) return;
  if (eng::Input::touchCount() >= 1) {
    const eng::Touch& touch = eng::Input::getTouch(0);
    Vec2 w = cam->screenToWorld(touch.position);
    // The reach is 4% of the camera's size, 0.2 world units at size 5, so it covers the same
    // distance on screen at every zoom. Touches on the interface are left to the widgets.
    if (touch.phase == eng::TouchPhase::Began && !dragging_ && !eng::Input::isScreenPointOverUI(touch.position) &&
        (m->transform().position2() - w).length() <= 0.04f * cam->orthographicSize) {
      dragging_ = true;
      // The stage holds still while the marker moves.
      cameraWasDraggable_ = ModMenuGlobalSettings::canDragCamera;
      // The earlier value was saved just before, so the release restores it instead of simply
      // allowing dragging, which may have been off already.
      ModMenuGlobalSettings::canDragCamera = false;
    }
    if (dragging_) {
      m->transform().setPosition(Vec3{w.x, w.y, m->transform().position().z});
      MarkerMoved(w);
    }
    // Checked after the move, so the position of the final touch still counts.
    if (dragging_ && (touch.phase == eng::TouchPhase::Ended || touch.phase == eng::TouchPhase::Canceled)) {
      dragging_ = false;
      ModMenuGlobalSettings::canDragCamera = cameraWasDraggable_;
    }
  } else if (dragging_) {
    // The touch can disappear without an ended or cancelled phase being seen here; without this
    // branch the camera would stay locked.
    dragging_ = false;
    ModMenuGlobalSettings::canDragCamera = cameraWasDraggable_;
  }
}

// Being destroyed in the middle of a drag must give the camera back as well. The marker may sit
// under the world canvas, so it is destroyed explicitly.
void CanBeTakenSettings::onDestroy() {
  if (dragging_) ModMenuGlobalSettings::canDragCamera = cameraWasDraggable_;
  dragging_ = false;
  if (GameObject* m = marker.get()) scene().destroy(m);
  marker = nullptr;
}

// ---------------------------------------------------------------- a human's colours

void BlinkScript::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("toggle", toggle);
  v("pixel", pixel);
  v("swatch", swatch);
  v("opened", opened);
}

void BlinkScript::describe(eng::TypeInfo& t) {
  t.message("OnToggleChanged", &BlinkScript::OnToggleChanged);
  t.message("OpenColorPicker", &BlinkScript::OpenColorPicker);
}

void BlinkScript::onStart() {
  // The Pixel is looked up on the object that carries the Head. If either is missing, the toggle
  // keeps its built state and changes go nowhere.
  if (Head* h = humanHead(modbuilder::editedPart(ModMenuGlobalSettings::selectedObject.get()))) pixel = h->gameObject().getComponent<Pixel>();
  eng::Toggle* t = toggle.get();
  if (!t) return;
  if (Pixel* px = pixel.get()) t->setIsOnWithoutNotify(px->canBlink);
  t->onValueChanged.addListener([self = eng::Ref<BlinkScript>(this)](bool) {
    if (BlinkScript* x = self.get()) x->OnToggleChanged();
  });
}

// Reading the colour every frame means that the pop-up's listener only has to change the Pixel;
// the swatch needs no notice of it.
void BlinkScript::onFrame() {
  if (eng::UiImage* s = swatch.get())
    if (Pixel* px = pixel.get()) s->color = px->targetColor;
}

void BlinkScript::OnToggleChanged() {
  // Reads the toggle instead of taking the new value as an argument, so it also works as the plain
  // message registered in describe().
  if (Pixel* px = pixel.get())
    if (eng::Toggle* t = toggle.get()) px->canBlink = t->isOn();
}

void BlinkScript::OpenColorPicker() {
  Pixel* px = pixel.get();
  if (!px) return;
  if (ColorPicker* o = opened.get(); o && !o->isClosing) return;
  ColorPicker* p = modbuilder::makeColorPicker(scene(), modbuilder::popupParent(gameObject()), px->targetColor);
  opened = p;
  // The listener refers to the Pixel and not to this component, so a colour applied after the page
  // has gone still reaches the eyelids.
  p->onApply.addListener([px = eng::Ref<Pixel>(px)](eng::Color c) {
    if (Pixel* x = px.get()) x->targetColor = c;
  });
}

void SetHumanBloodColor::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("head", head);
  v("swatch", swatch);
  v("opened", opened);
}

void SetHumanBloodColor::describe(eng::TypeInfo& t) {
  t.message("OpenColorPicker", &SetHumanBloodColor::OpenColorPicker);
}

// The head is looked up once, at the start; a later change of selection does not alter which human
// this block edits.
void SetHumanBloodColor::onStart() {
  head = humanHead(modbuilder::editedPart(ModMenuGlobalSettings::selectedObject.get()));
}

void SetHumanBloodColor::onFrame() {
  if (eng::UiImage* s = swatch.get())
    if (Head* h = head.get()) s->color = h->color;
}

void SetHumanBloodColor::OpenColorPicker() {
  Head* h = head.get();
  if (!h) return;
  if (ColorPicker* o = opened.get(); o && !o->isClosing) return;
  ColorPicker* p = modbuilder::makeColorPicker(scene(), modbuilder::popupParent(gameObject()), h->color);
  opened = p;
  // As with the eyelids, the target itself is captured, so applying the colour does not depend on
  // this block still existing.
  p->onApply.addListener([hd = eng::Ref<Head>(h)](eng::Color c) {
    if (Head* x = hd.get()) x->color = c;
  });
}

// ---------------------------------------------------------------- the tab

namespace modbuilder {

// editedPart() picks the object that the page really edits, and its result is dereferenced at
// once, so it must not be null here. Properties may be missing; the switches that depend on them
// are then built as off.
GameObject* physicsTab(eng::Scene& s, GameObject& holder, GameObject& editedObject) {
  GameObject& edited = *editedPart(&editedObject);
  using namespace spawn::ui;
  bool human = ModMenuGlobalSettings::objectMode == 1;
  GameObject& root = tabRoot(s, holder, "PhysicsTab", human ? "Settings of " + edited.name : "Settings");
  Properties* p = propsOf(&edited);

  auto* burn = root.addComponent<CanBurn>();
  burn->edited = &edited;
  burn->toggle = &toggle(s, root, "CanBurn", "Can burn", {16, -50}, p && p->canBurn);
  auto* fl = root.addComponent<CanFloat>();
  fl->edited = &edited;
  fl->toggle = &toggle(s, root, "CanFloat", "Floats in water", {230, -50}, edited.layer() == 8);

  auto* glow = root.addComponent<AddGlowSettings>();
  glow->edited = &edited;
  glow->toggle = &toggle(s, root, "CanGlow", "Glows when hot", {16, -94}, p && p->canGlow);
  std::shared_ptr<eng::Sprite> map;
  // The object stores only a texture, so a sprite is wrapped around it for the picker to show.
  // With no glow map the pointer stays empty.
  if (p && p->meltMap) map = eng::Sprite::create(p->meltMap, {}, {0.5f, 0.5f}, 100);
  glow->picker = &pickerRow(s, root, "GlowPicture", "Glow map", {16, -136}, map);
  caption(s, root, "Opaque pixels of the glow map glow; same size as the picture.", {16, -214}, {430, 26}, 14);

  float y = -250;
  if (!human) {
    // The block gets an object of its own because CanBeTakenSettings may deactivate the object it
    // sits on; on the tab's root that would hide the whole page.
    GameObject& grab = makeRect(s, root, "GrabPoint", {0, 1}, {0, 1}, {0, y}, {460, 110});
    auto* g = grab.addComponent<CanBeTakenSettings>();
    g->edited = &edited;
    g->toggle = &toggle(s, grab, "CanBeTaken", "A human can hold it", {16, 0}, p && p->canBeTaken);
    caption(s, grab, "Grab point  X", {16, -46}, {120, 34});
    g->xField = &numberField(s, grab, "GrabX", {140, -46}, {100, 36});
    caption(s, grab, "Y", {256, -46}, {30, 34});
    g->yField = &numberField(s, grab, "GrabY", {286, -46}, {100, 36});
    caption(s, grab, "Drag the orange marker on the stage, or type the point.", {16, -86}, {430, 24}, 14);
  } else {
    caption(s, root, "Human", {16, y}, {200, 34}, 20).color = kAccent;
    // With y at -250 the heading sits there, this row at -294 with a height of 44, and the eyelid
    // block at -342.
    GameObject& blood = makeRect(s, root, "BloodColor", {0, 1}, {0, 1}, {0, y - 44}, {460, 44});
    auto* bc = blood.addComponent<SetHumanBloodColor>();
    caption(s, blood, "Blood colour", {16, 0}, {150, 34});
    bc->swatch = &swatch(s, blood, "BloodSwatch", {170, -2}, {60, 32}, eng::Color::white());
    auto& bb = textButton(s, blood, "BloodColorButton", "Change", {0, 1}, {0, 1}, {244, 0}, {120, 38}, kTile, 18);
    bb.onClick.persistent.push_back(eng::PersistentCall{&blood, "OpenColorPicker", {}});
    // Blood and eyelids need separate objects: both components answer to "OpenColorPicker", and
    // each button calls the object that holds its own component.
    GameObject& eye = makeRect(s, root, "Eyelids", {0, 1}, {0, 1}, {0, y - 92}, {460, 90});
    auto* bl = eye.addComponent<BlinkScript>();
    // The "on" given here is provisional; onStart() replaces it with the Pixel's own setting when
    // there is one.
    bl->toggle = &toggle(s, eye, "CanBlink", "Blinks", {16, 0}, true);
    caption(s, eye, "Eyelid colour", {16, -46}, {150, 34});
    bl->swatch = &swatch(s, eye, "EyelidSwatch", {170, -48}, {60, 32}, eng::Color::white());
    auto& eb = textButton(s, eye, "EyelidColorButton", "Change", {0, 1}, {0, 1}, {244, -46}, {120, 38}, kTile, 18);
    eb.onClick.persistent.push_back(eng::PersistentCall{&eye, "OpenColorPicker", {}});
  }
  return &root;
}

}  // namespace modbuilder
