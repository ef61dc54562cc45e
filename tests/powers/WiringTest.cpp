// Every reference the real layouts must fill is set: a handle the layout forgets reads as none and
// the screen it belongs to silently does nothing.
#include <string>
#include <utility>
#include <vector>

#include "src/lightout/InvertBoard.h"
#include "src/lightout/InvertGameController.h"
#include "src/screens/GameController.h"
#include "src/screens/InvitationCard.h"
#include "tests/powers/PowerScene.h"

using namespace powertest;

namespace {

using Wire = std::pair<std::string, bool>;

// Takes name and state pairs and uses EXPECT, not ASSERT, so one run names all the handles in the
// list that are missing. The callers turn each handle into a bool while building the list, so
// whatever they read it from must exist by then.
void ExpectAllSet(const std::vector<Wire>& wires) {
  for (const auto& [name, set] : wires) EXPECT_TRUE(set) << name << " is not set by the layout";
}

// There is no Play here: the fixture already has the main menu loaded when a test begins.
TEST_F(PowerTest, TheMainMenuLayoutFillsItsController) {
  const GameController* c = GameController::gcInstance.get();
  // Ends the test here if there is no controller, since the list below reads through the pointer.
  ASSERT_NE(c, nullptr);
  ExpectAllSet({{"mainCanvas", bool(c->mainCanvas)},
                {"mainPanel", bool(c->mainPanel)},
                {"colorFlipPanel", bool(c->colorFlipPanel)},
                {"coinTxt", bool(c->coinTxt)},
                {"_LabelColorFlip", bool(c->_LabelColorFlip)},
                {"_LabelLightOut", bool(c->_LabelLightOut)},
                {"_LabelNormal", bool(c->_LabelNormal)},
                {"_LabelPatterns", bool(c->_LabelPatterns)}});
  const auto* canvas = engine_->FindObject("InvitationCanvas");
  // Either a missing canvas or a canvas without the card gives a null here, so both end in the
  // assertion below and not in a crash.
  const InvitationCard* card = canvas ? canvas->Get<InvitationCard>() : nullptr;
  ASSERT_NE(card, nullptr);
  ExpectAllSet(
      {{"invitation panel", bool(card->panel)}, {"invitation menuFree", bool(card->menuFree)}});
}

// Collects the handles of the controller, board, rate prompt and timer in one list and checks it
// at the end. The assertions on the way return at once, so a missing controller or rate prompt is
// reported without the list.
TEST_F(PowerTest, TheColourFlipLayoutFillsItsControllerBoardTimerAndRatePrompt) {
  Play("ColorFlip", 4);
  const FlipGameController* c = FlipGameController::fgcInstance.get();
  ASSERT_NE(c, nullptr);
  std::vector<Wire> wires = {{"playingCanvas", bool(c->playingCanvas)},
                             {"playingSceenObjs", bool(c->playingSceenObjs)},
                             {"normalListCanvas", bool(c->normalListCanvas)},
                             {"patternListCanvas", bool(c->patternListCanvas)},
                             {"gameOverCanvas", bool(c->gameOverCanvas)},
                             {"colorFlipGameOver", bool(c->colorFlipGameOver)},
                             {"patternFlipGameOver", bool(c->patternFlipGameOver)},
                             {"settingCanvas", bool(c->settingCanvas)},
                             {"timerTxt", bool(c->timerTxt)},
                             {"coinTxt", bool(c->coinTxt)},
                             {"_LabelLevels", bool(c->_LabelLevels)},
                             {"_LabelGridLevels", bool(c->_LabelGridLevels)},
                             {"settingPanel", bool(c->settingPanel)}};
  // The index goes into the name, so that a failure tells which of the best time labels was left
  // out.
  for (size_t i = 0; i < c->BestTimerTxt.size(); ++i) {
    wires.push_back({"BestTimerTxt[" + std::to_string(i) + "]", bool(c->BestTimerTxt[i])});
  }
  const FlipBoard* b = board;
  // The board holds its own set of screen handles next to the controller's, so both sides have to
  // be checked.
  const FlipBoard::Screens& s = b->screens;
  // Where == is used, being set is not enough: the board must point at the same object as the
  // controller, or it would switch a canvas or write a time the player is not looking at. Two
  // empty handles would also compare equal, but the controller's own entries above report that
  // case.
  wires.insert(wires.end(),
               {{"board.screens.playingCanvas", s.playingCanvas == c->playingCanvas},
                {"board.screens.gameOverCanvas", s.gameOverCanvas == c->gameOverCanvas},
                {"board.screens.colorFlipGameOver", bool(s.colorFlipGameOver)},
                {"board.screens.patternFlipGameOver", bool(s.patternFlipGameOver)},
                {"board.screens.timerTxt", s.timerTxt == c->timerTxt},
                {"board.onCoinsChanged", bool(b->onCoinsChanged)},
                {"board._LabelGoal", bool(b->_LabelGoal)},
                {"board.targetcolor", bool(b->targetcolor)},
                {"board.targetPattern", bool(b->targetPattern)},
                {"board.levelText", bool(b->levelText)},
                {"board.starLimits", bool(b->starLimits)},
                {"board.threeStarTxt", bool(b->threeStarTxt)},
                {"board.twoStarTxt", bool(b->twoStarTxt)},
                {"board.zoomHint", bool(b->zoomHint)},
                {"board.clockHand", bool(b->clockHand)},
                {"board.ClaimCoinScreen", bool(b->ClaimCoinScreen)},
                {"board.coinText", bool(b->coinText)},
                {"board.claimAd", bool(b->claimAd)},
                {"board.star_1", bool(b->star_1)},
                {"board.star_2", bool(b->star_2)},
                {"board.star_3", bool(b->star_3)},
                {"board.colorTimeTxt", bool(b->colorTimeTxt)},
                {"board.patternTimeTxt", bool(b->patternTimeTxt)},
                {"board.cellObject", bool(b->cellObject)},
                {"board.powerCellPrefab", bool(b->powerCellPrefab)}});
  const RateManager* rate = RateManager::Instance.get();
  ASSERT_NE(rate, nullptr);
  // The rate prompt needs its two clock actions as well as its box: one to hold the clock and one
  // to let it go on. The timer is reached through its static handle and is checked by that alone.
  wires.insert(wires.end(), {{"rate.rateBox", bool(rate->rateBox)},
                             {"rate.holdClock", bool(rate->holdClock)},
                             {"rate.resumeClock", bool(rate->resumeClock)},
                             {"Timer", bool(Timer::timerIns)}});
  ExpectAllSet(wires);
}

// The light-out scene has its own controller, and its board is reached through that controller,
// not through a static handle. That is why the two assertions come in this order.
TEST_F(PowerTest, TheLightOutLayoutFillsItsControllerAndConnectsItsBoard) {
  // Set before the load, so that the folder name is in place by the time the scene's objects
  // start.
  Session::current.folderName = "Invert";
  engine_->LoadSceneNow("Invert");
  // One frame lets the objects of the new scene start before their handles are read.
  Frames(1);
  const InvertGameController* c = InvertGameController::igcInstance.get();
  ASSERT_NE(c, nullptr);
  const InvertBoard* b = c->Board();
  ASSERT_NE(b, nullptr);
  // Besides the layout's handles this checks the connections between the two objects: the board
  // must write to the controller's own timer text, and its four hooks must be filled, since
  // through them the board reports that it has started, is solved or cannot start.
  ExpectAllSet({{"playingCanvas", bool(c->playingCanvas)},
                {"playingSceenObjs", bool(c->playingSceenObjs)},
                {"listCanvas", bool(c->listCanvas)},
                {"gameOverCanvas", bool(c->gameOverCanvas)},
                {"timerTxt", bool(c->timerTxt)},
                {"coinTxt", bool(c->coinTxt)},
                {"_LabelLevels", bool(c->_LabelLevels)},
                {"levelTxt", bool(c->levelTxt)},
                {"clockHand", bool(c->clockHand)},
                {"board.cellPrefab", bool(b->cellPrefab)},
                {"board.gridPosition", bool(b->gridPosition)},
                {"board.sprite1", bool(b->sprite1)},
                {"board.sprite2", bool(b->sprite2)},
                {"board.timerTxt", b->timerTxt == c->timerTxt},
                {"board.hooks.showPlaying", bool(b->hooks.showPlaying)},
                {"board.hooks.started", bool(b->hooks.started)},
                {"board.hooks.solved", bool(b->hooks.solved)},
                {"board.hooks.cannotStart", bool(b->hooks.cannotStart)}});
}

}  // namespace
