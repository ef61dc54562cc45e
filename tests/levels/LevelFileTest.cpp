// The level reader, writer and flip: the cases level files have actually shown, and every
// rejection.
#include <gtest/gtest.h>

#include <locale>
#include <random>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "src/board/levelfile/LevelFile.h"

namespace {

using Table = std::vector<std::vector<int>>;

// Uses EXPECT because the ASSERT macros return without a value and work only in void functions.
// After a rejection the test therefore goes on with whatever level the result holds.
LevelData MustParse(std::string_view text) {
  LevelReadResult result = ParseLevelText(text);
  EXPECT_TRUE(result.ok) << "rejected: " << result.error << "\n--- text ---\n" << text;
  if (result.ok) {
    // An accepted level must not carry a leftover error text.
    EXPECT_EQ(result.error, "");
  }
  return result.level;
}

// Compares field by field so that a failure names the field. The limits are compared exactly,
// without a tolerance, which is what the round trip tests rely on.
void ExpectSameLevel(const LevelData& actual, const LevelData& expected) {
  EXPECT_EQ(actual.rows, expected.rows);
  EXPECT_EQ(actual.cols, expected.cols);
  EXPECT_EQ(actual.star1, expected.star1);
  EXPECT_EQ(actual.star2, expected.star2);
  EXPECT_EQ(actual.star3, expected.star3);
  EXPECT_EQ(actual.values, expected.values);
}

// A picture level as the tools wrote it on a Windows machine: CRLF everywhere, trailing spaces.
const char* const kToolsCrlf =
    "ROWS 3\r\nCOLS 4\r\nSTARS 20/35.5/50\r\n1,2,3,4 \r\n5,6,7,8 \r\n9,1,2,3 \r\n";

// The last piece of each row is a digit, a space and a carriage return. It still reads as the
// digit, because only the first character of a piece counts.
TEST(LevelReader, ToolsFileReadsFully) {
  const LevelData level = MustParse(kToolsCrlf);
  EXPECT_EQ(level.rows, 3);
  EXPECT_EQ(level.cols, 4);
  EXPECT_EQ(level.star1, 20.0f);
  EXPECT_EQ(level.star2, 35.5f);
  EXPECT_EQ(level.star3, 50.0f);
  EXPECT_EQ(level.values, (Table{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 1, 2, 3}}));
}

TEST(LevelReader, LineEndingsAndBlankLinesDoNotMatter) {
  const LevelData crlf = MustParse(kToolsCrlf);
  // The variants differ in line ends, trailing spaces, empty lines and a missing final line end,
  // and each must give the same level as the CRLF text.
  const std::string variants[] = {
      "ROWS 3\nCOLS 4\nSTARS 20/35.5/50\n1,2,3,4 \n5,6,7,8 \n9,1,2,3 \n",
      "ROWS 3\nCOLS 4\nSTARS 20/35.5/50\n1,2,3,4\n5,6,7,8\n9,1,2,3",
      "\n\nROWS 3\n\nCOLS 4\nSTARS 20/35.5/50\n\n\n1,2,3,4\n5,6,7,8\n\n9,1,2,3\n\n\n",
      // Headers with CRLF, value rows with LF: what the tools write on a Unix machine.
      "ROWS 3\r\nCOLS 4\r\nSTARS 20/35.5/50\r\n1,2,3,4 \n5,6,7,8 \n9,1,2,3 \n",
  };
  for (const std::string& text : variants) {
    SCOPED_TRACE(text);
    ExpectSameLevel(MustParse(text), crlf);
  }
}

// One value row as it stands in a file, the COLS it is read under and the table row it should
// become.
struct ValueRowCase {
  const char* row;
  int cols;
  std::vector<int> expected;
};

TEST(LevelReader, ValueRowsReadOneDigitPerPiece) {
  const ValueRowCase cases[] = {
      {"7,2,13", 3, {7, 2, 1}},   // only the first character of a piece counts
      {"1,2", 4, {1, 2, 0, 0}},   // a short row is padded with zeros
      {"1,,2", 3, {1, 2, 0}},     // empty pieces are dropped before counting
      {"1,2,", 3, {1, 2, 0}},     // so is a comma ending an LF line
      {",,,", 2, {0, 0}},         // a row of nothing is still a row
      {"0,9x,5 ", 3, {0, 9, 5}},  // anything after the first character is ignored
      {"3", 1, {3}},
  };
  for (const ValueRowCase& c : cases) {
    SCOPED_TRACE(c.row);
    // The row under test comes first and a plain "4" second. If the odd row were skipped or
    // counted twice, the 4 would land elsewhere or be refused as one row too many.
    const std::string text =
        "ROWS 2\nCOLS " + std::to_string(c.cols) + "\n" + c.row + "\n" + std::string(1, '4') + "\n";
    const LevelData level = MustParse(text);
    // Stops here on a wrong row count, since the lines below index the table.
    ASSERT_EQ(level.values.size(), 2u);
    EXPECT_EQ(level.values[0], c.expected);
    // The row after it landed in file row 1, so the odd row counted exactly once.
    EXPECT_EQ(level.values[1][0], 4);
  }
}

TEST(LevelReader, MissingRowsStayZero) {
  // Only too many rows are an error. With ROWS 3 and one row given, the other two keep the zeros
  // the table was made with.
  const LevelData level = MustParse("ROWS 3\nCOLS 2\n5,6\n");
  EXPECT_EQ(level.values, (Table{{5, 6}, {0, 0}, {0, 0}}));
}

TEST(LevelReader, HeaderFormsTheToolsAndHandsProduce) {
  // Shows how loose a header may be: STARS ahead of the sizes, no space after ROWS, a plus sign,
  // spaces around the number and around each limit, and a STARS line between two value rows.
  const LevelData level =
      MustParse("STARS 1/2/3\nROWS5\nCOLS  +2 \r\n1,1\nSTARS 20 / 12.5/ 50/99\r\n2,2\n");
  EXPECT_EQ(level.rows, 5);
  EXPECT_EQ(level.cols, 2);
  // The last STARS line wins, and pieces beyond the third are ignored.
  EXPECT_EQ(level.star1, 20.0f);
  EXPECT_EQ(level.star2, 12.5f);
  EXPECT_EQ(level.star3, 50.0f);
  // The STARS line between the value rows does not count as one, so 2,2 is still file row 1.
  EXPECT_EQ(level.values[1], (std::vector<int>{2, 2}));
}

TEST(LevelReader, LightOutFileWithStarsLoads) {
  // Zero is an ordinary cell value and an acceptable star limit, not a sign that something is
  // missing.
  const LevelData level = MustParse("ROWS 2\r\nCOLS 3\r\nSTARS 0/0/0\r\n1,0,1 \r\n0,1,0 \r\n");
  EXPECT_EQ(level.values, (Table{{1, 0, 1}, {0, 1, 0}}));
  EXPECT_EQ(level.star1, 0.0f);
}

TEST(LevelReader, SecondColsStartsAnEmptyTable) {
  // The value row counter runs over the whole file, so the new table fills from file row 1.
  const LevelData level = MustParse("ROWS 2\nCOLS 2\n1,1\nCOLS 3\n2,2,2\n");
  EXPECT_EQ(level.cols, 3);
  // The row 1,1 was file row 0 and went away with the first table, so row 0 of the new one stays
  // zero.
  EXPECT_EQ(level.values, (Table{{0, 0, 0}, {2, 2, 2}}));
}

TEST(LevelReader, SizeBounds) {
  struct SizeCase {
    const char* value;
    bool ok;
  };
  // Besides the two edges of the range, the values reach the end of a 32-bit int, one past it, and
  // past 64 bits. All must be reported as out of range, neither wrapped into a small size nor
  // called not an integer.
  const SizeCase cases[] = {{"1", true},           {"64", true},
                            {"0", false},          {"65", false},
                            {"-1", false},         {"-2147483648", false},
                            {"2147483648", false}, {"99999999999999999999", false}};
  for (const SizeCase& c : cases) {
    // Each value is tried in both headers with a good 2 in the other, so the refusal can only come
    // from the value under test.
    for (const bool isRows : {true, false}) {
      const std::string rows = isRows ? c.value : "2";
      const std::string cols = isRows ? "2" : c.value;
      // There are no value rows: a valid pair of headers alone must already give a full table.
      const std::string text = "ROWS " + rows + "\nCOLS " + cols + "\n";
      SCOPED_TRACE(text);
      const LevelReadResult result = ParseLevelText(text);
      EXPECT_EQ(result.ok, c.ok) << result.error;
      if (c.ok) {
        // Checked with ASSERT because back() on an empty table is undefined.
        ASSERT_EQ(result.level.values.size(), static_cast<size_t>(result.level.rows));
        EXPECT_EQ(result.level.values.back().size(), static_cast<size_t>(result.level.cols));
      } else {
        EXPECT_NE(result.error.find("out of range (1 to 64)"), std::string::npos) << result.error;
        // A refused size leaves no table behind, even when ROWS was good and COLS was the bad one.
        EXPECT_TRUE(result.level.values.empty());
      }
    }
  }
}

struct MalformedCase {
  const char* name;
  std::string text;
  const char* error;  // a fragment the error must hold
};

TEST(LevelReader, RejectsMalformedTextsWithAClearReason) {
  // The fragments fix the line number as well as the reason. A misspelt or indented header is
  // taken for a value row, so its message speaks of values. A carriage return counts as a
  // character: a line holding only "\r" is not blank, and "1,2," is fine before LF but refused
  // before CRLF, where "\r" becomes a piece of its own. Infinity, nan and 1e39 are told apart from
  // words, as numbers that are not finite.
  const MalformedCase cases[] = {
      {"empty text", "", "the level text is empty"},
      {"only line feeds", "\n\n\n", "the level text is empty"},
      {"no ROWS line", "COLS 2\n", "no ROWS line"},
      {"no COLS line", "ROWS 2\nSTARS 1/2/3\n", "no COLS line"},
      {"ROWS without number", "ROWS\nCOLS 2\n", "line 1: ROWS has no number"},
      {"ROWS not a number", "ROWS five\nCOLS 2\n", "line 1: ROWS value \"five\" is not an integer"},
      {"ROWS trailing garbage", "ROWS 5x\nCOLS 2\n", "line 1: ROWS value \"5x\" is not an integer"},
      {"ROWS two numbers", "ROWS 5 5\nCOLS 2\n", "not an integer"},
      {"COLS fraction", "ROWS 2\nCOLS 2.5\n", "line 2: COLS value \"2.5\" is not an integer"},
      {"COLS sign only", "ROWS 2\nCOLS +\n", "not an integer"},
      {"STARS two limits", "STARS 20/35\nROWS 1\nCOLS 1\n", "line 1: STARS needs three limits"},
      {"STARS empty piece", "STARS 20//35\nROWS 1\nCOLS 1\n", "found 2"},
      {"STARS no limits", "STARS\nROWS 1\nCOLS 1\n", "found 0"},
      {"STARS word", "ROWS 1\nCOLS 1\nSTARS 20/abc/50\n",
       "line 3: STARS value \"abc\" is not a number"},
      {"STARS trailing garbage", "ROWS 1\nCOLS 1\nSTARS 20/35s/50\n", "\"35s\" is not a number"},
      {"STARS decimal comma", "ROWS 1\nCOLS 1\nSTARS 20/12,5/50\n", "\"12,5\" is not a number"},
      {"STARS infinity", "ROWS 1\nCOLS 1\nSTARS inf/35/50\n", "\"inf\" is not a finite number"},
      {"STARS nan", "ROWS 1\nCOLS 1\nSTARS 20/35/nan\n", "\"nan\" is not a finite number"},
      {"STARS overflow", "ROWS 1\nCOLS 1\nSTARS 20/1e39/50\n", "\"1e39\" is not a finite number"},
      {"value row before COLS", "ROWS 2\n1,2\nCOLS 2\n", "line 2: value row before the COLS line"},
      {"lower-case header", "rows 2\nCOLS 2\n", "line 1: value row before the COLS line"},
      {"piece not a digit", "ROWS 1\nCOLS 2\na,1\n",
       "line 3: value \"a\" does not begin with a digit"},
      {"piece after a space", "ROWS 1\nCOLS 2\n1, 2\n", "value \" 2\" does not begin with a digit"},
      {"line of only CR", "ROWS 1\r\nCOLS 2\r\n\r\n1,2\r\n",
       "line 3: value \"\\r\" does not begin"},
      {"comma before CR", "ROWS 1\r\nCOLS 3\r\n1,2,\r\n", "line 3: value \"\\r\" does not begin"},
      {"indented header", "ROWS 1\nCOLS 2\n ROWS 1\n", "line 3: value \" ROWS 1\" does not begin"},
      {"control byte", std::string("ROWS 1\nCOLS 1\n\x01\n"), "value \"\\x01\""},
      {"too many values", "ROWS 1\nCOLS 2\n1,2,3\n", "line 3: 3 values, but COLS is 2"},
      {"too many rows", "ROWS 1\nCOLS 2\n1,2\n3,4\n", "line 4: more value rows than ROWS (1)"},
      {"COLS before ROWS", "COLS 2\nROWS 2\n1,2\n",
       "line 3: value row, but the COLS line came before the ROWS line"},
      {"COLS before ROWS, no rows", "COLS 2\nROWS 2\n", "the COLS line comes before the ROWS line"},
      {"ROWS changed after COLS", "ROWS 2\nCOLS 2\nROWS 3\n", "ROWS changed from 2 to 3"},
  };
  for (const MalformedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const LevelReadResult result = ParseLevelText(c.text);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(c.error), std::string::npos) << "error was: " << result.error;
  }
}

TEST(LevelReader, ErrorQuotesAreShortAndPrintable) {
  // The q makes this not an integer rather than out of range, which is the message that quotes the
  // value. Quoted in full, it would add over 500 characters to the error.
  const std::string text = "ROWS " + std::string(500, '7') + "q\nCOLS 1\n";
  const LevelReadResult result = ParseLevelText(text);
  ASSERT_FALSE(result.ok);
  EXPECT_LT(result.error.size(), 120u) << result.error;
  // The cut is marked with dots just before the closing quote, so a reader can tell that the value
  // went on.
  EXPECT_NE(result.error.find("...\""), std::string::npos) << result.error;
}

TEST(LevelReader, ParsingLogsNothingButLoadingLogsTheRejection) {
  // Quiet mode does not stop messages from being kept: the test still finds the rejection among
  // the recent ones below.
  engine::Log::SetQuiet(true);
  // The log is shared by the whole process, so messages of earlier tests have to go before it is
  // checked for being empty.
  engine::Log::ClearRecent();
  EXPECT_FALSE(ParseLevelText("ROWS x\n").ok);
  EXPECT_TRUE(engine::Log::Recent().empty());

  // LoadLevelText gives the same result as ParseLevelText and puts the level's name and the reason
  // in the log.
  EXPECT_FALSE(LoadLevelText("ROWS x\n", "TextFiles/PatternFlip/12").ok);
  EXPECT_TRUE(engine::Log::Contains(
      "level TextFiles/PatternFlip/12 rejected: line 1: ROWS value \"x\" is not an integer"));
  // Removes the rejection just logged, so the last check sees only what the good level adds.
  engine::Log::ClearRecent();
  EXPECT_TRUE(LoadLevelText("ROWS 1\nCOLS 1\n", "TextFiles/Invert/1").ok);
  EXPECT_TRUE(engine::Log::Recent().empty());
}

TEST(LevelFlip, FirstFileRowBecomesTheTopBoardRow) {
  const LevelData level = MustParse("ROWS 3\nCOLS 3\n1,2,3\n4,5,6\n");
  // File row r becomes board row rows - 1 - r. Of three rows, file row 0 goes to 2 and row 1
  // stays, while the missing file row 2 ends up at board row 0 as zeros.
  const Table flipped = FlipVertically(level);
  EXPECT_EQ(flipped, (Table{{0, 0, 0}, {4, 5, 6}, {1, 2, 3}}));
  EXPECT_EQ(flipped[static_cast<size_t>(level.rows - 1)], level.values[0]);
}

TEST(LevelWriter, WritesTheToolsFormat) {
  LevelData level;
  level.rows = 2;
  level.cols = 3;
  level.star1 = 20;
  level.star2 = 12.5f;
  // A stream's default format would turn this into 1e+06; the writer must give plain digits.
  level.star3 = 1000000;
  level.values = {{1, 2, 3}, {4, 5, 6}};
  // The headers end with CRLF whatever the second argument says. It sets the ending of the value
  // rows alone, LF by default, and each of those rows has a space before it.
  EXPECT_EQ(WriteLevelText(level), "ROWS 2\r\nCOLS 3\r\nSTARS 20/12.5/1000000\r\n1,2,3 \n4,5,6 \n");
  EXPECT_EQ(WriteLevelText(level, "\r\n"),
            "ROWS 2\r\nCOLS 3\r\nSTARS 20/12.5/1000000\r\n1,2,3 \r\n4,5,6 \r\n");

  LevelData single;
  single.rows = single.cols = 1;
  single.values = {{7}};
  // Limits that were never set are written as 0/0/0, so the STARS line is always there.
  EXPECT_EQ(WriteLevelText(single), "ROWS 1\r\nCOLS 1\r\nSTARS 0/0/0\r\n7 \n");
}

TEST(LevelWriter, MissingEntriesAreWrittenAsZero) {
  LevelData level;
  level.rows = 2;
  level.cols = 2;
  // The writer goes by rows and cols, not by the size of the table, so a 1 x 1 table in a 2 x 2
  // level is filled up with zeros and not read past its end.
  level.values = {{3}};
  EXPECT_EQ(WriteLevelText(level), "ROWS 2\r\nCOLS 2\r\nSTARS 0/0/0\r\n3,0 \n0,0 \n");
}

TEST(LevelWriter, WarnsWhenTheFileWillNotReadBack) {
  engine::Log::SetQuiet(true);
  LevelData level;
  level.rows = 1;
  level.cols = 2;
  // The reader keeps one digit per piece, so 12 would come back as 1. The writer still writes the
  // level and only warns.
  level.values = {{1, 12}};
  engine::Log::ClearRecent();
  WriteLevelText(level);
  EXPECT_TRUE(engine::Log::Contains("value 12 at row 0, column 1 is not a single digit"));

  level.values = {{1, 2}};
  engine::Log::ClearRecent();
  WriteLevelText(level);
  // A level that will read back must log nothing, or the warning would mean little.
  EXPECT_TRUE(engine::Log::Recent().empty());

  // One past the reader's limit of 64. The log needs no clearing here, as it was just found empty.
  level.cols = 65;
  WriteLevelText(level);
  EXPECT_TRUE(engine::Log::Contains("size 1 x 65 is outside 1 to 64"));
}

// Makes the same level for the same seed. Values stay within 0 to 9, because a larger one would
// lose digits on reading and could not come back unchanged.
LevelData RandomLevel(int rows, int cols, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> digit(0, 9);
  LevelData level;
  level.rows = rows;
  level.cols = cols;
  level.values.assign(static_cast<size_t>(rows), std::vector<int>(static_cast<size_t>(cols)));
  for (std::vector<int>& row : level.values) {
    for (int& value : row) value = digit(random);
  }
  return level;
}

TEST(LevelWriter, WrittenLevelsReadBackUnchanged) {
  // The sizes run from the smallest to the largest the reader accepts, with uneven ones between to
  // catch rows and columns being mixed up.
  std::vector<LevelData> levels = {RandomLevel(1, 1, 1), RandomLevel(3, 5, 2),
                                   RandomLevel(12, 4, 3), RandomLevel(64, 64, 4)};
  // One set of limits for each level above, matched by index, so the two lists must keep the same
  // length. 0.1 and 0.001 have no exact binary form and need enough digits to give the same float
  // again, 3.4e38 is close to the largest float, and a negative limit is allowed in a file.
  const float limits[][3] = {
      {20, 35, 50}, {12.5f, 0.1f, 1e-3f}, {0, 0, 0}, {3.4e38f, -7.25f, 1e7f}};
  for (size_t i = 0; i < levels.size(); ++i) {
    levels[i].star1 = limits[i][0];
    levels[i].star2 = limits[i][1];
    levels[i].star3 = limits[i][2];
  }
  for (const LevelData& level : levels) {
    // Both endings are tried, since a CRLF leaves a carriage return in the last piece of each row.
    for (const char* ending : {"\n", "\r\n"}) {
      SCOPED_TRACE(std::to_string(level.rows) + "x" + std::to_string(level.cols));
      ExpectSameLevel(MustParse(WriteLevelText(level, ending)), level);
    }
  }
}

// A locale whose decimal point is a comma, as on many players' devices.
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // Groups of three digits, so a stream using this locale prints 1234.75 as 1.234,75.
  std::string do_grouping() const override { return "\3"; }
};

TEST(LevelFileLocale, DecimalPointIsAlwaysAFullStop) {
  // The locale object takes over the facet and deletes it, so the new has no matching delete.
  // Streams made after this call use the comma.
  const std::locale previous =
      std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  LevelData level;
  level.rows = level.cols = 1;
  level.star1 = 12.5f;
  // Above a thousand on purpose, so that a grouping mark would show as well as a wrong decimal
  // point.
  level.star2 = 1234.75f;
  level.star3 = 50;
  level.values = {{1}};
  const std::string text = WriteLevelText(level);
  // The reader gets its own fixed text rather than the writer's output, so each is judged
  // separately.
  const LevelReadResult read = ParseLevelText("ROWS 1\nCOLS 1\nSTARS 12.5/1234.75/50\n1\n");
  // Restored before the first check: a failing ASSERT leaves the test at once, and all later tests
  // would then run with the comma locale.
  std::locale::global(previous);

  EXPECT_NE(text.find("STARS 12.5/1234.75/50\r\n"), std::string::npos) << text;
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.level.star1, 12.5f);
  EXPECT_EQ(read.level.star2, 1234.75f);
}

}  // namespace
