// The device's local clock with its offset from UTC, and a test clock that can be set.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace engine {

struct LocalDateTime {
  std::chrono::system_clock::time_point utc;
  std::chrono::minutes offset{0};  // local time minus UTC
};

class DeviceClock {
 public:
  virtual ~DeviceClock() = default;
  virtual LocalDateTime Now() const;
};

class TestClock : public DeviceClock {
 public:
  LocalDateTime Now() const override { return now; }
  void Advance(std::chrono::seconds s) { now.utc += s; }
  LocalDateTime now;
};

// The round-trip text of a date-time with its offset: 2026-12-23T14:05:09.1234567+01:00.
std::string FormatRoundTrip(const LocalDateTime& t);
// Reads that text back; none (and no exception) for anything malformed.
std::optional<LocalDateTime> ParseRoundTrip(const std::string& text);
// UTC in the culture-independent form MM/dd/yyyy HH:mm:ss.
std::string FormatInvariantUtc(const LocalDateTime& t);

}  // namespace engine
