// The game's three-level log facade.
#pragma once

#include <string_view>

#include "engine/log/Log.h"

// Passes each message on unchanged to the engine's log; Log becomes Info there and Alert becomes
// Warning.
class LogGame {
 public:
  static void Log(std::string_view message) { engine::Log::Info(message); }
  static void Error(std::string_view message) { engine::Log::Error(message); }
  static void Alert(std::string_view message) { engine::Log::Warning(message); }
};
