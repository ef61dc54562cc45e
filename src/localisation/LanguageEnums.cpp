// Language codes and the mapping from the desktop's locale to one of the game's languages.
#include "src/localisation/LanguageEnums.h"

#include <cstdlib>

#include "engine/log/Log.h"

std::string LanguageEnums::GetLanguageKey(LanguageId id) {
  int index = static_cast<int>(id);
  if (index < 0 || index >= 6) {
    engine::Log::Warning("LanguageEnums: no language with id " + std::to_string(index) +
                         "; English is used");
    return "en";
  }
  return LanguageKey[index];
}

LanguageEnums::LanguageId LanguageEnums::GetLanguageId(const std::string& language_code) {
  for (int i = 0; i < 6; ++i) {
    if (LanguageKey[i] == language_code) return static_cast<LanguageId>(i);
  }
  return LanguageId::English;
}

std::string LanguageEnums::CodeForLocale(std::string_view locale) {
  // The language is what comes before the territory, the codeset and the modifier.
  std::string language;
  for (char c : locale) {
    if (c == '_' || c == '.' || c == '@' || c == '-') break;
    language += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  }
  if (language == "fr") return "fr";
  if (language == "de") return "de";
  if (language == "ru") return "ru";
  if (language == "vi") return "vi";
  // Simplified and traditional Chinese both get the one Chinese table.
  if (language == "zh") return "zh-CHS";
  return "en";
}

std::string LanguageEnums::GetLanguageDevice() {
  // The POSIX order of precedence for messages; an empty variable counts as unset.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return CodeForLocale(value);
  }
  return "en";
}

std::string LanguageEnums::GetLanguageSupportDefault() {
  return GetLanguageDevice() == "vi" ? "vi" : "en";
}
