// Checked JSON assets: limits before parsing, typed fields after.
#include "engine/data/JsonAsset.h"

#include <cmath>
#include <string>

#include "engine/log/Log.h"

namespace engine {

using nlohmann::json;

namespace {

// The deepest nesting of arrays and objects, found by a scan that skips strings, so that a
// deeply nested file is refused before any recursive code (parsing into a tree, printing,
// copying) meets it.
int NestingDepth(std::string_view text) {
  int depth = 0, deepest = 0;
  // Brackets inside a string do not nest, and an escaped quote does not end one: "a\"[" counts as
  // depth 0, while [[1]] counts as 2.
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) deepest = depth;
      // One level past the limit settles the answer, so the scan ends at 33 and the result may be
      // less than the true depth.
      if (deepest > kJsonMaxDepth) return deepest;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

// Cuts text to at most max bytes without splitting a UTF-8 sequence.
std::string Cut(std::string_view text, size_t max) {
  if (text.size() <= max) return std::string(text);
  // Room is kept for the three dots, so max must be at least 3. With 120 the cut starts at byte
  // 117 and moves back while that byte continues a character, which drops a split character whole.
  size_t end = max - 3;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end)) + "...";
}

const char* KindName(const json& value) {
  return value.type_name();
}

}  // namespace

std::optional<json> ParseJsonAsset(std::string_view text, std::string_view asset) {
  const std::string name(asset);
  // The size is tested first, so the depth scan and the parser never run over more than
  // kJsonMaxBytes.
  if (text.size() > kJsonMaxBytes) {
    Log::Error(name + " is too large: " + std::to_string(text.size()) + " bytes, more than " +
               std::to_string(kJsonMaxBytes));
    return std::nullopt;
  }
  if (NestingDepth(text) > kJsonMaxDepth) {
    Log::Error(name + " is nested deeper than " + std::to_string(kJsonMaxDepth) + " levels");
    return std::nullopt;
  }
  // With exceptions off, malformed text comes back as a discarded value, which is the only sign of
  // failure to test.
  json parsed = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) {
    Log::Error(name + " is not valid JSON");
    return std::nullopt;
  }
  return parsed;
}

std::string ShortJson(const json& value) {
  // The default error handler throws on invalid UTF-8; replacing keeps a log line from raising an
  // exception of its own.
  return Cut(value.dump(-1, ' ', false, json::error_handler_t::replace), kJsonLogChars);
}

std::string ShortText(std::string_view text) {
  // Going through a JSON string escapes line breaks and quotes, so a text of several lines stays
  // on one log line.
  return ShortJson(json(std::string(text)));
}

// The pointer leads into root and is good only while root lives unchanged. An empty array is found
// like a full one.
const json* JsonArrayAt(const json& root, std::string_view key, std::string_view asset) {
  if (root.is_object()) {
    auto found = root.find(key);
    if (found != root.end() && found->is_array()) return &*found;
  }
  Log::Error(std::string(asset) + " is malformed: expected {\"" + std::string(key) + "\": [...]}");
  return nullptr;
}

JsonRecord::JsonRecord(const json& value) : value_(value) {
  // A value of another kind breaks the record at once. The getters then find no field and return
  // their fallbacks.
  if (!value_.is_object()) Fail(std::string("a ") + KindName(value_) + ", not an object");
}

void JsonRecord::Fail(std::string problem) {
  // Later problems are dropped, since the first is often the cause of the rest.
  if (problem_.empty()) problem_ = std::move(problem);
}

bool JsonRecord::Has(std::string_view key) const {
  return value_.is_object() && value_.find(key) != value_.end();
}

const json* JsonRecord::Field(std::string_view key, bool required) {
  // No problem is added here, because the constructor has already recorded the wrong kind.
  if (!value_.is_object()) return nullptr;
  auto found = value_.find(key);
  if (found == value_.end()) {
    if (required) Fail("no \"" + std::string(key) + "\"");
    return nullptr;
  }
  return &*found;
}

std::string JsonRecord::Text(std::string_view key) {
  const json* field = Field(key, true);
  if (!field) return {};
  if (!field->is_string()) {
    Fail("\"" + std::string(key) + "\" is a " + KindName(*field) + ", not a text");
    return {};
  }
  return field->get<std::string>();
}

std::optional<std::string> JsonRecord::OptionalText(std::string_view key) {
  const json* field = Field(key, false);
  if (!field) return std::nullopt;
  // A key holding null is present, so it is a problem and not an absent field.
  if (!field->is_string()) {
    Fail("\"" + std::string(key) + "\" is a " + KindName(*field) + ", not a text");
    return std::nullopt;
  }
  return field->get<std::string>();
}

long long JsonRecord::Int(std::string_view key, long long min, long long max) {
  const json* field = Field(key, true);
  if (!field) return min;
  const std::string name = "\"" + std::string(key) + "\"";
  // The library also counts unsigned values as integers, so this kind is tested first; otherwise a
  // value above the signed range would be converted before its check.
  if (field->is_number_unsigned()) {
    auto value = field->get<json::number_unsigned_t>();
    // A negative max cast to unsigned would become huge and let everything through, hence the sign
    // test. With max 2147483647, the value 2147483648 falls through to the range problem below.
    if (max >= 0 && value <= static_cast<unsigned long long>(max))
      return static_cast<long long>(value);
  } else if (field->is_number_integer()) {
    auto value = field->get<json::number_integer_t>();
    if (value >= min && value <= max) return value;
  } else {
    // A value written as 3.0 is a floating number to the parser and ends here too.
    Fail(name + " is a " + KindName(*field) + ", not a whole number");
    return min;
  }
  Fail(name + " is " + ShortJson(*field) + ", outside " + std::to_string(min) + ".." +
       std::to_string(max));
  return min;
}

double JsonRecord::Number(std::string_view key, double min, double max) {
  const json* field = Field(key, true);
  if (!field) return min;
  const std::string name = "\"" + std::string(key) + "\"";
  if (!field->is_number()) {
    Fail(name + " is a " + KindName(*field) + ", not a number");
    return min;
  }
  // Whole numbers are accepted as well and converted.
  double value = field->get<double>();
  if (std::isfinite(value) && value >= min && value <= max) return value;
  Fail(name + " is " + ShortJson(*field) + ", outside " + ShortJson(json(min)) + ".." +
       ShortJson(json(max)));
  return min;
}

void JsonRecord::LogSkipped(std::string_view asset, size_t index) const {
  Log::Warning(std::string(asset) + ": record " + std::to_string(index) + " skipped (" + problem_ +
               "): " + ShortJson(value_));
}

}  // namespace engine
