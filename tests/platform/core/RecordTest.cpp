/*
 * Exercises records, plain structs whose visit() names their members, as they go to JSON, come
 * back, and travel inside components. The first tests call writeRecord and readRecord directly and
 * look at the problems a ValueReader gathers. The last one puts records into a component, loads it
 * as a template and follows its references through a spawn and a further clone.
 */
#include "platform/core/Record.h"

#include <gtest/gtest.h>

#include "platform/assets/Templates.h"
#include "platform/core/ObjectJson.h"
#include "platform/core/Scene.h"

using namespace eng;

namespace {

struct Link : Record {
  // Starts unset, which the write test below sees as null in the JSON.
  Ref<GameObject> far;
  float length = 1;
  void visit(FieldVisitor& v) override {
    v("far", far);
    v("length", length);
  }
};
struct Chain : Record {
  std::string label = "chain";
  int count = 0;
  std::vector<Link> links;
  void visit(FieldVisitor& v) override {
    v("label", label);
    v("count", count);
    v("links", links);
  }
};

}  // namespace

/// Holds records the way game components do: one nested record and a list of them.
class RecordHolder : public Component {
  COMPONENT(RecordHolder, Component)
 public:
  Chain chain;
  std::vector<Link> spare;
  void visit(FieldVisitor& v) override {
    Super::visit(v);
    v("chain", chain);
    v("spare", spare);
  }
};
REGISTER_COMPONENT(RecordHolder)

namespace {

class RecordTest : public ::testing::Test {
 protected:
  void SetUp() override { Templates::reset(); }
  // Templates is reached through static calls, so its entries would otherwise carry over into the
  // next test. The scene is cleared first because the template objects were made in it.
  void TearDown() override {
    scene.clear();
    Templates::reset();
  }
  Scene scene;
};

TEST_F(RecordTest, WritesMembersInDeclaredOrderAndReadsThemBack) {
  Chain c;
  c.label = "rope";
  c.count = 2;
  c.links.resize(2);
  // Changing one element alone shows both cases in the text: links[0] keeps its default and is
  // written as 1.0, links[1] as 2.5.
  c.links[1].length = 2.5f;
  EXPECT_EQ(dumpCompact(writeRecord(c)),
            R"({"label":"rope","count":2,"links":[{"far":null,"length":1.0},{"far":null,"length":2.5}]})");

  Chain back;
  ValueReader r;
  ASSERT_TRUE(readRecord(back, writeRecord(c), r));
  EXPECT_TRUE(r.problems().empty());
  EXPECT_EQ(back.label, "rope");
  ASSERT_EQ(back.links.size(), 2u);
  EXPECT_FLOAT_EQ(back.links[1].length, 2.5f);
}

TEST_F(RecordTest, MembersOfTheWrongKindKeepTheirValueAndAreReported) {
  // Label gets a number, count a value far beyond an int, links[0].length a string, and links[1] a
  // bare 3 where an object belongs.
  auto j = parseJson(R"({"label": 7, "count": 1e30, "links": [{"length": "long"}, 3], "other": 1})");
  ASSERT_TRUE(j);
  Chain c;
  ValueReader r;
  EXPECT_TRUE(readRecord(c, *j, r));
  EXPECT_EQ(c.label, "chain");
  EXPECT_EQ(c.count, 0) << "a number beyond an int is refused, not wrapped";
  // The bad element 3 still takes its place in the list, so the indices of the elements after it
  // would not shift.
  ASSERT_EQ(c.links.size(), 2u);
  EXPECT_FLOAT_EQ(c.links[0].length, 1);
  std::string all;
  for (auto& p : r.problems()) all += p + "\n";
  EXPECT_NE(all.find("bad value for label"), std::string::npos) << all;
  EXPECT_NE(all.find("bad value for count"), std::string::npos) << all;
  EXPECT_NE(all.find("bad value for length"), std::string::npos) << all;
  EXPECT_NE(all.find("bad element 1"), std::string::npos) << all;
  // Unlike a bad member, which is reported while the read still succeeds, a top value of the wrong
  // kind fails the whole read.
  EXPECT_FALSE(readRecord(c, Json::array(), r)) << "a record is an object";
}

TEST_F(RecordTest, TemplateReferencesInsideRecordsFollowTheClone) {
  // Three kinds of reference are used: "Tip" is a path to a child, "#Outside" names an object
  // beyond the tree, and "." is the object holding the component.
  auto j = parseJson(R"({"name": "Rig", "components": [{"type": "RecordHolder",
      "chain": {"label": "a", "links": [{"far": "Tip", "length": 3}, {"far": "#Outside"}]},
      "spare": [{"far": "."}]}],
    "children": [{"name": "Tip"}]})");
  ASSERT_TRUE(j);
  GameObject* outside = scene.create("Outside");
  std::string err;
  ASSERT_NE(Templates::add(scene, "Rig", *j, &err), nullptr) << err;
  GameObject* live = Templates::spawn(scene, "Rig", {0, 0});
  ASSERT_NE(live, nullptr);
  auto* h = live->getComponent<RecordHolder>();
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(h->chain.links.size(), 2u);
  EXPECT_EQ(h->chain.links[0].far.get(), &live->transform().find("Tip")->gameObject());
  EXPECT_FLOAT_EQ(h->chain.links[0].length, 3);
  EXPECT_EQ(h->chain.links[1].far.get(), outside) << "a reference outside the tree is kept";
  ASSERT_EQ(h->spare.size(), 1u);
  EXPECT_EQ(h->spare[0].far.get(), live);

  // Cloning the live object rather than the template repeats the remapping: references to live and
  // its Tip must now lead to copy and its own Tip.
  GameObject* copy = scene.instantiate(*live);
  auto* hc = copy->getComponent<RecordHolder>();
  EXPECT_EQ(hc->chain.links[0].far.get(), &copy->transform().find("Tip")->gameObject());
  EXPECT_EQ(hc->spare[0].far.get(), copy);

  Json d = dumpComponent(*hc);
  EXPECT_EQ(d["chain"]["label"], "a");
  EXPECT_EQ(d["chain"]["links"].size(), 2u);
}

}  // namespace
