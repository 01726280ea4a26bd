/*
 * Covers an elastic line that shoots from one box to another, and a link component that hands
 * addresses to an opener. The elastic's far end covers a fixed share of the remaining way per
 * frame until it is close enough to anchor at its target, so the tests run enough frames first and
 * then check its sag or length. The link passes an address on only if the filter accepts it; the
 * button test puts a recorder in place of the static opener and looks at what arrives there.
 */
#include <cmath>
#include <string>
#include <vector>

#include "constraints/ConstraintFixture.h"
#include "constraints/ConstraintRig.h"
#include "constraints/ElasticRender.h"
#include "constraints/Link.h"
#include "platform/gui/Selectable.h"
#include "platform/render/LineRenderer.h"

using namespace eng;

namespace {

class ElasticRenderTest : public linktest::ConstraintFixture {
 protected:
  /// An elastic line from a static box at a to a static box at b.
  ElasticRender* elastic(Vec2 a, Vec2 b, float restLength = 0) {
    GameObject* left = box("Left", a);
    GameObject* right = box("Right", b);
    left->getComponent<Rigidbody2D>()->setBodyType(BodyType::Static);
    right->getComponent<Rigidbody2D>()->setBodyType(BodyType::Static);
    GameObject* o = scene.create("Elastic", left);
    auto* line = o->addComponent<LineRenderer>();
    auto* e = o->addComponent<ElasticRender>();
    e->linerenderer = line;
    e->parent1 = left;
    e->parent3 = right;
    // A rest length of 0 means none was given: customDist stays as it is and the component
    // measures the length itself in its first frame.
    if (restLength > 0) {
      e->customDist = true;
      e->startDist = restLength;
    }
    return e;
  }
};

TEST_F(ElasticRenderTest, TheFarEndShootsOutFromTheFirstEndAndAnchorsAtItsTarget) {
  ElasticRender* e = elastic({0, 0}, {2, 0});
  frame();
  EXPECT_NEAR(e->startDist, 2, 1e-4) << "measured to the target, not to where the far end starts";
  // Each frame covers 6 x 0.02 = 12 % of what is left.
  float left = 2 * (1 - 0.12f);
  // After one frame 2 * 0.88 = 1.76 is left, so the far end is at 0.24.
  EXPECT_NEAR(e->farEnd().x, 2 - left, 1e-4);
  EXPECT_FALSE(e->anchored);
  float before = e->farEnd().x;
  frame();
  EXPECT_NEAR(2 - e->farEnd().x, (2 - before) * (1 - 0.12f), 1e-4);
  // Two frames have already run, so the count starts at 2. The limit of 400 ends the loop if the
  // line never anchors.
  int n = 2;
  while (!e->anchored && n < 400) {
    frame();
    ++n;
  }
  ASSERT_TRUE(e->anchored);
  // 2 * 0.88^n <= 0.001 first at n = 60.
  EXPECT_EQ(n, 60);
  // Anchoring puts the far end on the target itself. Without that jump it would stop about 0.0009
  // short.
  EXPECT_EQ(e->farEnd(), (Vec3{2, 0, 0}));
  LineRenderer* line = e->linerenderer.get();
  ASSERT_EQ(line->positionCount(), 13);
  EXPECT_NEAR(line->getPosition(12).x, 2, 1e-5);
}

TEST_F(ElasticRenderTest, SagsOnlyWhileNoLongerThanItsRestLength) {
  struct Case {
    float apart, length, sag;
  } cases[] = {{1.2f, 2, 1.6f}, {2, 2, 0}, {3, 2, 0}};
  for (const Case& c : cases) {
    ElasticRender* e = elastic({0, 0}, {c.apart, 0}, c.length);
    // At 12 % per frame, the longest case of 3 units comes within 0.001 after 63 frames, so 80 are
    // enough for the three cases.
    frames(80);  // anchored
    ASSERT_TRUE(e->anchored);
    // The ends are at height 0, so the control point's height is the sag with its sign turned. The
    // given length of 2 stays in force although the boxes are 1.2 or 3 apart.
    EXPECT_NEAR(e->curveControlPoint().y, -c.sag, 2e-3) << c.apart;
    EXPECT_NEAR(e->curveControlPoint().x, c.apart / 2, 1e-4);
    scene.clear();
    GlobalSetting::resetShared();
    SetUp();
  }
}

TEST_F(ElasticRenderTest, MovingAnEndWhileTimeIsStoppedReMeasuresTheLength) {
  ElasticRender* e = elastic({0, 0}, {2, 0});
  frames(80);
  ASSERT_TRUE(e->anchored);
  Time::setTimeScale(0);
  // A frame with time stopped but no movement has to leave the length alone, so the change below
  // can only come from moving the box.
  frame();
  EXPECT_NEAR(e->startDist, 2, 1e-4) << "nothing moved";
  scene.find("Right")->transform().setPosition(Vec2{3, 0});
  frame();
  EXPECT_NEAR(e->startDist, 3, 1e-4);
  EXPECT_NEAR(e->curveControlPoint().y, 0, 1e-5) << "straight while the length changed with time stopped";
  Time::setTimeScale(1);
}

TEST(LinkTest, HandsOverOnlyPlainWebAndFileAddresses) {
  // The accepted schemes are http, https and file, with something after them. Spaces, control
  // characters, raw bytes beyond ASCII and overlong addresses are refused. The entry with a zero
  // byte gives its length, 22, because a plain literal would end at that byte and become an
  // acceptable address.
  struct Case {
    std::string address;
    bool ok;
  } cases[] = {
      {"https://example.org/help", true},
      {"http://example.org/a?b=c&d=e", true},
      {"file:///home/player/sandbox/assets/help/links.html", true},
      {"https://", false},
      {"ftp://example.org/x", false},
      {"javascript:alert(1)", false},
      {"/etc/passwd", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n; rm -rf ~", false},
      {std::string("https://example.org/\0x", 22), false},
      {"https://example.org/" + std::string(3000, 'a'), false},
      {"https://example.org/\xc3\xa9", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Link::acceptable(c.address), c.ok) << c.address;
  EXPECT_EQ(Link::fileUrl("/a b/Links & more/x.html"), "file:///a%20b/Links%20%26%20more/x.html");
  // The raw accented letters would be refused, but fileUrl() has percent-encoded them, so its
  // result passes the filter.
  EXPECT_TRUE(Link::acceptable(Link::fileUrl("/a b/\xc3\xa9t\xc3\xa9/links.html")));
}

class LinkButtonTest : public linktest::ConstraintFixture {
 protected:
  void TearDown() override {
    // opener is static and holds a lambda that refers to a local vector of the test. It is cleared
    // here so that no later call reaches that vector after it is gone.
    Link::opener = nullptr;
    linktest::ConstraintFixture::TearDown();
  }
};

TEST_F(LinkButtonTest, ThePanelsHelpButtonOpensTheLocalHelpPageAndRefusesAnythingElse) {
  std::vector<std::string> opened;
  Link::opener = [&](const std::string& u) {
    opened.push_back(u);
    return true;
  };
  GameObject* help = scene.find("LinkHelp");
  ASSERT_TRUE(help);
  auto* link = help->getComponent<Link>();
  ASSERT_TRUE(link);
  EXPECT_EQ(link->url, linksHelpUrl());
  EXPECT_EQ(link->url.rfind("file:///", 0), 0u);
  EXPECT_NE(link->url.find("/help/links.html"), std::string::npos);
  ASSERT_TRUE(help->getComponent<eng::Button>()->press());
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], link->url);
  // An address that came from elsewhere and is not a plain one is never handed over.
  link->url = "file:///x.html; xdg-open evil";
  link->Go();
  link->url = "x-scheme-handler:whatever";
  link->Go();
  // The count is still 1 from the button press. The first address has an accepted scheme but
  // contains spaces, the second has another scheme; Go() checks the address when it is called, so
  // changing url afterwards does not get round the filter.
  EXPECT_EQ(opened.size(), 1u);
}

}  // namespace
