// The game's one contact with the advert service: keeps a bottom banner, an interstitial and the
// rewarded-video channel loaded, shows them when a screen asks, and pays a video watched to its end
// to whoever asked for it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"
#include "engine/services/Adverts.h"
#include "src/services/Singleton.h"

// Who is paid for a rewarded video: the owner that asked, while it lives.
struct RewardSink {
  engine::Handle<engine::Component> owner;
  std::function<void()> pay;
};

// The advert units and the devices named in every request (settings, not part of the game).
struct AdUnits {
  std::string banner;
  std::string interstitial;
  std::string rewarded;
  std::vector<std::string> testDevices;
};

class AdManager : public Singleton<AdManager> {
 public:
  // Whether the banner has been created (not before the start step).
  bool bannerView = false;
  // Interstitials asked for so far; each request replaces the one before.
  int interstitial = 0;
  // The service's rewarded-video channel, taken at the start step; the same for the whole run.
  engine::AdvertService* rewardBasedVideo = nullptr;
  AdUnits units;
  // The cap on interstitials (Data/adverts): seconds between two, and none before this many
  // seconds into the session.
  double interstitialGapSeconds = 120;
  double firstInterstitialSeconds = 60;

  // Each acts on the registered wrapper, and does nothing when there is none.
  static void ShowBannerAd();
  static void HideBannerAd();
  static void ShowInterstialAd();
  // The sink is paid if the video is watched to its end while the scene that asked is still the
  // active one.
  static void ShowRewardedAd(RewardSink sink);

  void Start() override;
  void Update() override;

  void RequestBanner();
  void RequestInterstitial();
  void RequestRewardBasedVideo();

  // Whether a full-screen advert covers the game.
  static bool Showing();

 private:
  engine::AdvertService* Service() const;
  engine::AdRequest CreateRequest() const;
  void OnNotification(const engine::AdNotification& n);
  void HandleOnAdClosed();
  void OnRewarded();
  void ShowRewarded(RewardSink sink);
  // While a full-screen advert shows, the game's clock and sound are held.
  void HoldGame(bool hold);
  static engine::Sequence RetryAfter(engine::Handle<AdManager> self, float seconds);

  RewardSink pending_;
  int pendingScene_ = -1;
  bool started_ = false;
  bool holding_ = false;
  float heldTimeScale_ = 1;
  int failedVideoLoads_ = 0;
  // Real time of the session's start and of the last interstitial shown.
  double sessionStart_ = 0;
  std::optional<double> lastInterstitial_;
};
