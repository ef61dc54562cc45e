// The one place where the colour-flip scene asks for adverts. There is no advert service yet, so
// every request meets "no advert ready" and does nothing; the advert wrapper takes these over.
#pragma once

struct AdvertRequests {
  static void HideBannerAd() {}
  static void ShowBannerAd() {}
  static void ShowInterstialAd() {}
  // Pays out through the board's advert reward once the wrapper exists; never pays here.
  static void ShowRewardedAd() {}
};
