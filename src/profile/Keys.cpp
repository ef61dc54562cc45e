// The per-level preference keys; numbers are written in plain decimal.
#include "src/profile/Keys.h"

namespace keys {

// The stem already ends in "_besttime", so the size goes last: size 8 gives
// "ColorFlipLevel_besttime_8".
std::string ColorFlipBestTime(int size) {
  return kColorFlipBestTimeStem + "_" + std::to_string(size);
}

std::string FlipLevel(int n) {
  return "FlipLevel" + std::to_string(n);
}

// Built on FlipLevel, as the stars key is: a change to that prefix moves all three keys away from
// values already stored.
std::string FlipLevelBestTime(int n) {
  return FlipLevel(n) + "_besttime";
}

std::string FlipLevelStars(int n) {
  return FlipLevel(n) + "_stars";
}

std::string InvertLevel(int n) {
  return "InvertLevel" + std::to_string(n);
}

std::string InvertLevelBestTime(int n) {
  return InvertLevel(n) + "_besttime";
}

std::string SharedBoardBestTime(const std::string& code) {
  return "SharedBoard_" + code + "_besttime";
}

}  // namespace keys
