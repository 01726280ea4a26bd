/*
 * Paces interstitials with a countdown in unscaled time and holds the world's time while one is
 * open. onCreate requests the first, onFrame runs the countdown down, and ShowAd shows what has
 * loaded, then requests a replacement and restarts the countdown. The service sits in one
 * process-wide slot that is never left null.
 */
#include "ads/AdsManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/time/Time.h"

#ifndef SANDBOX_AD_UNIT
#define SANDBOX_AD_UNIT ""
#endif

REGISTER_COMPONENT(AdsManager)

namespace {
struct NullAd : AdService::Ad {
  bool isLoaded() const override { return false; }
  void show() override {}
};
std::shared_ptr<AdService>& serviceSlot() {
  static std::shared_ptr<AdService> s = std::make_shared<NullAdService>();
  return s;
}
}  // namespace

std::unique_ptr<AdService::Ad> NullAdService::createInterstitial(const std::string&) {
  return std::make_unique<NullAd>();
}

void AdsManager::setService(std::shared_ptr<AdService> s) {
  serviceSlot() = s ? std::move(s) : std::make_shared<NullAdService>();
}
AdService& AdsManager::service() { return *serviceSlot(); }

void AdsManager::onCreate() {
  showAd = false;
  if (key.empty()) key = SANDBOX_AD_UNIT;
  service().initialize();
  ticker = addTimer;
  requestAd();
}

void AdsManager::onDestroy() {
  // Without this the hold would outlast the component whose advertisement set it.
  if (showAd) eng::Time::hold(false);
  interstitialAd.reset();
}

void AdsManager::requestAd() {
  std::shared_ptr<AdService::Ad> ad(service().createInterstitial(key));
  // The callbacks go through a Ref, not this: with the component gone they skip the flag but still
  // set or lift the hold.
  eng::Ref<AdsManager> self(this);
  ad->onOpening = [self] {
    if (auto s = self.get()) s->showAd = true;
    eng::Time::hold(true);
    eng::Log::info("Opennedd");
  };
  ad->onClosed = [self] {
    if (auto s = self.get()) s->showAd = false;
    eng::Time::hold(false);
    eng::Log::info("Closedd");
  };
  ad->onFailedToLoad = [](const std::string& message) { eng::Log::info(message); };
  interstitialAd = std::move(ad);
}

void AdsManager::onFrame() {
  if (ticker > 0 && !showAd) ticker -= eng::Time::unscaledDeltaTime();
}

void AdsManager::ShowAd() {
  if (ticker > 0) return;
  if (interstitialAd && interstitialAd->isLoaded()) {
    interstitialAd->show();
    eng::Log::info("show");
  } else {
    eng::Log::warn("No Ads");
  }
  requestAd();  // replaces (and so destroys) the one just used
  // Restarts even when nothing was loaded, so a miss also waits the whole interval.
  ticker = addTimer;
}
