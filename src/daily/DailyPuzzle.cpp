// The day's puzzle on the main menu.
#include "src/daily/DailyPuzzle.h"

#include <fmt/format.h>

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "src/board/BestTime.h"
#include "src/board/LevelRecord.h"
#include "src/board/SharedBoard.h"
#include "src/board/rules/LevelTexts.h"
#include "src/daily/rules/DailyBoards.h"
#include "src/dailyreward/rules/DailyStreak.h"
#include "src/localisation/ApplicationLanguage.h"
#include "src/localisation/rules/TextFill.h"
#include "src/profile/Keys.h"
#include "src/services/SoundManager.h"

namespace {

// Keeps the menu's two daily boards in step with the local date. Enabling the component or tapping
// a board runs Refresh, while Update runs it only once the day has changed. Refresh makes new
// board codes when the day differs, but reads the streak and best times from the store on every
// call. The open buttons pass on the codes it leaves behind.
void SetText(const engine::Handle<engine::Label>& label, const std::string& text) {
  if (auto* l = label.get()) l->text = text;
}

// The best time of a board, or a dash before its first solve.
std::string BestTimeOf(const std::string& code) {
  const std::optional<float> best = StoredBestTime(keys::SharedBoardBestTime(code));
  return best ? leveltexts::ClockText(*best) : std::string("\u2013");
}

}  // namespace

void DailyPuzzle::OnEnable() {
  Refresh();
}

void DailyPuzzle::Update() {
  if (TodayOf(engine()) != day_) Refresh();
  engine().WakeWithin(SecondsToNextDay());
}

double DailyPuzzle::SecondsToNextDay() const {
  constexpr long long kDayMs = 24 * 60 * 60 * 1000;
  const engine::LocalDateTime now = engine().LocalNow();
  // Adding the zone offset first makes whole days in this count end at local midnight rather than
  // UTC midnight.
  const long long local = std::chrono::duration_cast<std::chrono::milliseconds>(
                              (now.utc + now.offset).time_since_epoch())
                              .count();
  // The second remainder keeps the result within 0 to kDayMs - 1 even before 1970: -1 becomes
  // 86399999, leaving 0.001 seconds. At midnight exactly the answer is a full 86400 seconds, never
  // 0.
  const long long intoDay = ((local % kDayMs) + kDayMs) % kDayMs;
  return double(kDayMs - intoDay) / 1000.0;
}

void DailyPuzzle::Refresh() {
  const long long today = TodayOf(engine());
  // Day 0 is a real day as well as the starting value of day_, so the empty code is what marks the
  // first run.
  if (today != day_ || pictureCode_.empty()) {
    const daily::DailyBoards boards = daily::BoardsOfDay(today);
    day_ = today;
    pictureCode_ = boardcode::Encode(boards.picture);
    lightOutCode_ = boardcode::Encode(boards.lightOut);
    engine::Log::Info(fmt::format(
        "daily puzzle of {}: picture {} x {} {}, light out {} x {} {} in {} presses at fewest",
        dailyreward::DayText(today), boards.picture.rows, boards.picture.cols, pictureCode_,
        boards.lightOut.rows, boards.lightOut.cols, lightOutCode_, boards.lightOutFewest));
  }
  // Outside the day check, because a solve can change the streak and times within the same day.
  const int streak = dailyreward::ShownStreak(StoredDailyStreak(), today);
  SetText(streakTxt,
          textfill::FillIn(ApplicationLanguage::Text_label_dailyStreak, std::to_string(streak)));
  SetText(pictureTimeTxt, BestTimeOf(pictureCode_));
  SetText(lightOutTimeTxt, BestTimeOf(lightOutCode_));
}

void DailyPuzzle::Open(const std::string& code) {
  if (auto* s = Singleton<SoundManager>::Instance.get()) s->ClickSound();
  // The day may have turned while the menu stood open: the boards are the day's of this moment.
  Refresh();
  // The code parameter refers to the member string itself, so it already holds the new day's code
  // if Refresh replaced it. Taken by value, it would open the old board under the new date.
  OpenBoardCode(engine(), code, dailyreward::DayText(day_));
}

void DailyPuzzle::OpenPicture() {
  Open(pictureCode_);
}

void DailyPuzzle::OpenLightOut() {
  Open(lightOutCode_);
}
