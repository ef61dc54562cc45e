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

  static Session current;
};

inline Session Session::current;
