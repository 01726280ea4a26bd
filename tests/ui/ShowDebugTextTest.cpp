/*
 * Covers two kinds of on-screen message. The banner is one reused panel: Log sets its text and
 * colour, opens the UISmoothSlide on the same object and closes it four seconds later. Notices are
 * separate objects that rise, fade and destroy themselves, and all live ones listen to one shared
 * event that moves them up. Both helpers build their object inactive and switch it on last, so the
 * components start with children and fields in place.
 */
#include "ui/ShowDebugText.h"

#include "ui/LogMessage.h"
#include "ui/UiFixture.h"

namespace {

class BannerTest : public uitest::UiFixture {
 protected:
  ShowDebugText* banner() {
    auto* o = panel("Banner", {0, 0});
    o->setActive(false);
    auto* label = scene.create("Label", o);
    auto* t = label->addComponent<eng::Text>();
    // This colour, set before the banner starts, is what it must remember as defaultColor.
    t->color = {0.2f, 0.4f, 0.6f, 1};
    auto* s = o->addComponent<UISmoothSlide>();
    s->targetPos = {0, -80};
    auto* b = o->addComponent<ShowDebugText>();
    o->setActive(true);
    return b;
  }
};

TEST_F(BannerTest, ShowsTheLineAndSlidesAwayFourSecondsLater) {
  auto* b = banner();
  EXPECT_EQ(b->defaultColor, (eng::Color{0.2f, 0.4f, 0.6f, 1}));
  b->Log("Saved", {0.831f, 0.831f, 0.831f, 1});
  EXPECT_EQ(b->textMesh->text, "Saved");
  EXPECT_EQ(b->textMesh->color, (eng::Color{0.831f, 0.831f, 0.831f, 1}));
  // closedTarget tells where the slide is heading, not where it is, so it can be checked without
  // running a frame.
  EXPECT_FALSE(b->uiSmoothSlide->closedTarget());
  run(3.9f);
  EXPECT_FALSE(b->uiSmoothSlide->closedTarget());
  run(0.2f);
  EXPECT_TRUE(b->uiSmoothSlide->closedTarget());
  b->Log("plain");
  EXPECT_EQ(b->textMesh->color, b->defaultColor);
}

TEST_F(BannerTest, TheFirstWaitToEndClosesTheBanner) {
  auto* b = banner();
  b->Log("one");
  run(2.f);
  // A second Log does not restart the wait: the first one ends at 4 s, seen here at 4.1 s,
  // although the second would last until 6 s.
  b->Log("two");
  run(2.1f);
  EXPECT_TRUE(b->uiSmoothSlide->closedTarget()) << "closed by the first banner's wait";
  EXPECT_EQ(b->textMesh->text, "two");
}

class NoticeTest : public uitest::UiFixture {
 protected:
  LogMessage* notice(float alpha, eng::Vec2 at = {0, 0}) {
    auto* o = panel("Notice", at);
    o->setActive(false);
    auto* t = scene.create("Text", o)->addComponent<eng::Text>();
    t->color.a = alpha;
    auto* m = o->addComponent<LogMessage>();
    o->setActive(true);
    return m;
  }
};

TEST_F(NoticeTest, RisesAndFadesThenGoes) {
  LogMessage* m = notice(1);
  eng::Ref<eng::GameObject> ref(&m->gameObject());
  float y0 = m->transform().position().y;
  run(0.5f);
  float y1 = m->transform().position().y;
  float a1 = m->text->color.a;
  EXPECT_GT(y1, y0);
  // Each step climbs 0.3 and fades 0.005: the two stay in step.
  EXPECT_NEAR((y1 - y0) / 0.3f, (1 - a1) / 0.005f, 0.01f);
  run(6.f);
  EXPECT_FALSE(ref.get());
}

TEST_F(NoticeTest, ANoticeWithoutAlphaGoesAtItsFirstStep) {
  LogMessage* m = notice(0);
  eng::Ref<eng::GameObject> ref(&m->gameObject());
  // One frame is about 0.0167 s, shorter than the 0.02 s wait.
  frame();
  EXPECT_TRUE(ref.get()) << "the first step waits 0.02 s";
  run(0.05f);
  EXPECT_FALSE(ref.get());
}

TEST_F(NoticeTest, OlderNoticesMakeRoomForTheNewest) {
  LogMessage* a = notice(1, {0, 0});
  LogMessage* b = notice(1, {0, 10});
  // No frame has run since the notices were made, so neither has risen and the sums are exact: 0 +
  // 40 and 10 + 40.
  LogMessage::corruptedFile().invoke(40);
  EXPECT_EQ(eng::rectOf(a->gameObject()).anchoredPosition().y, 40);
  EXPECT_EQ(eng::rectOf(b->gameObject()).anchoredPosition().y, 50);
  scene.destroy(&a->gameObject());
  frame();
  LogMessage::corruptedFile().invoke(5);  // the gone notice is not reached
  // The frame may have let b rise by itself, so only a lower bound is checked.
  EXPECT_GT(eng::rectOf(b->gameObject()).anchoredPosition().y, 50);
  EXPECT_EQ(LogMessage::corruptedFile().listenerCount(), 1u);
}

}  // namespace
