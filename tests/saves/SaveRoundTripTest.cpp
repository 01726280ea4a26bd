// A scene saved, cleared and loaded is the same scene: two humans (one hurt and in a pose), a car
// wired to a switch, a rope bridge hung from the world, and frozen crates (one turned and
// mirrored). The objects' dumps are compared field by field for everything a save carries:
// transforms, kinds of parts, save identities, physical settings, limb states, device states
// and wires, and the links with their lengths.
#include "SaveFixture.h"

#include <cmath>
#include <map>
#include <set>

#include "constraints/ConstraintController.h"
#include "constraints/ConstraintRig.h"
#include "humans/Head.h"
#include "humans/HumanController.h"
#include "input/InputRig.h"
#include "mechanics/Mechanic.h"
#include "mechanics/Wiring.h"
#include "spawn/SaveBridge.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"

namespace {

using eng::GameObject;
using eng::Json;
using eng::Ref;
using eng::Vec2;

/// The fields a save carries, in any component that has them.
const std::set<std::string> kSaved = {"bodyType",  "objectId",     "gravity",    "freezed",  "canBurn",
                                      "health",    "blood",        "infected",   "isImmortal", "clothesIds",
                                      "integrity", "activationInput", "activationConnects", "useLimits",
                                      "distance",  "breakable",    "constraints", "parent1",  "parent3",
                                      "anchor",    "connectedAnchor", "connectedBody", "lowerAngle", "upperAngle",
                                      "maxDistanceOnly", "breakForce"};
/// Fields of a link record (live references are compared by the name of what they point at).
const std::set<std::string> kLinkFields = {"constraintId", "startPoint", "distance", "endObject"};

/// References become the name of what they point at; everything else stays.
Json names(const Json& j) {
  if (j.is_object() && j.contains("ref")) return j["ref"];
  if (j.is_object()) {
    Json out = Json::object();
    for (auto it = j.begin(); it != j.end(); ++it) out[it.key()] = names(it.value());
    return out;
  }
  if (j.is_array()) {
    Json out = Json::array();
    for (const Json& e : j) out.push_back(names(e));
    return out;
  }
  return j;
}

/// Names of link objects (the rope pictures and touch areas, the wires), which a load makes again
/// a physics step later.
bool isLinkObject(const Json& o) {
  std::string n = o["name"];
  return n.rfind("Link", 0) == 0 || n.rfind("ActivationRope", 0) == 0 || n.rfind("Wire", 0) == 0 ||
         o["tag"] == "Constraint";
}

/// What the comparison looks at in one object's dump (and its children's).
Json savedState(const Json& o, bool root) {
  Json out = Json::object();
  out["name"] = o["name"];
  out["tag"] = o["tag"];
  Json types = Json::array();
  bool hasProperties = false;
  Json comps = Json::object();
  std::map<std::string, int> seen;
  for (const Json& c : o["components"]) {
    std::string type = c["type"];
    if (type != "AudioSource") types.push_back(type);  // the sound players make their own
    if (type == "Properties") hasProperties = true;
    Json kept = Json::object();
    for (auto it = c.begin(); it != c.end(); ++it) {
      if (!kSaved.count(it.key())) continue;
      if (it.key() == "constraints") {
        Json links = Json::array();
        for (const Json& k : it.value()) {
          Json l = Json::object();
          for (const std::string& f : kLinkFields)
            if (k.contains(f)) l[f] = names(k[f]);
          links.push_back(l);
        }
        kept["constraints"] = links;
      } else {
        kept[it.key()] = names(it.value());
      }
    }
    std::string key = type + "#" + std::to_string(seen[type]++);
    if (!kept.empty()) comps[key] = kept;
  }
  out["types"] = types;
  out["fields"] = comps;
  // Parts without Properties (wheels, the human's joints' holders) come from the template.
  if (root || hasProperties) {
    out["layer"] = o["layer"];
    out["position"] = root ? o["worldPosition"] : o["position"];
    out["rotation"] = o["worldRotation"];
    out["scale"] = o["scale"];
  }
  Json kids = Json::array();
  for (const Json& ch : o["children"]) {
    Json k = savedState(ch, false);
    if (isLinkObject(ch)) k["link"] = true;
    kids.push_back(k);
  }
  out["children"] = kids;
  return out;
}

/// Field-by-field comparison; numbers within tol (angles in degrees within 1).
void compare(const Json& a, const Json& b, const std::string& path, float tol, std::vector<std::string>& diffs) {
  if (diffs.size() > 20) return;
  if (a.is_number() && b.is_number()) {
    double x = a.get<double>(), y = b.get<double>();
    double t = path.find("rotation") != std::string::npos ? 1.0 : tol;
    if (path.find("rotation") != std::string::npos) {
      double d = std::fmod(std::fabs(x - y), 360.0);
      if (std::min(d, 360 - d) > t) diffs.push_back(path + ": " + a.dump() + " vs " + b.dump());
    } else if (std::fabs(x - y) > t + 1e-4 * std::fabs(x)) {
      diffs.push_back(path + ": " + a.dump() + " vs " + b.dump());
    }
    return;
  }
  if (a.type() != b.type()) {
    diffs.push_back(path + ": " + a.dump() + " vs " + b.dump());
    return;
  }
  if (a.is_object()) {
    for (auto it = a.begin(); it != a.end(); ++it) {
      if (!b.contains(it.key())) {
        diffs.push_back(path + "." + it.key() + " missing after the load");
        continue;
      }
      compare(it.value(), b[it.key()], path + "." + it.key(), tol, diffs);
    }
    for (auto it = b.begin(); it != b.end(); ++it)
      if (!a.contains(it.key())) diffs.push_back(path + "." + it.key() + " only after the load");
    return;
  }
  if (a.is_array()) {
    if (a.size() != b.size()) {
      diffs.push_back(path + ": " + std::to_string(a.size()) + " elements vs " + std::to_string(b.size()) + " " +
                      a.dump().substr(0, 300) + " vs " + b.dump().substr(0, 300));
      return;
    }
    for (size_t i = 0; i < a.size(); ++i) {
      std::string sub = path + "[" + std::to_string(i) + "]";
      if (a[i].is_object() && a[i].contains("name")) sub = path + "/" + a[i]["name"].get<std::string>();
      compare(a[i], b[i], sub, tol, diffs);
    }
    return;
  }
  if (a != b) diffs.push_back(path + ": " + a.dump() + " vs " + b.dump());
}

/// Right after the load, before any physics step: transforms and saved fields; the links, the
/// joints they add, the wires and the layer they borrow while they settle come a step later.
Json beforeLinks(Json s) {
  Json kids = Json::array();
  for (const Json& c : s["children"])
    if (!c.contains("link")) kids.push_back(beforeLinks(c));
  s["children"] = kids;
  s.erase("types");
  s.erase("layer");
  Json fields = Json::object();
  for (auto it = s["fields"].begin(); it != s["fields"].end(); ++it) {
    if (it.key().find("Joint2D") != std::string::npos && !it.value().contains("useLimits")) continue;
    Json f = it.value();
    f.erase("constraints");
    f.erase("activationConnects");
    f.erase("activationInput");
    if (!f.empty()) fields[it.key()] = f;
  }
  s["fields"] = fields;
  return s;
}

/// Once the links are made: everything but the transforms, which physics has moved since.
Json afterLinks(const Json& s) {
  Json out = s;
  out.erase("position");
  out.erase("rotation");
  Json kids = Json::array();
  for (const Json& c : s["children"]) kids.push_back(c.contains("link") ? Json(c["name"]) : afterLinks(c));
  out["children"] = kids;
  return out;
}

class SaveRoundTripTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    if (HasFatalFailure()) return;
    cam = scene.create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().setPosition(eng::Vec3{2, 2, -10});
    buildInputRig(scene, *cam);
    tool = &buildConstraintRig(scene, *cam);
    world = GlobalSetting::defaultConstraintBody.get();
    ASSERT_TRUE(tool && world);
    GameObject* ground = scene.create("Ground");
    ground->transform().setPosition(eng::Vec3{0, -0.5f, 0});
    ground->addComponent<eng::Rigidbody2D>()->setBodyType(eng::BodyType::Static);
    ground->addComponent<eng::BoxCollider2D>()->setSize({200, 1});
  }
  /// A link between two points given in world coordinates (b null: to the world).
  void link(int kind, GameObject* a, Vec2 atA, GameObject* b, Vec2 atB) {
    Vec2 start = a->transform().inverseTransformPoint(atA);
    GameObject* far = b ? b : world;
    Vec2 end = far->transform().inverseTransformPoint(atB);
    tool->AddConstraint(a, far, start, kind, end, {}, true, (atB - atA).length());
  }
  GameObject* cam = nullptr;
  ConstraintController* tool = nullptr;
  GameObject* world = nullptr;
};

TEST_F(SaveRoundTripTest, HumansACarWithWiresARopeBridgeAndFrozenCratesComeBackTheSame) {
  GameObject* h1 = place("Human", {-6, 1.1f});
  GameObject* h2 = place("Human2", {-4, 1.1f});
  GameObject* car = place("Car", {9, 0.6f});
  GameObject* sw = place("Switch", {6, 0.3f});
  GameObject* c1 = place("Crate", {12, 3});
  GameObject* c2 = place("Crate", {13.5f, 2});
  std::vector<GameObject*> planks;
  for (int i = 0; i < 3; ++i) planks.push_back(place("Plank", {float(i) * 2.1f, 3}));
  std::vector<GameObject*> all{h1, h2, car, sw, c1, c2, planks[0], planks[1], planks[2]};
  for (GameObject* o : all) ASSERT_TRUE(o);
  frames(2);
  // The bridge: the end planks hang from the world, each plank from the next.
  auto endOf = [](GameObject* p, float side) { return p->transform().transformPoint({side * 0.95f, 0}); };
  link(constraint_kind::Rope, planks[0], endOf(planks[0], -1), nullptr, endOf(planks[0], -1) + Vec2{-0.6f, 0.8f});
  link(constraint_kind::Rope, planks[0], endOf(planks[0], 1), planks[1], endOf(planks[1], -1));
  link(constraint_kind::Rope, planks[1], endOf(planks[1], 1), planks[2], endOf(planks[2], -1));
  link(constraint_kind::Rope, planks[2], endOf(planks[2], 1), nullptr, endOf(planks[2], 1) + Vec2{0.6f, 0.8f});
  Mechanic* swm = Mechanic::findOn(*sw);
  Mechanic* carm = Mechanic::findOn(*car);
  ASSERT_TRUE(swm && carm);
  ASSERT_TRUE(mechanics::wire(*swm, *carm, {0, 0.1f}, {0, 0}));
  c1->getComponent<Properties>()->Freeze();
  c2->transform().setRotation(30);
  c2->transform().setLocalScale({-1, 1, 1});
  c2->getComponent<Properties>()->Freeze();
  for (auto* h : h1->getComponentsInChildren<HumanController>())
    if (h->gameObject().name == "LowerArmL") {
      h->health = 37.5f;
      h->blood = 61.25f;
      h->infected = true;
    }
  h2->getComponentInChildren<Head>()->integrity = 900;
  swm->activationInput = 1;
  frames(90);  // the bridge sags and the humans stand

  // The save's centre: an item by its position, a group without Properties (a human) by each of
  // its direct parts. The spawner loads at the pointer and puts the group's origin there.
  std::vector<Json> before;
  Vec2 sum;
  int count = 0;
  for (GameObject* o : all) {
    before.push_back(savedState(eng::dumpObject(*o), true));
    if (o->getComponent<Properties>()) {
      sum += o->transform().position2();
      ++count;
    } else {
      for (auto& ch : o->children()) {
        sum += ch->transform().position2();
        ++count;
      }
    }
  }
  Vec2 centre = sum / float(count);
  std::vector<Ref<GameObject>> sel;
  for (GameObject* o : all) sel.emplace_back(o);
  sys->Save("round trip", 1, sel);
  for (GameObject* o : all) scene.destroy(o);
  scene.flushDestroy();
  frames(1);

  // Placed as the spawner places a save: the group under the pointer, then dissolved. The
  // first object stands where it stood (the group keeps its layout about its centre).
  eng::LogCapture log;
  GameObject* g = sys->Load("round trip.vyxsave", false, eng::Vec3(centre, 0), false, false);
  ASSERT_TRUE(g);
  std::vector<GameObject*> loaded;
  for (auto& c : g->children()) loaded.push_back(c.get());
  ASSERT_EQ(loaded.size(), all.size());
  g->transform().setPosition(eng::Vec3(centre, 0));
  spawn::selfDestroy(*g, true);
  EXPECT_FALSE(log.contains("Broken save")) << "nothing is left out";
  EXPECT_FALSE(log.contains("Invalid child object"));
  auto report = [](const std::vector<std::string>& diffs) {
    std::string s;
    for (auto& d : diffs) s += d + "\n";
    return s;
  };
  // Before any physics step: every saved state, links aside.
  for (size_t i = 0; i < all.size(); ++i) {
    std::vector<std::string> diffs;
    compare(beforeLinks(before[i]), beforeLinks(savedState(eng::dumpObject(*loaded[i]), true)),
            before[i]["name"].get<std::string>(), 2e-3f, diffs);
    EXPECT_TRUE(diffs.empty()) << report(diffs);
  }
  // A physics step later the links are there again, with their lengths and far objects, and two
  // steps after that the linked objects collide on their own layers again.
  frames(4);
  for (size_t i = 0; i < all.size(); ++i) {
    std::vector<std::string> diffs;
    compare(afterLinks(before[i]), afterLinks(savedState(eng::dumpObject(*loaded[i]), true)),
            before[i]["name"].get<std::string>(), 2e-3f, diffs);
    EXPECT_TRUE(diffs.empty()) << report(diffs);
  }
}

}  // namespace
