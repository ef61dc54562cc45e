// Flag lookup and the shipped flag set.
#include "src/localisation/LanguageIcon.h"

// Load pairs each code of the key table with its flag picture, in table order; GetIcon walks those
// records, so an id without one gives a null picture.
engine::PictureRef LanguageIcon::GetIcon(LanguageEnums::LanguageId id) const {
  for (const LanguageProperty& p : _LanguageProperties) {
    if (p.Id == id) return p.Icon;
  }
  return nullptr;
}

LanguageIcon LanguageIcon::Load(engine::Resources& resources) {
  LanguageIcon icons;
  for (const std::string& code : LanguageEnums::LanguageKey) {
    icons._LanguageProperties.push_back(
        {LanguageEnums::GetLanguageId(code), resources.LoadPicture("Sprites/Flags/" + code)});
  }
  return icons;
}
