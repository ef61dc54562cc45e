// Zone files read by the game itself: a returning player's start then needs no library of its own
// for them (and the C++ runtime can be part of the program).
#include "engine/services/ZoneRules.h"

#include <date/date.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/FileBytes.h"

namespace engine {
namespace {

// Turns a binary zone file into a sorted list of transitions, the offset that holds from each, and
// an optional POSIX rule for the time after the last one. ZoneRules::Load checks the name and the
// size, reads the file and passes its bytes to ZoneRules::Parse, which walks them with the Bytes
// cursor and gives the closing text to ZoneRule::Parse. Damage at any step gives none and an error
// text, not a partly filled zone. ZoneRules::OffsetAt then answers from the transitions, or from
// the rule where these end.
constexpr uintmax_t kLargestZoneFile = 1u << 20;

// --- the POSIX rule --------------------------------------------------------------------------

class RuleText {
 public:
  // A cursor over the rule's text. A failed read does not put the position back, so the caller has
  // to give up the whole rule.
  explicit RuleText(std::string_view s) : s_(s) {}
  bool AtEnd() const { return at_ == s_.size(); }
  // The '\0' at the end matches no letter, digit or expected sign, so the reading loops stop there
  // without a check of their own.
  char Peek() const { return AtEnd() ? '\0' : s_[at_]; }
  bool Eat(char c) {
    if (Peek() != c) return false;
    ++at_;
    return true;
  }
  // A zone abbreviation: letters, or anything but '>' inside angle brackets.
  bool Name() {
    size_t from = at_;
    if (Eat('<')) {
      while (!AtEnd() && Peek() != '>') ++at_;
      // The count includes both brackets, so more than 2 means at least one character between
      // them: "<+03>" passes and "<>" does not.
      return Eat('>') && at_ - from > 2;
    }
    while (std::isalpha(static_cast<unsigned char>(Peek()))) ++at_;
    return at_ - from >= 3;
  }
  // The limit is tested after each digit, so a long run of digits is refused before n can
  // overflow.
  bool Number(long& n, long most) {
    if (!std::isdigit(static_cast<unsigned char>(Peek()))) return false;
    n = 0;
    while (std::isdigit(static_cast<unsigned char>(Peek()))) {
      n = n * 10 + (s_[at_++] - '0');
      if (n > most) return false;
    }
    return true;
  }
  // [+-]hh[:mm[:ss]] in seconds.
  bool Time(long& seconds, long mostHours) {
    // The comma expression consumes an optional '+' and yields 1 whether or not it was there.
    long sign = Eat('-') ? -1 : (Eat('+'), 1);
    long h = 0, m = 0, sec = 0;
    if (!Number(h, mostHours)) return false;
    // Seconds are looked for only after minutes, and a colon with no number after it makes the
    // time invalid.
    if (Eat(':') && (!Number(m, 59) || (Eat(':') && !Number(sec, 59)))) return false;
    seconds = sign * (h * 3600 + m * 60 + sec);
    return true;
  }
  // Reads one of three date forms, with an optional "/time" after it. In "M10.5.0/3" the month is
  // 10, the week 5 (the last), the day 0 (Sunday) and the time 10800 seconds.
  bool Change(ZoneRule::Change& c) {
    long a = 0, b = 0, d = 0;
    if (Eat('J')) {
      c.kind = ZoneRule::Change::Julian;
      if (!Number(a, 365) || a < 1) return false;
      c.day = int(a);
    } else if (Eat('M')) {
      c.kind = ZoneRule::Change::Month;
      if (!Number(a, 12) || a < 1 || !Eat('.') || !Number(b, 5) || b < 1 || !Eat('.') ||
          !Number(d, 6)) {
        return false;
      }
      c.month = int(a);
      c.week = int(b);
      c.day = int(d);
    } else {
      c.kind = ZoneRule::Change::Day;
      if (!Number(a, 365)) return false;
      c.day = int(a);
    }
    // Two o'clock holds unless a time follows. That time may be negative or as long as 167 hours,
    // so a change can fall on another day than the one named.
    c.time = 2 * 3600;
    return !Eat('/') || Time(c.time, 167);
  }

 private:
  std::string_view s_;
  size_t at_ = 0;
};

// Midnight (as UTC seconds of that date) of the day a change falls on in `year`.
int64_t ChangeDay(const ZoneRule::Change& c, int year) {
  using namespace date;
  const sys_days first = sys_days(date::year{year} / 1 / 1);
  sys_days day = first;
  if (c.kind == ZoneRule::Change::Julian) {
    const bool leap = date::year{year}.is_leap();
    // This form does not count 29 February, so from day 60 on a leap year needs one day more: J60
    // is 1 March in every year.
    day = first + days(c.day - 1 + (leap && c.day >= 60 ? 1 : 0));
  } else if (c.kind == ZoneRule::Change::Day) {
    // Here days count from 0 and include 29 February: day 59 is 29 February in a leap year and 1
    // March in the others.
    day = first + days(c.day);
  } else if (c.week == 5) {
    // Week 5 means the last such weekday of the month, which may be its fourth, so it cannot be
    // looked up as a fifth.
    day = sys_days(date::year{year} / unsigned(c.month) / weekday{unsigned(c.day)}[last]);
  } else {
    day =
        sys_days(date::year{year} / unsigned(c.month) / weekday{unsigned(c.day)}[unsigned(c.week)]);
  }
  return int64_t(day.time_since_epoch().count()) * 86400;
}

// --- the file --------------------------------------------------------------------------------

class Bytes {
 public:
  explicit Bytes(std::string_view s) : s_(s) {}
  bool Skip(size_t n) {
    // Compared with what is left rather than by adding n to at_, so a huge n cannot wrap around
    // and pass.
    if (s_.size() - at_ < n) return false;
    at_ += n;
    return true;
  }
  const unsigned char* Take(size_t n) {
    if (!Skip(n)) return nullptr;
    // Skip has already moved past the bytes, hence the step back by n to where they begin.
    return reinterpret_cast<const unsigned char*>(s_.data()) + at_ - n;
  }
  std::string_view Rest() const { return s_.substr(at_); }

 private:
  std::string_view s_;
  size_t at_ = 0;
};

int64_t BigEndian(const unsigned char* p, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | p[i];
  // Four-byte values are signed and need their sign extended: FF FF B9 B0 is -18000, five hours
  // west, not a large positive number.
  if (bytes == 4) return int64_t(int32_t(uint32_t(v)));
  return int64_t(v);
}

struct Counts {
  // In the order the header stores them, since Header fills this struct by position.
  uint32_t isut, isstd, leap, time, type, chars;
  // The data block's size with transition times of `width` bytes.
  size_t Block(size_t width) const {
    return size_t(time) * (width + 1) + size_t(type) * 6 + chars + size_t(leap) * (width + 4) +
           isstd + isut;
  }
};

bool Header(Bytes& b, char& version, Counts& c) {
  const unsigned char* h = b.Take(44);
  // The null test comes first: Take gives null when fewer than 44 bytes are left.
  if (!h || std::string_view(reinterpret_cast<const char*>(h), 4) != "TZif") return false;
  version = char(h[4]);
  uint32_t n[6];
  for (int i = 0; i < 6; ++i) n[i] = uint32_t(BigEndian(h + 20 + 4 * i, 4));
  c = {n[0], n[1], n[2], n[3], n[4], n[5]};
  // RFC 8536's limits: one to 256 kinds, each with its own abbreviation.
  return c.type >= 1 && c.type <= 256 && c.chars >= 1 && (c.isut == 0 || c.isut == c.type) &&
         (c.isstd == 0 || c.isstd == c.type);
}

}  // namespace

std::optional<ZoneRule> ZoneRule::Parse(std::string_view text) {
  RuleText t(text);
  ZoneRule rule;
  long west = 0;
  if (!t.Name() || !t.Time(west, 24)) return std::nullopt;
  // POSIX counts hours west of Greenwich as positive while offsets here are positive to the east:
  // "CET-1" gives west = -3600 and standard = 3600.
  rule.standard = -west;
  if (t.AtEnd()) return rule;
  if (!t.Name()) return std::nullopt;
  rule.hasDaylight = true;
  // One hour ahead of standard time, unless the rule goes on to state an offset for daylight time.
  rule.daylight = rule.standard + 3600;
  if (t.Peek() != ',' && !t.AtEnd()) {
    if (!t.Time(west, 24)) return std::nullopt;
    rule.daylight = -west;
  }
  if (t.AtEnd()) {
    // No dates: the POSIX default, the second Sunday of March to the first of November.
    rule.start = {Change::Month, 0, 3, 2, 2 * 3600};
    rule.end = {Change::Month, 0, 11, 1, 2 * 3600};
    return rule;
  }
  // Both dates are required, and text left over after the second one rejects the rule.
  if (!t.Eat(',') || !t.Change(rule.start) || !t.Eat(',') || !t.Change(rule.end) || !t.AtEnd()) {
    return std::nullopt;
  }
  return rule;
}

long ZoneRule::OffsetAt(int64_t utc) const {
  if (!hasDaylight) return standard;
  // The year is taken in local standard time because the rule's dates are local: shortly after
  // midnight UTC on 1 January, a zone west of Greenwich is still in the old year.
  const auto local = date::sys_seconds(std::chrono::seconds(utc + standard));
  const int year = int(date::year_month_day(date::floor<date::days>(local)).year());
  // The start is written in standard time, the end in daylight time.
  const int64_t start = ChangeDay(this->start, year) + this->start.time - standard;
  // For EST5EDT in 2024 daylight time starts on 10 March at 02:00 + 5 h = 07:00 UTC and ends on 3
  // November at 02:00 + 4 h = 06:00 UTC.
  const int64_t end = ChangeDay(this->end, year) + this->end.time - daylight;
  // South of the equator the start falls later in the year than the end, so daylight time is
  // whatever lies outside the span from end to start.
  const bool inDaylight = start < end ? (utc >= start && utc < end) : !(utc >= end && utc < start);
  return inDaylight ? daylight : standard;
}

bool ZoneRules::IsZoneName(std::string_view name) {
  if (name.empty() || name.size() > 255 || name.front() == '/' || name.back() == '/') return false;
  size_t part = 0;
  // Runs one step past the last character, so that the final part, which no slash follows, is
  // checked like the others.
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

std::optional<ZoneRules> ZoneRules::Load(const std::string& name, std::string& error) {
  if (!IsZoneName(name)) {
    error = "not a zone name";
    return std::nullopt;
  }
  // TZDIR, when set and not empty, replaces the usual folder.
  const char* dir = std::getenv("TZDIR");
  const std::filesystem::path file =
      std::filesystem::path(dir && *dir ? dir : "/usr/share/zoneinfo") / name;
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || !std::filesystem::is_regular_file(file, ec)) {
    error = "no zone file " + file.string();
    return std::nullopt;
  }
  if (size > kLargestZoneFile) {
    error = "a zone file of " + std::to_string(size) + " bytes";
    return std::nullopt;
  }
  // No more than the size found: a file that grew since is read as far as that.
  std::string bytes;
  if (!ReadFileBytes(file, size, bytes)) {
    error = file.string() + " could not be read";
    return std::nullopt;
  }
  std::optional<ZoneRules> zone = Parse(bytes, error);
  if (!zone) error = file.string() + " is " + error;
  return zone;
}

std::optional<ZoneRules> ZoneRules::Parse(std::string_view bytes, std::string& error) {
  Bytes b(bytes);
  char version = 0;
  Counts c{};
  if (!Header(b, version, c)) {
    error = "not a zone file";
    return std::nullopt;
  }
  size_t width = 4;
  if (version >= '2') {
    // The first block is for readers of 32-bit times only: the second one has them all.
    if (!b.Skip(c.Block(4)) || !Header(b, version, c)) {
      error = "cut short in its first part";
      return std::nullopt;
    }
    width = 8;
  }
  // The three arrays lie one after another and must be taken in this order. With no transitions
  // Take(0) still gives a pointer that is not null, so such a file passes the test below.
  const unsigned char* times = b.Take(size_t(c.time) * width);
  const unsigned char* kinds = b.Take(c.time);
  const unsigned char* infos = b.Take(size_t(c.type) * 6);
  if (!times || !kinds || !infos ||
      !b.Skip(c.Block(width) - size_t(c.time) * (width + 1) - size_t(c.type) * 6)) {
    error = "cut short in its transitions";
    return std::nullopt;
  }
  ZoneRules zone;
  // Each record has 6 bytes, of which only the first four, the offset from UTC in seconds, are
  // used.
  for (uint32_t i = 0; i < c.type; ++i) zone.offsets_.push_back(long(BigEndian(infos + 6 * i, 4)));
  for (uint32_t i = 0; i < c.time; ++i) {
    const int64_t at = BigEndian(times + size_t(i) * width, int(width));
    // A kind must index offsets_, and the times must rise strictly because OffsetAt searches them
    // by bisection.
    if (kinds[i] >= c.type || (!zone.transitions_.empty() && at <= zone.transitions_.back())) {
      error = "damaged in its transitions";
      return std::nullopt;
    }
    zone.transitions_.push_back(at);
    zone.kinds_.push_back(kinds[i]);
  }
  if (width == 8) {
    // The rule for the years after the last transition, between two line feeds.
    std::string_view rest = b.Rest();
    // The search starts at 1 to find the second line feed. Two in a row mean an empty rule, which
    // is accepted and leaves after_ unset.
    size_t close = rest.size() > 1 && rest[0] == '\n' ? rest.find('\n', 1) : std::string_view::npos;
    if (close == std::string_view::npos) {
      error = "cut short in its closing rule";
      return std::nullopt;
    }
    std::string_view text = rest.substr(1, close - 1);
    if (!text.empty()) {
      zone.after_ = ZoneRule::Parse(text);
      if (!zone.after_) {
        error = "closed by a rule that cannot be read (" + std::string(text.substr(0, 60)) + ")";
        return std::nullopt;
      }
    }
  }
  return zone;
}

std::chrono::seconds ZoneRules::OffsetAt(std::chrono::system_clock::time_point utc) const {
  // floor rounds towards the past also before 1970, where a plain cast would round up: half a
  // second before the epoch belongs to second -1.
  const int64_t t = std::chrono::floor<std::chrono::seconds>(utc.time_since_epoch()).count();
  if (transitions_.empty() || t < transitions_.front()) {
    // Before the first transition (or with none): the first kind, unless only the rule is known.
    if (transitions_.empty() && after_) return std::chrono::seconds(after_->OffsetAt(t));
    // There is always a first kind, because Header refuses a file without one.
    return std::chrono::seconds(offsets_.front());
  }
  // From the last transition on the rule decides; without a rule the last kind simply goes on.
  if (t >= transitions_.back() && after_) return std::chrono::seconds(after_->OffsetAt(t));
  // upper_bound finds the first transition after t, so the one before it is in force: with 100,
  // 200 and 300, t = 200 gives k = 1. It cannot go below 0, as earlier times have returned above.
  const size_t k =
      size_t(std::upper_bound(transitions_.begin(), transitions_.end(), t) - transitions_.begin()) -
      1;
  return std::chrono::seconds(offsets_[kinds_[k]]);
}

}  // namespace engine
