// The daily gift: stamp, check, boxes, draw and claim.
#include "src/dailyreward/DailyRewardController.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "src/dailyreward/rules/DailyClock.h"
#include "src/dailyreward/rules/DrawnGift.h"
#include "src/dailyreward/rules/StampForm.h"
#include "src/dailyreward/rules/WeightedDraw.h"
#include "src/localisation/ApplicationLanguage.h"
#include "src/profile/PlayerData.h"
#include "src/services/LogGame.h"
#include "src/services/SoundManager.h"

namespace {

using AL = ApplicationLanguage;

// Offers a daily gift and pays it once. Start runs InitializeTimer, where CheckRewards compares
// the stored stamp with now and, when a gift is due, lets UpdateUI show the boxes. SelectGift
// draws the prize, GiftBoxAnim reveals it after a wait, and the claim button's listener calls
// ClaimPrize, which stores a new stamp together with the prize. The flag opening_ is set from the
// draw to the claim and keeps both steps from running twice. Times are worked out from now shifted
// by debugTime, so both must be set before a check or a stamp.
dailyreward::Instant ToInstant(std::chrono::system_clock::time_point t) {
  return std::chrono::time_point_cast<dailyreward::Ticks>(t);
}

// A label that is not there is passed over, so a scene may leave some of them out.
void SetText(const engine::Handle<engine::Label>& label, const std::string& text) {
  if (label) label->text = text;
}

}  // namespace

// The canvas starts hidden, and only UpdateUI shows it; when CheckRewards returns early, it stays
// that way.
void DailyRewardController::Awake() {
  Show(dailyRewardCanvas, false);
}

void DailyRewardController::Start() {
  // The first start stamps the device clock, so the first gift comes a day after installing (that
  // start opens the how-to-play pages instead).
  if (PlayerData::store && !PlayerData::store->HasKey(keys::kFirstInstall)) {
    // StampNow formats whatever now holds, so the time is refreshed before the stamp is taken.
    RefreshTime();
    PlayerData::SavePref(LAST_REWARD_TIME, StampNow());
    // Saved after the stamp: if the game stops between the two, the key is still absent and the
    // next start stamps again.
    PlayerData::SavePref(keys::kFirstInstall, 1);
    PlayerData::firstInstall = 1;
  }
  InitializeTimer();
}

// LoadDebugTime has to run before CheckRewards, which uses debugTime for the claim's age. The
// callback comes last and tells only whether the time could be set up, not whether a gift is on
// offer.
void DailyRewardController::InitializeTimer() {
  InitializeDate();
  LogGame::Log("No Reward");
  if (isErrorConnect) {
    LogGame::Log("No Reward");
    if (onInitialize) onInitialize(true, errorMessage);
    return;
  }
  LoadDebugTime();
  CheckRewards();
  if (onInitialize) onInitialize(false, "");
}

void DailyRewardController::LoadDebugTime() {
  LogGame::Log("No Reward");
  const int stored = PlayerData::LoadPref(DEBUG_TIME, 0);
  if (!dailyreward::ShiftFitsTheClock(ToInstant(now.utc), Hours(stored))) {
    LogGame::Error("DailyReward: \"" + DEBUG_TIME + "\" holds " + std::to_string(stored) +
                   " hours, which would take the clock outside the years 0001 to 9999; it counts "
                   "as 0");
    debugTime = Hours(0);
    return;
  }
  debugTime = Hours(stored);
}

void DailyRewardController::OnApplicationPause(bool paused) {
  DailyRewardsCore::OnApplicationPause(paused);
  // A gift that fell due while the game waited in the background is offered on coming back.
  if (paused || !isInitialized || Shown(dailyRewardCanvas)) return;
  LoadDebugTime();
  CheckRewards();
}

void DailyRewardController::CheckRewards() {
  if (!PlayerData::store) return;  // with no store there is no day to keep
  std::string text = PlayerData::LoadPref(LAST_REWARD_TIME, std::string());
  LogGame::Log(text);
  seenStamp_ = text;
  if (text.empty()) {
    // Only a damaged or hand-edited store lacks it after the first start: ending the daily gift
    // for good would punish the player for it, so the gift is offered and its claim stamps again.
    LogGame::Error("DailyReward: no \"" + LAST_REWARD_TIME +
                   "\" is stored; the gift is offered and its claim stamps the day");
    return OfferIfTableServes();
  }
  std::optional<dailyreward::Stamp> stamp = dailyreward::ParseStamp(text);
  if (!stamp) {
    LogGame::Error("DailyReward: \"" + LAST_REWARD_TIME + "\" holds \"" + text +
                   "\", which is not a stamp of the form 2024-05-01T09:30:00.0000000+02:00; the "
                   "gift is offered and its claim stamps the day");
    return OfferIfTableServes();
  }
  // The instant of the stamp, seen in the device's present zone.
  // (A stamp counts tenths of microseconds; the device clock may count coarser, as in a browser.)
  lastRewardTime.utc = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
      stamp->ToInstant(now.offset));
  lastRewardTime.offset = now.offset;
  dailyreward::ClaimAge age =
      dailyreward::AgeOfClaim(ToInstant(now.utc), debugTime, ToInstant(lastRewardTime.utc));
  LogGame::Log(" Last claim was " + std::to_string(age.hours) + " hours ago.");
  if (!age.due()) {
    LogGame::Log("No Reward");
    return;
  }
  OfferIfTableServes();
}

void DailyRewardController::OfferIfTableServes() {
  if (std::string problem = TableProblem(); !problem.empty()) {
    LogGame::Error("DailyReward: a gift is due but " + problem + "; no gift is offered");
    return;
  }
  UpdateUI();
}

// Works from the lastRewardTime that CheckRewards read, so the result has a meaning only once a
// stamp has been parsed.
std::chrono::system_clock::duration DailyRewardController::GetTimeDifference() const {
  return std::chrono::duration_cast<std::chrono::system_clock::duration>(
      dailyreward::TimeUntilNextGift(ToInstant(now.utc), debugTime, ToInstant(lastRewardTime.utc)));
}

std::string DailyRewardController::GetFormattedTime(std::chrono::system_clock::duration span) {
  return dailyreward::FormattedTime(std::chrono::duration_cast<dailyreward::Ticks>(span));
}

void DailyRewardController::UpdateUI() {
  Show(dailyRewardCanvas, true);
  Show(giftScreen, true);
  Show(chooseTxt, true);
  Show(claimScreen, false);
  // Closed boxes again (the screen may open a second time in one visit to the menu).
  for (size_t i = 0; i < gifts.size(); ++i) {
    Show(gifts[i], true);
    if (i < AnimatedGift.size()) Show(AnimatedGift[i], false);
  }
  std::vector<float> keys;
  for (size_t i = 0; i < giftBoxSprite.size(); ++i) keys.push_back(engine().random().Value());
  std::vector<engine::PictureRef> shuffled;
  for (int i : dailyreward::OrderByKeys(keys)) shuffled.push_back(giftBoxSprite[size_t(i)]);
  giftBoxSprite = std::move(shuffled);
  for (size_t i = 0; i < gifts.size(); ++i) {
    engine::PictureRef picture = i < giftBoxSprite.size() ? giftBoxSprite[i] : nullptr;
    for (const auto* boxes : {&gifts, &AnimatedGift}) {
      if (i >= boxes->size()) continue;
      if (engine::Object* box = (*boxes)[i].get()) {
        if (auto* image = box->Get<engine::Image>()) image->picture = picture;
      }
    }
  }
  RefreshLanguage();
  // A box opened before for this day: its prize, not a new draw.
  if (std::optional<RewardData> kept = KeptDraw()) {
    opening_ = true;
    ShowPrize(*kept);
  }
}

std::optional<RewardData> DailyRewardController::KeptDraw() const {
  const std::string text = PlayerData::LoadPref(keys::kDrawnGift, std::string());
  if (text.empty()) return std::nullopt;
  std::optional<dailyreward::DrawnGift> drawn = dailyreward::ParseDrawnGift(text);
  if (!drawn) {
    LogGame::Error("DailyReward: \"" + keys::kDrawnGift + "\" holds \"" + text +
                   "\", which is not a drawn prize; a box is drawn again");
    return std::nullopt;
  }
  // Drawn for a gift that has been claimed since (in this copy of the game or another one).
  if (drawn->stamp != seenStamp_) return std::nullopt;
  RewardData prize;
  prize.rewardItem = drawn->item;
  prize.rewardCount = drawn->count;
  for (const RewardData& entry : rewards) {
    if (entry.rewardItem == drawn->item) {
      prize.rewardIcon = entry.rewardIcon;
      if (entry.rewardCount == drawn->count) break;
    }
  }
  LogGame::Log("DailyReward: the prize drawn before, " + std::string(ToString(drawn->item)) + " " +
               std::to_string(drawn->count) + ", is shown again");
  return prize;
}

std::string DailyRewardController::PrizeText(const RewardData& reward) {
  std::string text = "+" + std::to_string(reward.rewardCount);
  const std::string* name = nullptr;
  switch (reward.rewardItem) {
    case RewardItem::Coins:
      break;
    case RewardItem::DragNextFlip:
      name = &AL::Text_label_power_DragNextFlip;
      break;
    case RewardItem::MagicalTile:
      name = &AL::Text_label_power_MagicalTile;
      break;
    case RewardItem::DragTargetFlip:
      name = &AL::Text_label_power_DragTargetFlip;
      break;
    case RewardItem::DirectionFlip:
      name = &AL::Text_label_power_DirectionFlip;
      break;
  }
  return name && !name->empty() ? text + " " + *name : text;
}

// Copies the present language's texts into the labels, so it has to run again for a change of
// language to show.
void DailyRewardController::RefreshLanguage() {
  SetText(_LabelDailyBonus, AL::Text_label_dailyBonus);
  SetText(_LabelGift, AL::Text_label_gift);
  SetText(_LabelFreeItem, AL::Text_label_freeItem);
  SetText(_LabelCong, AL::Text_label_congratulations);
  SetText(_LabelClaim, AL::Text_label_claim);
}

void DailyRewardController::SelectGift(int boxNo) {
  // One box a day: taps while a box opens or after are not a second draw.
  if (opening_ || boxNo < 0 || size_t(boxNo) >= gifts.size()) return;
  std::optional<int> drawn = ChoiceRandom(rewards, engine().random());
  if (!drawn) return;
  rewardNo = *drawn;
  const RewardData& prize = rewards[size_t(rewardNo)];
  LogGame::Log(ToString(prize.rewardItem));
  // Kept from the draw on: leaving before the claim and coming back shows this prize again.
  PlayerData::SavePref(keys::kDrawnGift, dailyreward::FormatDrawnGift(
                                             {prize.rewardItem, prize.rewardCount, seenStamp_}));
  opening_ = true;
  Show(chooseTxt, false);
  for (size_t i = 0; i < gifts.size(); ++i) {
    Show(gifts[i], false);
    if (i < AnimatedGift.size()) Show(AnimatedGift[i], int(i) == boxNo);
  }
  PlayEffect(openSound);
  object().Run(GiftBoxAnim(this));
}

engine::Sequence DailyRewardController::GiftBoxAnim(engine::Handle<DailyRewardController> self) {
  co_await engine::Wait(kOpenSeconds);
  DailyRewardController* c = self.get();
  if (!c || size_t(c->rewardNo) >= c->rewards.size()) co_return;
  c->ShowPrize(c->rewards[size_t(c->rewardNo)]);
}

void DailyRewardController::ShowPrize(const RewardData& reward) {
  prize_ = reward;
  Show(giftScreen, false);
  Show(claimScreen, true);
  if (giftClaim) giftClaim->picture = reward.rewardIcon;
  SetText(rewardTxt, PrizeText(reward));
  if (claimBtn) {
    // The screen may open again on coming back a day later: one action, paying what is shown.
    claimBtn->RemoveAllListeners();
    claimBtn->AddListener([self = engine::Handle<DailyRewardController>(this)] {
      DailyRewardController* d = self.get();
      if (d && d->prize_) d->ClaimPrize(*d->prize_);
    });
  }
}

std::optional<int> DailyRewardController::ChoiceRandom(std::vector<RewardData>& items,
                                                       engine::Random& random) {
  // Puts the item that compares greater first. TableProblem sorts the same way, and the two have
  // to stay alike.
  std::sort(items.begin(), items.end(),
            [](const RewardData& a, const RewardData& b) { return a.CompareTo(b) > 0; });
  std::vector<float> p;
  for (const RewardData& item : items) p.push_back(item.Percent());
  return GetRandom(p, random);
}

std::optional<int> DailyRewardController::GetRandom(const std::vector<float>& p,
                                                    engine::Random& random) {
  // A total of exactly 1 is accepted. The sum is of floats, so the order of the items can change
  // its rounding.
  if (dailyreward::TotalInOrder(p) > 1.f) {
    LogGame::Error("Overall probability is greater than 1");
    return std::nullopt;
  }
  if (p.empty()) {
    LogGame::Error("DailyReward: the prize table is empty, there is nothing to draw");
    return std::nullopt;
  }
  return dailyreward::DrawWeighted(p, random.Value());
}

void DailyRewardController::ClaimPrize(const RewardData& reward) {
  if (!opening_) return;
  opening_ = false;
  prize_.reset();
  // The stamp, the prize and the end of the kept draw land together: a kill or a failed write
  // never stamps the day without its prize, nor pays a prize the stamp does not record.
  auto claim = PlayerData::BeginTransaction();
  Show(claimScreen, false);
  Show(dailyRewardCanvas, false);
  const std::string stored = PlayerData::LoadPref(LAST_REWARD_TIME, std::string());
  if (stored != seenStamp_) {
    // Another copy of the game claimed this day since the check: its stamp stays (an older one
    // written over it would make the next gift come early), and nothing is paid twice.
    LogGame::Alert("DailyReward: this gift was claimed elsewhere since the screen opened (\"" +
                   LAST_REWARD_TIME + "\" is now \"" + stored + "\"); nothing is paid");
    RefreshLanguage();
    return;
  }
  const std::string stamp = StampNow();
  PlayerData::SavePref(LAST_REWARD_TIME, stamp);
  PlayerData::SavePref(DEBUG_TIME, int(debugTime.count()));
  PlayerData::DeletePref(keys::kDrawnGift);
  AddPrize(reward);
  if (claim.Commit()) {
    seenStamp_ = stamp;
  } else {
    PlayerData::ReloadBalances();
    SetText(coinTxt, std::to_string(PlayerData::StoredCoins()));
    LogGame::Alert("DailyReward: the claim could not be stored; the gift stays due");
  }
  RefreshLanguage();
}

void DailyRewardController::AddPrize(const RewardData& reward) {
  switch (reward.rewardItem) {
    case RewardItem::Coins:
      PlayerData::AddCoins(reward.rewardCount);
      SetText(coinTxt, std::to_string(PlayerData::StoredCoins()));
      PlayEffect(coinSound);
      break;
    case RewardItem::DragNextFlip:
      PlayerData::AddDragNextPower(reward.rewardCount);
      break;
    case RewardItem::MagicalTile:
      PlayerData::AddMagicalTilePower(reward.rewardCount);
      break;
    case RewardItem::DragTargetFlip:
      PlayerData::AddDragTargetPower(reward.rewardCount);
      break;
    case RewardItem::DirectionFlip:
      PlayerData::AddDirectionPower(reward.rewardCount);
      break;
  }
}

std::string DailyRewardController::TableProblem() const {
  if (rewards.empty()) return "the prize table is empty";
  // Sorts a copy, since this check must not reorder the member. The order matches ChoiceRandom's,
  // so the float total rounds the same way and both checks reach the same verdict.
  std::vector<RewardData> sorted = rewards;
  std::sort(sorted.begin(), sorted.end(),
            [](const RewardData& a, const RewardData& b) { return a.CompareTo(b) > 0; });
  std::vector<float> p;
  for (const RewardData& item : sorted) p.push_back(item.Percent());
  if (dailyreward::TotalInOrder(p) > 1.f) {
    return "the prize table adds up to more than 100 % (Overall probability is greater than 1)";
  }
  return "";
}

// Uses the stored now and not the clock itself, so the stamp is as old as the last refresh. A
// debugTime of 24 hours puts it one day ahead.
std::string DailyRewardController::StampNow() const {
  return dailyreward::FormatStamp(
      dailyreward::LocalStamp(ToInstant(now.utc) + debugTime, now.offset));
}

void DailyRewardController::Show(const engine::Handle<engine::Object>& o, bool shown) {
  if (engine::Object* obj = o.get()) obj->SetActive(shown);
}

bool DailyRewardController::Shown(const engine::Handle<engine::Object>& o) {
  const engine::Object* obj = o.get();
  return obj && obj->activeSelf();
}

// Stays silent when the clip, the sound manager or its flipSource is missing.
void DailyRewardController::PlayEffect(const engine::SoundRef& clip) {
  SoundManager* sound = SoundManager::Instance.get();
  if (clip && sound && sound->flipSource) sound->flipSource->PlayOneShot(clip);
}

// Remap takes one reference at a time, so the box lists are walked element by element. A new scene
// reference in the class needs its own line here, or a clone's copy of it would go unmapped.
void DailyRewardController::RemapReferences(const engine::CloneMap& map) {
  map.Remap(dailyRewardCanvas);
  map.Remap(giftScreen);
  map.Remap(claimScreen);
  map.Remap(chooseTxt);
  map.Remap(giftClaim);
  map.Remap(rewardTxt);
  map.Remap(claimBtn);
  for (auto& g : gifts) map.Remap(g);
  for (auto& g : AnimatedGift) map.Remap(g);
  map.Remap(_LabelDailyBonus);
  map.Remap(_LabelGift);
  map.Remap(_LabelFreeItem);
  map.Remap(_LabelClaim);
  map.Remap(_LabelCong);
  map.Remap(coinTxt);
}
