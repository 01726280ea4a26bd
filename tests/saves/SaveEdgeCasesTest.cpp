// Edge cases of reading a save back: which limb picture a file's version takes and what an empty
// or unreadable one leaves, the pose a human was saved in, the gun a hand held, template joints a
// file says are broken (inside and outside their list), and how a rope to the world is written.
#include "SaveFixture.h"

#include "humans/AnimationController.h"
#include "humans/HumanController.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Joints.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

namespace {

using eng::GameObject;
using eng::Ref;

class SaveEdgeCasesTest : public SaveTest {
 protected:
  /// The saved human as a record, to be altered and written under another name.
  SaveObjectDataContainer savedHuman(GameObject*& human) {
    // The caller receives the live human through the reference as well as its record. ASSERT
    // cannot be used in a function that returns a value, so a failed read gives an empty record,
    // and callers must check that it holds a container before indexing it.
    human = place("Human", {0, 2});
    frames(1);
    std::vector<Ref<GameObject>> sel{human};
    sys->Save("human", 1, sel);
    auto save = saves::readSave(readText(saveFile("human")));
    EXPECT_TRUE(save.ok());
    return save.ok() ? save.value() : SaveObjectDataContainer{};
  }
  HumanController* hand(GameObject& human) {
    // Gives the first limb with the hand flag in hierarchy order, or null; saved and loaded humans
    // are compared through this same limb.
    for (auto* h : human.getComponentsInChildren<HumanController>())
      if (h->hand) return h;
    return nullptr;
  }
  GameObject* load(const SaveObjectDataContainer& save, const std::string& name) {
    // The file is written first because Load works from a file name. The returned object stays a
    // child of its loaded group, and nothing here removes earlier loads, so several loaded humans
    // can exist side by side within one test.
    EXPECT_TRUE(SaveSystem::WriteFile(name + ".vyxsave", save));
    GameObject* g = sys->Load(name + ".vyxsave", false, {}, false, false);
    return g && !g->children().empty() ? g->children()[0].get() : nullptr;
  }
};

TEST_F(SaveEdgeCasesTest, VersionZeroTakesLimbPicturesFromTextureAndVersionOneFromTextureOPT) {
  GameObject* human = place("Human", {0, 2});
  frames(1);
  auto* r = limbOf(*human, "UpperBody")->gameObject().getComponent<eng::SpriteRenderer>();
  ASSERT_TRUE(r && r->sprite && r->sprite->texture);
  const eng::Color32 mark{255, 0, 255, 255};
  // The damage picture as the limb paints it: one pixel marked.
  r->sprite->texture->setPixel32(1, 1, mark);
  r->sprite->texture->apply();
  std::vector<Ref<GameObject>> sel{human};
  sys->Save("painted", 1, sel);
  auto v1 = saves::readSave(readText(saveFile("painted")));
  ASSERT_TRUE(v1.ok());
  // Both variants start from the same saved record, so they differ from it only in the fields
  // changed below. v1Texture keeps version 1 and has its picture moved, while v0 changes both.
  SaveObjectDataContainer v0 = v1.value(), v1Texture = v1.value();
  v0.versionId = 0;
  for (SaveObjectChild& c : v0.saveObjectContainers[0].saveObjectChildren)
    for (HumanData& d : c.humanData) {
      // The picture is the same in both fields, once as bytes and once as text. Clearing the text
      // afterwards makes sure a load can succeed only by reading the byte field.
      d.texture = saves::AsciiToBytes(d.textureOPT);
      d.textureOPT.clear();
    }
  // A version 1 file whose picture is only in `texture` keeps the template's picture.
  for (SaveObjectChild& c : v1Texture.saveObjectContainers[0].saveObjectChildren)
    for (HumanData& d : c.humanData) {
      d.texture = saves::AsciiToBytes(d.textureOPT);
      d.textureOPT.clear();
    }
  struct Case {
    const char* name;
    const SaveObjectDataContainer* save;
    bool marked;
  } cases[] = {{"v1", &v1.value(), true}, {"v0", &v0, true}, {"v1 texture only", &v1Texture, false}};
  for (const Case& c : cases) {
    GameObject* back = load(*c.save, c.name);
    ASSERT_TRUE(back) << c.name;
    auto* br = limbOf(*back, "UpperBody")->gameObject().getComponent<eng::SpriteRenderer>();
    ASSERT_TRUE(br->sprite && br->sprite->texture) << c.name;
    eng::Color32 px = br->sprite->texture->getPixel32(1, 1);
    // Alpha is left out of the comparison, so the mark is recognised by its colour alone.
    EXPECT_EQ(px.r == mark.r && px.g == mark.g && px.b == mark.b, c.marked) << c.name;
  }
}

TEST_F(SaveEdgeCasesTest, AnEmptyOrUnreadableLimbPictureLeavesTheTemplatePictureAndTheRestLoads) {
  // The template's own pictures, before anything is painted.
  GameObject* fresh = place("Human", {-6, 2});
  frames(1);
  auto* templ = limbOf(*fresh, "UpperBody")->gameObject().getComponent<eng::SpriteRenderer>();
  ASSERT_TRUE(templ && templ->sprite && templ->sprite->texture);
  // A copy of the pixels, not a reference, so nothing done to a texture later can alter what the
  // loads are compared with.
  const std::vector<eng::Color32> templatePixels = templ->sprite->texture->pixels();

  GameObject* human = place("Human", {0, 2});
  frames(1);
  const eng::Color32 mark{255, 0, 255, 255};
  // Two limbs are marked for different reasons: UpperBody's picture will be spoiled and must fall
  // back to the template, while Head's must survive and shows that the fault stays with one limb.
  for (const char* name : {"UpperBody", "Head"}) {
    auto* r = limbOf(*human, name)->gameObject().getComponent<eng::SpriteRenderer>();
    ASSERT_TRUE(r && r->sprite && r->sprite->texture) << name;
    r->sprite->texture->setPixel32(1, 1, mark);
    r->sprite->texture->apply();
  }
  // An unusual value that shows whether the rest of the record is still applied when its picture
  // is rejected.
  limbOf(*human, "UpperBody")->health = 37;
  std::vector<Ref<GameObject>> sel{human};
  sys->Save("pictures", 1, sel);

  // What the game writes: every human record has an empty `texture` and its picture as text.
  auto j = eng::parseJson(readText(saveFile("pictures")));
  ASSERT_TRUE(j);
  // Counting the records keeps the checks in the loop from passing merely because the loop found
  // nothing.
  int humans = 0;
  for (const eng::Json& c : (*j)["saveObjectContainers"][0]["saveObjectChildren"])
    for (const eng::Json& d : c["humanData"]) {
      ++humans;
      ASSERT_TRUE(d.contains("texture")) << c["childName"];
      EXPECT_TRUE(d["texture"].is_array() && d["texture"].empty()) << c["childName"];
      EXPECT_FALSE(d["textureOPT"].get<std::string>().empty()) << c["childName"];
    }
  EXPECT_GT(humans, 10);

  auto saved = saves::readSave(readText(saveFile("pictures")));
  ASSERT_TRUE(saved.ok());
  // The UpperBody record's picture is altered; every other record stays as written.
  auto alter = [&](int versionId, auto&& change) {
    SaveObjectDataContainer s = saved.value();
    s.versionId = versionId;
    for (SaveObjectChild& c : s.saveObjectContainers[0].saveObjectChildren)
      for (HumanData& d : c.humanData) {
        // For version 0 the pictures of all limbs move to the byte field, otherwise Head's would
        // be lost too. This has to come before the change, which edits the field that version
        // reads.
        if (versionId == 0) {
          d.texture = saves::AsciiToBytes(d.textureOPT);
          d.textureOPT.clear();
        }
        if (c.childName == "UpperBody") change(d);
      }
    return s;
  };
  // An empty picture is accepted silently. Text that does not decode, bytes that are no picture,
  // and a valid 3 by 3 picture of the wrong size each give a warning.
  struct Case {
    const char* name;
    SaveObjectDataContainer save;
    const char* warning;  // the log line the load gives, or null for none
  } cases[] = {
      {"v1 empty textureOPT", alter(1, [](HumanData& d) { d.textureOPT.clear(); }), nullptr},
      {"v0 empty texture", alter(0, [](HumanData& d) { d.texture.clear(); }), nullptr},
      {"v1 odd text", alter(1, [](HumanData& d) { d.textureOPT = "89504>4"; }),
       "Broken save: the picture of UpperBody cannot be read"},
      {"v0 not a picture", alter(0, [](HumanData& d) { d.texture = {1, 2, 3}; }),
       "Broken save: the picture of UpperBody cannot be read"},
      {"v1 another size", alter(1, [](HumanData& d) { d.textureOPT = saves::BytesToAscii(eng::Texture(3, 3, {9, 9, 9, 255}).encodePng()); }),
       "Broken save: the picture of UpperBody does not fit the limb"},
  };
  for (Case& c : cases) {
    eng::LogCapture log;
    GameObject* back = load(c.save, c.name);
    ASSERT_TRUE(back) << c.name;
    // A count rather than a search: one spoiled limb must give exactly one message, and the intact
    // limbs none.
    EXPECT_EQ(log.count("Broken save"), c.warning ? 1 : 0) << c.name;
    if (c.warning) {
      EXPECT_TRUE(log.contains(c.warning)) << c.name;
    }
    HumanController* body = limbOf(*back, "UpperBody");
    ASSERT_TRUE(body) << c.name;
    auto* br = body->gameObject().getComponent<eng::SpriteRenderer>();
    ASSERT_TRUE(br && br->sprite && br->sprite->texture) << c.name;
    EXPECT_TRUE(br->sprite->texture->pixels() == templatePixels) << c.name << ": the template's picture";
    EXPECT_EQ(body->health, 37) << c.name << ": the limb's other state is restored";
    auto* head = limbOf(*back, "Head")->gameObject().getComponent<eng::SpriteRenderer>();
    ASSERT_TRUE(head && head->sprite && head->sprite->texture) << c.name;
    EXPECT_EQ(head->sprite->texture->getPixel32(1, 1), mark) << c.name << ": other limbs keep their saved pictures";
  }
}

TEST_F(SaveEdgeCasesTest, AHeldGunIsSavedWithTheHandAndHeldAgainAfterLoading) {
  GameObject* human = place("Human", {0, 2});
  frames(1);
  HumanController* h = hand(*human);
  ASSERT_TRUE(h);
  // The pistol is put 0.4 units beside the hand, close enough for Active() to take it; the
  // assertion after that call confirms the grip the whole test rests on.
  GameObject* gun = place("Pistol", h->transform().position2() + eng::Vec2{0.4f, 0});
  ASSERT_TRUE(gun);
  h->Active();
  ASSERT_EQ(h->takenObj.get(), gun);
  // Each part with Properties takes one place in the saved object list. If a human had 14 such
  // parts, they would fill places 0 to 13, and a gun selected after the human would get number 14.
  const int humanParts = int(human->getComponentsInChildren<Properties>().size());

  struct Case {
    const char* name;
    // The order of selection decides the numbering: the same gun is 0 when listed first, and
    // follows the human's parts when listed second.
    std::vector<Ref<GameObject>> selection;
    int gunAt;  // the gun's position in the save's object list, -1 when it is not saved
  } cases[] = {
      {"gun first", {gun, human}, 0},
      {"human first", {human, gun}, humanParts},
      {"human alone", {human}, -1},
  };
  for (Case& c : cases) {
    sys->Save(c.name, 1, c.selection);
    auto save = saves::readSave(readText(saveFile(c.name)));
    ASSERT_TRUE(save.ok()) << c.name;
    int holders = 0;
    for (const SaveObjectsContainer& e : save->saveObjectContainers)
      for (const SaveObjectChild& ch : e.saveObjectChildren)
        for (const HumanData& d : ch.humanData) {
          // Only the hand's record may name the gun. The other limbs must carry -1, which also
          // keeps the holder count at one.
          bool isHand = ch.childName == h->gameObject().name;
          EXPECT_EQ(d.takenObjectId, isHand ? c.gunAt : -1) << c.name << " " << ch.childName;
          holders += d.takenObjectId != -1;
        }
    EXPECT_EQ(holders, c.gunAt == -1 ? 0 : 1) << c.name;

    // The original pair stays in the scene while the copy is loaded elsewhere, which makes a link
    // to the wrong gun or hand detectable.
    GameObject* group = sys->Load(c.name + std::string(".vyxsave"), false, {10, 2, 0}, false, false);
    ASSERT_TRUE(group) << c.name;
    GameObject* backHuman = nullptr;
    GameObject* backGun = nullptr;
    // The order of the group's children follows the selection, so the two objects are told apart
    // by content: a limb component marks the human, and the start of the name marks the gun.
    for (auto& o : group->children()) {
      if (o->getComponentInChildren<HumanController>()) backHuman = o.get();
      else if (o->name.starts_with("Pistol")) backGun = o.get();
    }
    ASSERT_TRUE(backHuman) << c.name;
    HumanController* backHand = hand(*backHuman);
    ASSERT_TRUE(backHand) << c.name;
    if (c.gunAt == -1) {
      EXPECT_FALSE(backGun) << c.name;
      EXPECT_FALSE(backHand->takenObj) << c.name << ": an empty hand";
      continue;
    }
    ASSERT_TRUE(backGun) << c.name;
    // The link is checked from both ends, since takenObj on the hand and takenBy on the gun are
    // separate references that could disagree.
    EXPECT_EQ(backHand->takenObj.get(), backGun) << c.name << ": the loaded hand holds the loaded gun";
    EXPECT_EQ(backGun->getComponent<Properties>()->takenBy.get(), &backHand->gameObject()) << c.name;
    EXPECT_EQ(h->takenObj.get(), gun) << c.name << ": the first hand still holds its own gun";
  }
  // Held, the gun goes where the hand goes once the group is let go into the world.
  std::vector<Ref<GameObject>> both{human, gun};
  sys->Save("held", 1, both);
  GameObject* group = sys->Load("held.vyxsave", false, {-10, 2, 0}, false, false);
  ASSERT_TRUE(group);
  HumanController* backHand = nullptr;
  GameObject* backGun = nullptr;
  for (auto& o : group->children()) {
    if (o->getComponentInChildren<HumanController>()) backHand = hand(*o);
    else if (o->name.starts_with("Pistol")) backGun = o.get();
  }
  ASSERT_TRUE(backHand && backGun);
  // Half a minute would prove no more than these 30 frames: they are enough for an unheld gun to
  // fall away, while a held one stays within one unit of the hand.
  frames(30);
  ASSERT_EQ(backHand->takenObj.get(), backGun);
  EXPECT_LT((backGun->transform().position2() - backHand->transform().position2()).length(), 1.f);
}

TEST_F(SaveEdgeCasesTest, AHeldObjectNumberThatPointsNowhereLeavesTheHandEmpty) {
  GameObject* human = place("Human", {0, 2});
  GameObject* crate = place("Crate", {3, 2});
  frames(1);
  std::vector<Ref<GameObject>> sel{human, crate};
  sys->Save("holds", 1, sel);
  auto saved = saves::readSave(readText(saveFile("holds")));
  ASSERT_TRUE(saved.ok());
  const std::string handName = hand(*human)->gameObject().name;
  // The hand's own position in the object list: the human's parts follow its root, if the root
  // is listed at all.
  int handAt = -1, at = human->getComponent<Properties>() ? 1 : 0;
  for (const SaveObjectChild& ch : saved->saveObjectContainers[0].saveObjectChildren) {
    if (ch.childName == handName) handAt = at;
    ++at;
  }
  ASSERT_GE(handAt, 0);
  // The first number is valid but names the hand itself; the others lie past the end, below zero,
  // and far beyond a reasonable list size. None may be used as a reference or an index.
  for (int taken : {handAt, 99, -7, 1 << 30}) {
    SaveObjectDataContainer s = saved.value();
    for (SaveObjectChild& ch : s.saveObjectContainers[0].saveObjectChildren)
      if (ch.childName == handName) ch.humanData[0].takenObjectId = taken;
    GameObject* back = load(s, "holds " + std::to_string(taken));
    ASSERT_TRUE(back) << taken;
    HumanController* bh = hand(*back);
    ASSERT_TRUE(bh) << taken;
    EXPECT_FALSE(bh->takenObj) << taken;
  }
}

TEST_F(SaveEdgeCasesTest, APoseIsRestoredOnceAndAPoseNumberOutOfRangeIsIgnored) {
  // Filled by savedHuman through its reference parameter; this test goes on to use only the
  // returned record.
  GameObject* human = nullptr;
  SaveObjectDataContainer save = savedHuman(human);
  ASSERT_FALSE(save.saveObjectContainers.empty());
  // 1 and 2 are the numbers expected to select a pose; 7 and -3 lie above and below the range and
  // must leave the index at 0 with both flags off.
  for (int anId : {1, 2, 7, -3}) {
    SaveObjectDataContainer s = save;
    // The number is written into the records of all limbs, so the result does not depend on which
    // limb's record the loader takes it from.
    for (SaveObjectChild& c : s.saveObjectContainers[0].saveObjectChildren)
      for (HumanData& d : c.humanData) d.anId = anId;
    GameObject* back = load(s, "pose " + std::to_string(anId));
    ASSERT_TRUE(back);
    auto* anim = back->getComponentInChildren<AnimationController>();
    ASSERT_TRUE(anim && anim->animator);
    bool known = anId == 1 || anId == 2;
    EXPECT_EQ(anim->animationIndex, known ? anId : 0) << anId;
    // Both flags are checked for each number, so a pose that also switched on the other one would
    // fail.
    EXPECT_EQ(anim->animator->getBool("Sit"), anId == 1) << anId;
    EXPECT_EQ(anim->animator->getBool("WalkPermanently"), anId == 2) << anId;
  }
}

TEST_F(SaveEdgeCasesTest, BrokenJointsInsideTheListAreBrokenAndOthersIgnored) {
  GameObject* human = nullptr;
  SaveObjectDataContainer save = savedHuman(human);
  ASSERT_FALSE(save.saveObjectContainers.empty());
  // A reference into the record, so edits made through arm reach the file that load writes. The
  // pointer stays valid because no child is added or removed meanwhile.
  auto& children = save.saveObjectContainers[0].saveObjectChildren;
  SaveObjectChild* arm = nullptr;
  for (SaveObjectChild& c : children)
    if (c.childName == "LowerArmL") arm = &c;
  ASSERT_TRUE(arm);
  // 0 is the one entry meant to hit a joint. -1 lies before the list and the two large numbers
  // past its end, so they must be skipped without touching another joint.
  arm->brokenJoints = {0, -1, 99, 1 << 30};
  // With the hinge records gone, the list of broken joints is what the arm's record has left to
  // say about its hinges.
  arm->hingeJoints.clear();
  GameObject* back = load(save, "broken joints");
  ASSERT_TRUE(back);
  frames(1);
  HumanController* l = limbOf(*back, "LowerArmL");
  ASSERT_TRUE(l);
  auto* p = l->gameObject().getComponent<Properties>();
  ASSERT_TRUE(p && !p->joints.empty());
  EXPECT_FALSE(p->joints[0]) << "joint 0 is broken";
  // Joint 0 is empty but keeps its slot, so the remaining joints can be checked under their old
  // indexes.
  for (size_t i = 1; i < p->joints.size(); ++i) EXPECT_TRUE(p->joints[i]) << i;
  // Saved again, the break is kept.
  EXPECT_EQ(SaveSystem::GetBrokenJoints(*p), std::vector<int>{0});
}

TEST_F(SaveEdgeCasesTest, ARopeToTheWorldIsWrittenWithMinusTwoAndEmptyReferences) {
  GameObject* crate = place("Crate", {2, 3});
  GameObject* world = GlobalSetting::defaultConstraintBody.get();
  // The world body may be missing in this scene. An existing one is reused, and a new one must be
  // registered in the global setting so that the save can recognise the rope's end as the world.
  if (!world) {
    world = scene.create("DefaultConstraintBody");
    GlobalSetting::defaultConstraintBody = world;
  }
  // The rope is added straight to the crate's list with a null joint, so no physics joint is
  // needed to test how it is written.
  Constraint k(constraint_kind::Rope, {0.5f, 0, 0}, {1, 2, 0}, nullptr, world, 1.5f);
  crate->getComponent<Properties>()->constraints.push_back(k);
  std::vector<Ref<GameObject>> sel{crate};
  sys->Save("rope to world", 1, sel);
  auto j = eng::parseJson(readText(saveFile("rope to world")));
  ASSERT_TRUE(j);
  const eng::Json& links = (*j)["saveObjectContainers"][0]["saveObjects"]["constraints"];
  ASSERT_EQ(links.size(), 1u);
  // The world body is not in the selection and has no place in the object list, hence the special
  // number; the crate is the first object saved and so has number 0.
  EXPECT_EQ(links[0]["endObjectId"], -2);
  EXPECT_EQ(links[0]["startObjectId"], 0);
  // Comparing the dumped text pins the whole object, so an extra field would fail as well as a
  // wrong value.
  EXPECT_EQ(links[0]["joint"].dump(), R"({"instanceID":0})");
  EXPECT_EQ(links[0]["endObject"].dump(), R"({"instanceID":0})");
  // 1.5 has an exact binary form, so the float survives the way through JSON and can be compared
  // without a tolerance.
  EXPECT_EQ(links[0]["distance"], 1.5);
}

}  // namespace
