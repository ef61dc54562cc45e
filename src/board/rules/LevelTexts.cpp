// Time and level texts.
#include "src/board/rules/LevelTexts.h"

#include <cmath>

namespace leveltexts {
namespace {

// Whole minutes and whole seconds of a real time; 0 and 0 for anything else, so that a damaged
// value never reaches the integer conversions.
struct MinutesSeconds {
  long long minutes = 0;
  long long seconds = 0;
};

MinutesSeconds Split(float seconds) {
  if (!IsRealTime(seconds)) return {};
  double s = double(seconds);
  return {(long long)(s / 60), (long long)std::fmod(s, 60.0)};
}

std::string TwoDigits(long long value) {
  std::string text = std::to_string(value);
  return text.size() < 2 ? "0" + text : text;
}

}  // namespace

bool IsRealTime(float seconds) {
  return std::isfinite(seconds) && seconds >= 0 && seconds <= kLongestTime;
}

std::optional<float> RealTime(std::optional<float> stored) {
  if (stored && IsRealTime(*stored)) return stored;
  return std::nullopt;
}

std::string ClockText(float seconds) {
  MinutesSeconds t = Split(seconds);
  return TwoDigits(t.minutes) + " : " + TwoDigits(t.seconds);
}

std::string BestTimeText(std::optional<float> stored) {
  std::optional<float> real = RealTime(stored);
  return real ? ClockText(*real) : std::string();
}

}  // namespace leveltexts
