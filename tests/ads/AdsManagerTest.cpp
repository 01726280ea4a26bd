/*
 * Checks how often AdsManager shows an advertisement, using a fake service that counts showings
 * and can pretend nothing is loaded. The fixture installs the service, adds the manager to a scene
 * and drives frames through the engine, so 200 seconds pass without waiting.
 */
#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "platform/core/Engine.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

using namespace eng;

namespace {
struct FakeService : AdService {
  bool loaded = true;
  int shown = 0;
  struct FakeAd : Ad {
    FakeService* svc;
    explicit FakeAd(FakeService* s) : svc(s) {}
    bool isLoaded() const override { return svc->loaded; }
    void show() override {
      // Counts the showing, then reports the opening through the callback if one was set.
      ++svc->shown;
      if (onOpening) onOpening();
    }
  };
  std::unique_ptr<Ad> createInterstitial(const std::string&) override { return std::make_unique<FakeAd>(this); }
};

class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::reset();
    Scheduler::instance().clear();
    svc = std::make_shared<FakeService>();
    // Installed before the manager is added, so the service is in place from its first moment.
    AdsManager::setService(svc);
    ads = scene.create("Camera")->addComponent<AdsManager>();
  }
  void TearDown() override {
    scene.clear();
    AdsManager::setService(nullptr);
    // The service and the time hold are static state; both are released so that they do not reach
    // the next test.
    Time::hold(false);
  }
  void runReal(float seconds) {
    // Steps of 0.1 s: 200.2 s takes about 2002 frames, a little past the interval to absorb
    // rounding.
    for (float t = 0; t < seconds; t += 0.1f) engine.frame(0.1f);
  }
  Scene scene;
  Engine engine{scene};
  std::shared_ptr<FakeService> svc;
  AdsManager* ads = nullptr;
};
}  // namespace

TEST_F(AdsTest, AtMostOneAdvertisementPerInterval) {
  ads->ShowAd();
  EXPECT_EQ(svc->shown, 0) << "not due before 200 s";
  Time::setTimeScale(0);  // the countdown runs in real time
  runReal(200.2f);
  ads->ShowAd();
  EXPECT_EQ(svc->shown, 1);
  EXPECT_TRUE(AdsManager::paused());
  ads->ShowAd();
  EXPECT_EQ(svc->shown, 1);
}

TEST_F(AdsTest, NothingLoadedLogsAndWaitsAnotherInterval) {
  svc->loaded = false;
  LogCapture log;
  runReal(200.2f);
  ads->ShowAd();
  EXPECT_EQ(svc->shown, 0);
  EXPECT_TRUE(log.contains("No Ads"));
  svc->loaded = true;
  // The failed try has used up this chance: an ad is loaded now, yet the countdown has started
  // over.
  ads->ShowAd();
  EXPECT_EQ(svc->shown, 0) << "the next chance comes one interval later";
  EXPECT_GT(ads->ticker, 199.f);
}
