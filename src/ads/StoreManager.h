// The coin store: an overlay that shows the balance and gives free coins for a rewarded video. One
// store object serves every scene: the first one made survives scene loads and later ones go.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "src/profile/rules/TavroPower.h"
#include "src/services/Singleton.h"
#include "src/services/SoundManager.h"

class StoreManager : public Singleton<StoreManager> {
 public:
  static constexpr int kFreeCoins = 50;

  static inline engine::Handle<StoreManager> instance;
  engine::Handle<engine::Object> storeCanvas;
  engine::Handle<engine::Object> freeCoinScreen;  // its first child carries the animator
  engine::Handle<engine::Object> claimFreeScreen;
  engine::Handle<engine::Label> coinTxt;
  engine::Handle<engine::Button> claimAd;
  engine::Handle<engine::Button> claim;
  RewardItem currentRewardID = RewardItem::Coins;
  engine::Handle<engine::Label> _LabelFreeCoins;
  engine::Handle<engine::Label> _LabelClaim;
  engine::Handle<engine::Label> _LabelWithAd;
  engine::Handle<engine::Label> _LabelClaimCoins;
  engine::Handle<engine::Label> _LabelClaimBtn;

  // What the store cannot reach itself, wired by the layout: the balance labels of the main menu
  // and of the play scene, and the level clock going on again from the time it showed.
  std::function<void()> showMenuCoins;
  std::function<void()> resumeLevelClock;

  void Awake() override;
  void OnDestroy() override;

  void Init();
  void OpenFreeCoinScreen();
  void ClaimAd(RewardItem id);
  // The video ran to its end: the free coins are paid at once (back, the close button or a kill
  // after it loses nothing) and the claim screen shows them as earned.
  void OpenClaimFreeScreen();
  // The claim screen's button: closes the store; the coins are already stored.
  void CollectAdReward();
  void CloseCoinStore();
  void RefreshLanguage(const std::string& screenName);

  // Whether the store overlay is on screen (the back key asks).
  static bool Showing();
  // Whether its free-coin offer, or the claim after the offer's video, is up in it.
  static bool OfferShowing();
  static bool ClaimShowing();

 private:
  static engine::Sequence CloseSteps(engine::Handle<StoreManager> store);
  void ShowBalance();
  void PayFreeCoins();
};
