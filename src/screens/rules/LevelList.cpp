// A level list button from its stored progress.
#include "src/screens/rules/LevelList.h"

#include <algorithm>

#include "src/board/rules/LevelTexts.h"
#include "src/localisation/rules/TextFill.h"

namespace levellist {

Entry EntryFor(int level, const std::string& levelWord, const Stored& stored) {
  Entry entry;
  entry.caption = textfill::LevelCaption(levelWord, level);
  // An absent unlock never equals 1, so a level past the first with nothing stored stays locked.
  entry.open = level == 1 || stored.unlock == 1;
  entry.bestTime = leveltexts::BestTimeText(stored.bestTime);
  // Nothing stored shows no stars; a damaged count is pulled into range, so 7 gives 3 and -1 gives
  // 0.
  entry.stars = std::clamp(stored.stars.value_or(0), 0, kMostStars);
  return entry;
}

}  // namespace levellist
