// The session: what the play scenes read after the main menu's scene is gone (the chosen mode, the
// level numbers, whether a board runs), and the names of the modes.
#pragma once

#include <string>

namespace modes {

inline const std::string kColorFlip = "ColorFlip";      // the free mode: a board size, one target
inline const std::string kPatternFlip = "PatternFlip";  // numbered picture levels
inline const std::string kInvert = "Invert";            // numbered light-out levels

}  // namespace modes

// Plain values, class-wide so that they outlive every scene; the main menu writes the mode and the
// boards the level numbers.
struct Session {
  // One of the modes above, as the main menu chose it.
  std::string folderName;
  int currentLevelNo = 0;
  int nextLevelNo = 0;
  // True while a board is running: set by the boards, cleared when a level list opens.
  bool isGameStart = false;
  // A board from a code, played in place of a numbered level: its code, empty for a numbered
  // level. The main menu sets it when it opens a code; a level list clears it.
  std::string sharedCode;
  // The local date (YYYY-MM-DD) whose daily puzzle the shared board is; empty for other boards.
  std::string dailyDate;
  // A code handed to the game from outside (the command line, a link) for the main menu to open.
  std::string pendingCode;
  // The data folder, where another copy of the game may leave a board for this one to open.
  std::string dataDir;

  static Session current;
};

inline Session Session::current;
