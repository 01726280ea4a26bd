// The Behaviours tab and the Breakable's settings page. The mod file has no place for behaviours:
// one added here lasts while the builder holds the object.
#include <algorithm>
#include <cmath>

#include "modbuilder/ModMenuGlobalSettings.h"
#include "modbuilder/ObjectSettings.h"
#include "modbuilder/ObjectSettingsUi.h"
#include "platform/core/Console.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeInfo.h"
#include "spawn/SpawnUi.h"
#include "world/Breakable.h"

using eng::GameObject;
using eng::Vec2;
using namespace modbuilder::settings_ui;

REGISTER_COMPONENT(GetScritpsInObject)
REGISTER_COMPONENT(AddScriptButton)
REGISTER_COMPONENT(BreakableScriptSettings)

namespace {

// Empties the container but keeps it, so it can be filled again. A null container is accepted.
void clearChildren(GameObject* o) {
  if (!o) return;
  for (auto& ch : o->children()) o->scene().destroy(ch.get());
}

std::string effectTitle(const GameObject* effect) { return effect ? effect->name : "No effect"; }

// Gives at most six significant digits without trailing zeros: 100 becomes "100", 0.25 stays
// "0.25", and 1234567 becomes "1.23457e+06".
std::string number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", double(v));
  return buf;
}

}  // namespace

// ---------------------------------------------------------------- GetScritpsInObject

void GetScritpsInObject::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("scriptsInObject", scriptsInObject);
  v("edited", edited);
  v("buttonsParent", buttonsParent);
  v("windowsParent", windowsParent);
  v("listText", listText);
}

// The first listing waits for the start because behavioursTab() fills in the references and the
// offers after it has added this component.
void GetScritpsInObject::onStart() { List(); }

std::vector<int> GetScritpsInObject::offers() const {
  // The results are positions in availableScriptButtons, which AddScriptButton keeps and
  // AddScript() looks up. Position 0 is taken to be the Breakable, so that entry has to stay
  // first; without an edited object nothing is offered.
  std::vector<int> out;
  GameObject* o = edited.get();
  if (!o) return out;
  // Only a Breakable is offered, and only to an object that has none.
  if (!availableScriptButtons.empty() && !o->getComponent<Breakable>()) out.push_back(0);
  return out;
}

void GetScritpsInObject::List() {
  scriptsInObject.clear();
  if (GameObject* o = edited.get())
    for (const auto& c : o->components()) scriptsInObject.push_back(std::string(c->type().name));
  if (eng::Text* t = listText.get()) {
    std::string s;
    // The separator is left out only while the text is empty, so names A and B give "A, B".
    for (const std::string& n : scriptsInObject) s += (s.empty() ? "" : ", ") + n;
    t->text = "On this object: " + s;
  }
  // The old buttons go before new ones are made, otherwise each call would add another set. The
  // text above is already updated by then, so it is right even when there is no button container.
  clearChildren(buttonsParent.get());
  GameObject* parent = buttonsParent.get();
  if (!parent) return;
  float x = 0;
  for (int i : offers()) {
    const AvailableScript& a = availableScriptButtons[size_t(i)];
    auto& b = spawn::ui::textButton(scene(), *parent, "Add" + a.name, a.name, {0, 1}, {0, 1}, {x, 0}, {140, 42},
                                    spawn::ui::kAccentDim, 19);
    auto* add = b.gameObject().addComponent<AddScriptButton>();
    add->owner = this;
    add->index = i;
    // The click is sent by name to the button's own object, where AddScriptButton passes its
    // stored index on to the owner. The string has to match the one registered in
    // AddScriptButton::describe().
    b.onClick.persistent.push_back(eng::PersistentCall{&b.gameObject(), "AddScript", {}});
    // Buttons are 140 wide, so a step of 150 leaves a gap of 10: the first sits at 0, the second
    // at 150.
    x += 150;
  }
}

void GetScritpsInObject::AddScript(int index) {
  GameObject* o = edited.get();
  // An index out of range or a missing object ends the call with nothing changed. That an object
  // gets one Breakable at most is kept by offers(), which decides the buttons that exist.
  if (!o || index < 0 || index >= int(availableScriptButtons.size())) return;
  const AvailableScript& a = availableScriptButtons[size_t(index)];
  if (!a.script || !a.script->make) return;
  // The behaviour has to be on the object before its page is made, because breakablePage() looks
  // it up there and returns null without it.
  o->addComponent(a.script->make());
  if (a.window)
    if (GameObject* w = windowsParent.get()) a.window(scene(), *w, *o);
  // Listeners run while scriptsInObject and the buttons still show the state before the addition.
  // List() then adds the new name and, since offers() now finds a Breakable, removes its button.
  closeEvent.invoke();
  List();
}

void AddScriptButton::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("owner", owner);
  v("index", index);
}

void AddScriptButton::describe(eng::TypeInfo& t) { t.message("AddScript", &AddScriptButton::AddScript); }

void AddScriptButton::AddScript() {
  if (GetScritpsInObject* o = owner.get()) o->AddScript(index);
}

// ---------------------------------------------------------------- BreakableScriptSettings

void BreakableScriptSettings::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("breakable", breakable);
  v("effectSelect", effectSelect);
  v("effectLabel", effectLabel);
}

void BreakableScriptSettings::describe(eng::TypeInfo& t) {
  t.message("OpenEffectSelect", &BreakableScriptSettings::OpenEffectSelect);
}

void BreakableScriptSettings::onFrame() {
  // The label is read from the Breakable each frame, so a choice made in the effect chooser shows
  // up without any notification. If the Breakable is gone, the last text stays.
  if (eng::Text* t = effectLabel.get(); t && breakable)
    t->text = effectTitle(breakable->onDestroyEffect.get());
}

void BreakableScriptSettings::onDestroy() {
  // The chooser may hang on the main canvas instead of under this page, so it would outlive the
  // page if it were not destroyed here.
  if (EffectSelect* e = effectSelect.get()) scene().destroy(&e->gameObject());
}

void BreakableScriptSettings::OpenEffectSelect() {
  Breakable* b = breakable.get();
  // effectSelect doubles as the guard against a second chooser, so it has to be set as soon as one
  // is made.
  if (!b || effectSelect) return;
  EffectSelect* e = modbuilder::makeEffectSelect(scene(), modbuilder::popupParent(gameObject()));
  if (!e) return;
  effectSelect = e;
  // The chooser starts from the Breakable's present effect and colour. An effect that is not in
  // its list gives 0, the entry for no effect.
  e->index = e->FindEffectIndex(b->onDestroyEffect.get());
  e->color = b->paintColor;
  e->GetColor(b->paintColor);
  // The listener holds a reference and checks it on each call, so applying after this component is
  // gone does nothing.
  e->OnApply.addListener([self = eng::Ref<BreakableScriptSettings>(this)](GameObject* effect, eng::Color c) {
    if (BreakableScriptSettings* s = self.get()) s->OnApply(effect, c);
  });
}

void BreakableScriptSettings::OnApply(GameObject* effect, eng::Color color) {
  Breakable* b = breakable.get();
  if (!b) return;
  // A null effect is a valid choice and means no burst. The colour goes into paintColor, the same
  // field that presets the chooser the next time it opens.
  b->onDestroyEffect = effect;
  b->paintColor = color;
}

// ---------------------------------------------------------------- pages and the tab

namespace modbuilder {

// Needs a Breakable on the edited object and returns null without one, before anything is built.
// Each control starts from the component's value and writes straight back to it, so there is no
// separate apply step except in the effect chooser.
GameObject* breakablePage(eng::Scene& s, GameObject& parent, GameObject& edited) {
  Breakable* b = edited.getComponent<Breakable>();
  if (!b) return nullptr;
  GameObject& page = spawn::ui::makeRect(s, parent, "BreakablePage", {0, 1}, {0, 1}, {0, 0}, {428, 250});
  spawn::ui::panel(page, spawn::ui::kTile, 10);
  caption(s, page, "Breakable", {12, -6}, {300, 32}, 20).color = spawn::ui::kAccent;
  auto* settings = page.addComponent<BreakableScriptSettings>();
  settings->breakable = b;

  caption(s, page, "Health", {12, -44}, {120, 34});
  eng::InputField& health = numberField(s, page, "BreakHealth", {140, -44}, {120, 36});
  health.setTextWithoutNotify(number(b->health));
  health.onEndEdit.addListener([br = eng::Ref<Breakable>(b)](const std::string& text) {
    // v is set only by a successful parse, so the checks on it have to come after toFloat().
    // Typing 50 sets both health and maxHealth to 50, while "0", "-5" or text that is no number
    // leaves both as they were.
    float v;
    if (Breakable* x = br.get(); x && eng::Console::toFloat(text, v) && std::isfinite(v) && v > 0)
      x->health = x->maxHealth = v;
  });
  caption(s, page, "Break force", {12, -88}, {120, 34});
  eng::InputField& force = numberField(s, page, "BreakForce", {140, -88}, {120, 36});
  force.setTextWithoutNotify(number(b->breakForce));
  force.onEndEdit.addListener([br = eng::Ref<Breakable>(b)](const std::string& text) {
    float v;
    // Zero is accepted here, unlike for health; negative and non-finite values are ignored.
    if (Breakable* x = br.get(); x && eng::Console::toFloat(text, v) && std::isfinite(v) && v >= 0) x->breakForce = v;
  });
  eng::Toggle& paint = toggle(s, page, "PaintOnBreak", "Paint around when it breaks", {12, -132}, b->paintOnBreak);
  paint.onValueChanged.addListener([br = eng::Ref<Breakable>(b)](bool on) {
    if (Breakable* x = br.get()) x->paintOnBreak = on;
  });
  caption(s, page, "Burst", {12, -180}, {80, 34});
  eng::Text& name = caption(s, page, effectTitle(b->onDestroyEffect.get()), {90, -180}, {170, 34});
  name.color = spawn::ui::kText;
  // The caption made above shows the effect at once, and from here on onFrame() keeps its text
  // current.
  settings->effectLabel = &name;
  auto& open = spawn::ui::textButton(s, page, "OpenEffectSelect", "Choose effect", {0, 1}, {0, 1}, {270, -176},
                                     {146, 42}, spawn::ui::kAccentDim, 18);
  // The call goes to the page because BreakableScriptSettings, which handles "OpenEffectSelect",
  // sits on that object and not on the button.
  open.onClick.persistent.push_back(eng::PersistentCall{&page, "OpenEffectSelect", {}});
  return &page;
}

GameObject* behavioursTab(eng::Scene& s, GameObject& holder, GameObject& edited) {
  GameObject& root = tabRoot(s, holder, "BehavioursTab", "Behaviours");
  auto* list = root.addComponent<GetScritpsInObject>();
  list->edited = &edited;
  // This must be the first entry, since offers() ties position 0 to the Breakable check. The page
  // maker and the type travel together, so AddScript() can add the behaviour and open its page
  // without knowing which one it is.
  list->availableScriptButtons.push_back({"Breakable", breakablePage, &Breakable::staticType()});
  GameObject& text = spawn::ui::makeRect(s, root, "ScriptsInObject", {0, 1}, {0, 1}, {16, -48}, {428, 80});
  eng::Text& t = spawn::ui::label(text, "", 16, spawn::ui::kTextDim, eng::TextAnchor::UpperLeft);
  list->listText = &t;
  caption(s, root, "Add a behaviour (it is not stored in the mod file)", {16, -132}, {430, 30}, 15);
  list->buttonsParent = &spawn::ui::makeRect(s, root, "Offers", {0, 1}, {0, 1}, {16, -166}, {428, 46});
  GameObject& pages = spawn::ui::makeRect(s, root, "Pages", {0, 1}, {0, 1}, {16, -226}, {428, 360});
  // Both ways to a page end in this container: the check below for a Breakable that is already
  // there, and AddScript() for a new one. They do not meet, because an object that has a Breakable
  // gets no offer.
  list->windowsParent = &pages;
  // A Breakable already on the object shows its page.
  if (edited.getComponent<Breakable>()) breakablePage(s, pages, edited);
  // After an addition the tab closes its offers: the page shows in place of them.
  return &root;
}

}  // namespace modbuilder
