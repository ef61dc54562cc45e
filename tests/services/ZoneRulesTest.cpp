// Zone files and daylight-saving rules read by the game agree with the C library's reading of the
// same zones, instant by instant, from the past to far beyond the last transition a file lists;
// names that leave the zone folder and damaged files are refused with their reason.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/ZoneRules.h"

namespace {

using engine::ZoneRule;
using engine::ZoneRules;

// The C library's offset at an instant with TZ set to `tz` (a zone file or a rule).
class CLibrary {
 public:
  CLibrary() {
    const char* tz = std::getenv("TZ");
    if (tz) saved_ = tz;
  }
  ~CLibrary() {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  void Use(const std::string& tz) {
    setenv("TZ", tz.c_str(), 1);
    tzset();
  }
  static long OffsetAt(int64_t t) {
    std::time_t secs = std::time_t(t);
    std::tm local{};
    localtime_r(&secs, &local);
    return local.tm_gmtoff;
  }

 private:
  std::optional<std::string> saved_;
};

std::chrono::system_clock::time_point At(int64_t t) {
  return std::chrono::system_clock::time_point(std::chrono::seconds(t));
}

constexpr int64_t k1971 = 31536000;
constexpr int64_t k2100 = 4102444800;

// Instants a little over a week apart at changing times of day, and the seconds either side of
// every hour the C library's offset changes.
template <class Ours>
int Disagreements(Ours&& ours, int64_t from, int64_t to, std::string& first) {
  int wrong = 0;
  long before = CLibrary::OffsetAt(from);
  for (int64_t t = from; t < to; t += 7 * 86400 + 3 * 3600 + 17) {
    std::vector<int64_t> instants = {t};
    if (CLibrary::OffsetAt(t) != before) {
      // A change since the last instant: find its second and look at both sides of it.
      int64_t lo = t - (7 * 86400 + 3 * 3600 + 17), hi = t;
      while (hi - lo > 1) {
        int64_t mid = lo + (hi - lo) / 2;
        (CLibrary::OffsetAt(mid) == before ? lo : hi) = mid;
      }
      instants = {lo, hi, t};
    }
    for (int64_t i : instants) {
      if (ours(i) != CLibrary::OffsetAt(i)) {
        if (wrong++ == 0) {
          first = std::to_string(i) + ": ours " + std::to_string(ours(i)) + ", C library " +
                  std::to_string(CLibrary::OffsetAt(i));
        }
      }
    }
    before = CLibrary::OffsetAt(t);
  }
  return wrong;
}

TEST(ZoneRulesTest, ZonesAgreeWithTheCLibraryFrom1971To2100) {
  // Northern and southern daylight saving, half and quarter hours, a 30-minute saving, zones that
  // changed their rules, and changes at negative hours of the rule (Nuuk) or past midnight.
  const char* zones[] = {"UTC",
                         "Europe/Paris",
                         "Europe/London",
                         "America/New_York",
                         "America/Sao_Paulo",
                         "America/Nuuk",
                         "America/Santiago",
                         "Asia/Kolkata",
                         "Asia/Tehran",
                         "Asia/Jerusalem",
                         "Australia/Sydney",
                         "Australia/Lord_Howe",
                         "Pacific/Chatham",
                         "Pacific/Kiritimati",
                         "Africa/Casablanca",
                         "Europe/Dublin",
                         "America/Havana",
                         "Antarctica/Troll",
                         "Pacific/Apia",
                         "America/St_Johns"};
  CLibrary c;
  for (const char* name : zones) {
    std::string error;
    std::optional<ZoneRules> zone = ZoneRules::Load(name, error);
    ASSERT_TRUE(zone) << name << ": " << error;
    c.Use(std::string(":") + name);
    std::string first;
    int wrong = Disagreements([&](int64_t t) { return long(zone->OffsetAt(At(t)).count()); }, k1971,
                              k2100, first);
    EXPECT_EQ(wrong, 0) << name << ", first at " << first;
  }
}

TEST(ZoneRulesTest, RulesAgreeWithTheCLibrary) {
  const char* rules[] = {
      "CET-1CEST,M3.5.0,M10.5.0/3",
      "EST5EDT,M3.2.0,M11.1.0",
      "AEST-10AEDT,M10.1.0,M4.1.0/3",
      "<-03>3<-02>,M3.5.0/-2,M10.5.0/-1",
      "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0",
      "IST-2IDT,M3.4.4/26,M10.5.0",
      "XXX3YYY,J60/2,J300/2",
      "AAA-5:30",
      "BBB4CCC,59/3,300/1:30",
      "DDD2EEE,M4.5.6/167,M9.1.1/-167",
      // Saving below standard time, two hours of it, changes at midnight, a day's end.
      "IST-1GMT0,M10.5.0,M3.5.0/1",
      "<+00>0<+02>-2,M3.5.0/1,M10.5.0/3",
      "CST5CDT,M3.2.0/0,M11.1.0/1",
      "<-04>4<-03>,M9.1.6/24,M4.1.6/24",
      "<+13>-13<+14>,M9.5.0/3,M4.1.0/4",
      "NST3:30NDT,M3.2.0,M11.1.0",
      "FFF-14GGG-15,J60/0,J200/-1",
  };
  CLibrary c;
  for (const char* text : rules) {
    std::optional<ZoneRule> rule = ZoneRule::Parse(text);
    ASSERT_TRUE(rule) << text;
    c.Use(text);
    std::string first;
    int wrong = Disagreements([&](int64_t t) { return rule->OffsetAt(t); }, 1577836800, 1893456000,
                              first);  // 2020 to 2030
    EXPECT_EQ(wrong, 0) << text << ", first at " << first;
  }
  for (const char* bad :
       {"", "C", "CET", "CET-", "CET-25", "CET-1CEST,M13.1.0,M10.5.0", "CET-1CEST,M3.5.0",
        "CET-1CEST,M3.5.7,M10.5.0", "CET-1CEST,M3.6.0,M10.5.0", "CET-1CEST,J0,J300",
        "CET-1CEST,M3.5.0/168,M10.5.0", "<CET-1", "CET-1CEST,M3.5.0,M10.5.0,", "CET-1:60"}) {
    EXPECT_FALSE(ZoneRule::Parse(bad)) << bad;
  }
}

// Daylight saving all year, as zone files write it: from the year's first moment to its last (in
// daylight time, 25:00 of 31 December is midnight of standard time). The C library reads the years
// by UTC and so leaves a few hours of standard time around each new year.
TEST(ZoneRulesTest, DaylightSavingAllYearHoldsAcrossTheNewYear) {
  struct Case {
    const char* rule;
    long daylight;
  };
  for (const Case& c :
       {Case{"EST5EDT,0/0,J365/25", -4 * 3600}, Case{"<+13>-13<+14>,0/0,J365/25", 14 * 3600}}) {
    std::optional<ZoneRule> rule = ZoneRule::Parse(c.rule);
    ASSERT_TRUE(rule) << c.rule;
    int wrong = 0;
    std::string first;
    for (int year = 2020; year <= 2030; ++year) {
      // New year's midnight in standard time, the seconds around it, and the middle of the year.
      const int64_t newYear =
          int64_t(std::chrono::duration_cast<std::chrono::seconds>(
                      std::chrono::sys_days(std::chrono::year(year) / std::chrono::January / 1)
                          .time_since_epoch())
                      .count()) -
          rule->standard;
      for (int64_t t : {newYear - 3601, newYear - 1, newYear, newYear + 1, newYear + 3600,
                        newYear + 6 * 3600, newYear + 180 * 86400}) {
        if (rule->OffsetAt(t) != c.daylight && wrong++ == 0) first = std::to_string(t);
      }
    }
    EXPECT_EQ(wrong, 0) << c.rule << ", first at " << first;
  }
}

TEST(ZoneRulesTest, NamesThatAreNoZoneAndDamagedFilesAreRefusedWithTheirReason) {
  for (const char* name :
       {"", "/etc/localtime", "../etc/passwd", "Europe/../../etc/passwd", "Europe/",
        "Europe//Paris", "./UTC", "Europe/Paris\n", "No/Such_Zone", "Europe"}) {
    std::string error;
    EXPECT_FALSE(ZoneRules::Load(name, error)) << name;
    EXPECT_NE(error, "") << name;
  }

  std::ifstream in("/usr/share/zoneinfo/Europe/Paris", std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(whole.size(), 200u);
  std::string error;
  ASSERT_TRUE(ZoneRules::Parse(whole, error)) << error;
  // The second header's counts, the transition times and their kinds start after it.
  const size_t second = whole.find("TZif", 4);
  ASSERT_NE(second, std::string::npos);
  auto count = [&](int i) {
    size_t at = second + 20 + 4 * size_t(i);
    return size_t(static_cast<unsigned char>(whole[at])) << 24 |
           size_t(static_cast<unsigned char>(whole[at + 1])) << 16 |
           size_t(static_cast<unsigned char>(whole[at + 2])) << 8 |
           size_t(static_cast<unsigned char>(whole[at + 3]));
  };
  const size_t times = second + 44, kinds = times + 8 * count(3);
  std::string badKind = whole, outOfOrder = whole, badRule = whole;
  badKind[kinds] = char(count(4));
  outOfOrder.replace(times + 8, 8, whole.substr(times, 8));
  badRule.replace(badRule.rfind("CET"), 3, "C");
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::vector<Case> cases = {{"empty", ""},
                             {"not a zone file", "PK\x03\x04" + whole.substr(4)},
                             {"a kind that is not there", badKind},
                             {"transitions out of order", outOfOrder},
                             {"a closing rule that cannot be read", badRule}};
  for (size_t cut = 1; cut < whole.size() - 1; cut += 37) {
    cases.push_back({"cut", whole.substr(0, cut)});
  }
  for (const Case& c : cases) {
    error.clear();
    EXPECT_FALSE(ZoneRules::Parse(c.bytes, error)) << c.name << " at " << c.bytes.size();
    EXPECT_NE(error, "") << c.name;
  }
}

}  // namespace
