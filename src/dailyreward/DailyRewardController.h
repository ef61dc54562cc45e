// The daily gift on the main menu: the stored stamp of the last claim, the once-a-day check, the
// gift boxes, the weighted draw and the claim.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "src/dailyreward/DailyRewardsCore.h"
#include "src/dailyreward/RewardData.h"
#include "src/profile/Keys.h"

class DailyRewardController : public DailyRewardsCore<DailyRewardController> {
 public:
  using Hours = std::chrono::hours;

  engine::LocalDateTime lastRewardTime;
  Hours debugTime{0};
  static inline const std::string LAST_REWARD_TIME = keys::kLastRewardTime;
  // Declared with the other keys; nothing reads or writes it.
  static inline const std::string LAST_REWARD = "LastReward";
  static inline const std::string DEBUG_TIME = keys::kDebugTime;
  // The round-trip stamp form: seven fractional digits and the offset of a local time.
  static inline const std::string FMT = "O";
  engine::Handle<engine::Object> dailyRewardCanvas;
  engine::Handle<engine::Object> giftScreen;
  engine::Handle<engine::Object> claimScreen;
  int rewardNo = 0;
  engine::Handle<engine::Object> chooseTxt;
  engine::Handle<engine::Image> giftClaim;
  engine::Handle<engine::Label> rewardTxt;
  engine::Handle<engine::Button> claimBtn;
  std::vector<RewardData> rewards;
  std::vector<engine::PictureRef> giftBoxSprite;
  std::vector<engine::Handle<engine::Object>> gifts;
  std::vector<engine::Handle<engine::Object>> AnimatedGift;
  engine::Handle<engine::Label> _LabelDailyBonus;
  engine::Handle<engine::Label> _LabelGift;
  engine::Handle<engine::Label> _LabelFreeItem;
  engine::Handle<engine::Label> _LabelClaim;
  engine::Handle<engine::Label> _LabelCong;
  // The main menu's coin balance, which a coin prize updates at once.
  engine::Handle<engine::Label> coinTxt;
  // Effects of the screen: the box opening and the coins landing.
  engine::SoundRef openSound;
  engine::SoundRef coinSound;

  static constexpr float kOpenSeconds = 1.15f;

  // Hides the screen; takes the place of the base's creation step, so this controller is neither
  // kept across scenes nor registered.
  void Awake() override;
  // Stamps the first start, then checks.
  void Start() override;
  void RemapReferences(const engine::CloneMap& map) override;

  // On coming back to the foreground the clock is read again and, when no gift shows, checked.
  void OnApplicationPause(bool paused) override;

  void InitializeTimer();
  void LoadDebugTime();
  void CheckRewards();
  // Time left until the next gift; negative once one is due.
  std::chrono::system_clock::duration GetTimeDifference() const;
  static std::string GetFormattedTime(std::chrono::system_clock::duration span);
  static std::string GetLastRewardTimeKey() { return LAST_REWARD_TIME; }
  static std::string GetDebugTimeKey() { return DEBUG_TIME; }
  void UpdateUI();
  void RefreshLanguage();

  // A tap on gift box `boxNo`: the draw (which box was tapped plays no part in it), then the box
  // opens and the prize shows after kOpenSeconds.
  void SelectGift(int boxNo);
  static engine::Sequence GiftBoxAnim(engine::Handle<DailyRewardController> self);
  // Sorts the table largest weight first, in place, and draws an index into it; none when the
  // table is empty or over 100 % (logged).
  static std::optional<int> ChoiceRandom(std::vector<RewardData>& items, engine::Random& random);
  static std::optional<int> GetRandom(const std::vector<float>& p, engine::Random& random);
  // Pays `reward` with the stamp, only while the stored stamp is still the one this check read.
  void ClaimPrize(const RewardData& reward);
  void AddPrize(const RewardData& reward);

 private:
  // Why no gift can be drawn from `rewards`, or "" when one can.
  std::string TableProblem() const;
  // Opens the screen unless the prize table cannot serve a draw (logged).
  void OfferIfTableServes();
  // The prize kept from a box opened earlier for the gift now due, if any.
  std::optional<RewardData> KeptDraw() const;
  // The claim screen with `reward`, whose Claim pays it.
  void ShowPrize(const RewardData& reward);
  // "+50" for coins, "+1 Magic Tile" for a power.
  static std::string PrizeText(const RewardData& reward);
  static bool Shown(const engine::Handle<engine::Object>& o);
  // `now` + `debugTime` in the stamp form.
  std::string StampNow() const;
  static void Show(const engine::Handle<engine::Object>& o, bool shown);
  void PlayEffect(const engine::SoundRef& clip);
  bool opening_ = false;
  // The stored stamp text the last check read: the claim lands only over that one.
  std::string seenStamp_;
  // What the claim screen shows and its button pays.
  std::optional<RewardData> prize_;
};

// A scene component that points at the daily reward controller.
class DailyRewardsInterface : public engine::ComponentOf<DailyRewardsInterface> {
 public:
  void RemapReferences(const engine::CloneMap& map) override { map.Remap(dailyRewards); }

 private:
  engine::Handle<DailyRewardController> dailyRewards;
};
