// Local time from the C library's zone rules (tm_gmtoff); text forms with Howard Hinnant's date.
#include "DeviceClock.h"

#include <date/date.h>

#include <ctime>
#include <sstream>

namespace engine {

LocalDateTime DeviceClock::Now() const {
  LocalDateTime t;
  t.utc = std::chrono::system_clock::now();
  std::time_t secs = std::chrono::system_clock::to_time_t(t.utc);
  std::tm local{};
  localtime_r(&secs, &local);
  t.offset = std::chrono::minutes(local.tm_gmtoff / 60);
  return t;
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
