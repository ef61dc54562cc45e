// Local time from the IANA zone data (read by ZoneRules; the device's own zone by the C library);
// text forms with Howard Hinnant's date.
#include "engine/services/DeviceClock.h"

#include <date/date.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>

#include "engine/log/Log.h"
#include "engine/services/ZoneRules.h"

// date's parser, built for the C locale only (as the packaged library is), trips g++ 12's
// maybe-uninitialized check on a field it always sets before use.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace engine {

namespace {

// The zone of an IANA name, or none (logged) when the zone data does not know it.
std::shared_ptr<const ZoneRules> FindZone(const std::string& name) {
  std::string error;
  std::optional<ZoneRules> zone = ZoneRules::Load(name, error);
  if (!zone) {
    Log::Warning("DeviceClock: no time zone \"" + name.substr(0, 80) +
                 "\" in the zone data: " + error);
    return nullptr;
  }
  return std::make_shared<const ZoneRules>(std::move(*zone));
}

// The name of the system's zone: $TZ when it names a zone, else the zone /etc/localtime links to;
// empty when neither does (a POSIX rule such as "CET-1" in $TZ, a copied /etc/localtime).
std::string SystemZoneName() {
  if (const char* tz = std::getenv("TZ"); tz && *tz) {
    std::string name = tz[0] == ':' ? tz + 1 : tz;
    std::string error;
    return ZoneRules::Load(name, error) ? name : "";
  }
  std::error_code ec;
  const std::string target = std::filesystem::read_symlink("/etc/localtime", ec).string();
  const size_t folder = target.find("zoneinfo/");
  if (ec || folder == std::string::npos) return "";
  std::string name = target.substr(folder + 9);
  return ZoneRules::IsZoneName(name) ? name : "";
}

std::chrono::minutes CLibraryOffset(std::chrono::system_clock::time_point utc) {
  std::time_t secs = std::chrono::system_clock::to_time_t(utc);
  std::tm local{};
  tzset();  // localtime_r alone keeps the zone it first read: follow a change of the device's zone
  localtime_r(&secs, &local);
  return std::chrono::minutes(local.tm_gmtoff / 60);
}

}  // namespace

LocalDateTime DeviceClock::Now() const {
  return At(held_.value_or(std::chrono::system_clock::now()));
}

LocalDateTime DeviceClock::At(TimePoint utc) const {
  LocalDateTime t;
  t.utc = utc;
  // The device's own zone ($TZ or /etc/localtime) is the C library's to read: the zone data is
  // only opened for a zone named by SetZone.
  if (zone_) {
    t.offset = std::chrono::duration_cast<std::chrono::minutes>(zone_->OffsetAt(t.utc));
  } else {
    t.offset = CLibraryOffset(t.utc);
  }
  return t;
}

void DeviceClock::Advance(std::chrono::system_clock::duration by) {
  held_ = held_.value_or(std::chrono::system_clock::now()) + by;
}

bool DeviceClock::SetZone(const std::string& name) {
  if (name.empty()) {
    zone_.reset();
    zoneName_.clear();
    return true;
  }
  std::shared_ptr<const ZoneRules> zone = FindZone(name);
  if (!zone) return false;
  zone_ = std::move(zone);
  zoneName_ = name;
  return true;
}

std::string DeviceClock::ZoneName() const {
  if (zone_) return zoneName_;
  std::string system = SystemZoneName();
  return system.empty() ? "the C library's local time" : system;
}

std::string FormatRoundTrip(const LocalDateTime& t) {
  using namespace std::chrono;
  auto local = time_point_cast<duration<int64_t, std::ratio<1, 10000000>>>(t.utc + t.offset);
  std::ostringstream out;
  out << date::format("%Y-%m-%dT%H:%M:%S", local);
  long m = long(t.offset.count());
  char sign = m < 0 ? '-' : '+';
  m = m < 0 ? -m : m;
  char buf[24];
  std::snprintf(buf, sizeof buf, "%c%02ld:%02ld", sign, m / 60, m % 60);
  out << buf;
  return out.str();
}

std::optional<LocalDateTime> ParseRoundTrip(const std::string& text) {
  using namespace std::chrono;
  std::istringstream in(text);
  date::local_time<duration<int64_t, std::micro>> local;
  in >> date::parse("%Y-%m-%dT%H:%M:%S", local);
  if (in.fail()) return std::nullopt;
  // Fraction digits beyond microseconds may remain before the offset.
  while (std::isdigit(in.peek())) in.get();
  char sign = char(in.get()), colon = 0;
  int hh = -1, mm = -1;
  if (sign == 'Z') {
    hh = mm = 0;
    sign = '+';
  } else {
    in >> hh >> colon >> mm;
  }
  if (in.fail() || (sign != '+' && sign != '-') || (colon != ':' && colon != 0) || hh < 0 ||
      hh > 14 || mm < 0 || mm > 59) {
    return std::nullopt;
  }
  minutes offset{(hh * 60 + mm) * (sign == '-' ? -1 : 1)};
  // The system clock counts nanoseconds in 64 bits: about 292 years either side of 1970. A text
  // beyond that (a damaged stamp, year 9999) is no time it can hold.
  constexpr auto kFarthest = duration_cast<microseconds>(system_clock::duration::max()) - hours(24);
  if (local.time_since_epoch() > kFarthest || local.time_since_epoch() < -kFarthest) {
    return std::nullopt;
  }
  LocalDateTime t;
  t.offset = offset;
  t.utc = system_clock::time_point(
      duration_cast<system_clock::duration>(local.time_since_epoch() - offset));
  return t;
}

std::string FormatInvariantUtc(const LocalDateTime& t) {
  return date::format("%m/%d/%Y %H:%M:%S",
                      std::chrono::time_point_cast<std::chrono::seconds>(t.utc));
}

}  // namespace engine
