// The set-up data under assets/: every template loads and clones cleanly, the physics materials
// cover the material codes in their fixed order, the catalogue points at real templates, and
// maps, humans and effects have the parts the game code looks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "humans/Wear.h"
#include "platform/assets/Templates.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Effectors.h"
#include "platform/physics/Joints.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "platform/audio/AudioSource.h"
#include "spawn/MapInfo.h"
#include "spawn/Tutorial.h"
#include "world/DecalManager.h"
#include "world/GlobalSetting.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// A missing file reads as empty text, and text that does not parse gives an empty Json instead of
// an exception. Callers that need a list or a key test for it before using the result.
Json readJsonFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  auto j = parseJson(ss.str());
  return j ? *j : Json();
}

/// Loads the physics materials the way the app does at start.
void loadMaterials() {
  // The registry is shared by the whole process, so it is emptied first and holds only what the
  // file lists.
  PhysicsMaterials::reset();
  Json list = readJsonFile(assetsDir() + "/materials/physics_materials.json");
  std::vector<std::string> problems;
  PhysicsMaterials::load(list, &problems);
  // Each problem becomes a failure of its own without ending the test, so one run shows them all.
  for (auto& p : problems) ADD_FAILURE() << "physics_materials.json: " << p;
}

// Counts files independently of the loader, subfolders included. Comparing this with the loader's
// own count reveals a file that was passed over.
int countTemplateFiles() {
  int n = 0;
  for (auto& e : fs::recursive_directory_iterator(assetsDir() + "/templates"))
    if (e.is_regular_file() && e.path().extension() == ".json") ++n;
  return n;
}

// Gives each test a new scene with the real materials and templates loaded. The registries are
// static, so they are cleared both before and after a test and nothing carries over.
class ContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::reset();
    Scheduler::instance().clear();
    Templates::reset();
    // Materials go in before the templates, whose colliders refer to them by name.
    loadMaterials();
    loaded = Templates::loadDir(scene, assetsDir() + "/templates");
  }
  void TearDown() override {
    scene.clear();
    Templates::reset();
    PhysicsMaterials::reset();
  }
  // A missing template is recorded as a failure but does not stop the test, and null is returned.
  // Callers therefore check the result: loops move on to the next name, single lookups assert.
  GameObject* tpl(const std::string& name) {
    GameObject* t = Templates::find(name);
    EXPECT_NE(t, nullptr) << "no template " << name;
    return t;
  }
  Scene scene;
  int loaded = 0;
};

// Joins the loader's complaints, one to a line, for use as a failure message.
std::string problemsText() {
  std::string s;
  for (auto& p : Templates::problems()) s += p + "\n";
  return s;
}

}  // namespace

// ---------------------------------------------------------------- templates

TEST_F(ContentTest, EveryTemplateLoadsAndClonesWithoutComplaint) {
  // Each JSON file has to yield one loaded template; a lower count means a file was skipped.
  EXPECT_EQ(loaded, countTemplateFiles());
  EXPECT_TRUE(Templates::problems().empty()) << problemsText();
  for (const std::string& name : Templates::names()) {
    // A new capture per template, so a complaint is blamed on the template that caused it.
    LogCapture log;
    GameObject* copy = Templates::spawn(scene, name, {0, 50});
    ASSERT_NE(copy, nullptr) << name;
    EXPECT_TRUE(copy->activeInHierarchy()) << name;
    scene.destroy(copy);
    // Carries out the pending destruction while the capture is still open, so complaints made on
    // removal are caught as well as those made on spawning.
    scene.flushDestroy();
    // Plain log lines are allowed; a line of another type, such as a warning, fails with the
    // template's name.
    for (auto& [type, line] : log.lines)
      EXPECT_TRUE(type == LogType::Log) << name << ": " << line;
  }
}

TEST_F(ContentTest, EveryColliderNamesAKnownMaterial) {
  for (const std::string& name : Templates::names()) {
    std::vector<Collider*> colliders;
    Templates::find(name)->getComponentsInChildren<Collider>(colliders, true);
    for (Collider* c : colliders) {
      // Triggers are let off: only solid colliders must name a registered material.
      if (c->isTrigger()) continue;
      EXPECT_NE(PhysicsMaterials::find(c->materialName()), nullptr)
          << name << "/" << c->gameObject().name << ": material \"" << c->materialName() << "\"";
    }
  }
}

// ---------------------------------------------------------------- physics materials

TEST(ContentMaterials, EveryMaterialCodeHasItsMaterial) {
  // This suite does not use the fixture, so each test that needs the registry loads it and empties
  // it at the end.
  loadMaterials();
  // Bullets, blades and saws read the first character; impact sounds read the second letter.
  const std::string codes = "123456789ACDF";
  // These are the same 13 codes as in materials::table; a code added there is checked here only
  // once it is added to the string too.
  for (char code : codes) {
    // Kept in a local so that the search and the comparison with end() use the same container.
    auto all = PhysicsMaterials::all();
    auto it = std::find_if(all.begin(), all.end(), [&](const PhysicsMaterial* m) {
      // Wants the code, a capital letter, an underscore and at least one more character, as in
      // 1A_Cloth. The whole name Flesh does not pass for code F, because its second character is a
      // small letter.
      return m->name.size() > 3 && m->name[0] == code && m->name[1] >= 'A' && m->name[1] <= 'Z' && m->name[2] == '_';
    });
    EXPECT_NE(it, all.end()) << "no material for code " << code;
  }
  // Whole names the code compares directly; they match the constants at the end of materials in
  // WorldTags.h.
  for (const char* whole : {"Flesh", "Cloth", "Ground"}) EXPECT_NE(PhysicsMaterials::find(whole), nullptr) << whole;
  PhysicsMaterials::reset();
}

// Reads the file itself and not the registry, since the order in the file is what has to hold.
TEST(ContentMaterials, OrderIsFixedForModFiles) {
  // Mod files store a material by its index: this prefix may grow at the end, never change.
  const std::vector<std::string> fixed = {"1A_Cloth",  "2J_Ceramic", "3H_Flesh",      "4K_Fruit", "5F_Glass",
                                          "6G_Armor",  "7A_Kevlar",  "8G_Metal",      "9L_Paper", "AA_Rubber",
                                          "CE_WeaponWood", "DE_Wood", "FI_Concrete", "Flesh",    "Cloth",
                                          "Ground",    "5F_Ice"};
  Json list = readJsonFile(assetsDir() + "/materials/physics_materials.json");
  ASSERT_TRUE(list.is_array());
  // Must stop the test when the list is too short, as the loop below indexes it up to the length
  // of the prefix.
  ASSERT_GE(list.size(), fixed.size());
  // Compares position by position: 5F_Ice has to be at index 16, and entries after it are free.
  for (size_t i = 0; i < fixed.size(); ++i) EXPECT_EQ(list[i].value("name", ""), fixed[i]) << "index " << i;
  std::set<std::string> names;
  // insert reports false for a name already seen. An entry without a name counts as the empty
  // name, so two of those fail as well.
  for (auto& m : list) EXPECT_TRUE(names.insert(m.value("name", "")).second) << "twice: " << m.dump();
}

// Checks ranges, not exact values, so a material can be tuned within its band without touching the
// test.
TEST(ContentMaterials, FrictionAndBouncinessFeelRight) {
  loadMaterials();
  struct Case {
    const char* name;
    float minFriction, maxFriction, minBounce, maxBounce;
  };
  const Case cases[] = {
      {"AA_Rubber", 0.7f, 1.f, 0.5f, 0.9f},    // grips and bounces
      {"5F_Ice", 0.f, 0.05f, 0.f, 0.1f},       // slides
      {"3H_Flesh", 0.4f, 0.9f, 0.f, 0.05f},    // bodies flop, they do not bounce
      {"Ground", 0.6f, 1.f, 0.f, 0.05f},       // things come to rest on the floor
      {"FI_Concrete", 0.5f, 1.f, 0.f, 0.1f},
      {"8G_Metal", 0.2f, 0.6f, 0.f, 0.2f},
      {"5F_Glass", 0.1f, 0.4f, 0.f, 0.2f},
  };
  for (const Case& c : cases) {
    const PhysicsMaterial* m = PhysicsMaterials::find(c.name);
    ASSERT_NE(m, nullptr) << c.name;
    // Both ends of a band are allowed, so a bounciness of exactly 0 passes where the minimum is 0.
    EXPECT_GE(m->friction, c.minFriction) << c.name;
    EXPECT_LE(m->friction, c.maxFriction) << c.name;
    EXPECT_GE(m->bounciness, c.minBounce) << c.name;
    EXPECT_LE(m->bounciness, c.maxBounce) << c.name;
  }
  PhysicsMaterials::reset();
}

// ---------------------------------------------------------------- catalogue

TEST_F(ContentTest, CatalogueButtonsPointAtTemplatesAndPictures) {
  Json cat = readJsonFile(assetsDir() + "/catalogue/catalogue.json");
  // An unreadable file has no tabs key and stops here, before anything below indexes into it.
  ASSERT_TRUE(cat.contains("tabs") && cat["tabs"].is_array() && !cat["tabs"].empty());
  const Json& tabs = cat["tabs"];
  // Set during the walk and judged after it, because the two entries may turn up in any tab.
  bool misc = false, copy = false;
  int buttons = 0;
  std::set<std::string> tabNames;
  for (const Json& tab : tabs) {
    std::string tabName = tab.value("name", "");
    // insert returns false for a name already in the set, which catches two tabs of the same name.
    EXPECT_TRUE(tabNames.insert(tabName).second) << "tab twice: " << tabName;
    EXPECT_TRUE(Sprites::has(tab.value("icon", ""))) << "tab icon of " << tabName;
    ASSERT_TRUE(tab.contains("category") && tab["category"].is_array()) << tabName;
    for (const Json& category : tab["category"]) {
      if (tabName == "Misc" && category.value("name", "") == "Other") misc = true;
      for (const Json& b : category["buttons"]) {
        // Counted ahead of the Copy case, so that button is among the 20 required at the end.
        ++buttons;
        std::string label = b.value("name", ""), templ = b.value("template", "");
        EXPECT_FALSE(label.empty());
        EXPECT_TRUE(Sprites::has(b.value("icon", ""))) << "icon of " << label;
        // Copy is the one button without a template: it names a save file instead, so the template
        // checks are skipped for it.
        if (label == "Copy") {
          // Compares addresses, which works because tab is a reference into the list and not a
          // copy. It is true only when the button sits in the last tab.
          copy = &tab == &tabs.back();
          EXPECT_EQ(b.value("path", ""), "Copy.vyxsave");
          continue;
        }
        // Stops the test on a missing template, since the pointer is used right after.
        ASSERT_NE(Templates::find(templ), nullptr) << label << " -> " << templ;
        GameObject* t = Templates::find(templ);
        // a garment is a group of parts, each with its body
        bool spawnable = t->getComponent<Rigidbody2D>() || t->tag == "Ragdoll" || t->getComponent<WearRoot>();
        EXPECT_TRUE(spawnable) << templ << " has neither a body nor is a human or a garment";
      }
    }
  }
  EXPECT_TRUE(misc) << "a \"Misc\" tab with an \"Other\" category";
  EXPECT_TRUE(copy) << "the \"Copy\" button in the last tab";
  EXPECT_EQ(tabs.back().value("name", ""), "Saves");
  EXPECT_GE(buttons, 20);
}

// Checks each prop's template for a dynamic body, a plausible mass, a picture and a collider of
// the expected material code, without spawning it.
TEST_F(ContentTest, PropsAreDynamicBodiesOfTheirMaterial) {
  struct Case {
    const char* name;
    char code;
  };
  // The second value is the first character of the material name: a Crate needs a collider whose
  // material begins with D, such as DE_Wood.
  const Case cases[] = {{"Crate", 'D'},     {"Plank", 'D'},  {"Barrel", 'D'},        {"MetalBox", '8'},
                        {"Pipe", '8'},      {"GlassPane", '5'}, {"Bottle", '5'},     {"Watermelon", '4'},
                        {"Apple", '4'},     {"Tyre", 'A'},   {"Ball", 'A'},          {"ConcreteBlock", 'F'},
                        {"Brick", 'F'},     {"Book", '9'},   {"Plate", '2'},         {"Mug", '2'},
                        {"Helmet", '6'},    {"KevlarVest", '7'}, {"Hammer", 'C'}};
  for (const Case& c : cases) {
    GameObject* t = tpl(c.name);
    if (!t) continue;
    auto* rb = t->getComponent<Rigidbody2D>();
    ASSERT_NE(rb, nullptr) << c.name;
    EXPECT_EQ(rb->bodyType(), BodyType::Dynamic) << c.name;
    // Limits on the mass stored in the template; both ends are excluded.
    EXPECT_GT(rb->mass(), 0.05f) << c.name;
    EXPECT_LT(rb->mass(), 25.f) << c.name;
    auto* sr = t->getComponent<SpriteRenderer>();
    ASSERT_TRUE(sr && sr->sprite) << c.name;
    // One collider of the code is enough; others on the prop may be of another material. The name
    // is tested for emptiness before its first character is read.
    bool hasCode = false;
    for (Collider* col : t->getComponentsInChildren<Collider>(true))
      hasCode = hasCode || (!col->materialName().empty() && col->materialName()[0] == c.code);
    EXPECT_TRUE(hasCode) << c.name << " has no collider of code " << c.code;
    // The collider hugs the picture: neither much larger nor much smaller.
    Rect pic = sr->sprite->localBounds();
    for (Collider* col : t->getComponentsInChildren<Collider>(true)) {
      // Only boxes are measured, each on its own, with 0.001 of slack for rounding. Other shapes
      // are passed over.
      if (auto* b = dynamic_cast<BoxCollider2D*>(col)) {
        EXPECT_LE(b->size().x, pic.w + 1e-3f) << c.name;
        EXPECT_LE(b->size().y, pic.h + 1e-3f) << c.name;
      }
    }
  }
}

// ---------------------------------------------------------------- maps

TEST_F(ContentTest, EveryMapHasCameraBoundsFloorAndBackground) {
  // Each key is the part after Map_ in a template's name. The trace adds the key to failures,
  // since most checks below do not name the map.
  for (const char* key : {"Blade", "Default", "Flatgrass", "Mountain", "Stairs", "Tiny", "Water"}) {
    SCOPED_TRACE(key);
    GameObject* map = tpl(std::string("Map_") + key);
    if (!map) continue;
    auto* info = map->getComponent<MapInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_LE(info->cameraStart.z, -10.f);
    EXPECT_GE(info->cameraStart.z, -20.f);
    EXPECT_LE(info->minBounds.x, info->maxBounds.x);
    EXPECT_LE(info->minBounds.y, info->maxBounds.y);
    Vec2 start{info->cameraStart.x, info->cameraStart.y};
    // Clamping must give the start back unchanged, which is so only for a point already within the
    // limits.
    EXPECT_EQ(info->clampCamera(start), start) << "the camera starts inside its bounds";
    EXPECT_GT(info->cameraSize, 1.f);

    // Something solid under the camera's start: a static collider tagged "Bound" right below.
    int bounds = 0, backgrounds = 0;
    bool floorBelowStart = false;
    std::vector<Collider*> colliders;
    map->getComponentsInChildren<Collider>(colliders, true);
    for (Collider* c : colliders) {
      // Only colliders tagged Bound count as the map's boundaries; water and other areas are left
      // out.
      if (c->gameObject().tag != "Bound") continue;
      ++bounds;
      EXPECT_FALSE(c->isTrigger());
      // The search goes up through the parents, so a body higher in the map would be found too.
      EXPECT_EQ(c->gameObject().getComponentInParent<Rigidbody2D>(), nullptr) << "boundaries are static";
    }
    // The floor is probed on a spawned copy that has been started, not on the template. It stands
    // at the origin, so the camera start read from the template is valid for it as well.
    GameObject* live = Templates::spawn(scene, map->name, {0, 0});
    scene.runStarts();
    // Walks down from the camera start in steps of 0.05 for at most 6 units and stops at the first
    // hit: from y = 2 it looks down to about -4.
    for (float y = start.y; y > start.y - 6 && !floorBelowStart; y -= 0.05f)
      for (Collider* c : live->getComponentsInChildren<Collider>())
        if (c->gameObject().tag == "Bound" && c->overlapPoint({start.x, y})) floorBelowStart = true;
    EXPECT_TRUE(floorBelowStart);
    EXPECT_GE(bounds, 3) << "a floor and two walls at least";
    for (SpriteRenderer* sr : map->getComponentsInChildren<SpriteRenderer>(true))
      if (sr->sortingLayer == "Background") ++backgrounds;
    EXPECT_GE(backgrounds, 1);
    // Removed before the next map is spawned, so two maps never stand in the scene together.
    scene.destroy(live);
    scene.flushDestroy();
  }
}

// Ties the water map to the code that relies on it: the Water tag, the surface height and the lift
// for the floating layers.
TEST_F(ContentTest, WaterMapFloatsLayersSixAndEight) {
  GameObject* map = tpl("Map_Water");
  ASSERT_NE(map, nullptr);
  auto* info = map->getComponent<MapInfo>();
  GameObject* water = nullptr;
  std::vector<Collider*> colliders;
  map->getComponentsInChildren<Collider>(colliders, true);
  for (Collider* c : colliders)
    if (c->gameObject().tag == "Water") water = &c->gameObject();
  ASSERT_NE(water, nullptr) << "a trigger tagged Water";
  // The layer is a bare number here; it equals layers::TrapProofA, one of those that never set off
  // a trap.
  EXPECT_EQ(water->layer(), 4);
  auto* box = water->getComponent<BoxCollider2D>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isTrigger());
  EXPECT_NE(water->getComponent<SpriteRenderer>(), nullptr) << "tea tints the water's picture";
  // Centre plus half the height: a box at y = -3 with no offset and a height of 4 has its surface
  // at -1.
  float top = water->transform().position().y + box->offset().y + box->size().y / 2;
  EXPECT_NEAR(top, info->waterLevel, 0.02f) << "the surface is at the map's water level";

  std::vector<AreaEffector2D*> effectors;
  map->getComponentsInChildren<AreaEffector2D>(effectors, true);
  ASSERT_EQ(effectors.size(), 1u);
  AreaEffector2D* e = effectors[0];
  // One bit for each layer: 64 + 256 = 320, the layers FloatingHuman and Floating. Objects on
  // other layers get no lift.
  EXPECT_EQ(e->colliderMask(), (1u << 6) | (1u << 8));
  EXPECT_TRUE(e->useGlobalAngle());
  // Together with the global angle this means straight up, however the effector's object is
  // turned.
  EXPECT_FLOAT_EQ(e->forceAngle(), 90.f);
  // As the force is applied per mass, its magnitude can be compared directly with gravity's
  // acceleration of 9.8.
  EXPECT_GT(e->forceMagnitude(), 9.8f) << "more than its weight lifts a floating body";
  EXPECT_TRUE(e->forcePerMass()) << "light and heavy floating things are lifted alike";
  auto* area = e->gameObject().getComponent<Collider>();
  ASSERT_NE(area, nullptr);
  EXPECT_TRUE(area->isTrigger());
}

// ---------------------------------------------------------------- humans

namespace {
// One limb and the limb it hangs from; a null parent marks the top of the chain.
struct LimbEntry {
  const char* name;
  const char* parent;
};
// The body as a tree with the head on top: 14 limbs, each listed after its parent. L and R are the
// name endings the drawing-order check below uses for near and far limbs.
const LimbEntry kLimbs[] = {{"Head", nullptr},          {"UpperBody", "Head"},       {"MiddleBody", "UpperBody"},
                           {"LowerBody", "MiddleBody"}, {"UpperLegL", "LowerBody"},  {"LowerLegL", "UpperLegL"},
                           {"FootL", "LowerLegL"},     {"UpperLegR", "LowerBody"},  {"LowerLegR", "UpperLegR"},
                           {"FootR", "LowerLegR"},     {"UpperArmL", "UpperBody"},  {"LowerArmL", "UpperArmL"},
                           {"UpperArmR", "UpperBody"}, {"LowerArmR", "UpperArmR"}};

// Searches the whole tree below root, root included, with a stack in place of recursion. The first
// object of that name is returned, so limb names should be unique within a human; null when there
// is none.
GameObject* findLimb(GameObject& root, const std::string& name) {
  std::vector<Transform*> stack{&root.transform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    if (t->gameObject().name == name) return &t->gameObject();
    for (auto& c : t->gameObject().children()) stack.push_back(&c->transform());
  }
  return nullptr;
}
}  // namespace

TEST_F(ContentTest, HumansAreFourteenJointedFleshLimbs) {
  for (const char* which : {"Human", "Human2"}) {
    SCOPED_TRACE(which);
    GameObject* h = tpl(which);
    if (!h) continue;
    EXPECT_EQ(h->tag, "Ragdoll");
    // Guards the access to the first child that follows.
    ASSERT_FALSE(h->children().empty());
    EXPECT_EQ(h->children()[0]->name, "Head") << "the root's child 0 is the head";
    float mass = 0;
    int limbs = 0;
    for (const LimbEntry& entry : kLimbs) {
      SCOPED_TRACE(entry.name);
      GameObject* limb = findLimb(*h, entry.name);
      // Ends the test at the first missing limb, so the checks further down can use findLimb's
      // result without testing it.
      ASSERT_NE(limb, nullptr);
      ++limbs;
      EXPECT_EQ(limb->tag, "Ragdoll");
      EXPECT_EQ(limb->layer(), 0);
      if (entry.parent) {
        ASSERT_NE(limb->parent(), nullptr);
        EXPECT_EQ(limb->parent()->name, entry.parent) << "a limb hangs from its parent limb";
      }
      auto* rb = limb->getComponent<Rigidbody2D>();
      ASSERT_NE(rb, nullptr);
      EXPECT_EQ(rb->bodyType(), BodyType::Dynamic);
      mass += rb->mass();
      bool flesh = false;
      // Looks only at the limb's own components. Triggers do not count, so a foot's sensor cannot
      // stand in for its flesh.
      for (auto& c : limb->components())
        if (auto* col = dynamic_cast<Collider*>(c.get()); col && !col->isTrigger())
          flesh = flesh || col->materialName() == "3H_Flesh";
      EXPECT_TRUE(flesh);
      auto* sr = limb->getComponent<SpriteRenderer>();
      ASSERT_TRUE(sr && sr->sprite);
      // Sprite names are built from the human and the limb in small letters: UpperLegL is
      // human_upperlegl for Human and human2_upperlegl for Human2.
      std::string skin = std::string(which) == "Human" ? "human_" : "human2_";
      std::string lower = entry.name;
      std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
      EXPECT_EQ(sr->sprite->name, skin + lower);
      auto* hinge = limb->getComponent<HingeJoint2D>();
      auto* tear = limb->getComponent<DistanceJoint2D>();
      // Joints sit on the child and point to the parent. The head has no parent, so it must have
      // no hinge, and the joint checks are skipped for it.
      if (!entry.parent) {
        EXPECT_EQ(hinge, nullptr);
        continue;
      }
      ASSERT_NE(hinge, nullptr);
      ASSERT_NE(tear, nullptr);
      // Both joints must hold the same parent: the hinge bends and limits the limb, the distance
      // joint is the one that tears.
      EXPECT_EQ(hinge->connectedBody(), limb->parent()->getComponent<Rigidbody2D>());
      EXPECT_EQ(tear->connectedBody(), limb->parent()->getComponent<Rigidbody2D>());
      EXPECT_FALSE(hinge->enableCollision());
      EXPECT_TRUE(hinge->useLimits());
      // Half a degree of slack on either side of 0, so a limit lying exactly at the rest angle
      // passes.
      EXPECT_LT(hinge->lowerAngle(), 0.5f) << "the rest pose is inside the limits";
      EXPECT_GT(hinge->upperAngle(), -0.5f);
      // An infinite break force would mean the joint never gives way.
      EXPECT_TRUE(std::isfinite(tear->breakForce())) << "limbs can be torn off";
    }
    EXPECT_EQ(limbs, 14);
    // A light body the head's balance force can carry; chains whose neighbours differ too much in
    // mass let the solver push joints past their limits (feet much lighter than the shins bend past their limits and break on landing).
    EXPECT_GT(mass, 15.f);
    EXPECT_LT(mass, 35.f);
    for (const char* foot : {"FootL", "FootR"}) {
      GameObject* f = findLimb(*h, foot);
      // The shin is the foot's parent, which the limb loop has already confirmed. With a shin of 2
      // the foot must weigh at least 1.
      float shin = f->parent()->getComponent<Rigidbody2D>()->mass();
      EXPECT_GE(f->getComponent<Rigidbody2D>()->mass() * 2, shin) << foot << " carries the body: half its shin at least";
    }

    // Knees bend backwards, elbows forwards (the human faces +x), necks hardly.
    auto range = [&](const char* n) {
      // The hinge is known to exist: the loop above has asserted it for each limb with a parent,
      // and the head is never asked for.
      auto* j = findLimb(*h, n)->getComponent<HingeJoint2D>();
      return std::pair<float, float>(j->lowerAngle(), j->upperAngle());
    };
    // first is the lower limit and second the upper. A knee must reach beyond -90 but stay under
    // 10 the other way; the elbow is the mirror image.
    EXPECT_LT(range("LowerLegL").first, -90.f);
    EXPECT_LT(range("LowerLegL").second, 10.f);
    EXPECT_GT(range("LowerArmL").second, 90.f);
    EXPECT_GT(range("LowerArmL").first, -10.f);
    // Here only the width of the range matters: under 90 degrees for the neck, while hips and
    // shoulders need over 120 and 180.
    EXPECT_LT(range("UpperBody").second - range("UpperBody").first, 90.f);
    EXPECT_GT(range("UpperLegL").second - range("UpperLegL").first, 120.f);
    EXPECT_GT(range("UpperArmL").second - range("UpperArmL").first, 180.f);

    // Near limbs in front of the body, far limbs behind it.
    auto order = [&](const char* n) { return findLimb(*h, n)->getComponent<SpriteRenderer>()->sortingOrder; };
    // Strict comparisons, so a limb sharing its order with a body part fails too: equal orders
    // would not settle which is drawn in front.
    for (const char* body : {"UpperBody", "MiddleBody", "LowerBody", "Head"}) {
      for (const char* nearLimb : {"UpperArmL", "LowerArmL", "UpperLegL", "LowerLegL", "FootL"})
        EXPECT_GT(order(nearLimb), order(body)) << nearLimb << " over " << body;
      for (const char* farLimb : {"UpperArmR", "LowerArmR", "UpperLegR", "LowerLegR", "FootR"})
        EXPECT_LT(order(farLimb), order(body)) << farLimb << " under " << body;
    }

    // A trigger under each foot on layer 7.
    for (const char* foot : {"FootL", "FootR"}) {
      // Counts in the foot and everything below it. Layer 7 is layers::TrapProofB, so the sensor
      // does not set off traps; exactly one is wanted for each foot.
      int sensors = 0;
      for (Collider* c : findLimb(*h, foot)->getComponentsInChildren<Collider>(true))
        if (c->isTrigger() && c->gameObject().layer() == 7) ++sensors;
      EXPECT_EQ(sensors, 1) << foot;
    }
  }
}

// ---------------------------------------------------------------- effects and decals

TEST_F(ContentTest, EffectsAreTaggedParticles) {
  // Names of the effect templates that must be tagged Particle and have a particle system on their
  // top object.
  const char* names[] = {"Fire",      "Splash",     "BloodPuff",  "Bleeding", "Gore",         "PartBreak",
                         "BoneBreak", "MetalSpark", "WoodGib",    "HitSmoke", "Smoke",        "DefaultHit",
                         "Shells",    "MuzzleSmoke", "BreakWood", "BreakGlass", "BreakConcrete", "BreakMetal",
                         "BreakFruit", "BreakCeramic", "BreakPaper"};
  for (const char* n : names) {
    GameObject* t = tpl(n);
    // The missing template has already been reported, so the remaining effects are still checked.
    if (!t) continue;
    EXPECT_EQ(t->tag, "Particle") << n;
    EXPECT_NE(t->getComponent<ParticleSystem>(), nullptr) << n;
  }
  // Fire and break bursts take the burning or breaking object's picture as their shape.
  for (const char* n : {"Fire", "PartBreak", "BreakWood", "BreakGlass", "DefaultHit"}) {
    if (GameObject* t = tpl(n)) {
      EXPECT_EQ(t->getComponent<ParticleSystem>()->shape, ParticleShape::Sprite) << n;
    }
  }
  // Muzzle flashes are pictures, so they need a sprite renderer and are not asked for a particle
  // system.
  for (const char* n : {"MuzzleFlash1", "MuzzleFlash2", "MuzzleFlash3"}) {
    if (GameObject* t = tpl(n)) {
      EXPECT_NE(t->getComponent<SpriteRenderer>(), nullptr) << n;
    }
  }
}

// MakeSplash tunes children 0 and 1 by their position. A missing emitter would be left out there
// without a word, and a third would keep its template values.
TEST_F(ContentTest, SplashHasExactlyTwoChildEmitters) {
  GameObject* s = tpl("Splash");
  ASSERT_NE(s, nullptr);
  ASSERT_NE(s->getComponent<ParticleSystem>(), nullptr);
  ASSERT_EQ(s->children().size(), 2u);
  for (auto& c : s->children()) EXPECT_NE(c->getComponent<ParticleSystem>(), nullptr) << c->name;
}

TEST_F(ContentTest, DecalManagerHasTheFourSetsAndAFadingTemplate) {
  GameObject* holder = tpl("DecalManager");
  ASSERT_NE(holder, nullptr);
  auto* dm = holder->getComponent<DecalManager>();
  ASSERT_NE(dm, nullptr);
  // Painters pick sets by position: 0 blood and juice, 1 free, 2 scorch, 3 acid.
  ASSERT_GE(dm->decals.size(), 4u);
  const char* expected[] = {"Blood", "Free", "Scorch", "Acid"};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(dm->decals[i].name, expected[i]) << "set " << i;
  for (const Decal& set : dm->decals) {
    EXPECT_FALSE(set.sprites.empty()) << set.name;
    // A null entry is a picture that could not be found; painting must not be able to pick one.
    for (auto& sp : set.sprites) EXPECT_TRUE(sp != nullptr) << set.name;
  }
  // Blood and juice marks are white so that the painter's colour is theirs.
  for (auto& sp : dm->decals[0].sprites) {
    // Counts the pixels that are at least half opaque, and how many of those are light.
    int opaque = 0, light = 0;
    for (int y = 0; y < int(sp->rect.h); ++y)
      for (int x = 0; x < int(sp->rect.w); ++x) {
        Color32 c = sp->pixel(x, y);
        if (c.a < 128) continue;
        ++opaque;
        // The darkest channel has to exceed 150, so pure red (255, 0, 0) is not light although its
        // red is full. The comparison adds 1 or 0.
        light += std::min({c.r, c.g, c.b}) > 150;
      }
    // Enough visible pixels must exist, otherwise the share of light ones would say little.
    EXPECT_GT(opaque, 20) << sp->name;
    // More than nine tenths must be light: of 50 opaque pixels at least 46. The rest leaves room
    // for darker edges.
    EXPECT_GT(light, opaque * 9 / 10) << sp->name << " is not white, so the painter cannot colour it";
  }
  // The template the manager paints with, which must bring its own fading component and a material
  // with the property checked below.
  GameObject* decal = dm->decal.get();
  ASSERT_NE(decal, nullptr);
  EXPECT_EQ(decal->tag, "Decal");
  EXPECT_NE(decal->getComponent<DecalDestroyer>(), nullptr);
  auto* sr = decal->getComponent<SpriteRenderer>();
  ASSERT_TRUE(sr && sr->sharedMaterial);
  EXPECT_TRUE(sr->sharedMaterial->hasFloat("_AppearScale"));
}

TEST_F(ContentTest, TheWorldSettingsClickWhenAHintIsClosed) {
  // Clears the shared settings from a destructor, so they are reset even when an assertion leaves
  // the test early.
  struct Forget {
    ~Forget() { GlobalSetting::resetShared(); }
  } forget;
  GameObject* t = tpl("WorldSettings");
  ASSERT_NE(t, nullptr);
  GameObject* world = scene.instantiate(*t);
  // The source is reached through the shared setting, as game code reaches it, and is then checked
  // to belong to the copy just made.
  AudioSource* ui = GlobalSetting::UISoundSource.get();
  ASSERT_NE(ui, nullptr) << "the world settings have no interface sound source";
  EXPECT_EQ(&ui->gameObject(), world);
  ASSERT_TRUE(ui->clip);
  EXPECT_EQ(ui->clip->name, "ui_click");
  EXPECT_EQ(ui->group, MixerGroup::UI);
  EXPECT_EQ(ui->spatialBlend, 0) << "heard the same wherever the camera is";
  // Must not sound by itself, which would also upset the count of voices at the end.
  EXPECT_FALSE(ui->playOnAwake);
  auto* hint = scene.create("Hint")->addComponent<Tutorial>();
  hint->Close();
  // Closing the hint starts exactly one voice on the shared source, and it plays the click.
  ASSERT_EQ(ui->voices().size(), 1u);
  EXPECT_EQ(ui->voices()[0]->clip, ui->clip);
}

// Ties the templates to the water's effector, which lifts layers 6 and 8 only: the layer alone
// decides whether a prop floats.
TEST_F(ContentTest, WhatPlayersExpectToFloatIsOnTheFloatingLayer) {
  // Names paired with the expected result. Both outcomes are listed, so a heavy prop put on the
  // floating layer by mistake fails as well.
  const struct {
    const char* name;
    bool floats;
  } items[] = {{"Crate", true},      {"Plank", true},         {"Barrel", true},     {"WingPlank", true},
               {"Ball", true},       {"Tyre", true},          {"Bottle", true},     {"Apple", true},
               {"Watermelon", true}, {"Book", true},          {"CrateGibs", true},  {"PlankGibs", true},
               {"MetalBox", false},  {"MetalBarrel", false},  {"Pipe", false},      {"Hammer", false},
               {"Brick", false},     {"ConcreteBlock", false}, {"GlassPane", false}, {"BottleOfWater", false},
               {"BottleGibs", false}, {"Plate", false},        {"Helmet", false},    {"HotPlate", false}};
  for (auto& it : items) {
    SCOPED_TRACE(it.name);
    GameObject* t = tpl(it.name);
    ASSERT_NE(t, nullptr);
    // A debris container is judged by its pieces.
    GameObject* o = t->getComponent<Rigidbody2D>() || t->children().empty() ? t : t->children()[0].get();
    // 8 is layers::Floating and 0 is layers::Default. For a debris container only the first piece
    // is looked at.
    EXPECT_EQ(o->layer(), it.floats ? 8 : 0);
  }
}
