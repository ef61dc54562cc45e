// Selecting a power from the power bar, its count and the buttons' flags, the buy panels, buying
// with coins and with an advert, and the counts written at a level start.
#include <fmt/format.h>
#include <sqlite3.h>

#include "src/localisation/ApplicationLanguage.h"
#include "tests/powers/PowerScene.h"

using namespace powertest;

namespace {

using Flags = std::vector<bool>;
// One flag for each power button, in slot order 0 to 3. ButtonFlags() is compared with a whole
// list, so one wrong button is enough to fail a check.
const Flags kAllOn{true, true, true, true};
const Flags kAllOff{false, false, false, false};

// A button's slot, the power it selects and the key its stock is stored under. The key is held by
// address because this table is filled during static initialisation, when a string defined in
// another source file may not be constructed yet; the tests read through the pointer later, when
// it is.
struct Slotted {
  int slot;
  TavroPower power;
  const std::string* key;
};
// Slot 2, the direction power, has no row here; its button is tested further down with an empty
// stock.
const Slotted kSlotted[] = {
    {0, TavroPower::DragNextFlip, &PlayerData::KeyDragNextPower},
    {1, TavroPower::DragTargetFlip, &PlayerData::KeyDragTargetPower},
    {3, TavroPower::MagicalTile, &PlayerData::KeyMagicalTilePower},
};

// Reads the stored balance, not the field PlayerData::coins, so a change that stayed in memory
// would show up as a failure. The default of -1 tells a missing key from a balance of 0.
int Coins() {
  return PlayerData::LoadPref(PlayerData::KeyCoins, -1);
}

}  // namespace

// Fixes the order of the bar: slot 0 is DragNextFlip, 1 DragTargetFlip, 2 DirectionFlip and 3
// MagicalTile. The other tests build object names such as PowerButton3 on this order.
TEST_F(PowerTest, TheMainMenuSeedsTheStockThatTheBarShows) {
  Play("ColorFlip", 4);
  EXPECT_EQ(Count(0), std::to_string(board->_PowerData.GetPowerNo(TavroPower::DragNextFlip)));
  EXPECT_EQ(Count(1), std::to_string(board->_PowerData.GetPowerNo(TavroPower::DragTargetFlip)));
  EXPECT_EQ(Count(2), std::to_string(board->_PowerData.GetPowerNo(TavroPower::DirectionFlip)));
  EXPECT_EQ(Count(3), std::to_string(board->_PowerData.GetPowerNo(TavroPower::MagicalTile)));
  EXPECT_EQ(ButtonFlags(), kAllOn);
  for (int slot = 0; slot < 4; ++slot) EXPECT_FALSE(PanelShown(slot));
}

TEST_F(PowerTest, EachButtonSpendsAUnitAndSelectsItsPower) {
  for (const Slotted& s : kSlotted) {
    // The stock is written before Play so that the level start picks it up. Starting from 2 keeps
    // the button in its selecting role and leaves 1 afterwards, so spending none or both units
    // would fail.
    PlayerData::SavePref(*s.key, 2);
    Play("ColorFlip", 4);
    // Counted after Play, so that clicks heard on the way into the level do not matter; the tap
    // itself must add exactly one.
    int clicks = Played("Audio/Click");
    TapObject("PowerButton" + std::to_string(s.slot));
    EXPECT_EQ(Played("Audio/Click"), clicks + 1) << ToString(s.power);
    EXPECT_EQ(FlipBoard::tavroPower, s.power);
    EXPECT_EQ(PlayerData::LoadPref(*s.key, -1), 1) << ToString(s.power);
    EXPECT_EQ(Count(s.slot), "1");
    EXPECT_EQ(ButtonFlags(), kAllOff) << "nothing may replace a running or waiting power";
    EXPECT_FALSE(PanelShown(s.slot));
    // The magic tile has no countdown, so its time text must be hidden while the two brushes show
    // theirs.
    bool drag = s.power != TavroPower::MagicalTile;
    // A brush shows its countdown; a magic tile waits for its tile with the tapping hand.
    EXPECT_TRUE(board->selectedPower->activeSelf()) << ToString(s.power);
    EXPECT_EQ(board->powerSprite->picture, board->_PowerData.GetIcon(s.power));
    EXPECT_EQ(board->powerTimeTxt->object().activeSelf(), drag) << ToString(s.power);
    if (drag) {
      // Read before a second of the countdown has passed, so the text still shows the full time.
      EXPECT_EQ(board->powerTimeTxt->text,
                fmt::format("{}s", board->_PowerData.GetPowerTime(s.power)));
    }
    // Back to the menu: a countdown ends there.
    engine_->LoadSceneNow("Main");
    // The power and the timer handle are static and outlive a turn of this loop, so a timer still
    // reachable is stopped before the next power is tried. The handle may be empty once the menu
    // is loaded, hence the check.
    if (Timer* timer = Timer::timerIns.get()) timer->StopCountDownTimer();
    Frames(1);
  }
}

// Follows one button through both of its roles: with a unit in stock a tap selects the power, with
// none it opens the buy panel.
TEST_F(PowerTest, AStockOfOneIsSpentAndThenTheButtonOpensTheBuyPanel) {
  PlayerData::SavePref(PlayerData::KeyMagicalTilePower, 1);
  Play("ColorFlip", 4);
  TapObject("PowerButton3");
  EXPECT_EQ(Count(3), "0");
  TapWorld(Tile(1, 1)->object());  // the magic tile is used up
  EXPECT_EQ(FlipBoard::tavroPower, TavroPower::Default);
  // The buttons were off while the magic tile waited; using it up must free them, or the next tap
  // could not reach the panel.
  EXPECT_EQ(ButtonFlags(), kAllOn);

  // The stock is now 0, so the same tap must leave the power at Default and show the panel
  // instead.
  TapObject("PowerButton3");
  ASSERT_TRUE(PanelShown(3));
  EXPECT_EQ(FlipBoard::tavroPower, TavroPower::Default);
  int price = board->_PowerData.GetPowerPrice(TavroPower::MagicalTile);
  EXPECT_EQ(Panel(3).powerPrice->text, std::to_string(price));
  EXPECT_TRUE(Panel(3).powerBuy->interactable);
  EXPECT_EQ(ButtonFlags(), (Flags{false, false, false, true})) << "the same button closes it";

  // The button closes it again; nothing is bought.
  board->SelectPower(int(TavroPower::MagicalTile));
  EXPECT_FALSE(PanelShown(3));
  EXPECT_EQ(ButtonFlags(), kAllOn);
  EXPECT_EQ(Coins(), 1000);
  EXPECT_EQ(PlayerData::LoadPref(PlayerData::KeyMagicalTilePower, -1), 0);
}

// The boundary where the balance equals the price: the purchase must go through and end at 0. The
// test with a balance of price - 1 covers the other side.
TEST_F(PowerTest, BuyingWithAnExactBalanceLeavesNoCoins) {
  PlayerData::SavePref(PlayerData::KeyDragTargetPower, 0);
  Play("ColorFlip", 4);
  int price = board->_PowerData.GetPowerPrice(TavroPower::DragTargetFlip);
  // With a price of 0 the balance would be 0 before and after, and the coin checks below would
  // prove nothing.
  ASSERT_GT(price, 0);
  // Written after Play, because the price is read from the loaded board, and before the tap, so
  // that the panel opens on this balance.
  PlayerData::SavePref(PlayerData::KeyCoins, price);
  TapObject("PowerButton1");
  ASSERT_TRUE(PanelShown(1));
  ASSERT_TRUE(Panel(1).powerBuy->interactable);
  TapObject("BuyPanel1/Card/BuyButton");
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(PlayerData::LoadPref(PlayerData::KeyDragTargetPower, -1), 1);
  EXPECT_EQ(Count(1), "1");
  EXPECT_FALSE(PanelShown(1));
  // The label in the coin pill must follow the purchase at once, without a new level start.
  EXPECT_EQ(Find("PlayingCanvas/CoinPill/CoinText")->Get<engine::Label>()->text, "0");
  EXPECT_EQ(ButtonFlags(), kAllOn);
  EXPECT_EQ(FlipBoard::tavroPower, TavroPower::Default) << "buying selects nothing";
}

TEST_F(PowerTest, APurchaseWhoseUnitIsNotStoredTakesNoCoins) {
  // Storing the 0 also makes sure the key has a row. The trigger below refuses updates, so the
  // later write of the unit has to be a change to an existing row to meet it.
  PlayerData::SavePref(PlayerData::KeyDragTargetPower, 0);
  PlayerData::SavePref(PlayerData::KeyCoins, 900);
  Play("ColorFlip", 4);
  // The unit's write fails after the coins' write went through.
  sqlite3* db = nullptr;
  // A second connection to the same database file. The trigger becomes part of the database
  // itself, so it still applies to the game's own connection after this one is closed.
  ASSERT_EQ(sqlite3_open(PlayerData::store->Path().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TRIGGER refuse BEFORE UPDATE ON prefs WHEN NEW.key = "
                         "'DragTargetPower' BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  TapObject("PowerButton1");
  ASSERT_TRUE(PanelShown(1));
  engine::Log::ClearRecent();
  TapObject("BuyPanel1/Card/BuyButton");
  EXPECT_TRUE(engine::Log::Contains("was not stored; nothing bought"));
  // The stored balance, the field and the label must all read 900 again: the coins already written
  // off have to come back when the unit cannot be stored.
  EXPECT_EQ(Coins(), 900);
  EXPECT_EQ(PlayerData::coins, 900);
  EXPECT_EQ(PlayerData::LoadPref(PlayerData::KeyDragTargetPower, -1), 0);
  EXPECT_EQ(Count(1), "0");
  EXPECT_EQ(Find("PlayingCanvas/CoinPill/CoinText")->Get<engine::Label>()->text, "900");
}

TEST_F(PowerTest, AShortBalanceDimsTheBuyButtonAndNeverHandsOutAUnit) {
  PlayerData::SavePref(PlayerData::KeyDragNextPower, 0);
  Play("ColorFlip", 4);
  int price = board->_PowerData.GetPowerPrice(TavroPower::DragNextFlip);
  // One coin short of the price, the closest balance that must still be refused.
  PlayerData::SavePref(PlayerData::KeyCoins, price - 1);
  TapObject("PowerButton0");
  ASSERT_TRUE(PanelShown(0));
  EXPECT_FALSE(Panel(0).powerBuy->interactable);
  // Paying by advert needs no coins, so that button stays usable.
  EXPECT_TRUE(Panel(0).powerAd->interactable);
  TapObject("BuyPanel0/Card/BuyButton");  // dimmed: it only says why
  EXPECT_TRUE(PanelShown(0));
  EXPECT_EQ(Coins(), price - 1);
  EXPECT_EQ(PlayerData::LoadPref(PlayerData::KeyDragNextPower, -1), 0);
  EXPECT_EQ(ToastShown(), ApplicationLanguage::Text_label_notEnoughCoins);
  // The first toast has to be gone before the direct call below, or the last check could pass on
  // the old one.
  Seconds(3);
  EXPECT_EQ(ToastShown(), "") << "the toast goes by itself";
  // Called all the same: the unit is not given away, and the player is told.
  engine::Log::ClearRecent();
  // Goes past the dimmed button, so this shows that PowerBuy checks the balance itself and does
  // not rely on the button's state.
  board->PowerBuy(TavroPower::DragNextFlip);
  EXPECT_EQ(PlayerData::LoadPref(PlayerData::KeyDragNextPower, -1), 0);
  EXPECT_EQ(Coins(), price - 1);
  EXPECT_TRUE(PanelShown(0));
  EXPECT_TRUE(engine::Log::Contains("nothing bought"));
  EXPECT_EQ(ToastShown(), ApplicationLanguage::Text_label_notEnoughCoins);
}

// Guards against a buy action being added again at each opening. The panel is opened four times
// before the purchase, so piled-up actions would take several prices and hand out several units
// for one tap.
TEST_F(PowerTest, APanelOpenedAgainAndAgainBuysOneUnitPerTap) {
  PlayerData::SavePref(PlayerData::KeyMagicalTilePower, 0);
  Play("ColorFlip", 4);
  for (int i = 0; i < 3; ++i) {
    // The first tap opens the panel and the second closes it, so each round ends with it shut and
    // the seventh tap, after the loop, opens it.
    TapObject("PowerButton3");
    TapObject("PowerButton3");
  }
  TapObject("PowerButton3");
  TapObject("BuyPanel3/Card/BuyButton");
  int price = board->_PowerData.GetPowerPrice(TavroPower::MagicalTile);
  EXPECT_EQ(Coins(), 1000 - price);
  EXPECT_EQ(PlayerData::LoadPref(PlayerData::KeyMagicalTilePower, -1), 1);
}

TEST_F(PowerTest, TheCloseButtonOfAPanelWorksAlsoOverASolvedBoard) {
  PlayerData::SavePref(PlayerData::KeyDirectionPower, 0);
  Play("ColorFlip", 4);
  TapObject("PowerButton2");
  ASSERT_TRUE(PanelShown(2)) << "no direction unit: slot 2 offers one";
  // With no unit to spend, the button must offer the panel and not the direction choices.
  EXPECT_FALSE(board->subPowerOptions->activeSelf());
  EXPECT_EQ(Panel(2).powerPrice->text,
            std::to_string(board->_PowerData.GetPowerPrice(TavroPower::DirectionFlip)));
  EXPECT_EQ(ButtonFlags(), (Flags{false, false, true, false}));
  // Set by hand while the panel is open, to get a solved board with a panel still over it. The two
  // calls below must then do nothing, while the close button must go on working, or the player
  // would be stuck behind the panel.
  board->isGameOver = true;
  int clicks = Played("Audio/Click");
  board->SelectPower(int(TavroPower::DragNextFlip));
  board->LinePowerOptionsSet();
  EXPECT_EQ(Played("Audio/Click"), clicks) << "a solved board's power buttons are silent";
  EXPECT_TRUE(PanelShown(2));
  TapObject("BuyPanel2/Card/CloseButton");
  EXPECT_FALSE(PanelShown(2));
  EXPECT_EQ(ButtonFlags(), kAllOn);
}

TEST_F(PowerTest, AnAdvertPaysOneUnitAndClosesItsPanel) {
  const std::pair<int, RewardItem> cases[] = {{0, RewardItem::DragNextFlip},
                                              {1, RewardItem::DragTargetFlip},
                                              {2, RewardItem::DirectionFlip},
                                              {3, RewardItem::MagicalTile}};
  // In slot order, because the loop below uses the slot number as the index into this array.
  const std::string* keys[] = {&PlayerData::KeyDragNextPower, &PlayerData::KeyDragTargetPower,
                               &PlayerData::KeyDirectionPower, &PlayerData::KeyMagicalTilePower};
  for (const std::string* key : keys) PlayerData::SavePref(*key, 0);
  Play("ColorFlip", 4);
  // Looked up once and kept, as the same level stays loaded for the whole test.
  engine::Label* coinLabel = Find("PlayingCanvas/CoinPill/CoinText")->Get<engine::Label>();
  for (const auto& [slot, reward] : cases) {
    SCOPED_TRACE(ToString(reward));
    TapObject("PowerButton" + std::to_string(slot));
    ASSERT_TRUE(PanelShown(slot));
    TapObject("BuyPanel" + std::to_string(slot) + "/Card/AdButton");
    // No advert is ready: a toast says so, nothing else follows and the panel stays open.
    EXPECT_EQ(ToastShown(), ApplicationLanguage::Text_label_noVideo);
    // The tap notes which reward is due even though no advert is shown. CollectAdReward takes no
    // argument and pays by this value.
    EXPECT_EQ(board->currentRewardID, reward);
    EXPECT_TRUE(PanelShown(slot));
    EXPECT_EQ(PlayerData::LoadPref(*keys[slot], -1), 0);

    // The advert wrapper reports the payout.
    coinLabel->text = "stale";
    // The balance is 1000 before and after, so the label alone could not show a refresh; the text
    // put there above makes the return of 1000 proof that it was rewritten.
    board->CollectAdReward();
    EXPECT_EQ(PlayerData::LoadPref(*keys[slot], -1), 1);
    EXPECT_EQ(Count(slot), "1");
    EXPECT_FALSE(PanelShown(slot));
    EXPECT_EQ(Coins(), 1000) << "a unit won by an advert costs nothing";
    EXPECT_EQ(coinLabel->text, "1000");
    EXPECT_EQ(ButtonFlags(), kAllOn);
  }
  // The doubled level reward.
  board->currentRewardID = RewardItem::Coins;
  // The claim adds CoinX2 to the balance: 1000 + 50 = 1050.
  board->CoinX2 = 50;
  board->ClaimCoinScreen->SetActive(true);
  // Switched off by hand, so that finding them on afterwards shows that collecting the reward did
  // it.
  for (auto& b : board->powerBtns) b->interactable = false;
  board->CollectAdReward();
  EXPECT_EQ(Coins(), 1050);
  EXPECT_EQ(coinLabel->text, "1050");
  EXPECT_FALSE(board->ClaimCoinScreen->activeSelf());
  EXPECT_EQ(ButtonFlags(), kAllOn);
}

TEST_F(PowerTest, ALevelStartWritesTheCountsAndClosesThePanelsButKeepsThePower) {
  PlayerData::SavePref(PlayerData::KeyDragNextPower, 0);
  Play("ColorFlip", 4);
  TapObject("PowerButton0");
  ASSERT_TRUE(PanelShown(0));
  // Set directly, without a tap, so that the start below meets a power in force together with an
  // open panel. The value is static, so it would survive unless the start cleared it.
  FlipBoard::tavroPower = TavroPower::MagicalTile;
  PlayerData::SavePref(PlayerData::KeyDragNextPower, 5);    // written by another screen
  PlayerData::SavePref(PlayerData::KeyDirectionPower, -4);  // only a damaged store says this
  Start("ColorFlip", 5);
  EXPECT_FALSE(PanelShown(0));
  EXPECT_EQ(Count(0), "5");
  EXPECT_EQ(Count(2), "0");
  // The bad stock is repaired in the store as well as on the label; the default of -1 rules out
  // that the key was just deleted.
  EXPECT_EQ(PlayerData::LoadPref(PlayerData::KeyDirectionPower, -1), 0);
  EXPECT_TRUE(engine::Log::Contains("power stock DirectionPower reads -4"));
  EXPECT_EQ(FlipBoard::tavroPower, TavroPower::MagicalTile);
}

// A power the catalogue has no record for (missing, or refused for a bad price) has no price: it
// is not for sale, never free. A unit already held still works, its brush lasting one second.
TEST_F(PowerTest, APowerWithoutACatalogueRecordIsNotForSaleAndItsBrushLastsOneSecond) {
  PlayerData::SavePref(PlayerData::KeyDragNextPower, 0);
  PlayerData::SavePref(PlayerData::KeyCoins, 500);
  Play("ColorFlip", 4);
  // Replaced after Play, since loading the level brings in a catalogue of its own. The list is
  // empty, so a lookup of any power finds no record.
  board->_PowerData = PowerData::Parse("{\"powers\": []}", nullptr);
  TapObject("PowerButton0");
  ASSERT_TRUE(PanelShown(0));
  EXPECT_FALSE(Panel(0).powerBuy->interactable);
  engine::Log::ClearRecent();
  board->PowerBuy(TavroPower::DragNextFlip);  // as a tap that reached it anyway would
  EXPECT_EQ(Coins(), 500);
  EXPECT_EQ(Count(0), "0");
  EXPECT_EQ(PlayerData::LoadPref(PlayerData::KeyDragNextPower, -1), 0);
  EXPECT_TRUE(engine::Log::Contains("the catalogue has no price for DragNextFlip"));
  TapObject("PowerButton0");  // closes the panel
  // The unit goes straight into the store, so SetPowerDetails is called to bring the board up to
  // date before the tap.
  PlayerData::SavePref(PlayerData::KeyDragNextPower, 1);
  board->SetPowerDetails();
  TapObject("PowerButton0");
  // Without a record the time is 0. A countdown of n seconds runs for n + 1, so this brush lasts
  // one second: still selected at 0.5 s, over at 1.5 s.
  EXPECT_EQ(board->powerTimeTxt->text, "0s");
  EXPECT_EQ(board->powerSprite->picture, nullptr);
  Seconds(0.5f);
  EXPECT_EQ(FlipBoard::tavroPower, TavroPower::DragNextFlip);
  Seconds(1);
  EXPECT_EQ(FlipBoard::tavroPower, TavroPower::Default);
  EXPECT_EQ(ButtonFlags(), kAllOn);
}
