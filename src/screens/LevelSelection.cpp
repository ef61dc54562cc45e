// Level records: references into the button template follow each copy; dumps show the record.
#include "src/screens/LevelSelection.h"

void FlipLevelSelection::RemapReferences(const engine::CloneMap& map) {
  map.Remap(leveltxt);
  map.Remap(lockImg);
  map.Remap(levelBestTime);
  for (auto& s : stars) map.Remap(s);
}

void FlipLevelSelection::Dump(std::ostream& out) const {
  out << " levelNo=" << levelNo << " unlocked=" << unlocked;
}

void InvertLevelSelection::RemapReferences(const engine::CloneMap& map) {
  map.Remap(leveltxt);
  map.Remap(lockImg);
  map.Remap(levelBestTime);
}

void InvertLevelSelection::Dump(std::ostream& out) const {
  out << " levelNo=" << levelNo << " unlocked=" << unlocked;
}
