// The flag of each language, shared by the language screen and the settings panel.
#pragma once

#include <vector>

#include "engine/core/Backend.h"
#include "engine/core/Resources.h"
#include "src/localisation/LanguageEnums.h"

struct LanguageProperty {
  LanguageEnums::LanguageId Id = LanguageEnums::LanguageId::English;
  engine::PictureRef Icon;
};

class LanguageIcon {
 public:
  std::vector<LanguageProperty> _LanguageProperties;

  // The icon of the first record for `id`; none when no record has it.
  engine::PictureRef GetIcon(LanguageEnums::LanguageId id) const;

  // One record per language of the table, with its flag "Sprites/Flags/" + code.
  static LanguageIcon Load(engine::Resources& resources);
};
