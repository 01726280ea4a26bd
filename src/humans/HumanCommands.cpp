// Console commands that hurt, heal and pose humans for scripts, screenshots and tests:
//   hurt NAME LIMB KIND AMOUNT [DX DY]   KIND: area bullet blade laser fire contact water burn
//   human NAME                           one line per limb: health, blood, wounds; the head's vitals
//   pose NAME sit|walk|stop              the context menu's poses
//   push NAME LIMB VX VY                 adds a velocity kick to one limb
//   humanmsg NAME LIMB OPERATION         sends an operation by name to a limb (MakeImmortal, Flash...)
//   lookat NAME [SIZE]                   centres the main camera on a human (half height SIZE units)
// NAME is the human's root (as `spawn` names it, "Human(Clone)"); LIMB a limb's name anywhere
// under it. DX DY offset the hit from the limb's centre, in the limb's own units.
#include <cstdlib>
#include <sstream>
#include <string>

#include "humans/AnimationController.h"
#include "humans/Head.h"
#include "humans/HumanController.h"
#include "humans/Pixel.h"
#include "platform/anim/Animator.h"
#include "platform/core/Console.h"
#include "platform/core/Scene.h"
#include "platform/physics/Joints.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"

namespace humans {
namespace {

using eng::Console;
using eng::GameObject;
using eng::Vec2;

GameObject* findHuman(const std::string& name) {
  eng::Scene* s = eng::Scene::active();
  return s ? s->findAddress(name) : nullptr;
}

GameObject* findLimb(GameObject& human, const std::string& limb) {
  GameObject* found = nullptr;
  human.walk([&](GameObject& o) {
    if (!found && o.name == limb && o.getComponent<HumanController>()) found = &o;
  });
  return found;
}

/// Finds NAME and LIMB from the first two words; fails the command when either is missing.
HumanController* limbOf(const Console::Args& a, const std::string& usage) {
  if (a.size() < 2) {
    Console::fail(usage);
    return nullptr;
  }
  GameObject* h = findHuman(a[0]);
  if (!h) {
    Console::fail("no human named " + a[0]);
    return nullptr;
  }
  GameObject* l = findLimb(*h, a[1]);
  if (!l) {
    Console::fail(a[0] + " has no limb " + a[1]);
    return nullptr;
  }
  return l->getComponent<HumanController>();
}

std::string hurt(const Console::Args& a) {
  const std::string usage = "hurt NAME LIMB area|bullet|blade|laser|fire|contact|water|burn AMOUNT [DX DY]";
  HumanController* c = limbOf(a, usage);
  if (!c) return {};
  float amount, dx = 0, dy = 0;
  if (a.size() < 4 || !Console::toFloat(a[3], amount) || (a.size() > 4 && (a.size() < 6 || !Console::toFloat(a[4], dx) || !Console::toFloat(a[5], dy)))) {
    Console::fail(usage);
    return {};
  }
  Vec2 p = c->transform().transformPoint({dx, dy});
  float along = c->transform().rotation();
  const std::string& kind = a[2];
  if (kind == "area") c->Hit(p, amount);
  else if (kind == "bullet") c->Hit(p, amount, along);
  else if (kind == "blade") c->Hit(p, amount, along, false);
  else if (kind == "laser") c->HitCustomColor(p, amount, {1, 0, 0, 1});
  else if (kind == "fire") c->Burn(amount);
  else if (kind == "contact") {
    c->hitPower = amount;
    c->ContactEntry(p);
  } else if (kind == "water") c->WaterEntry(amount);
  else if (kind == "burn") {
    // The mark a hot object leaves, painted straight onto the picture.
    if (Pixel* px = c->pixel.get()) px->PointBurn(p, amount, 6 + amount * 2, 0.3f);
  } else {
    Console::fail(usage);
  }
  return {};
}

std::string status(const Console::Args& a) {
  GameObject* h = a.empty() ? nullptr : findHuman(a[0]);
  if (!h) {
    Console::fail("human NAME");
    return {};
  }
  std::ostringstream out;
  if (auto* anim = h->getComponent<eng::Animator>()) out << "state " << anim->currentStateName(0) << "\n";
  for (HumanController* c : h->getComponentsInChildren<HumanController>(true)) {
    out << c->gameObject().name << ": health " << c->health << " blood " << c->blood << " wounds " << c->woundCount
        << " piece " << c->rootIndex << (c->isBoneBreak ? " broken" : "");
    if (auto* b = c->gameObject().getComponent<eng::Rigidbody2D>())
      out << " angle " << int(b->rotation()) << " at " << b->position().x << "," << b->position().y;
    if (auto* j = c->hinge.get()) out << " joint " << int(j->jointAngle());
    out << "\n";
    if (Head* hd = c->gameObject().getComponent<Head>()) {
      out << "  integrity " << hd->integrity << " oxygen " << hd->oxygen << " limbs " << hd->controllersCount
          << (hd->balancing() ? " balancing" : "");
      Vec2 hp = hd->transform().position2();
      out << " at " << hp.x << "," << hp.y;
      if (GameObject* lb = hd->lowerBody.get()) out << " lean " << hp.x - lb->transform().position().x;
      out << "\n";
    }
  }
  return out.str();
}

std::string pose(const Console::Args& a) {
  GameObject* h = a.empty() ? nullptr : findHuman(a[0]);
  auto* ac = h ? h->getComponent<AnimationController>() : nullptr;
  if (!ac || a.size() < 2) {
    Console::fail("pose NAME sit|walk|stop");
    return {};
  }
  if (a[1] == "sit") ac->Sit();
  else if (a[1] == "walk") ac->WalkPermanently();
  else if (a[1] == "stop") ac->StopAnimation();
  else Console::fail("pose NAME sit|walk|stop");
  return {};
}

std::string push(const Console::Args& a) {
  HumanController* c = limbOf(a, "push NAME LIMB VX VY");
  float vx, vy;
  if (!c) return {};
  if (a.size() < 4 || !Console::toFloat(a[2], vx) || !Console::toFloat(a[3], vy)) {
    Console::fail("push NAME LIMB VX VY");
    return {};
  }
  if (auto* body = c->gameObject().getComponent<eng::Rigidbody2D>()) body->setVelocity(body->velocity() + Vec2{vx, vy});
  return {};
}

std::string message(const Console::Args& a) {
  HumanController* c = limbOf(a, "humanmsg NAME LIMB OPERATION");
  if (!c) return {};
  if (a.size() < 3) {
    Console::fail("humanmsg NAME LIMB OPERATION");
    return {};
  }
  if (c->gameObject().sendMessage(a[2]) == 0) Console::fail(a[1] + " has no operation " + a[2]);
  return {};
}

std::string lookAt(const Console::Args& a) {
  GameObject* h = a.empty() ? nullptr : findHuman(a[0]);
  eng::Camera* cam = eng::Camera::main();
  float size = 1.2f;
  if (!h || !cam || (a.size() > 1 && !Console::toFloat(a[1], size))) {
    Console::fail("lookat NAME [SIZE] (needs a main camera)");
    return {};
  }
  GameObject* body = findLimb(*h, "UpperBody");
  Vec2 p = (body ? body : h)->transform().position2();
  cam->transform().setPosition(p);
  cam->orthographicSize = size;
  return {};
}

}  // namespace

/// Registers the human commands (done once at program start).
void registerHumanCommands() {
  Console::add("hurt", "NAME LIMB KIND AMOUNT [DX DY]: hits a limb (area bullet blade laser fire contact water burn)", hurt);
  Console::add("human", "NAME: the limbs' health, blood and wounds and the head's vitals", status);
  Console::add("pose", "NAME sit|walk|stop: chooses a human's pose", pose);
  Console::add("push", "NAME LIMB VX VY: adds velocity to one limb", push);
  Console::add("lookat", "NAME [SIZE]: centres the main camera on a human", lookAt);
  Console::add("humanmsg", "NAME LIMB OPERATION: sends an operation by name to a limb", message);
}

namespace {
[[maybe_unused]] const bool registered = (registerHumanCommands(), true);
}

}  // namespace humans
