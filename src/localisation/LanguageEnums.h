// The six languages the game is shown in, their codes, and the device's own language.
#pragma once

#include <string>
#include <string_view>

class LanguageEnums {
 public:
  enum class LanguageId {
    Chinese = 0,
    English = 1,
    French = 2,
    German = 3,
    Russian = 4,
    Vietnamese = 5
  };
  static inline const std::string LanguageKey[6] = {"zh-CHS", "en", "fr", "de", "ru", "vi"};

  // "en" for a value outside the table (an id cast from a damaged number).
  static std::string GetLanguageKey(LanguageId id);
  // Exact, case-sensitive match; English when no code matches.
  static LanguageId GetLanguageId(const std::string& language_code);
  // From the locale environment (LC_ALL, then LC_MESSAGES, then LANG).
  static std::string GetLanguageDevice();
  static std::string GetLanguageSupportDefault();

  // The game's code for a POSIX locale name such as "fr_CA.UTF-8"; "en" for any other language.
  static std::string CodeForLocale(std::string_view locale);
};
