// One place that knows every class-wide value: a new one is added here too.
#include "src/layout/ClassWide.h"

#include "engine/services/StringTables.h"
#include "src/ads/AdManager.h"
#include "src/ads/StoreManager.h"
#include "src/board/FlipBoard.h"
#include "src/board/Timer.h"
#include "src/dailyreward/DailyRewardController.h"
#include "src/lightout/InvertGameController.h"
#include "src/localisation/ApplicationLanguage.h"
#include "src/profile/PlayerData.h"
#include "src/profile/Session.h"
#include "src/screens/FlipGameController.h"
#include "src/screens/GameController.h"
#include "src/screens/RadialMenuController.h"
#include "src/screens/ScrollRectSnap.h"
#include "src/services/ActionEventDispatcher.h"
#include "src/services/ApplicationManager.h"
#include "src/services/RateManager.h"
#include "src/services/SoundManager.h"
#include "src/tools/LevelEditorController.h"

namespace layout {

// Puts the static values and shared instances listed here back to a starting state, so that games
// built one after another in the same process don't inherit each other's profile, selection or
// references. Plain values are assigned, self references are cleared with Reset, and services go
// through ResetInstance.
void ResetClassWideValues() {
  PlayerData::ResetMemory();
  // Replacing the whole session means that a field added to Session later returns to its default
  // without another line here.
  Session::current = Session{};
  Timer::t = 0;
  Timer::timerIns.Reset();
  FlipBoard::flipboardInstance.Reset();
  FlipBoard::tavroPower = TavroPower::Default;
  FlipGameController::fgcInstance.Reset();
  InvertGameController::igcInstance.Reset();
  GameController::gcInstance.Reset();
  ScrollRectSnap::totalLevel = 0;
  RadialMenuController::instance.Reset();
  Singleton<ApplicationLanguage>::ResetInstance();
  Singleton<SoundManager>::ResetInstance();
  Singleton<ActionEventDispatcher>::ResetInstance();
  Singleton<RateManager>::ResetInstance();
  Singleton<AdManager>::ResetInstance();
  StoreManager::instance.Reset();
  Singleton<ApplicationManager>::ResetInstance();
  engine::LocalisationService::ResetInstance();
  // The texts have a static reset of their own, called in addition to dropping the
  // ApplicationLanguage instance above.
  ApplicationLanguage::ResetTexts();
  DailyRewardController::ResetInstance();
  LevelEditorController::levelname.clear();
}

}  // namespace layout
