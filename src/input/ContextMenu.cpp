/*
 * Opens, animates and closes the panel of actions for one object or the selection. On start the
 * menu asks older ones to close, works out its size and adds rows from a template; a row's press
 * and its state check both travel as messages to the menu's own object. Actions mostly read the
 * state of trg, apply the result to the objects picked by targets and then call Close, which only
 * starts the shrinking; the frame update destroys the panel once its size reaches zero. The
 * selection belongs to the camera's controller, so actions that change it change it for the whole
 * game.
 */
#include "input/ContextMenu.h"

#include <algorithm>
#include <set>

#include "humans/AnimationController.h"
#include "humans/Head.h"
#include "humans/HumanController.h"
#include "humans/Wear.h"
#include "input/CameraMovementForPhone.h"
#include "mechanics/Mechanic.h"
#include "mechanics/MotorWheel.h"
#include "platform/anim/Animator.h"
#include "platform/core/Idle.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/Selectable.h"
#include "platform/physics/Joints.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "platform/time/Tween.h"
#include "saves/SaveSystem.h"
#include "ui/SetUIObjectPos.h"
#include "world/Breakable.h"
#include "world/GlobalSetting.h"
#include "world/Properties.h"
#include "world/RigidBodyData.h"

REGISTER_COMPONENT(ToggleText)
REGISTER_COMPONENT(MenusCloser)
REGISTER_COMPONENT(ContextMenu)

using eng::GameObject;
using eng::Rigidbody2D;
using eng::Vec2;
using eng::Vec3;

// ---------------------------------------------------------------- small parts

void ToggleText::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("textOn", textOn);
  v("textOff", textOff);
  v("toggle", toggle);
}

void ToggleText::onFrame() {
  // The label is rewritten each frame, so a check only has to set the toggle flag and the text
  // follows.
  if (auto* t = gameObject().getComponent<eng::Text>()) t->text = toggle ? textOn : textOff;
}

void MenusCloser::CloseMenus(int keep) {
  std::vector<ContextMenu*> open;
  for (auto& ch : gameObject().children())
    if (ch->compareTag("ContextMenu"))
      if (auto* m = ch->getComponent<ContextMenu>()) open.push_back(m);
  // Menus are taken in child order: with three open and keep at 1, the first two close. A keep at
  // or above the count gives n of zero or less and closes nothing. A menu that is still shrinking
  // counts too.
  int n = int(open.size()) - keep;
  for (int i = 0; i < n; ++i) open[size_t(i)]->Close();
}

// ---------------------------------------------------------------- the menu

void ContextMenu::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("trg", trg);
  v("origin", origin);
  v("buttons", buttons);
  v("IgniteButton", IgniteButton);
  v("buttonsForLiving", buttonsForLiving);
  v("buttonsForWheels", buttonsForWheels);
  v("BreakableButton", BreakableButton);
  v("defaultButton", defaultButton);
  v("resizeCross", resizeCross);
  v("saveConfirmation", saveConfirmation);
  v("FreezeEffect", FreezeEffect);
  v("UnfreezeEffect", UnfreezeEffect);
  v("GravityOn", GravityOn);
  v("GravityOff", GravityOff);
  v("DeleteEffect", DeleteEffect);
  v("lerpTime", lerpTime);
  v("isClosing", isClosing);
  v("startTime", startTime);
  v("startSize", startSize);
  v("targetSize", targetSize);
  v("lastCameraPosition", lastCameraPosition);
}

void ContextMenu::describe(eng::TypeInfo& t) {
  // MenuButton's func and checkFunc are sent as messages, so they have to match these strings to
  // reach the methods here.
  t.message("Close", &ContextMenu::Close);
  t.message("Parent", &ContextMenu::Parent);
  t.message("Copy", &ContextMenu::Copy);
  t.message("Save", &ContextMenu::Save);
  t.message("SaveContext", &ContextMenu::SaveContext);
  t.message("Follow", &ContextMenu::Follow);
  t.message("Remove", &ContextMenu::Remove);
  t.message("Mirror", &ContextMenu::Mirror);
  t.message("Freeze", &ContextMenu::Freeze);
  t.message("Active", &ContextMenu::Active);
  t.message("Gravity", &ContextMenu::Gravity);
  t.message("NoCollide", &ContextMenu::NoCollide);
  t.message("Resize", &ContextMenu::Resize);
  t.message("Ignite", &ContextMenu::Ignite);
  t.message("Breakable", &ContextMenu::Breakable);
  t.message("ActivationToggle", &ContextMenu::ActivationToggle);
  t.message("Sit", &ContextMenu::Sit);
  t.message("Walk", &ContextMenu::Walk);
  t.message("StopAnimations", &ContextMenu::StopAnimations);
  t.message("TakeOff", &ContextMenu::TakeOff);
  t.message("EngageBreaks", &ContextMenu::EngageBreaks);
  t.message("ReverseEngine", &ContextMenu::ReverseEngine);
  t.message("EngageBreaksCheck", &ContextMenu::EngageBreaksCheck);
  t.message("ParentCheck", &ContextMenu::ParentCheck);
  t.message("FollowCheck", &ContextMenu::FollowCheck);
  t.message("FreezeCheck", &ContextMenu::FreezeCheck);
  t.message("GravityCheck", &ContextMenu::GravityCheck);
  t.message("NoCollideCheck", &ContextMenu::NoCollideCheck);
  t.message("ResizeCheck", &ContextMenu::ResizeCheck);
  t.message("IgniteCheck", &ContextMenu::IgniteCheck);
  t.message("BreakableCheck", &ContextMenu::BreakableCheck);
  t.message("ActivationToggleCheck", &ContextMenu::ActivationToggleCheck);
}

Vec2 ContextMenu::targetSizeFor(float width, size_t common) {
  // Three common actions give a height of 435; seven are cut to four rows, 580. None gives a
  // height of 0.
  return {width, float(std::min<size_t>(common, 4)) * kRowHeight};
}

Vec2 ContextMenu::clampInside(Vec2 pos, Vec2 size, Vec2 parent) {
  auto clampAxis = [](float p, float s, float P) {
    // With a parent 1000 wide and a panel 400 wide the centre may lie between -300 and 300, so 450
    // becomes 300. A panel larger than its parent has lo above hi, which std::clamp does not
    // allow, so it is centred at 0.
    float lo = s / 2 - P / 2, hi = P / 2 - s / 2;
    return lo > hi ? 0.f : std::clamp(p, lo, hi);
  };
  return {clampAxis(pos.x, size.x, parent.x), clampAxis(pos.y, size.y, parent.y)};
}

CameraMovementForPhone* ContextMenu::controller() const {
  if (eng::Camera* cam = GlobalSetting::camera()) return cam->gameObject().getComponent<CameraMovementForPhone>();
  return nullptr;
}

bool ContextMenu::selectionEmpty() const {
  CameraMovementForPhone* c = controller();
  if (!c) return true;
  // The list can hold references whose objects are gone, so its size alone does not tell whether
  // anything is selected.
  for (auto& r : c->selectedObjects)
    if (r) return false;
  return true;
}

bool ContextMenu::actsOnSelection() const {
  CameraMovementForPhone* c = controller();
  // Without the trg test, a selected reference whose object is gone would compare equal to an
  // empty trg.
  if (!c || !trg) return false;
  for (auto& r : c->selectedObjects)
    if (r.get() == trg.get()) return true;
  return false;
}

std::vector<GameObject*> ContextMenu::targets(bool selectionOnly) const {
  std::vector<GameObject*> out;
  bool sel = selectionOnly ? !selectionEmpty() : actsOnSelection();
  if (sel) {
    // controller() cannot be null here: without one, selectionEmpty gives true and actsOnSelection
    // gives false, so sel is false.
    for (auto& r : controller()->selectedObjects)
      if (GameObject* o = r.get()) out.push_back(o);
  } else if (GameObject* t = trg.get()) {
    out.push_back(t);
  }
  return out;
}

GameObject* ContextMenu::container() const {
  const eng::Transform& t = transform();
  // Rows live in the first child of the panel's first child, so the panel's template must keep
  // that nesting. Callers treat null as having no rows.
  if (t.childCount() == 0 || t.child(0)->childCount() == 0) return nullptr;
  return &t.child(0)->child(0)->gameObject();
}

void ContextMenu::onStart() {
  eng::Transform* parent = transform().parent();
  if (parent)
    if (auto* closer = parent->gameObject().getComponent<MenusCloser>()) closer->CloseMenus(1);
  startTime = float(eng::Time::unscaledTime());
  eng::RectTransform& r = eng::rectOf(gameObject());
  startSize = {0, 0};
  // The width has to be read before the panel is shrunk to 0.01 below. Only the common rows count
  // towards the height; rows added for the kind of object do not.
  targetSize = targetSizeFor(r.size().x, buttons.size());
  r.setSizeDelta({0.01f, 0.01f});
  if (parent)
    if (auto* pr = parent->gameObject().getComponent<eng::RectTransform>())
      r.setAnchoredPosition(clampInside(r.anchoredPosition(), targetSize, pr->size()));
  // Gives the first onFrame a true position to compare with; otherwise it could take the
  // difference for a camera move and close the menu.
  if (eng::Camera* cam = GlobalSetting::camera()) lastCameraPosition = cam->transform().position();
  // Second to last among the canvas children: with six children the index is 4. A lone child would
  // give -1, hence the lower limit of 0.
  if (parent) transform().setSiblingIndex(std::max(0, parent->childCount() - 2));

  GameObject* t = trg.get();
  addButtons(buttons);
  if (t) {
    if (Properties* p = t->getComponent<Properties>(); p && p->canBurn) addButtons(IgniteButton);
    if (t->getComponent<HumanController>()) addButtons(buttonsForLiving);
    // Wheels are looked for under the root, so the menu of any part of a vehicle gets these rows.
    if (!t->transform().root().gameObject().getComponentsInChildren<MotorWheel>().empty()) addButtons(buttonsForWheels);
    // The leading :: is needed because the member function Breakable hides the class of that name
    // inside ContextMenu.
    if (t->getComponent<::Breakable>()) addButtons(BreakableButton);
  }
  bool moved = eng::Input::touchCount() > 0 && eng::Input::getTouch(0).phase == eng::TouchPhase::Moved;
  // Stays last, because Close sets the target size to zero and the size set-up above would
  // overwrite it.
  if (moved || !t || t->compareTag("EasterEgg")) Close();
}

void ContextMenu::addButtons(const std::vector<MenuButton>& list) {
  GameObject* box = container();
  GameObject* tmpl = defaultButton.get();
  if (!box || !tmpl) return;
  // The listener may outlive this call and even the menu, so it holds a Ref that is tested on each
  // press and a copy of the action's name.
  eng::Ref<ContextMenu> self(this);
  for (const MenuButton& mb : list) {
    GameObject* b = scene().instantiate(*tmpl, box);
    b->name = mb.name;
    b->setActive(true);
    b->transform().setLocalScale({1, 1, 1});
    eng::RectTransform& r = eng::rectOf(*b);
    // Anchors from 0 to 1 with a width delta of 0 make the row as wide as its container, while the
    // template's height is kept.
    r.anchorMin = {0, r.anchorMin.y};
    r.anchorMax = {1, r.anchorMax.y};
    r.setSizeDelta({0, r.sizeDelta().y});
    for (ToggleText* tt : b->getComponentsInChildren<ToggleText>(true)) {
      tt->textOn = mb.textOn;
      tt->textOff = mb.textOff;
      // Called by hand so that the row shows its off label at once instead of the template's text
      // until the next frame.
      tt->onFrame();
    }
    if (auto* button = b->getComponent<eng::Button>()) {
      std::string op = mb.func;
      button->onClick.addListener([self, op] {
        if (ContextMenu* m = self.get()) m->gameObject().sendMessage(op);
      });
    }
    // Runs last, since a check finds its row by name among the container's children.
    // ActivationToggleCheck may even remove the row just made.
    if (!mb.checkFunc.empty()) gameObject().sendMessage(mb.checkFunc);
  }
}

void ContextMenu::onFrame() {
  CameraMovementForPhone* c = controller();
  if (eng::Camera* cam = GlobalSetting::camera()) {
    Vec3 now = cam->transform().position();
    // Camera shake must not close the menu, so movement is ignored while shakeIntensity is not
    // zero.
    if (!c || c->shakeIntensity == 0) {
      bool following = c && c->follow;
      float moved = Vec2::distance(now.xy(), lastCameraPosition.xy());
      // Without follow, any change of position closes the menu, depth included. With follow, only
      // a jump of more than 1 unit in the plane within one frame does.
      if ((!following && now != lastCameraPosition) || (following && moved > 1)) Close();
    }
    // Updated every frame, so the test is from frame to frame: a followed object that moves the
    // camera 0.3 each frame keeps its menu open however far it goes.
    lastCameraPosition = now;
  }
  float u = eng::progressSince(startTime, eng::Time::unscaledTime(), lerpTime);
  Vec2 size = eng::easeExact(startSize, targetSize, u);
  // Snapping to the exact target lets the comparison with {0, 0} below succeed instead of
  // depending on the easing's rounding.
  if (Vec2::distance(size, targetSize) < 0.001f) size = targetSize;
  eng::rectOf(gameObject()).setSizeDelta(size);
  // Only a closing menu goes at size zero: one that opens with nothing to grow to stays open.
  if (isClosing && size == Vec2{0, 0}) {
    scene().destroy(&gameObject());
    return;
  }
  // Repeated each frame while the object is gone; Close ignores the calls after the first.
  if (!trg) Close();
  // Closing with a target other than zero arises when Close ran before onStart, which then set the
  // opening size. The flag is cleared first because Close does nothing while it is set.
  if (isClosing && targetSize != Vec2{0, 0}) {
    isClosing = false;
    Close();
  }
}

void ContextMenu::Close() {
  // A repeated call would restart the clock, and calls made every frame would keep the panel from
  // ever finishing its shrink.
  if (isClosing) return;
  startTime = float(eng::Time::unscaledTime());
  // Shrinks from the size reached so far: a menu closed when 300 high on its way to 580 starts
  // from 300.
  startSize = eng::rectOf(gameObject()).size();
  targetSize = {0, 0};
  isClosing = true;
}

void ContextMenu::setToggle(const char* button, bool on) {
  GameObject* box = container();
  if (!box) return;
  // Matches by the object name given in addButtons and sets just the flag; ToggleText::onFrame
  // turns it into text. A name with no row is ignored.
  for (auto& ch : box->children())
    if (ch->name == button)
      for (ToggleText* t : ch->getComponentsInChildren<ToggleText>(true)) t->toggle = on;
}

void ContextMenu::playEffect(const eng::Ref<GameObject>& effect) {
  GameObject* tmpl = effect.get();
  GameObject* t = trg.get();
  if (!tmpl || !t) return;
  // Placed at trg alone, so an action on a large selection still shows one effect.
  scene().instantiate(*tmpl, t->transform().position(), t->transform().rotation());
}

// ---------------------------------------------------------------- actions

void ContextMenu::Parent() {
  GameObject* t = trg.get();
  GameObject* o = origin.get();
  CameraMovementForPhone* c = controller();
  if (t && o) {
    // The state of origin picks the direction: with its own body, the selected objects are merged
    // into trg; with RigidBodyData, left by an earlier merge, pieces are cut loose again.
    if (o->getComponent<Rigidbody2D>()) {
      if (c)
        for (auto& r : c->selectedObjects) {
          GameObject* s = r.get();
          if (!s) continue;
          GameObject& root = s->transform().root().gameObject();
          Rigidbody2D* body = root.getComponent<Rigidbody2D>();
          // Skips trg itself, humans, mechanics and roots without a body. Something already merged
          // under a trg that is a root now has trg as its root, so it is skipped as well.
          if (&root == t || root.compareTag("Ragdoll") || root.getComponent<Mechanic>() || !body) continue;
          for (eng::Joint* j : root.getComponents<eng::Joint>()) scene().destroy(j);
          auto* data = root.getComponent<RigidBodyData>();
          if (!data) data = root.addComponent<RigidBodyData>();
          // Copied before the body is destroyed; split needs both values to rebuild it. The
          // component also marks the object as merged for ParentCheck.
          data->mass = body->mass();
          data->centerOfMass = body->centerOfMass();
          scene().destroy(body);
          root.transform().setParent(&t->transform(), true);
        }
    } else if (o->getComponent<RigidBodyData>()) {
      for (eng::Joint* j : t->getComponents<eng::Joint>()) scene().destroy(j);
      auto split = [this](GameObject& g) {
        auto* data = g.getComponent<RigidBodyData>();
        // Selected objects that were never merged carry no RigidBodyData and are left as they are.
        if (!data) return;
        for (eng::Joint* j : g.getComponents<eng::Joint>()) scene().destroy(j);
        g.transform().setParent(nullptr, true);
        auto* body = g.addComponent<Rigidbody2D>();
        body->setMass(data->mass);
        body->setCenterOfMass(data->centerOfMass);
        scene().destroy(data);
      };
      size_t selected = c ? c->selectedObjects.size() : 0;
      // Fewer than two entries means only origin is cut loose; otherwise the selection decides. A
      // count of two or more also proves that c is not null.
      if (selected < 2) split(*o);
      else
        for (auto& r : c->selectedObjects)
          if (GameObject* s = r.get()) split(*s);
    }
  }
  Close();
}

void ContextMenu::saveAs(const std::string& name) {
  CameraMovementForPhone* c = controller();
  SaveSystem* sys = GlobalSetting::saveSystem.get();
  std::vector<eng::Ref<GameObject>> fallback;
  // A reference to the controller's own list, not a copy: adding trg or clearing below changes the
  // live selection. The local list serves only when there is no controller.
  std::vector<eng::Ref<GameObject>>& selection = c ? c->selectedObjects : fallback;
  if (selectionEmpty() && trg) {
    // Drops references to vanished objects, so that trg becomes the single entry.
    selection.clear();
    selection.emplace_back(trg.get());
  }
  if (sys) {
    sys->Save(name, 1, selection);
  } else {
    eng::Log::warn("Saves cannot be written yet: " + name + ".vyxsave (" + std::to_string(selection.size()) +
                   " objects)");
    selection.clear();
  }
}

void ContextMenu::Copy() {
  saveAs("Copy");
  Close();
}

void ContextMenu::Save() {
  // The save system applies the name rules (an empty name is saved as "Untitled").
  saveAs(GlobalSetting::saveName);
  Close();
}

void ContextMenu::SaveContext() {
  GameObject* window = saveConfirmation.get();
  eng::Transform* parent = transform().parent();
  // The window is made a child of the canvas, not of the menu, so it does not go when the menu is
  // destroyed.
  if (window && parent) scene().instantiate(*window, &parent->gameObject());
}

void ContextMenu::Follow() {
  if (CameraMovementForPhone* c = controller()) {
    // Follow is one state of the camera, not of the object: if anything is being followed, the
    // press ends that, even from another object's menu.
    if (c->follow) {
      c->follow = false;
      c->followGO.reset();
    } else {
      c->follow = true;
      c->followGO = trg;
    }
  }
  Close();
}

void ContextMenu::Remove() {
  GameObject* t = trg.get();
  // Must come before the destruction below, as the effect takes its place and rotation from trg.
  if (t) playEffect(DeleteEffect);
  GameObject* o = origin.get();
  CameraMovementForPhone* c = controller();
  // A constraint under the finger is removed alone, before the selection is considered. Next comes
  // any live selection, whether or not it holds trg, and trg itself only when nothing is selected.
  if (o && o->compareTag("Constraint")) {
    scene().destroy(o);
  } else if (!selectionEmpty()) {
    for (GameObject* s : targets(true)) scene().destroy(s);
    // c needs no test, because a selection that is not empty implies a controller.
    c->selectedObjects.clear();
  } else if (t) {
    // A limb takes its whole human with it.
    bool limb = t->getComponent<HumanController>() != nullptr;
    scene().destroy(limb ? &t->transform().root().gameObject() : t);
  }
  Close();
}

void ContextMenu::Mirror() {
  GameObject* t = trg.get();
  CameraMovementForPhone* c = controller();
  if (t) {
    GameObject* box = nullptr;
    if (!selectionEmpty() && c && c->selectedContainer) {
      // A temporary container at the pointer gathers the selected roots, so that negating its x
      // scale mirrors them as one group about that point.
      box = scene().instantiate(*c->selectedContainer, Vec3(c->pointerWorld(), 0), 0);
      for (GameObject* s : targets(true)) s->transform().root().setParent(&box->transform(), true);
      t = box;
    }
    GameObject& root = t->transform().root().gameObject();
    std::vector<Head*> heads = root.getComponentsInChildren<Head>();
    auto flip = [](GameObject& g) {
      Vec3 s = g.transform().localScale();
      g.transform().setLocalScale({-s.x, s.y, s.z});
    };
    if (heads.size() == 1) {
      GameObject& head = heads[0]->gameObject();
      // Held objects are put under the limb that holds them for the flip, so they are mirrored
      // along with it, and released afterwards. The pairs are listed first, so the search is over
      // before the hierarchy changes.
      std::vector<std::pair<GameObject*, GameObject*>> held;
      for (HumanController* h : head.getComponentsInChildren<HumanController>())
        if (GameObject* obj = h->takenObj.get()) held.push_back({obj, &h->gameObject()});
      for (auto& [obj, limb] : held) obj->transform().setParent(&limb->transform(), true);
      flip(head);
      for (auto& [obj, limb] : held) obj->transform().setParent(nullptr, true);
    } else {
      flip(root);
    }
    // Bones are resolved again only once the scale has changed, and for every limb under the root.
    if (!heads.empty())
      for (HumanController* h : root.getComponentsInChildren<HumanController>()) h->ResolveBones();
    if (box) {
      // The objects have to leave the container before it is destroyed, or they would go with it.
      for (eng::Transform* ch : input::childrenOf(box->transform())) ch->setParent(nullptr, true);
      scene().destroy(box);
    }
  }
  Close();
}

void ContextMenu::Freeze() {
  GameObject* t = trg.get();
  Rigidbody2D* body = t ? t->getComponent<Rigidbody2D>() : nullptr;
  if (body) {
    // Decided once from trg: with a static trg and a moving neighbour selected, both are told to
    // unfreeze. A trg without a Rigidbody2D changes nothing.
    bool unfreeze = body->isStatic();
    playEffect(unfreeze ? UnfreezeEffect : FreezeEffect);
    for (GameObject* o : targets())
      if (Properties* p = o->getComponent<Properties>()) {
        if (unfreeze) p->Unfreeze();
        else p->Freeze();
      }
  }
  Close();
}

void ContextMenu::Active() {
  for (GameObject* o : targets()) o->sendMessage("Active");
  Close();
}

void ContextMenu::Gravity() {
  GameObject* t = trg.get();
  Properties* tp = t ? t->getComponent<Properties>() : nullptr;
  if (tp) {
    // The new value comes from trg and is given to every target, so a mixed selection ends up
    // uniform.
    bool on = !tp->gravity;
    playEffect(on ? GravityOn : GravityOff);
    for (GameObject* o : targets())
      if (Properties* p = o->getComponent<Properties>()) {
        p->gravity = on;
        // a prop at rest takes the new gravity on its next step, and one left floating falls
        eng::Idle::wake(*o);
        if (Rigidbody2D* rb = p->rb.get()) rb->wakeUp();
      }
  }
  Close();
}

void ContextMenu::NoCollide() {
  GameObject* t = trg.get();
  if (t) {
    bool back = t->layer() == 31;
    for (GameObject* o : targets()) {
      Properties* p = o->getComponent<Properties>();
      // Layer 31 itself marks the switched-off state. An object whose Properties hold layer 8 goes
      // from 8 to 31 and back to 8; without Properties, or with a negative stored layer, it
      // returns to 0.
      int layer = back ? (p && p->layer >= 0 ? p->layer : 0) : 31;
      o->setLayer(layer);
      for (auto& ch : o->children()) ch->setLayer(layer);
    }
  }
  Close();
}

void ContextMenu::Resize() {
  GameObject* t = trg.get();
  if (GameObject* h = GlobalSetting::resizer.get()) {
    auto* marker = h->getComponent<SetUIObjectPos>();
    // There is one resize handle at a time, kept in GlobalSetting::resizer. Pressing again on its
    // own object only dismisses it; on another object the old one is dismissed and a new one made.
    bool same = marker && marker->trgObject.get() == t;
    if (marker) marker->isDetroying = true;
    if (same) {
      Close();
      return;
    }
  }
  eng::Transform* canvas = transform().parent();
  if (GameObject* tmpl = resizeCross.get(); tmpl && canvas && t) {
    GameObject* h = scene().instantiate(*tmpl, &canvas->gameObject());
    h->transform().setSiblingIndex(std::max(0, canvas->childCount() - 2));
    GlobalSetting::resizer = h;
    if (auto* marker = h->getComponent<SetUIObjectPos>()) marker->trgObject = t;
  }
  Close();
}

void ContextMenu::Ignite() {
  GameObject* t = trg.get();
  Properties* tp = t ? t->getComponent<Properties>() : nullptr;
  if (tp) {
    bool putOut = tp->isOnFire;
    for (GameObject* o : targets())
      if (Properties* p = o->getComponent<Properties>(); p && p->isOnFire == putOut) {
        if (putOut) p->Extinguish();
        else p->Ignite();
      }
  }
  Close();
}

void ContextMenu::Breakable() {
  // Acts on trg alone, even when it is part of a selection.
  if (GameObject* t = trg.get())
    if (auto* b = t->getComponent<::Breakable>()) {
      if (b->breakable) b->breakable = false;
      else b->MakeBreakable();
    }
  Close();
}

namespace {
// The device whose activation the menu toggles: a thrower, sprayer or gun on the object.
Mechanic* toggledDevice(GameObject* t) {
  if (!t) return nullptr;
  // The first match wins. The action and its check both use this function, so the label describes
  // the device that a press switches.
  for (Mechanic* m : t->getComponents<Mechanic>())
    if (m->heldTrigger() == Mechanic::HeldTrigger::Input) return m;
  return nullptr;
}
}  // namespace

void ContextMenu::ActivationToggle() {
  // Any positive input counts as on, so 0.3 becomes 0, while 0 becomes 1.
  if (Mechanic* m = toggledDevice(trg.get())) m->activationInput = m->activationInput > 0 ? 0.f : 1.f;
  Close();
}

void ContextMenu::animate(const char* trigger, int index) {
  // A set, because several selected limbs can share one root, and each human should get its
  // trigger once.
  std::set<GameObject*> roots;
  for (GameObject* o : targets(true)) roots.insert(&o->transform().root().gameObject());
  for (GameObject* root : roots)
    if (auto* anim = root->getComponent<eng::Animator>()) {
      anim->setTrigger(trigger);
      for (AnimationController* a : root->getComponentsInChildren<AnimationController>()) a->animationIndex = index;
    }
}

void ContextMenu::TakeOff() {
  for (GameObject* o : targets(true))
    if (Wear* w = o->getComponent<Wear>()) w->TakeOff();
  Close();
}

void ContextMenu::Sit() {
  animate("Sit", 1);
  Close();
}
void ContextMenu::Walk() {
  animate("WalkPermanently", 2);
  Close();
}
void ContextMenu::StopAnimations() {
  animate("StopAnimation", 0);
  Close();
}

std::vector<GameObject*> ContextMenu::vehicleRoots() const {
  std::vector<GameObject*> roots;
  for (GameObject* o : targets()) {
    GameObject* r = &o->transform().root().gameObject();
    // Each root is listed once, in the order first met. With two parts of one car selected, a
    // duplicate would make ReverseEngine flip its wheels twice and undo itself.
    if (std::find(roots.begin(), roots.end(), r) == roots.end() && !r->getComponentsInChildren<MotorWheel>().empty())
      roots.push_back(r);
  }
  return roots;
}

void ContextMenu::EngageBreaks() {
  // Every vehicle follows the target's brake, whatever order the selection is in.
  GameObject* t = trg.get();
  std::vector<MotorWheel*> own = t ? t->transform().root().gameObject().getComponentsInChildren<MotorWheel>()
                                   : std::vector<MotorWheel*>{};
  if (!own.empty()) {
    // The first wheel speaks for the whole vehicle; anything but 1 counts as released.
    bool engage = own.front()->input.useBrake != 1;
    for (GameObject* r : vehicleRoots())
      for (MotorWheel* w : r->getComponentsInChildren<MotorWheel>()) w->input.useBrake = engage ? 1 : 0;
  }
  Close();
}

void ContextMenu::ReverseEngine() {
  for (GameObject* r : vehicleRoots())
    for (MotorWheel* w : r->getComponentsInChildren<MotorWheel>()) w->input.isReversed = w->input.isReversed == 1 ? -1 : 1;
  Close();
}

// ---------------------------------------------------------------- checks

void ContextMenu::EngageBreaksCheck() {
  GameObject* t = trg.get();
  std::vector<MotorWheel*> own = t ? t->transform().root().gameObject().getComponentsInChildren<MotorWheel>()
                                   : std::vector<MotorWheel*>{};
  // Reads the same first wheel as EngageBreaks, so the label agrees with what a press will do.
  setToggle("EngageBreaks", !own.empty() && own.front()->input.useBrake == 1);
}

void ContextMenu::ParentCheck() {
  // A merged child is known by origin, since trg may be its root; trg stands in when origin is
  // gone.
  GameObject* o = origin ? origin.get() : trg.get();
  setToggle("Parent", o && o->getComponent<RigidBodyData>());
}
void ContextMenu::FollowCheck() {
  CameraMovementForPhone* c = controller();
  setToggle("Follow", c && c->follow);
}
void ContextMenu::FreezeCheck() {
  Rigidbody2D* b = trg ? trg->getComponent<Rigidbody2D>() : nullptr;
  setToggle("Freeze", b && b->isStatic());
}
void ContextMenu::GravityCheck() {
  Rigidbody2D* b = trg ? trg->getComponent<Rigidbody2D>() : nullptr;
  setToggle("Gravity", b && b->gravityScale() > 0);
}
void ContextMenu::NoCollideCheck() { setToggle("NoCollide", trg && trg->layer() == 31); }
void ContextMenu::ResizeCheck() {
  GameObject* h = GlobalSetting::resizer.get();
  auto* marker = h ? h->getComponent<SetUIObjectPos>() : nullptr;
  // On only if the handle belongs to this object, the case in which Resize just dismisses it.
  setToggle("Resize", marker && marker->trgObject.get() == trg.get());
}
void ContextMenu::IgniteCheck() {
  Properties* p = trg ? trg->getComponent<Properties>() : nullptr;
  setToggle("Ignite", p && p->isOnFire);
}
void ContextMenu::BreakableCheck() {
  auto* b = trg ? trg->getComponent<::Breakable>() : nullptr;
  setToggle("Breakable", b && b->breakable);
}
void ContextMenu::ActivationToggleCheck() {
  Mechanic* m = toggledDevice(trg.get());
  // With no device to switch, the row that addButtons has just made is removed instead of
  // labelled.
  if (!m) {
    if (GameObject* box = container())
      for (auto& ch : box->children())
        if (ch->name == "ActivationToggle") scene().destroy(ch.get());
    return;
  }
  setToggle("ActivationToggle", m->activationInput > 0);
}
