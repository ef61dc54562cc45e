// One button of a level list, from what the store holds for its level: caption, lock, best time
// and stars. Plain values in, plain values out.
#pragma once

#include <optional>
#include <string>

namespace levellist {

inline constexpr int kMostStars = 3;

// What the store holds for one level; none where nothing is stored.
struct Stored {
  std::optional<int> unlock;      // 1 once the level before was solved
  std::optional<float> bestTime;  // seconds
  std::optional<int> stars;       // the best star count (colour-flip pictures only)
};

// How the level's button shows.
struct Entry {
  std::string caption;   // "Level 3"
  bool open = false;     // playable: level 1 always, any other once unlocked
  std::string bestTime;  // "02 : 07"; nothing for a level never finished or with a damaged time
  int stars = 0;         // stars shown, 0 to kMostStars
};

Entry EntryFor(int level, const std::string& levelWord, const Stored& stored);

}  // namespace levellist
