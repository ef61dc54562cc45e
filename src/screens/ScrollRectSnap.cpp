// Building the level lists of both games from the level files and the stored progress.
#include "src/screens/ScrollRectSnap.h"

#include <optional>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "src/board/BestTime.h"
#include "src/localisation/ApplicationLanguage.h"
#include "src/profile/PlayerData.h"
#include "src/profile/Session.h"
#include "src/screens/LevelSelection.h"
#include "src/screens/rules/LevelList.h"

using engine::Handle;
using engine::Object;

namespace {

// Rebuilds a level list in one pass: the old buttons are destroyed, the level files of the folder
// are counted, and one button per file is instantiated, given a background and filled from the
// store. The mode name picks a set of store keys, and LevelKeys carries it so that both modes
// share Refresh and Fill. Stored values pass through levellist::EntryFor into the button's
// selection component. ShowNextLevel reads the unlocked flags back from there, so it has to run
// after the buttons are filled.
std::optional<int> StoredInt(const std::string& key) {
  if (!PlayerData::store || !PlayerData::store->HasKey(key)) return std::nullopt;
  return PlayerData::LoadPref(key, 0);
}

}  // namespace

void ScrollRectSnap::GenrateList(const std::string& folderName) {
  isListgenrated = false;
  if (folderName == modes::kPatternFlip) object().Run(RefreshFlipList(folderName));
  if (folderName == modes::kInvert) object().Run(RefreshInvertList(folderName));
}

engine::Sequence ScrollRectSnap::RefreshFlipList(std::string levelName) {
  return Refresh(std::move(levelName), {keys::FlipLevel, keys::FlipLevelBestTime, true});
}

engine::Sequence ScrollRectSnap::RefreshInvertList(std::string levelName) {
  return Refresh(std::move(levelName), {keys::InvertLevel, keys::InvertLevelBestTime, false});
}

// The arguments are taken by value because a coroutine can run on after its caller has returned;
// the copies live in its own frame.
engine::Sequence ScrollRectSnap::Refresh(std::string levelName, LevelKeys levelKeys) {
  isListgenrated = false;
  Object* box = content.get();
  if (!box || !flipListPrefab) co_return;
  box->DestroyChildren();
  totalLevel = engine().resources().CountFolder("TextFiles/" + levelName);
  // The count stays at 1 or more, even when the folder holds no level files.
  if (auto* grid = box->Get<engine::GridLayout>()) grid->constraintCount = std::max(1, totalLevel);
  size_t b = 0;
  for (int i = 1; i <= totalLevel; ++i) {
    Object& button = Object::Instantiate(*flipListPrefab, *box);
    if (auto* image = button.Get<engine::Image>(); image && !levelBgs.empty()) {
      image->picture = levelBgs[b];
      // With 3 backgrounds the buttons get numbers 0, 1, 2, 0, 1 and so on.
      b = b + 1 == levelBgs.size() ? 0 : b + 1;
    }
    Fill(button, i, levelKeys);
    button.name = std::to_string(i);
  }
  // The grid is laid out before ShowNextLevel scrolls to one of its buttons.
  if (auto* grid = box->Get<engine::GridLayout>()) grid->Rebuild();
  ShowNextLevel();
  isListgenrated = true;
  co_await engine::NextFrame();
}

void ScrollRectSnap::Fill(Object& button, int level, const LevelKeys& levelKeys) {
  auto* buttonCore = button.Get<engine::Button>();
  levellist::Stored stored{StoredInt(levelKeys.unlock(level)),
                           StoredBestTime(levelKeys.bestTime(level)),
                           levelKeys.stars ? StoredInt(keys::FlipLevelStars(level)) : std::nullopt};
  const levellist::Entry entry =
      levellist::EntryFor(level, ApplicationLanguage::Text_label_level, stored);
  // Generic because the two selection components are separate types that share these field names.
  auto apply = [&](auto& r) {
    r.levelNo = level;
    if (r.leveltxt) r.leveltxt->text = entry.caption;
    r.unlocked = entry.open ? 1 : 0;
    if (buttonCore) buttonCore->interactable = entry.open;
    if (r.levelBestTime) {
      r.levelBestTime->object().SetActive(entry.open);
      r.levelBestTime->text = entry.bestTime;
    }
    if (r.lockImg) r.lockImg->SetActive(!entry.open);
  };
  if (auto* r = button.Get<FlipLevelSelection>()) {
    apply(*r);
    for (size_t k = 0; k < r->stars.size(); ++k) {
      // With 2 stars, k = 0 and 1 are shown and k = 2 is hidden.
      if (r->stars[k]) r->stars[k]->SetActive(int(k) < entry.stars);
    }
  } else if (auto* r2 = button.Get<InvertLevelSelection>()) {
    apply(*r2);
  }
  if (buttonCore) {
    // The listener holds a handle, not a bare this, so a tap after the builder is gone does
    // nothing.
    Handle<ScrollRectSnap> self(this);
    buttonCore->AddListener([self, level] {
      if (self && self->startLevel) self->startLevel(level);
    });
  }
}

void ScrollRectSnap::ShowNextLevel() {
  auto* scroll = object().Get<engine::ScrollList>();
  Object* box = content.get();
  if (!scroll || !box) return;
  // The next level to play is the highest open one.
  const Object* target = nullptr;
  for (const auto& button : box->children()) {
    // Buttons that Refresh has just destroyed may still be listed here, with the flags of the
    // previous list.
    if (button->pendingDestroy()) continue;
    const auto* flip = button->Get<FlipLevelSelection>();
    const auto* invert = button->Get<InvertLevelSelection>();
    // Buttons were added in level order and a later match replaces an earlier one, so the highest
    // open level remains.
    if ((flip && flip->unlocked == 1) || (invert && invert->unlocked == 1)) target = button.get();
  }
  scroll->SetOffset(0);
  if (target) scroll->ScrollIntoView(*target);
}
