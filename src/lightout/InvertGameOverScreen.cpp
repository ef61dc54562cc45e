// What the solved screen shows: this solve's time, the level's best, and whether a level follows.
#include "src/lightout/InvertGameOverScreen.h"

#include "src/board/BestTime.h"
#include "src/board/SharedBoard.h"
#include "src/board/Timer.h"
#include "src/board/rules/LevelTexts.h"
#include "src/lightout/InvertBoard.h"
#include "src/lightout/InvertGameController.h"
#include "src/localisation/ApplicationLanguage.h"
#include "src/localisation/rules/TextFill.h"
#include "src/profile/PlayerData.h"
#include "src/profile/Session.h"

void InvertGameOverScreen::RemapReferences(const engine::CloneMap& map) {
  map.Remap(timeTxt);
  map.Remap(bestTimeTxt);
  map.Remap(nextButton);
  map.Remap(allDoneTxt);
  map.Remap(newBestTxt);
  map.Remap(sharedNote);
  map.Remap(pressesTxt);
  map.Remap(hintTxt);
  map.Remap(card);
}

void InvertGameOverScreen::OnEnable() {
  int level = Session::current.currentLevelNo;
  const InvertGameController* controller = InvertGameController::igcInstance.get();
  const InvertBoard* board = controller ? controller->Board() : nullptr;
  const bool shared = board && board->PlaysSharedBoard();
  if (auto* label = timeTxt.get()) label->text = leveltexts::ClockText(Timer::t);
  if (auto* label = bestTimeTxt.get()) {
    std::string key =
        shared ? keys::SharedBoardBestTime(board->SharedCode()) : keys::InvertLevelBestTime(level);
    // The solve has just been stored; a best time that cannot be read shows this one.
    label->text = leveltexts::ClockText(StoredBestTime(key).value_or(Timer::t));
  }
  bool more = true;
  bool newBest = false;
  if (board) {
    more = board->LevelExists(InvertBoard::kFolder, level + 1);
    newBest = board->LastResult().newBestTime;
  }
  if (auto* label = pressesTxt.get()) {
    int presses = board ? board->Presses() : 0;
    int fewest = board ? board->FewestFromStart() : 0;
    // A level the solver could not read has no fewest to show.
    label->text = fewest > 0
                      ? textfill::FillIn(ApplicationLanguage::Text_label_pressesFewest,
                                         {std::to_string(presses), std::to_string(fewest)})
                      : ApplicationLanguage::Text_label_presses + " " + std::to_string(presses);
  }
  if (auto* line = hintTxt.get()) line->SetActive(board && board->UsedHint());
  if (auto* line = newBestTxt.get()) line->SetActive(newBest);
  // A board from a code has no next level: the card says what it paid in its place.
  if (auto* next = nextButton.get()) next->SetActive(more && !shared);
  if (auto* done = allDoneTxt.get()) done->SetActive(!more && !shared);
  if (auto* note = sharedNote.get()) {
    note->object().SetActive(shared);
    if (shared) note->text = SharedResultNote(PlaysDailyPuzzle(), board->LastDailySolve());
  }
  if (auto* animator = card.get()) animator->SetTrigger("Open");
}
