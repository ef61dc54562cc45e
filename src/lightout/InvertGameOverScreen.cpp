// What the solved screen shows: this solve's time, the level's best, and whether a level follows.
#include "src/lightout/InvertGameOverScreen.h"

#include "src/board/BestTime.h"
#include "src/board/Timer.h"
#include "src/board/rules/LevelTexts.h"
#include "src/lightout/InvertBoard.h"
#include "src/lightout/InvertGameController.h"
#include "src/profile/PlayerData.h"
#include "src/profile/Session.h"

void InvertGameOverScreen::RemapReferences(const engine::CloneMap& map) {
  map.Remap(timeTxt);
  map.Remap(bestTimeTxt);
  map.Remap(nextButton);
  map.Remap(allDoneTxt);
  map.Remap(newBestTxt);
  map.Remap(card);
}

void InvertGameOverScreen::OnEnable() {
  int level = Session::current.currentLevelNo;
  if (auto* label = timeTxt.get()) label->text = leveltexts::ClockText(Timer::t);
  if (auto* label = bestTimeTxt.get()) {
    std::string key = keys::InvertLevelBestTime(level);
    // The solve has just been stored; a best time that cannot be read shows this one.
    label->text = leveltexts::ClockText(StoredBestTime(key).value_or(Timer::t));
  }
  bool more = true;
  bool newBest = false;
  if (InvertGameController* controller = InvertGameController::igcInstance.get()) {
    if (const InvertBoard* board = controller->Board()) {
      more = board->LevelExists(InvertBoard::kFolder, level + 1);
      newBest = board->LastResult().newBestTime;
    }
  }
  if (auto* line = newBestTxt.get()) line->SetActive(newBest);
  if (auto* next = nextButton.get()) next->SetActive(more);
  if (auto* done = allDoneTxt.get()) done->SetActive(!more);
  if (auto* animator = card.get()) animator->SetTrigger("Open");
}
