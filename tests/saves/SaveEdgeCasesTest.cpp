// Edge cases of reading a save back: which limb picture a file's version takes, the pose a human
// was saved in, template joints a file says are broken (inside and outside their list), and how a
// rope to the world is written.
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
  HumanController* limb(GameObject& human, const std::string& name) {
    for (auto* h : human.getComponentsInChildren<HumanController>())
      if (h->gameObject().name == name) return h;
    return nullptr;
  }
  /// The saved human as a record, to be altered and written under another name.
  SaveObjectDataContainer savedHuman(GameObject*& human) {
    human = place("Human", {0, 2});
    frames(1);
    std::vector<Ref<GameObject>> sel{human};
    sys->Save("human", 1, sel);
    auto save = saves::readSave(readText(saveFile("human")));
    EXPECT_TRUE(save.ok());
    return save.ok() ? save.value() : SaveObjectDataContainer{};
  }
  GameObject* load(const SaveObjectDataContainer& save, const std::string& name) {
    EXPECT_TRUE(SaveSystem::WriteFile(name + ".vyxsave", save));
    GameObject* g = sys->Load(name + ".vyxsave", false, {}, false, false);
    return g && !g->children().empty() ? g->children()[0].get() : nullptr;
  }
};

TEST_F(SaveEdgeCasesTest, VersionZeroTakesLimbPicturesFromTextureAndVersionOneFromTextureOPT) {
  GameObject* human = place("Human", {0, 2});
  frames(1);
  auto* r = limb(*human, "UpperBody")->gameObject().getComponent<eng::SpriteRenderer>();
  ASSERT_TRUE(r && r->sprite && r->sprite->texture);
  const eng::Color32 mark{255, 0, 255, 255};
  // The damage picture as the limb paints it: one pixel marked.
  r->sprite->texture->setPixel32(1, 1, mark);
  r->sprite->texture->apply();
  std::vector<Ref<GameObject>> sel{human};
  sys->Save("painted", 1, sel);
  auto v1 = saves::readSave(readText(saveFile("painted")));
  ASSERT_TRUE(v1.ok());
  SaveObjectDataContainer v0 = v1.value(), v1Texture = v1.value();
  v0.versionId = 0;
  for (SaveObjectChild& c : v0.saveObjectContainers[0].saveObjectChildren)
    for (HumanData& d : c.humanData) {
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
    auto* br = limb(*back, "UpperBody")->gameObject().getComponent<eng::SpriteRenderer>();
    ASSERT_TRUE(br->sprite && br->sprite->texture) << c.name;
    eng::Color32 px = br->sprite->texture->getPixel32(1, 1);
    EXPECT_EQ(px.r == mark.r && px.g == mark.g && px.b == mark.b, c.marked) << c.name;
  }
}

TEST_F(SaveEdgeCasesTest, APoseIsRestoredOnceAndAPoseNumberOutOfRangeIsIgnored) {
  GameObject* human = nullptr;
  SaveObjectDataContainer save = savedHuman(human);
  ASSERT_FALSE(save.saveObjectContainers.empty());
  for (int anId : {1, 2, 7, -3}) {
    SaveObjectDataContainer s = save;
    for (SaveObjectChild& c : s.saveObjectContainers[0].saveObjectChildren)
      for (HumanData& d : c.humanData) d.anId = anId;
    GameObject* back = load(s, "pose " + std::to_string(anId));
    ASSERT_TRUE(back);
    auto* anim = back->getComponentInChildren<AnimationController>();
    ASSERT_TRUE(anim && anim->animator);
    bool known = anId == 1 || anId == 2;
    EXPECT_EQ(anim->animationIndex, known ? anId : 0) << anId;
    EXPECT_EQ(anim->animator->getBool("Sit"), anId == 1) << anId;
    EXPECT_EQ(anim->animator->getBool("WalkPermanently"), anId == 2) << anId;
  }
}

TEST_F(SaveEdgeCasesTest, BrokenJointsInsideTheListAreBrokenAndOthersIgnored) {
  GameObject* human = nullptr;
  SaveObjectDataContainer save = savedHuman(human);
  ASSERT_FALSE(save.saveObjectContainers.empty());
  auto& children = save.saveObjectContainers[0].saveObjectChildren;
  SaveObjectChild* arm = nullptr;
  for (SaveObjectChild& c : children)
    if (c.childName == "LowerArmL") arm = &c;
  ASSERT_TRUE(arm);
  arm->brokenJoints = {0, -1, 99, 1 << 30};
  arm->hingeJoints.clear();
  GameObject* back = load(save, "broken joints");
  ASSERT_TRUE(back);
  frames(1);
  HumanController* l = limb(*back, "LowerArmL");
  ASSERT_TRUE(l);
  auto* p = l->gameObject().getComponent<Properties>();
  ASSERT_TRUE(p && !p->joints.empty());
  EXPECT_FALSE(p->joints[0]) << "joint 0 is broken";
  for (size_t i = 1; i < p->joints.size(); ++i) EXPECT_TRUE(p->joints[i]) << i;
  // Saved again, the break is kept.
  EXPECT_EQ(SaveSystem::GetBrokenJoints(*p), std::vector<int>{0});
}

TEST_F(SaveEdgeCasesTest, ARopeToTheWorldIsWrittenWithMinusTwoAndEmptyReferences) {
  GameObject* crate = place("Crate", {2, 3});
  GameObject* world = GlobalSetting::defaultConstraintBody.get();
  if (!world) {
    world = scene.create("DefaultConstraintBody");
    GlobalSetting::defaultConstraintBody = world;
  }
  Constraint k(constraint_kind::Rope, {0.5f, 0, 0}, {1, 2, 0}, nullptr, world, 1.5f);
  crate->getComponent<Properties>()->constraints.push_back(k);
  std::vector<Ref<GameObject>> sel{crate};
  sys->Save("rope to world", 1, sel);
  auto j = eng::parseJson(readText(saveFile("rope to world")));
  ASSERT_TRUE(j);
  const eng::Json& links = (*j)["saveObjectContainers"][0]["saveObjects"]["constraints"];
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0]["endObjectId"], -2);
  EXPECT_EQ(links[0]["startObjectId"], 0);
  EXPECT_EQ(links[0]["joint"].dump(), R"({"instanceID":0})");
  EXPECT_EQ(links[0]["endObject"].dump(), R"({"instanceID":0})");
  EXPECT_EQ(links[0]["distance"], 1.5);
}

}  // namespace
