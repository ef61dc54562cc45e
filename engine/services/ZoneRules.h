// A time zone of the IANA zone data, read from its compiled file (the TZif format of RFC 8536) in
// the system's zone folder: its transitions, and the rule its file ends with for the years after
// the last one.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A daylight-saving rule as the POSIX TZ variable writes it: "CET-1CEST,M3.5.0,M10.5.0/3".
struct ZoneRule {
  // A change of time: day `day` (Jn: 1-365 without 29 February; n: 0-365; Mm.w.d), at `time`
  // seconds of local time that day (it may be negative or past 24 hours).
  struct Change {
    enum Kind { Julian, Day, Month } kind = Month;
    int day = 0;    // Julian, Day: the day; Month: the weekday, 0 for Sunday
    int month = 0;  // Month only, 1-12
    int week = 0;   // Month only, 1-5 (5: the last)
    long time = 2 * 3600;
  };
  long standard = 0;  // seconds east of UTC
  long daylight = 0;
  bool hasDaylight = false;
  Change start, end;

  // The rule, or none for text that is no such rule.
  static std::optional<ZoneRule> Parse(std::string_view text);
  long OffsetAt(int64_t utcSeconds) const;
};

class ZoneRules {
 public:
  // The zone named ("Europe/Paris", "UTC") from the zone folder ($TZDIR, else
  // /usr/share/zoneinfo). None, with the reason in `error`, for a name that is no zone name (it
  // may not leave the folder), a missing file or a damaged one.
  static std::optional<ZoneRules> Load(const std::string& name, std::string& error);
  // A zone from a TZif file's bytes.
  static std::optional<ZoneRules> Parse(std::string_view bytes, std::string& error);
  // Whether a name can be a zone's: letters, digits and - _ + in parts between slashes, none of
  // them "." or "..".
  static bool IsZoneName(std::string_view name);

  std::chrono::seconds OffsetAt(std::chrono::system_clock::time_point utc) const;

 private:
  std::vector<int64_t> transitions_;  // UTC seconds, ascending
  std::vector<uint8_t> kinds_;        // the local time kind from each transition on
  std::vector<long> offsets_;         // seconds east of UTC, by kind
  std::optional<ZoneRule> after_;     // for the instants after the last transition
};

}  // namespace engine
