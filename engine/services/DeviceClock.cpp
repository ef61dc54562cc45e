// Local time from the IANA zone data, read by the C library; text forms with Howard Hinnant's date.
#include "engine/services/DeviceClock.h"

#include <date/date.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "engine/log/Log.h"

// date's parser, built for the C locale only (as the packaged library is), trips g++ 12's
// maybe-uninitialized check on a field it always sets before use.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace engine {

namespace {

// A name under the zone folder ("Europe/Paris"), never a path out of it or an absolute one.
bool IsZoneName(std::string_view name) {
  if (name.empty() || name.size() > 255 || name.front() == '/' || name.back() == '/') return false;
  size_t part = 0;
  for (size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || name[i] == '/') {
      std::string_view p = name.substr(part, i - part);
      if (p.empty() || p == "." || p == "..") return false;
      part = i + 1;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (!std::isalnum(c) && c != '-' && c != '_' && c != '+') return false;
  }
  return true;
}

// The zone data knows the name: a zone file (it starts "TZif") under the zone folder. The C library
// reads any other name as UTC without a word, so the name is checked before it is set.
bool KnownZone(const std::string& name, std::string& error) {
  if (!IsZoneName(name)) {
    error = "not a zone name";
    return false;
  }
  const char* dir = std::getenv("TZDIR");
  const std::filesystem::path file =
      std::filesystem::path(dir && *dir ? dir : "/usr/share/zoneinfo") / name;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = "no zone file " + file.string();
    return false;
  }
  char magic[4] = {};
  std::ifstream in(file, std::ios::binary);
  if (!in.read(magic, sizeof magic) || std::string_view(magic, 4) != "TZif") {
    error = file.string() + " is not a zone file";
    return false;
  }
  return true;
}

void UseTz(const std::optional<std::string>& tz) {
  if (tz) {
    setenv("TZ", tz->c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

// The name of the system's zone: $TZ when it names a zone, else the zone /etc/localtime links to;
// empty when neither does (a POSIX rule such as "CET-1" in $TZ, a copied /etc/localtime).
std::string SystemZoneName() {
  if (const char* tz = std::getenv("TZ"); tz && *tz) {
    std::string name = tz[0] == ':' ? tz + 1 : tz;
    std::string error;
    return KnownZone(name, error) ? name : "";
  }
  std::error_code ec;
  const std::string target = std::filesystem::read_symlink("/etc/localtime", ec).string();
  const size_t folder = target.find("zoneinfo/");
  if (ec || folder == std::string::npos) return "";
  std::string name = target.substr(folder + 9);
  return IsZoneName(name) ? name : "";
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
  t.offset = CLibraryOffset(t.utc);  // in the zone set by name, which is $TZ, or the system's
  return t;
}

void DeviceClock::Advance(std::chrono::system_clock::duration by) {
  held_ = held_.value_or(std::chrono::system_clock::now()) + by;
}

DeviceClock::~DeviceClock() {
  if (zoneSet() && !zoneFixed()) UseTz(oldTz_);
}

void DeviceClock::FixZone(std::string why) {
  if (!zoneFixed()) fixedBecause_ = why.empty() ? "it was fixed" : std::move(why);
}

bool DeviceClock::SetZone(const std::string& name) {
  if (zoneFixed()) {
    Log::Warning("DeviceClock: the time zone stays " + ZoneName() + " (" + fixedBecause_ +
                 "); a zone is named before that");
    return false;
  }
  if (name.empty()) {
    if (zoneSet()) UseTz(oldTz_);
    zoneName_.clear();
    return true;
  }
  std::string error;
  if (!KnownZone(name, error)) {
    Log::Warning("DeviceClock: no time zone \"" + name.substr(0, 80) +
                 "\" in the zone data: " + error);
    return false;
  }
  if (!zoneSet()) {
    const char* tz = std::getenv("TZ");
    oldTz_ = tz ? std::optional<std::string>(tz) : std::nullopt;
  }
  UseTz(name);
  zoneName_ = name;
  return true;
}

std::string DeviceClock::ZoneName() const {
  if (zoneSet()) return zoneName_;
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
