// Writing and strictly reading the stamp form.
#include "src/dailyreward/rules/StampForm.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace dailyreward {
namespace {

using std::chrono::minutes;

// Converts between instants, wall-clock stamps and their fixed-width text. LocalStamp and
// ToInstant are inverses for a stated offset, and FormatStamp and ParseStamp meet in the two
// lengths below. Parsing checks the length first, since the helpers index the text without bounds
// checks of their own.
constexpr std::size_t kZonelessLength = 27;  // 2024-05-01T09:30:00.0000000
constexpr std::size_t kLocalLength = 33;     // ... plus +02:00
constexpr int kMaxOffsetMinutes = 14 * 60;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The number in text[at, at + count), digits only.
std::optional<std::int64_t> Digits(std::string_view text, std::size_t at, std::size_t count) {
  std::int64_t value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    // Refusing non-digits also keeps out signs and spaces, which a general number parser might
    // accept.
    if (!IsDigit(text[i])) return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

bool Has(std::string_view text, std::size_t at, char c) {
  return text[at] == c;
}

std::optional<minutes> ParseOffset(std::string_view text) {
  char sign = text[27];
  if ((sign != '+' && sign != '-') || !Has(text, 30, ':')) return std::nullopt;
  auto hh = Digits(text, 28, 2);
  auto mm = Digits(text, 31, 2);
  if (!hh || !mm || *mm > 59) return std::nullopt;
  std::int64_t total = *hh * 60 + *mm;
  // The limit is on the total, so 14:00 (840 minutes) passes and 14:01 does not.
  if (total > kMaxOffsetMinutes) return std::nullopt;
  return minutes(sign == '-' ? -total : total);
}

}  // namespace

Instant Stamp::ToInstant(minutes assumed) const {
  // UTC is wall time minus offset: 09:30 at +02:00 is 07:30 UTC. The assumed offset counts only
  // when the stamp states none.
  return Instant(wall.time_since_epoch() - offset.value_or(assumed));
}

Stamp LocalStamp(Instant utc, minutes offset) {
  return Stamp{date::local_time<Ticks>(utc.time_since_epoch() + offset), offset};
}

std::string FormatStamp(const Stamp& stamp) {
  constexpr date::local_days kFirst = date::local_days(date::year{1} / 1 / 1);
  constexpr date::local_days kLast = date::local_days(date::year{9999} / 12 / 31);
  date::local_time<Ticks> wall = stamp.wall;
  if (wall < kFirst) wall = kFirst;
  // The upper end is the last tick of 9999-12-31, 23:59:59.9999999, so the year stays at four
  // digits.
  if (wall >= kLast + date::days{1}) wall = kLast + date::days{1} - Ticks{1};
  std::string out = date::format("%Y-%m-%dT%H:%M:%S", wall);
  if (stamp.offset) {
    int m = static_cast<int>(
        std::clamp<long long>(stamp.offset->count(), -kMaxOffsetMinutes, kMaxOffsetMinutes));
    // The sign is split off before dividing; -90 would otherwise give -1 and -30 instead of
    // -01:30.
    int a = m < 0 ? -m : m;
    std::array<char, 16> buf{};
    std::snprintf(buf.data(), buf.size(), "%c%02d:%02d", m < 0 ? '-' : '+', a / 60, a % 60);
    out += buf.data();
  }
  return out;
}

std::optional<Stamp> ParseStamp(std::string_view text) {
  if (text.size() != kZonelessLength && text.size() != kLocalLength) return std::nullopt;
  if (!Has(text, 4, '-') || !Has(text, 7, '-') || !Has(text, 10, 'T') || !Has(text, 13, ':') ||
      !Has(text, 16, ':') || !Has(text, 19, '.')) {
    return std::nullopt;
  }
  auto y = Digits(text, 0, 4);
  auto mo = Digits(text, 5, 2);
  auto d = Digits(text, 8, 2);
  auto h = Digits(text, 11, 2);
  auto mi = Digits(text, 14, 2);
  auto s = Digits(text, 17, 2);
  auto f = Digits(text, 20, 7);
  if (!y || !mo || !d || !h || !mi || !s || !f) return std::nullopt;
  if (*y < 1 || *h > 23 || *mi > 59 || *s > 59) return std::nullopt;
  date::year_month_day day{date::year(static_cast<int>(*y)),
                           date::month(static_cast<unsigned>(*mo)),
                           date::day(static_cast<unsigned>(*d))};
  if (!day.ok()) return std::nullopt;
  Stamp stamp;
  // Seven fractional digits are exactly a tick count: .5000000 is 5,000,000 ticks, half a second.
  stamp.wall = date::local_days(day) + std::chrono::hours(*h) + minutes(*mi) +
               std::chrono::seconds(*s) + Ticks(*f);
  if (text.size() == kLocalLength) {
    stamp.offset = ParseOffset(text);
    // A bad offset rejects the whole text; it must not pass as a zoneless stamp, which would be
    // read at the assumed offset.
    if (!stamp.offset) return std::nullopt;
  }
  return stamp;
}

}  // namespace dailyreward
