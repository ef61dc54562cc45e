// The level list builder: one button per level file of a mode, locked or open, with best times and
// stars.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Backend.h"
#include "engine/core/Object.h"
#include "engine/ui/Layout.h"

class ScrollRectSnap : public engine::ComponentOf<ScrollRectSnap> {
 public:
  engine::Rect panel;                                    // kept from the layout; nothing reads it
  std::shared_ptr<const engine::Object> flipListPrefab;  // template of one level button
  engine::Handle<engine::Object> content;                // holds the buttons; carries a grid layout
  std::vector<engine::PictureRef> levelBgs;              // button backgrounds, used in turn
  static inline int totalLevel = 0;
  bool isListgenrated = false;
  // What a level button starts: the layout points it at the board of its scene.
  std::function<void(int level)> startLevel;

  // Builds the list of the mode chosen in the main menu ("PatternFlip" or "Invert"); the caller
  // passes the main menu's folder name.
  void GenrateList(const std::string& folderName);
  engine::Sequence RefreshFlipList(std::string levelName);
  engine::Sequence RefreshInvertList(std::string levelName);

  void RemapReferences(const engine::CloneMap& map) override { map.Remap(content); }

 private:
  struct LevelKeys {
    std::string (*unlock)(int level);
    std::string (*bestTime)(int level);
    bool stars;
  };
  engine::Sequence Refresh(std::string levelName, LevelKeys levelKeys);
  void Fill(engine::Object& button, int level, const LevelKeys& levelKeys);
  // Scrolls the list so that the next level to play stands in view.
  void ShowNextLevel();
};
