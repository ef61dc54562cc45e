// The coin store's screens, the free-coin video and its claim.
#include "src/ads/StoreManager.h"

#include "engine/core/Engine.h"
#include "engine/ui/Animator.h"
#include "src/ads/AdManager.h"
#include "src/localisation/ApplicationLanguage.h"
#include "src/profile/PlayerData.h"
#include "src/services/LogGame.h"
#include "src/services/SceneNames.h"
#include "src/services/SoundManager.h"

namespace {

void Show(const engine::Handle<engine::Object>& o, bool shown) {
  if (engine::Object* obj = o.get()) obj->SetActive(shown);
}

void SetText(const engine::Handle<engine::Label>& label, const std::string& text) {
  if (engine::Label* l = label.get()) l->text = text;
}

void Click() {
  if (SoundManager* s = Singleton<SoundManager>::Instance.get()) s->ClickSound();
}

// The animator on the first child of a screen.
engine::Animator* FirstChildAnimator(const engine::Handle<engine::Object>& screen) {
  engine::Object* s = screen.get();
  if (!s || s->children().empty()) return nullptr;
  return s->children().front()->Get<engine::Animator>();
}

}  // namespace

void StoreManager::Awake() {
  // A destroyed store counts as none; a later store object, as when "Main" is entered again, goes.
  if (!instance) {
    instance = this;
    engine().KeepAcrossLoads(object());
  } else if (instance.get() != this) {
    object().Destroy();
  }
}

void StoreManager::OnDestroy() {}

bool StoreManager::Showing() {
  StoreManager* s = instance.get();
  engine::Object* canvas = s ? s->storeCanvas.get() : nullptr;
  return canvas && canvas->activeSelf();
}

namespace {

bool ShownInStore(engine::Handle<engine::Object> StoreManager::*screen) {
  StoreManager* s = StoreManager::instance.get();
  engine::Object* o = s ? (s->*screen).get() : nullptr;
  return StoreManager::Showing() && o && o->activeSelf();
}

}  // namespace

bool StoreManager::OfferShowing() {
  return ShownInStore(&StoreManager::freeCoinScreen);
}

bool StoreManager::ClaimShowing() {
  return ShownInStore(&StoreManager::claimFreeScreen);
}

void StoreManager::ShowBalance() {
  SetText(coinTxt, std::to_string(PlayerData::StoredCoins()));
}

void StoreManager::Init() {
  Show(freeCoinScreen, false);
  Show(claimFreeScreen, false);
  ShowBalance();
}

void StoreManager::OpenFreeCoinScreen() {
  Click();
  engine().time().timeScale = 1;
  Show(freeCoinScreen, true);
  if (engine::Animator* a = FirstChildAnimator(freeCoinScreen)) a->SetTrigger("OpenFreeCoin");
  RefreshLanguage("FreeCoins");
  if (engine::Button* b = claimAd.get()) {
    b->RemoveAllListeners();
    engine::Handle<StoreManager> self(this);
    b->AddListener([self] {
      if (self) self->ClaimAd(RewardItem::Coins);
    });
  }
}

void StoreManager::ClaimAd(RewardItem id) {
  Click();
  currentRewardID = id;
  engine::Handle<StoreManager> self(this);
  // The store asked, so the store is paid, in whichever scene it is open.
  AdManager::ShowRewardedAd({engine::Handle<engine::Component>(this), [self] {
                               if (self) self->OpenClaimFreeScreen();
                             }});
}

void StoreManager::OpenClaimFreeScreen() {
  PayFreeCoins();
  Show(freeCoinScreen, false);
  Show(claimFreeScreen, true);
  if (engine::Button* b = claim.get()) {
    b->RemoveAllListeners();
    engine::Handle<StoreManager> self(this);
    b->AddListener([self] {
      if (self) self->CollectAdReward();
    });
  }
  RefreshLanguage("ClaimCoins");
}

void StoreManager::PayFreeCoins() {
  LogGame::Log(ToString(currentRewardID));
  if (currentRewardID != RewardItem::Coins) return;
  auto reward = PlayerData::BeginTransaction();
  PlayerData::AddCoins(kFreeCoins);
  if (!reward.Commit()) {
    PlayerData::ReloadBalances();
    LogGame::Alert("store: the free coins were not stored");
  } else if (SoundManager* s = Singleton<SoundManager>::Instance.get()) {
    s->CoinSound();
  }
  ShowBalance();
  if (showMenuCoins) showMenuCoins();
}

void StoreManager::CollectAdReward() {
  // Over a level the banner would cover the power bar: it comes back in the menu only.
  engine::Scene* scene = engine().activeScene();
  bool inMenu = scene && scene->buildIndex() == scenes::kMainIndex;
  if (inMenu) AdManager::ShowBannerAd();
  Show(claimFreeScreen, false);
  Show(storeCanvas, false);
  // Closed in the colour-flip scene, the store goes at once: the level clock goes on as it does
  // when the store is closed.
  if (!inMenu && resumeLevelClock) resumeLevelClock();
}

void StoreManager::CloseCoinStore() {
  if (engine::Animator* a = FirstChildAnimator(freeCoinScreen)) a->SetTrigger("CloseFreeCoin");
  Click();
  object().Run(CloseSteps(engine::Handle<StoreManager>(this)));
}

engine::Sequence StoreManager::CloseSteps(engine::Handle<StoreManager> store) {
  co_await engine::Wait{0.5f};
  StoreManager* s = store.get();
  if (!s) co_return;
  engine::Scene* scene = s->engine().activeScene();
  if (scene && scene->buildIndex() == scenes::kMainIndex) AdManager::ShowBannerAd();
  Show(s->freeCoinScreen, false);
  Show(s->claimFreeScreen, false);
  Show(s->storeCanvas, false);
  if (s->resumeLevelClock) s->resumeLevelClock();
}

void StoreManager::RefreshLanguage(const std::string& screenName) {
  using AL = ApplicationLanguage;
  if (screenName == "FreeCoins") {
    SetText(_LabelFreeCoins, AL::Text_label_freeCoins);
    SetText(_LabelClaim, AL::Text_label_claim);
    SetText(_LabelWithAd, AL::Text_label_withADVideo);
  } else if (screenName == "ClaimCoins") {
    SetText(_LabelClaimCoins, AL::Text_label_freeCoins);
    // The coins are already the player's: the button only closes.
    SetText(_LabelClaimBtn, AL::Text_label_ok);
  }
}
