// spdlog behind our three-level log, with a bounded buffer of recent lines for tests.
#include "engine/log/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>

namespace engine {
namespace {

constexpr size_t kRecentLimit = 4096;

std::shared_ptr<spdlog::logger> MakeConsole() {
  std::shared_ptr<spdlog::logger> console = spdlog::stderr_color_mt("quiltra");
  console->set_pattern("[%L] %v");
  console->set_level(spdlog::level::info);
  return console;
}

// Lines may come from the sound thread too: one lock over the buffer and the sinks.
struct LogState {
  std::mutex lock;
  std::shared_ptr<spdlog::logger> console = MakeConsole();
  std::shared_ptr<spdlog::logger> file;
  std::vector<LogLine> recent;
  uint64_t written = 0;  // lines written over the run; the last of them are in `recent`
  bool quiet = false;
};

// Made once, on the first line from whichever thread (a static's first use is made once): two
// threads making the console logger at once would both register it, and the second would throw.
LogState& State() {
  static LogState state;
  return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Warning:
      return spdlog::level::warn;
    case LogLevel::Error:
      return spdlog::level::err;
    default:
      return spdlog::level::info;
  }
}

}  // namespace

void Log::OpenFile(const std::string& dir) {
  LogState& state = State();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::shared_ptr<spdlog::logger> file;
  std::string failure;
  const std::string path = dir + "/quiltra.log";
  // The log is appended to only where it is a regular file (or none yet): opening a FIFO to write
  // would wait for a reader for ever.
  const auto kind = std::filesystem::status(path, ec).type();
  if (kind != std::filesystem::file_type::regular &&
      kind != std::filesystem::file_type::not_found) {
    failure = path + " is not a regular file; lines go to standard error only";
  }
  try {
    if (failure.empty()) {
      file = spdlog::rotating_logger_mt("quiltra-file", path, 1024 * 1024, 3);
      file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%L] %v");
      file->flush_on(spdlog::level::info);
    }
  } catch (const spdlog::spdlog_ex& e) {
    failure = e.what();
  }
  {
    std::lock_guard<std::mutex> hold(state.lock);
    state.file = file;
  }
  if (!failure.empty()) Warning("log file could not be opened: " + failure);
}

void Log::Info(std::string_view message) {
  Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
  Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
  Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message) {
  LogState& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
  if (state.recent.size() >= kRecentLimit) {
    state.recent.erase(state.recent.begin(), state.recent.begin() + kRecentLimit / 2);
  }
  state.recent.push_back({level, std::string(message)});
  ++state.written;
  if (!state.quiet) state.console->log(ToSpd(level), "{}", message);
  if (state.file) state.file->log(ToSpd(level), "{}", message);
}

void Log::SetQuiet(bool quiet) {
  LogState& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
  state.quiet = quiet;
}
const std::vector<LogLine>& Log::Recent() {
  return State().recent;
}
void Log::ClearRecent() {
  LogState& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
  state.recent.clear();
}

uint64_t Log::Written() {
  LogState& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
  return state.written;
}

std::optional<uint64_t> Log::Find(std::string_view fragment, uint64_t from) {
  LogState& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
  const uint64_t first = state.written - state.recent.size();
  for (uint64_t n = std::max(from, first); n < state.written; ++n) {
    if (state.recent[size_t(n - first)].text.find(fragment) != std::string::npos) return n;
  }
  return std::nullopt;
}

bool Log::Contains(std::string_view fragment) {
  LogState& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
  for (const LogLine& line : state.recent) {
    if (line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

}  // namespace engine
