// Reads level texts line by line into a LevelData, rejecting anything a board could not be built
// from.
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <locale>
#include <sstream>
#include <string>
#include <system_error>

#include "engine/log/Log.h"
#include "src/board/levelfile/LevelFile.h"

namespace {

// ParseLevelText cuts the text at each '\n' and hands the non-blank lines to a LevelReader, which
// tells header lines from value rows by how they start. The reader gathers the level in one
// LevelData, and the first failure stops the reading with a message that carries the line number.
// COLS has to follow ROWS, and value rows have to follow COLS, because ReadCols builds the table
// that the rows are written into. Finish then checks what no single line can show, and only after
// it does the level move into the result.
constexpr std::string_view kWhitespace = " \t\n\v\f\r";
constexpr size_t kQuoteLimit = 24;

// The result is a view into the caller's text, so it lives no longer than that text. For " 5\r"
// both searches stop at index 1 and one character is kept; text of nothing but whitespace gives an
// empty view.
std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(kWhitespace);
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(kWhitespace);
  return text.substr(first, last - first + 1);
}

// Header lines drop their keyword wherever it appears, so "ROWS 5" and "ROWS5" both leave "5".
std::string RemoveAll(std::string_view line, std::string_view word) {
  // The word must not be empty: from moves past each match by the word's length, and with a length
  // of 0 the loop would not end.
  std::string rest;
  size_t from = 0;
  for (size_t at = line.find(word); at != std::string_view::npos; at = line.find(word, from)) {
    rest.append(line.substr(from, at - from));
    from = at + word.size();
  }
  rest.append(line.substr(from));
  return rest;
}

std::vector<std::string_view> SplitDroppingEmpty(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  size_t from = 0;
  // With from equal to the size, the last pass finds an empty piece, drops it and ends the loop.
  // "20//35" split at '/' gives "20" and "35". The pieces are views into text, which has to
  // outlive them.
  while (from <= text.size()) {
    size_t at = text.find(separator, from);
    if (at == std::string_view::npos) at = text.size();
    if (at > from) pieces.push_back(text.substr(from, at - from));
    from = at + 1;
  }
  return pieces;
}

// A piece of the file as it may appear in an error: quoted, control characters spelled out, short.
std::string Quote(std::string_view piece) {
  std::string quoted = "\"";
  // The limit counts characters of the piece, not of the output, where one byte may take four
  // characters as in \x01.
  for (size_t i = 0; i < piece.size() && i < kQuoteLimit; ++i) {
    // As a signed char, a byte from 0x80 up would be negative; unsigned, it meets the 0x7f test
    // and prints as two hex digits.
    const unsigned char c = static_cast<unsigned char>(piece[i]);
    if (c == '\r') {
      quoted += "\\r";
    } else if (c == '\t') {
      quoted += "\\t";
    } else if (c < 0x20 || c >= 0x7f || c == '"' || c == '\\') {
      quoted += fmt::format("\\x{:02x}", c);
    } else {
      quoted += static_cast<char>(c);
    }
  }
  if (piece.size() > kQuoteLimit) quoted += "...";
  return quoted + "\"";
}

// The whole text after an optional sign must be digits; from_chars knows no "+" and no locale.
bool SkipPlus(std::string_view& text) {
  // "+5" becomes "5", but "+-5" keeps its plus, so that from_chars refuses it instead of reading
  // -5. A lone "+" stays too and fails as no number.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  return !text.empty();
}

enum class NumberStatus { Ok, NotNumber, OutOfRange };

NumberStatus ParseInt(std::string_view text, int& value) {
  if (!SkipPlus(text)) return NumberStatus::NotNumber;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The range error is looked at before the end pointer, so a number too big for int counts as
  // OutOfRange even with other characters after it.
  if (ec == std::errc::result_out_of_range) return NumberStatus::OutOfRange;
  // from_chars stops quietly at the first character it can't use: "5x" gives 5 with no error, and
  // only the end pointer shows the leftover "x".
  if (ec != std::errc() || end != text.data() + text.size()) return NumberStatus::NotNumber;
  return NumberStatus::Ok;
}

NumberStatus ParseFloat(std::string_view text, float& value) {
  if (!SkipPlus(text)) return NumberStatus::NotNumber;
#if defined(__cpp_lib_to_chars)
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc::result_out_of_range) return NumberStatus::OutOfRange;
  if (ec != std::errc() || end != text.data() + text.size()) return NumberStatus::NotNumber;
#else
  // The browser build's C++ library has no from_chars for floats: a stream in the classic locale
  // reads the same forms.
  std::istringstream in{std::string(text)};
  in.imbue(std::locale::classic());
  in >> value;
  if (in.fail() && std::isinf(value)) return NumberStatus::OutOfRange;
  if (in.fail() || in.peek() != std::char_traits<char>::eof()) return NumberStatus::NotNumber;
#endif
  // The words "inf" and "nan" are valid input for from_chars, so a conversion without an error may
  // still hold no finite number.
  if (!std::isfinite(value)) return NumberStatus::OutOfRange;
  return NumberStatus::Ok;
}

class LevelReader {
 public:
  // Keywords count only at the very start of the line and in capitals; a line such as " ROWS 5"
  // goes to ReadValueRow.
  bool ReadLine(std::string_view line, int number) {
    lineNumber_ = number;
    if (line.starts_with("ROWS")) return ReadRows(line);
    if (line.starts_with("COLS")) return ReadCols(line);
    if (line.starts_with("STARS")) return ReadStars(line);
    return ReadValueRow(line);
  }

  // A missing STARS line is not refused here, nor are fewer value rows than ROWS: cells without a
  // value keep the 0 from ReadCols. Setting lineNumber_ to 0 makes Fail leave out the line prefix.
  bool Finish() {
    lineNumber_ = 0;
    if (!sawRows_) return Fail("no ROWS line");
    if (!sawCols_) return Fail("no COLS line");
    // The table takes its height when COLS is read; a ROWS line after it would leave a board whose
    // size disagrees with its table.
    if (tableRows_ == 0) return Fail("the COLS line comes before the ROWS line");
    // ROWS 5, COLS 4, ROWS 6 leaves a table of 5 rows under a level of 6 and is refused; a second
    // ROWS 5 would pass.
    if (tableRows_ != level_.rows) {
      return Fail(
          fmt::format("ROWS changed from {} to {} after the COLS line", tableRows_, level_.rows));
    }
    return true;
  }

  LevelData& Level() { return level_; }
  const std::string& Error() const { return error_; }

 private:
  // Returns false in every case, so a check can store its reason and leave in one statement.
  bool Fail(std::string_view reason) {
    error_ =
        lineNumber_ > 0 ? fmt::format("line {}: {}", lineNumber_, reason) : std::string(reason);
    return false;
  }

  bool ReadSize(std::string_view line, std::string_view keyword, int& size) {
    const std::string rest = RemoveAll(line, keyword);
    const std::string_view number = Trim(rest);
    if (number.empty()) return Fail(fmt::format("{} has no number", keyword));
    int value = 0;
    const NumberStatus status = ParseInt(number, value);
    if (status == NumberStatus::NotNumber) {
      return Fail(fmt::format("{} value {} is not an integer", keyword, Quote(number)));
    }
    // The status is tested along with the limits because from_chars leaves value at 0 when the
    // number does not fit an int.
    if (status == NumberStatus::OutOfRange || value < kLevelMinSize || value > kLevelMaxSize) {
      return Fail(fmt::format("{} value {} is out of range ({} to {})", keyword, Quote(number),
                              kLevelMinSize, kLevelMaxSize));
    }
    // Written only after every check, so a refused line leaves the earlier size as it was.
    size = value;
    return true;
  }

  bool ReadRows(std::string_view line) {
    if (!ReadSize(line, "ROWS", level_.rows)) return false;
    sawRows_ = true;
    return true;
  }

  // Every COLS line starts a fresh table of zeros, as high as the ROWS known at that moment.
  bool ReadCols(std::string_view line) {
    if (!ReadSize(line, "COLS", level_.cols)) return false;
    sawCols_ = true;
    tableRows_ = level_.rows;
    // A second COLS line drops the values read so far, but fileRow_ goes on: after one value row
    // and a new COLS, the next row lands at index 1 and row 0 stays zeros.
    level_.values.assign(static_cast<size_t>(tableRows_),
                         std::vector<int>(static_cast<size_t>(level_.cols), 0));
    return true;
  }

  bool ReadStars(std::string_view line) {
    const std::string rest = RemoveAll(line, "STARS");
    // The pieces point into rest, so rest has to stay a named local until the loop below is done.
    const std::vector<std::string_view> pieces = SplitDroppingEmpty(Trim(rest), '/');
    if (pieces.size() < 3) {
      return Fail(
          fmt::format("STARS needs three limits such as 20/35/50, found {}", pieces.size()));
    }
    // Only the first three pieces are used: 20/35/50/60 gives 20, 35 and 50. The order of the
    // limits is not compared.
    float* limits[] = {&level_.star1, &level_.star2, &level_.star3};
    for (size_t i = 0; i < 3; ++i) {
      const std::string_view piece = Trim(pieces[i]);
      const NumberStatus status = ParseFloat(piece, *limits[i]);
      if (status == NumberStatus::NotNumber) {
        return Fail(fmt::format("STARS value {} is not a number", Quote(pieces[i])));
      }
      if (status == NumberStatus::OutOfRange) {
        return Fail(fmt::format("STARS value {} is not a finite number", Quote(pieces[i])));
      }
    }
    return true;
  }

  // Only the first character of a piece counts, so "13" reads as 1 and " 1" is no value at all.
  bool ReadValueRow(std::string_view line) {
    if (!sawCols_) return Fail("value row before the COLS line");
    if (fileRow_ >= tableRows_) {
      if (tableRows_ == 0) return Fail("value row, but the COLS line came before the ROWS line");
      return Fail(fmt::format("more value rows than ROWS ({})", tableRows_));
    }
    // Empty pieces vanish before columns are counted, so "1,,2" fills columns 0 and 1. A short row
    // leaves its last columns at 0.
    const std::vector<std::string_view> pieces = SplitDroppingEmpty(line, ',');
    if (pieces.size() > static_cast<size_t>(level_.cols)) {
      return Fail(fmt::format("{} values, but COLS is {}", pieces.size(), level_.cols));
    }
    std::vector<int>& row = level_.values[static_cast<size_t>(fileRow_)];
    for (size_t j = 0; j < pieces.size(); ++j) {
      // Index 0 exists because SplitDroppingEmpty returns no empty piece, and the count check
      // above keeps j inside the row.
      const char first = pieces[j][0];
      if (first < '0' || first > '9') {
        return Fail(fmt::format("value {} does not begin with a digit", Quote(pieces[j])));
      }
      row[j] = first - '0';
    }
    ++fileRow_;
    return true;
  }

  LevelData level_;
  std::string error_;
  int lineNumber_ = 0;
  bool sawRows_ = false;
  bool sawCols_ = false;
  // The height the table was built with, which may differ from level_.rows once another ROWS line
  // is read.
  int tableRows_ = 0;
  int fileRow_ = 0;  // counts value rows over the whole file, not per table
};

}  // namespace

LevelReadResult ParseLevelText(std::string_view text) {
  LevelReadResult result;
  // Text made only of newlines counts as empty too, and gets this message instead of Finish's
  // complaint about ROWS.
  if (text.find_first_not_of('\n') == std::string_view::npos) {
    result.error = "the level text is empty";
    return result;
  }
  LevelReader reader;
  int number = 1;
  size_t from = 0;
  while (from < text.size()) {
    size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = text.size();
    // Blank lines are skipped but still counted, so the number in an error matches the line an
    // editor shows. A '\r' before the '\n' stays in the line: Trim removes it from headers, and
    // value rows look only at first characters.
    if (end > from && !reader.ReadLine(text.substr(from, end - from), number)) {
      result.error = reader.Error();
      return result;
    }
    from = end + 1;
    ++number;
  }
  if (!reader.Finish()) {
    result.error = reader.Error();
    return result;
  }
  result.ok = true;
  result.level = std::move(reader.Level());
  return result;
}

// Gives the same result as ParseLevelText and also logs a rejection; source serves only to name
// the level in that warning.
LevelReadResult LoadLevelText(std::string_view text, std::string_view source) {
  LevelReadResult result = ParseLevelText(text);
  if (!result.ok) engine::Log::Warning(fmt::format("level {} rejected: {}", source, result.error));
  return result;
}

// Builds a new table from the reversed rows and leaves the level alone: rows "1,2" and "3,4" come
// back as "3,4" and "1,2".
std::vector<std::vector<int>> FlipVertically(const LevelData& level) {
  return std::vector<std::vector<int>>(level.values.rbegin(), level.values.rend());
}
