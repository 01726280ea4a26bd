/*
 * Covers templates from JSON to live objects. Templates::add builds an inactive tree in the scene,
 * spawn makes a running copy, and problems() lists what could not be loaded. The tests look at
 * references by path, at bad entries that do not stop the rest, and at templates built upon
 * another one.
 */
#include <gtest/gtest.h>

#include "platform/assets/Templates.h"
#include "platform/core/TestComponents.h"

using namespace eng;
using coretest::Recorder;

namespace {
class TemplateTest : public ::testing::Test {
 protected:
  void SetUp() override { Templates::reset(); }
  // Template objects live in the scene, so it is cleared before the shared template list is reset
  // for the next test.
  void TearDown() override {
    scene.clear();
    Templates::reset();
  }
  Scene scene;
};
}  // namespace

TEST_F(TemplateTest, LoadsTreeWithFieldsAndPathReferences) {
  // "Body/Arm" leads down from the object holding the component, and ".." leads up to its parent,
  // here Body.
  auto j = parseJson(R"({
    "name": "Puppet", "tag": "Ragdoll", "layer": 6, "position": [1, 2], "rotation": 30,
    "components": [{"type": "Recorder", "label": "root", "target": "Body/Arm", "value": 3}],
    "children": [{"name": "Body", "children": [{"name": "Arm",
       "components": [{"type": "Recorder", "label": "arm", "target": ".."}]}]}]
  })");
  ASSERT_TRUE(j);
  std::string err;
  GameObject* t = Templates::add(scene, "Puppet", *j, &err);
  ASSERT_NE(t, nullptr) << err;
  EXPECT_FALSE(t->activeInHierarchy()) << "templates never run";
  // The message after << is evaluated only if the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(Templates::problems().empty()) << Templates::problems().front();
  GameObject* live = Templates::spawn(scene, "Puppet", {5, 5});
  ASSERT_NE(live, nullptr);
  EXPECT_TRUE(live->activeInHierarchy());
  EXPECT_EQ(live->tag, "Ragdoll");
  EXPECT_EQ(live->layer(), 6);
  auto* r = live->getComponent<Recorder>();
  // Stays null if Body/Arm has no Recorder, so that the assertion below stops the test before arm
  // is used.
  GameObject* arm = live->transform().find("Body/Arm")->gameObject().getComponent<Recorder>() ? &live->transform().find("Body/Arm")->gameObject() : nullptr;
  ASSERT_NE(arm, nullptr);
  EXPECT_EQ(r->target.get(), arm) << "the reference points into the copy, not the template";
  EXPECT_EQ(arm->getComponent<Recorder>()->target.get(), arm->parent());
  EXPECT_FLOAT_EQ(r->value, 3);
}

TEST_F(TemplateTest, BadEntriesAreReportedAndTheRestLoads) {
  auto j = parseJson(R"({"name": "Odd", "components": [
      {"type": "NoSuchType"}, {"type": "Recorder", "value": "not a number", "bogus": 1, "target": "Missing"}]})");
  // Four faults are planted: an unknown type, a string for a number, an unknown field and a
  // missing target. The template is still made, with its Recorder.
  GameObject* t = Templates::add(scene, "Odd", *j);
  ASSERT_NE(t, nullptr);
  ASSERT_NE(t->getComponent<Recorder>(), nullptr);
  std::string all;
  for (auto& p : Templates::problems()) all += p + "\n";
  EXPECT_NE(all.find("unknown component type NoSuchType"), std::string::npos) << all;
  EXPECT_NE(all.find("bad value for value"), std::string::npos) << all;
  EXPECT_NE(all.find("unknown field bogus"), std::string::npos) << all;
  EXPECT_NE(all.find("reference not found: Missing"), std::string::npos) << all;
  std::string err;
  // A top value that is no object gives no template at all: add returns null and fills err.
  EXPECT_EQ(Templates::add(scene, "Broken", Json::array(), &err), nullptr);
  EXPECT_FALSE(err.empty());
}

TEST_F(TemplateTest, BaseTemplatesAreCopiedAndOverridden) {
  // Has to be added before Derived, which refers to it by name.
  Templates::add(scene, "Base", *parseJson(R"({"name": "Base",
     "components": [{"type": "Recorder", "label": "base", "value": 1}],
     "children": [{"name": "Part", "components": [{"type": "Recorder", "label": "part"}]}]})"));
  // Components are matched by type and children by name: value 9 replaces 1, label "base" is kept,
  // and Part is changed in place instead of being added twice.
  GameObject* d = Templates::add(scene, "Derived", *parseJson(R"({"template": "Base", "name": "Derived",
     "components": [{"type": "Recorder", "value": 9}],
     "children": [{"name": "Part", "components": [{"type": "Recorder", "value": 5}]}]})"));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->getComponents<Recorder>().size(), 1u) << "overrides, not a second component";
  EXPECT_EQ(d->getComponent<Recorder>()->label, "base");
  EXPECT_FLOAT_EQ(d->getComponent<Recorder>()->value, 9);
  ASSERT_EQ(d->children().size(), 1u);
  EXPECT_FLOAT_EQ(d->children()[0]->getComponent<Recorder>()->value, 5);
}
