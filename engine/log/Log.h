// The game's log: information, warning and error lines to standard error and a rotating file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  // Opens the rotating log file in dir (the data folder). Without it, lines go to standard error
  // only.
  static void OpenFile(const std::string& dir);
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);
  // Silences standard error (the lines are still kept for tests and still go to the file).
  static void SetQuiet(bool quiet);

  // Tests read back what was logged; the buffer keeps the newest lines only. Every call may come
  // from any thread, except Recent(): read it only while no other thread logs.
  static const std::vector<LogLine>& Recent();
  static void ClearRecent();
  static bool Contains(std::string_view fragment);
  // Lines are numbered from 0 in the order written, over the whole run. Written() is the number
  // the next line will get; Find gives the first kept line from number `from` on that contains the
  // fragment.
  static uint64_t Written();
  static std::optional<uint64_t> Find(std::string_view fragment, uint64_t from);
};

}  // namespace engine
