// The names and build indices of the game's scenes.
#pragma once

#include <string>

namespace scenes {

inline const std::string kMain = "Main";  // main menu, daily gift, coin store
inline constexpr int kMainIndex = 0;
inline const std::string kTavro = "tavro";  // colour-flip play
inline constexpr int kTavroIndex = 1;
inline const std::string kInvert = "Invert";  // light-out play
inline constexpr int kInvertIndex = 2;
inline const std::string kLevelEditor = "LevelEditor";  // the level tools, a developer scene
inline constexpr int kLevelEditorIndex = 3;

}  // namespace scenes
