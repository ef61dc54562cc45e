// The device's local clock with its zone, which a test or a script can set, and the date-time text
// forms.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "engine/core/DeviceTime.h"

namespace engine {

// Follows the system clock in the system's zone until told otherwise. Offsets are the C library's
// reading of the IANA zone data (tzdata), so they follow daylight saving by the date.
class DeviceClock : public ClockBackend {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  DeviceClock() = default;
  // A clock that named a zone gives the process the zone it had back, unless the zone was fixed.
  virtual ~DeviceClock();
  DeviceClock(const DeviceClock&) = delete;
  DeviceClock& operator=(const DeviceClock&) = delete;

  LocalDateTime Now() const override;

  // Holds the clock at `utc` (it no longer moves by itself) or moves a held clock; the first
  // Advance of a running clock holds it at the present moment moved by `by`.
  virtual void Set(TimePoint utc) { held_ = utc; }
  virtual void Advance(std::chrono::system_clock::duration by);
  // Runs with the system clock again.
  void Follow() { held_.reset(); }
  bool held() const { return held_.has_value(); }

  // Puts the device in a zone by its IANA name ("Europe/Paris", "UTC"); "" is the system's zone
  // again. A device has one zone: this is the process's own ($TZ, read by the C library), set
  // while only the frame loop's thread reads the clock (a script, a test). False, logged, and no
  // change for a name the zone data does not know (the C library would read it as UTC), or once
  // the zone is fixed.
  bool SetZone(const std::string& name);
  // From now on the process's zone stays as it is: another thread has started that reads the
  // process environment (the sound thread: SDL and the sound libraries read it while they open a
  // device), and writing $TZ under it is a data race. SetZone is refused, with a log line that
  // names `why`, and the clock leaves $TZ as it stands when it goes.
  void FixZone(std::string why);
  bool zoneFixed() const { return !fixedBecause_.empty(); }
  const std::string& whyZoneFixed() const { return fixedBecause_; }
  // The zone in use: the one set, else the system's ($TZ, then /etc/localtime).
  std::string ZoneName() const;

 protected:
  // The instant `utc` with the offset of the zone in use at that instant.
  LocalDateTime At(TimePoint utc) const;
  bool zoneSet() const { return !zoneName_.empty(); }

 private:
  std::optional<TimePoint> held_;
  std::string zoneName_;              // the zone set by name
  std::optional<std::string> oldTz_;  // $TZ before it, when there was one
  std::string fixedBecause_;          // why the zone can no longer change; empty while it can
};

// A clock for tests: it reads `now` as it stands (a fixed offset), or `now.utc` in the zone that
// SetZone named, with that zone's offset on the day.
class TestClock : public DeviceClock {
 public:
  explicit TestClock(TimePoint utc = {}) { now.utc = utc; }
  LocalDateTime Now() const override { return zoneSet() ? At(now.utc) : now; }
  void Set(TimePoint utc) override { now.utc = utc; }
  void Advance(std::chrono::system_clock::duration by) override { now.utc += by; }
  LocalDateTime now;
};

// The round-trip text of a date-time with its offset: 2026-12-23T14:05:09.1234567+01:00.
std::string FormatRoundTrip(const LocalDateTime& t);
// Reads that text back; none (and no exception) for anything malformed.
std::optional<LocalDateTime> ParseRoundTrip(const std::string& text);
// UTC in the culture-independent form MM/dd/yyyy HH:mm:ss.
std::string FormatInvariantUtc(const LocalDateTime& t);

}  // namespace engine
