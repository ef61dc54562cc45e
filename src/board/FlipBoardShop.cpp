// Selecting a power, the power buttons' counts and flags, the buy panels, buying with coins and
// with an advert, and a pending power carried over to a new board.
#include <fmt/format.h>

#include "engine/log/Log.h"
#include "engine/ui/Toast.h"
#include "src/ads/AdManager.h"
#include "src/board/FlipBoard.h"
#include "src/board/Timer.h"
#include "src/localisation/ApplicationLanguage.h"
#include "src/powers/PowerDetails.h"
#include "src/powers/PowerSlots.h"
#include "src/profile/PlayerData.h"

using engine::Handle;
using engine::Object;
using powers::Show;
using powers::Shown;

// Spends, sells and refills the powers of the board. Choosing a power either takes a held unit and
// makes it the current one, or opens a panel when the stock is empty. From a buy panel, coins are
// settled at once in PowerBuy, while an advert pays out later through AdRewardSink and
// CollectAdReward. Stock, button, count label and panel of a power share one slot index. The
// current power lives in tavroPower, which the undo and prepare steps read, so the old preparation
// has to be undone before a new power is written there.
void FlipBoard::TogglePowerButton(bool slot0, bool slot1, bool slot2, bool slot3) {
  const bool flags[] = {slot0, slot1, slot2, slot3};
  for (size_t s = 0; s < powerBtns.size() && s < 4; ++s) {
    if (auto* button = powerBtns[s].get()) button->interactable = flags[s];
  }
}

namespace {

// Reads the stock afresh, so it must be called after the change it is meant to show. A slot of -1,
// or a button without PowerDetails, is passed over silently.
void WriteCount(const FlipBoard& board, int slot) {
  if (slot < 0 || size_t(slot) >= board.powerBtns.size()) return;
  engine::Button* button = board.powerBtns[size_t(slot)].get();
  auto* details = button ? button->object().Get<PowerDetails>() : nullptr;
  if (details) powers::SetText(details->powerCount, std::to_string(powers::Stock(slot)));
}

// A buy the balance cannot pay is refused with the reason on a toast.
void SayNotEnoughCoins(engine::Engine& engine) {
  engine::Toast::ShowIn(engine, ApplicationLanguage::Text_label_notEnoughCoins);
}

// Gives a null handle for a slot outside the list, so callers test the result before using it.
Handle<Object> PanelAt(const FlipBoard& board, int slot) {
  if (slot < 0 || size_t(slot) >= board.PowerBuyPanels.size()) return nullptr;
  return board.PowerBuyPanels[size_t(slot)];
}

}  // namespace

void FlipBoard::SelectPower(int power) {
  if (isGameOver) return;
  powers::ClickSound();
  const TavroPower p = TavroPower(power);
  int slot = -1;
  switch (p) {
    case TavroPower::DragNextFlip:
    case TavroPower::DragTargetFlip:
    case TavroPower::MagicalTile: {
      slot = powers::SlotSelling(p);
      // An empty stock leaves tavroPower and its preparation untouched: a power already waiting
      // stays chosen while the panel is open.
      if (powers::Stock(slot) < 1) {
        TogglePowerPanel(slot, p);
        break;
      }
      // Reads the power still held in tavroPower, so it has to run before the assignment below;
      // afterwards the old outline or arrows would stay on the board.
      UndoPendingPreparation();
      ShowPowerIndicator(p);
      // The magical tile waits for one tap however long that takes, so only the drag powers get a
      // countdown.
      if (p != TavroPower::MagicalTile) {
        if (Timer* timer = Timer::timerIns.get()) {
          timer->StartCountDownTimer(_PowerData.GetPowerTime(p));
        }
      }
      // The unit is spent on selection, before any tile has changed.
      powers::SlotAt(slot).add(-1);
      tavroPower = p;
      // No second power can be pressed while this one is current. Timer::StopCountDownTimer
      // enables the buttons again after a drag power, and the tile tap does so after the magical
      // tile.
      TogglePowerButton(false, false, false, false);
      break;
    }
    case TavroPower::PlusFlip:
    case TavroPower::HorizontalLine:
    case TavroPower::VerticalLine:
      // These three draw on one shared stock: with 2 units held, a plus and a horizontal line use
      // it up.
      slot = powers::kDirectionSlot;
      if (powers::Stock(slot) < 1) {
        // Only the choice panel offers these, and only while a unit is held; without one the
        // panel's first step offers a unit instead of spending one that is not there.
        engine::Log::Warning(fmt::format("power: no DirectionFlip unit left for {}", ToString(p)));
        LinePowerOptionsSet();
        break;
      }
      UndoPendingPreparation();
      if (p == TavroPower::PlusFlip) {
        LinePowerOptionsSet();
        SetCellOutline(true);
      } else if (p == TavroPower::HorizontalLine) {
        HorizontalLineActivate();
      } else {
        VerticalLineActivate();
      }
      PlayerData::AddDirectionPower(-1);
      tavroPower = p;
      break;
    default:
      return;
  }
  WriteCount(*this, slot);
}

// Reverses what PreparePendingPower sets up, judged by the current tavroPower. The other powers
// change neither outline, cells nor arrows, so they need no branch.
void FlipBoard::UndoPendingPreparation() {
  if (tavroPower == TavroPower::PlusFlip) {
    SetCellOutline(false);
  } else if (tavroPower == TavroPower::HorizontalLine || tavroPower == TavroPower::VerticalLine) {
    SetCellGridInteraction(true);
    ToggleArrow("Both", false);
  }
}

void FlipBoard::ShowPowerIndicator(TavroPower power) {
  Object* pill = selectedPower.get();
  if (!pill) return;
  const bool waitsForTile = power == TavroPower::MagicalTile;
  if (auto* icon = powerSprite.get()) icon->picture = _PowerData.GetIcon(power);
  if (auto* seconds = powerTimeTxt.get()) seconds->object().SetActive(!waitsForTile);
  if (Object* hand = pill->Find("TapHint")) hand->SetActive(waitsForTile);
  Show(selectedPower, true);
}

// Rebuilds only the look and the cell interaction from tavroPower. It takes no unit, since
// SelectPower already did.
void FlipBoard::PreparePendingPower() {
  if (tavroPower == TavroPower::PlusFlip) {
    SetCellOutline(true);
  } else if (tavroPower == TavroPower::HorizontalLine) {
    SetCellGridInteraction(false);
    ToggleArrow("Horizontal", true);
  } else if (tavroPower == TavroPower::VerticalLine) {
    SetCellGridInteraction(false);
    ToggleArrow("Vertical", true);
  }
}

void FlipBoard::TogglePowerPanel(int slot, TavroPower power) {
  Handle<Object> panel = PanelAt(*this, slot);
  if (!panel) {
    engine::Log::Warning(
        fmt::format("power: no buy panel in slot {} for {}", slot, ToString(power)));
    return;
  }
  if (panel->activeSelf()) {
    panel->SetActive(false);
    TogglePowerButton(true, true, true, true);
    return;
  }
  powers::Open(*panel);
  int price = _PowerData.GetPowerPrice(power);
  // A power the catalogue gives no price (its record missing or refused) is not for sale.
  const bool forSale = _PowerData.Find(power) != nullptr;
  if (auto* details = panel->Get<PowerPurchaseDetails>()) {
    powers::SetText(details->powerPrice, std::to_string(price));
    Handle<FlipBoard> self(this);
    if (auto* buy = details->powerBuy.get()) {
      buy->interactable = forSale && PlayerData::CheckDeductCoins(price);
      buy->RemoveAllListeners();
      buy->AddListener([self, power] {
        if (self) self->PowerBuy(power);
      });
      buy->whenDimmed = [self, forSale] {
        if (self && forSale) SayNotEnoughCoins(self->engine());
      };
    }
    if (auto* ad = details->powerAd.get()) {
      ad->RemoveAllListeners();
      RewardItem reward = powers::SlotAt(slot).reward;
      ad->AddListener([self, reward] {
        if (self) self->PowerAd(reward);
      });
    }
  }
  // The same button closes the panel again.
  TogglePowerButton(slot == 0, slot == 1, slot == 2, slot == 3);
}

void FlipBoard::ClosePowerPanel(int slot) {
  powers::ClickSound();
  Handle<Object> panel = PanelAt(*this, slot);
  // A panel that is already hidden must not enable the buttons, which may be off because a power
  // is running.
  if (!Shown(panel)) return;
  panel->SetActive(false);
  TogglePowerButton(true, true, true, true);
}

void FlipBoard::CloseLinePowerOptions() {
  powers::ClickSound();
  if (!Shown(subPowerOptions)) return;
  subPowerOptions->SetActive(false);
  TogglePowerButton(true, true, true, true);
}

void FlipBoard::PowerBuy(TavroPower power) {
  int slot = powers::SlotSelling(power);
  if (slot >= 0 && !_PowerData.Find(power)) {
    // Never free: a power without a price in the catalogue cannot be bought.
    engine::Log::Warning(fmt::format("power: the catalogue has no price for {}; it is not for sale",
                                     ToString(power)));
    return;
  }
  if (slot >= 0) {
    int price = _PowerData.GetPowerPrice(power);
    if (!PlayerData::CheckDeductCoins(price)) {
      // The buy button is dimmed when the panel opens; a unit is never handed out unpaid.
      engine::Log::Warning(fmt::format("power: {} coins do not pay for {} at {}; nothing bought",
                                       PlayerData::StoredCoins(), ToString(power), price));
      Handle<Object> panel = PanelAt(*this, slot);
      auto* details = panel ? panel->Get<PowerPurchaseDetails>() : nullptr;
      if (auto* buy = details ? details->powerBuy.get() : nullptr) buy->interactable = false;
      SayNotEnoughCoins(engine());
      return;
    }
    // The coins and the unit land together: a kill or a failed write never takes one alone.
    auto purchase = PlayerData::BeginTransaction();
    PlayerData::DeductCoins(price);
    powers::SlotAt(slot).add(1);
    if (!purchase.Commit()) {
      PlayerData::ReloadBalances();
      engine::Log::Warning(
          fmt::format("power: the purchase of {} was not stored; nothing bought", ToString(power)));
    }
    WriteCount(*this, slot);
    Show(PanelAt(*this, slot), false);
  }
  CoinsChanged();
  TogglePowerButton(true, true, true, true);
}

void FlipBoard::PowerAd(RewardItem item) {
  // The payout callback carries no item, so the reward is remembered here until CollectAdReward
  // reads it.
  currentRewardID = item;
  // With no rewarded advert ready the wrapper says so on a toast and the panel stays open.
  AdManager::ShowRewardedAd(AdRewardSink());
}

RewardSink FlipBoard::AdRewardSink() {
  Handle<FlipBoard> self(this);
  // The callback tests its own handle because the board may be gone by the time the advert ends.
  return {Handle<engine::Component>(this), [self] {
            if (self) self->CollectAdReward();
          }};
}

// Goes by currentRewardID: coins pay CoinX2, a power reward adds one unit to the slot that pays
// it. A reward matching neither is logged, and the coins and buttons are still refreshed.
void FlipBoard::CollectAdReward() {
  if (currentRewardID == RewardItem::Coins) {
    // The level's coins once more, once: a second payout of the same video finds nothing.
    if (CoinX2 > 0) {
      PlayerData::AddCoins(CoinX2);
      if (SoundManager* sounds = Singleton<SoundManager>::Instance.get()) sounds->CoinSound();
    }
    CoinX2 = 0;
    ClaimCoin();
  } else if (int slot = powers::SlotPaying(currentRewardID); slot >= 0) {
    powers::SlotAt(slot).add(1);
    WriteCount(*this, slot);
    Show(PanelAt(*this, slot), false);
  } else {
    engine::Log::Warning(fmt::format("power: an advert paid out reward {}, which pays nothing",
                                     int(currentRewardID)));
  }
  CoinsChanged();
  TogglePowerButton(true, true, true, true);
}

void FlipBoard::SetPowerDetails() {
  for (int slot = 0; slot < powers::kSlots; ++slot) {
    int held = powers::Stock(slot);
    if (held < 0) {
      // Only a damaged store holds less than nothing; the count starts again from zero.
      const powers::Slot& s = powers::SlotAt(slot);
      engine::Log::Warning(fmt::format("power stock {} reads {}; it is set to 0", s.key, held));
      // Adding the negated value lands on zero: a stock of -3 gets 3 added.
      s.add(-held);
    }
    WriteCount(*this, slot);
  }
  for (const Handle<Object>& panel : PowerBuyPanels) Show(panel, false);
}
