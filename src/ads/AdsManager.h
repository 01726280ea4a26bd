#pragma once
/// Interstitial advertisements shown at most once per interval of real time. The desktop build
/// has no advertising service: the null service never loads one, so "No Ads" is logged when one
/// is due and play goes on.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/time/Time.h"

/// The advertising service as the pacer uses it.
class AdService {
 public:
  virtual ~AdService() = default;
  struct Ad {
    virtual ~Ad() = default;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    std::function<void()> onOpening, onClosed;
    std::function<void(const std::string&)> onFailedToLoad;
  };
  virtual void initialize() {}
  /// A new interstitial for the unit identifier; it starts loading at once.
  virtual std::unique_ptr<Ad> createInterstitial(const std::string& key) = 0;
};

/// A service with nothing to show (desktop, tests).
class NullAdService : public AdService {
 public:
  std::unique_ptr<Ad> createInterstitial(const std::string& key) override;
};

class AdsManager : public eng::Component {
  COMPONENT(AdsManager, eng::Component)
 public:
  /// Least time between two advertisements, seconds of real time.
  float addTimer = 200;
  /// Unit identifier; comes from the build configuration, never logged.
  std::string key;
  float ticker = 0;
  /// True while an advertisement covers the screen; the world's time is held still meanwhile.
  static bool paused() { return eng::Time::held(); }
  bool showAd = false;

  void visit(eng::FieldVisitor& v) override {
    Super::visit(v);
    v("addTimer", addTimer);
    v("ticker", ticker);
    v("showAd", showAd);
  }
  void onCreate();
  void onFrame();
  void onDestroy();
  /// Shows an advertisement if one is due.
  void ShowAd();
  static void describe(eng::TypeInfo& t) { t.message("ShowAd", &AdsManager::ShowAd); }

  /// The service every pacer uses (tests swap in a fake).
  static void setService(std::shared_ptr<AdService> s);
  static AdService& service();

 private:
  void requestAd();
  std::shared_ptr<AdService::Ad> interstitialAd;
};
