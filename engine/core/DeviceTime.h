// The device's local date-time as the engine hands it to the game. The clock itself (system time,
// zone rules, a clock tests can set) is a service: engine/services/DeviceClock.
#pragma once

#include <chrono>

namespace engine {

struct LocalDateTime {
  std::chrono::system_clock::time_point utc;
  std::chrono::minutes offset{0};  // local time minus UTC
};

class ClockBackend {
 public:
  virtual ~ClockBackend() = default;
  virtual LocalDateTime Now() const = 0;
};

}  // namespace engine
