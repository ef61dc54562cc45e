// Local time from the IANA zone data through date/tz (the C library's reading when there is none);
// text forms with Howard Hinnant's date.
#include "engine/services/DeviceClock.h"

#include <date/date.h>
#ifndef QUILTRA_NO_ZONE_DATA
#include <date/tz.h>
#endif

#include <cstdlib>
#include <ctime>
#include <sstream>

#include "engine/log/Log.h"

// date's parser, built for the C locale only (as the packaged library is), trips g++ 12's
// maybe-uninitialized check on a field it always sets before use.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace engine {

namespace {

#ifdef QUILTRA_NO_ZONE_DATA
// A build without zone data (the browser page): no zone can be named, and the device's offset is
// the C library's.
struct ZoneInfo {
  std::chrono::seconds offset;
};
struct Zone {
  ZoneInfo get_info(std::chrono::system_clock::time_point) const { return {}; }
  std::string name() const { return ""; }
};

const Zone* FindZone(const std::string& name) {
  Log::Warning("DeviceClock: no zone data in this build, \"" + name + "\" cannot be used");
  return nullptr;
}

const Zone* SystemZone() {
  return nullptr;
}
#else
using Zone = date::time_zone;

// The zone of an IANA name, or none (logged) when the zone data does not know it.
const Zone* FindZone(const std::string& name) {
  try {
    return date::locate_zone(name);
  } catch (const std::exception& e) {
    Log::Warning("DeviceClock: no time zone \"" + name + "\" in the zone data: " + e.what());
    return nullptr;
  }
}

// The system's zone: $TZ when it names a known zone, else /etc/localtime; none without zone data.
const Zone* SystemZone() {
  if (const char* tz = std::getenv("TZ"); tz && *tz) {
    std::string name = tz[0] == ':' ? tz + 1 : tz;
    try {
      return date::locate_zone(name);
    } catch (const std::exception&) {
      // A POSIX rule such as "CET-1" is no zone name: the C library's reading below handles it.
      return nullptr;
    }
  }
  try {
    return date::current_zone();
  } catch (const std::exception& e) {
    Log::Warning(std::string("DeviceClock: the system time zone cannot be read: ") + e.what());
    return nullptr;
  }
}
#endif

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
  // only opened for a zone named by SetZone, since finding the system's zone in it walks the whole
  // zone folder (a twentieth of a start).
  const Zone* zone = zone_.empty() ? nullptr : FindZone(zone_);
  if (zone) {
    t.offset = std::chrono::duration_cast<std::chrono::minutes>(zone->get_info(t.utc).offset);
  } else {
    t.offset = CLibraryOffset(t.utc);
  }
  return t;
}

void DeviceClock::Advance(std::chrono::system_clock::duration by) {
  held_ = held_.value_or(std::chrono::system_clock::now()) + by;
}

bool DeviceClock::SetZone(const std::string& name) {
  if (!name.empty() && !FindZone(name)) return false;
  zone_ = name;
  return true;
}

std::string DeviceClock::ZoneName() const {
  if (!zone_.empty()) return zone_;
  const Zone* zone = SystemZone();
  return zone ? std::string(zone->name()) : "the C library's local time";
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
