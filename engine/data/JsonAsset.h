// The one checked way to read a JSON data asset: size and depth limits, typed fields, short log
// values. Engine and game code both read their assets through it.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

inline constexpr int kJsonMaxDepth = 32;
inline constexpr size_t kJsonMaxBytes = 4 * 1024 * 1024;
// A value quoted in a log line is cut to this many bytes.
inline constexpr size_t kJsonLogChars = 120;

// Parses an asset's text. Text that is not JSON, nested deeper than kJsonMaxDepth or larger than
// kJsonMaxBytes gives none and an error line naming the asset; the caller then uses its safe
// default. Parsing never throws.
std::optional<nlohmann::json> ParseJsonAsset(std::string_view text, std::string_view asset);

// A value as compact JSON text for a log line: at most kJsonLogChars bytes (cut on a character
// boundary, "..." marking the cut), invalid UTF-8 replaced.
std::string ShortJson(const nlohmann::json& value);
// A text from an asset for a log line, quoted as JSON and cut the same way.
std::string ShortText(std::string_view text);

// The array under key in the asset's root object, or nullptr and an error line
// "<asset> is malformed: expected {"key": [...]}".
const nlohmann::json* JsonArrayAt(const nlohmann::json& root, std::string_view key,
                                  std::string_view asset);

// One record (a JSON object) of an asset, read field by field. A field that is missing or of the
// wrong kind gives the fallback and marks the record broken with the first problem, so a caller
// reads every field it needs, then keeps the record only when ok().
class JsonRecord {
 public:
  // Reads value in place: the value must outlive the record.
  explicit JsonRecord(const nlohmann::json& value);
  explicit JsonRecord(const nlohmann::json&& value) = delete;

  std::string Text(std::string_view key);
  // An integer in [min, max]; a number outside it (2^31 for an int field) is a problem, never
  // wrapped.
  long long Int(std::string_view key, long long min, long long max);
  // A finite number in [min, max].
  double Number(std::string_view key, double min, double max);
  // Optional fields: none when absent, a problem when present with the wrong kind.
  std::optional<std::string> OptionalText(std::string_view key);
  bool Has(std::string_view key) const;

  bool ok() const { return problem_.empty(); }
  const std::string& problem() const { return problem_; }
  // Logs a warning "<asset>: record <index> skipped (<problem>): <short value>".
  void LogSkipped(std::string_view asset, size_t index) const;

 private:
  const nlohmann::json* Field(std::string_view key, bool required);
  void Fail(std::string problem);

  const nlohmann::json& value_;
  std::string problem_;
};

}  // namespace engine
