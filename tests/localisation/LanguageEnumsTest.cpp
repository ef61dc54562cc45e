// Language codes and the device language read from the locale environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "src/localisation/LanguageEnums.h"

using Id = LanguageEnums::LanguageId;

namespace {

// Sets the locale variables for one test and puts the old values back.
class LocaleEnv {
 public:
  // All three variables are saved before the first is changed. A null argument removes a variable
  // and "" sets it to an empty value, which are different cases for the code under test.
  LocaleEnv(const char* all, const char* messages, const char* lang) {
    for (const char* name : kNames) {
      const char* old = std::getenv(name);
      // The text is copied because a later setenv may invalidate the pointer that getenv returned.
      saved_.push_back(old ? std::optional<std::string>(old) : std::nullopt);
    }
    Set("LC_ALL", all);
    Set("LC_MESSAGES", messages);
    Set("LANG", lang);
  }
  // A variable that was unset before is removed again, not left behind as an empty one.
  ~LocaleEnv() {
    for (size_t i = 0; i < 3; ++i) Set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
  }

 private:
  static void Set(const char* name, const char* value) {
    if (value) {
      // The 1 makes setenv replace a value that already exists.
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::optional<std::string>> saved_;
};

}  // namespace

TEST(LanguageEnumsTest, IdsAndCodesMatchBothWays) {
  const std::vector<std::pair<Id, std::string>> table = {
      {Id::Chinese, "zh-CHS"}, {Id::English, "en"}, {Id::French, "fr"},
      {Id::German, "de"},      {Id::Russian, "ru"}, {Id::Vietnamese, "vi"}};
  for (const auto& [id, code] : table) {
    EXPECT_EQ(LanguageEnums::GetLanguageKey(id), code);
    EXPECT_EQ(LanguageEnums::GetLanguageId(code), id) << code;
  }
  // Values beyond either end of the enum fall back to English.
  EXPECT_EQ(LanguageEnums::GetLanguageKey(static_cast<Id>(9)), "en");
  EXPECT_EQ(LanguageEnums::GetLanguageKey(static_cast<Id>(-1)), "en");
}

TEST(LanguageEnumsTest, AnUnknownOrWronglyCasedCodeIsEnglish) {
  // "EN" and "en " would give English even with loose matching; "Fr" and "zh-chs" are the ones
  // that prove the comparison is exact.
  for (const char* code : {"EN", "Fr", "zh-chs", "zh", "xx", "", "en "}) {
    EXPECT_EQ(LanguageEnums::GetLanguageId(code), Id::English) << code;
  }
}

TEST(LanguageEnumsTest, LocaleNamesMapToTheGamesLanguages) {
  // The part before the first separator decides, whatever its case. It must match as a whole:
  // "frr" and "vie" are not cut down to "fr" and "vi".
  const std::vector<std::pair<const char*, const char*>> table = {
      {"fr_FR.UTF-8", "fr"},
      {"fr_CA", "fr"},
      {"FR_fr", "fr"},
      {"de_DE@euro", "de"},
      {"de", "de"},
      {"ru_RU.KOI8-R", "ru"},
      {"vi_VN.UTF-8", "vi"},
      {"zh_CN.UTF-8", "zh-CHS"},
      {"zh_TW.Big5", "zh-CHS"},
      {"zh-Hant", "zh-CHS"},
      {"en_GB.UTF-8", "en"},
      {"ja_JP", "en"},
      {"C", "en"},
      {"POSIX", "en"},
      {"", "en"},
      {"frr_DE", "en"},
      {"vie", "en"},
  };
  for (const auto& [locale, code] : table)
    EXPECT_EQ(LanguageEnums::CodeForLocale(locale), code) << locale;
}

TEST(LanguageEnumsTest, TheDeviceLanguageFollowsThePosixOrderOfTheVariables) {
  {
    // The three values differ, so the answer shows which variable was read. Each block's end
    // restores the environment before the next block saves it.
    LocaleEnv env("de_DE.UTF-8", "vi_VN", "fr_FR");
    EXPECT_EQ(LanguageEnums::GetLanguageDevice(), "de");
  }
  {
    LocaleEnv env("", "vi_VN", "fr_FR");  // empty counts as unset
    EXPECT_EQ(LanguageEnums::GetLanguageDevice(), "vi");
    EXPECT_EQ(LanguageEnums::GetLanguageSupportDefault(), "vi");
  }
  {
    LocaleEnv env(nullptr, nullptr, "ru_RU.UTF-8");
    EXPECT_EQ(LanguageEnums::GetLanguageDevice(), "ru");
    // The two calls part here: Vietnamese is kept as the supported default above, but Russian
    // becomes English.
    EXPECT_EQ(LanguageEnums::GetLanguageSupportDefault(), "en");
  }
  {
    LocaleEnv env(nullptr, nullptr, nullptr);
    EXPECT_EQ(LanguageEnums::GetLanguageDevice(), "en");
  }
}
