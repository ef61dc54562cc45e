// Board codes: every shipped level and many random boards come back exactly from their code, and
// damaged codes are refused with the reason that fits.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "src/board/levelfile/LevelCode.h"
#include "src/board/levelfile/ReadLevelCommand.h"
#include "src/board/rules/BoardCode.h"

namespace {

namespace fs = std::filesystem;
using boardcode::BoardKind;
using boardcode::CodeError;
using boardcode::SharedBoard;
using Bytes = std::vector<std::uint8_t>;
using Table = std::vector<std::vector<int>>;

Table Filled(int rows, int cols, int value) {
  return Table(size_t(rows), std::vector<int>(size_t(cols), value));
}

// A byte string with its checksum, as text: lets a case break the board but not the checksum.
std::string Framed(Bytes bytes) {
  // The checksum is taken before the loop, because every push_back changes the bytes it covers.
  const std::uint32_t crc = boardcode::Crc32(bytes.data(), bytes.size());
  // The checksum goes on low byte first: 0x11223344 would be appended as 44 33 22 11.
  for (int i = 0; i < 4; ++i) bytes.push_back(std::uint8_t(crc >> (8 * i)));
  return boardcode::Base64Url(bytes);
}

// The bytes of a code without its checksum.
Bytes Body(const std::string& code) {
  // Only a text that decodes may be passed in, since value() throws when there is nothing to
  // return.
  Bytes bytes = boardcode::FromBase64Url(code).value();
  // The size is unsigned, so fewer than four bytes would wrap around to a huge length instead of
  // giving an empty body.
  bytes.resize(bytes.size() - 4);
  return bytes;
}

// The base board of the damage cases. Their fixed offsets, such as byte 17 for the first cell,
// hold for this board with its star limits, so changing its size or limits means checking those
// offsets again.
SharedBoard LightOut6() {
  SharedBoard b;
  b.kind = BoardKind::LightOut;
  b.rows = b.cols = 6;
  b.cells = Filled(6, 6, 1);
  b.cells[0][0] = b.cells[5][5] = 0;
  b.star1 = 8;
  b.star2 = 12.5f;
  b.star3 = 20;
  return b;
}

// The square base for the Normal cases: it has a start and a target colour but no cells of its
// own.
SharedBoard Normal4() {
  SharedBoard b;
  b.kind = BoardKind::Normal;
  b.rows = b.cols = 4;
  b.targetColour = 3;
  b.start = Filled(4, 4, 2);
  b.start[1][2] = 7;
  return b;
}

// Looks at the folder itself, not at folders inside it, in whatever order the file system gives. A
// missing folder throws from the iterator instead of giving an empty list.
std::vector<fs::path> ShippedLevels(const std::string& folder) {
  std::vector<fs::path> files;
  for (const auto& entry :
       fs::directory_iterator(fs::path(QUILTRA_RESOURCES) / "TextFiles" / folder))
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  return files;
}

TEST(BoardCode, EveryShippedLevelComesBackFromItsCode) {
  for (const char* folder : {"PatternFlip", "Invert"}) {
    const std::vector<fs::path> files = ShippedLevels(folder);
    // Without a lower bound, an empty folder would let the test pass with no level tried.
    ASSERT_GT(files.size(), 10u) << folder;
    for (const fs::path& file : files) {
      std::string text, problem;
      ASSERT_TRUE(ReadWholeFile(file.string(), text, problem)) << file << ": " << problem;
      const LevelReadResult read = ParseLevelText(text);
      ASSERT_TRUE(read.ok) << file << ": " << read.error;
      const LevelBoard board = BoardOfLevel(read.level, KindOfFolder(folder).value());
      ASSERT_TRUE(board.board) << file << ": " << board.error;
      // From here the path is board to code to board, and the decoded board is compared whole
      // before it is turned back into level data.
      const std::string code = boardcode::Encode(*board.board);
      const boardcode::DecodeResult decoded = boardcode::Decode(code);
      ASSERT_TRUE(decoded.board) << file << " " << code << ": " << decoded.detail;
      EXPECT_EQ(*decoded.board, *board.board) << file;
      // The level the board plays is the level the file holds.
      const LevelData back = LevelOfBoard(*decoded.board);
      EXPECT_EQ(back.rows, read.level.rows) << file;
      EXPECT_EQ(back.cols, read.level.cols) << file;
      EXPECT_EQ(back.star1, read.level.star1) << file;
      EXPECT_EQ(back.star2, read.level.star2) << file;
      EXPECT_EQ(back.star3, read.level.star3) << file;
      // Values are compared for PatternFlip only. A light out board keeps just tile or hole, so a
      // file value of 2 comes back as 1 and an Invert file need not match digit for digit.
      if (std::string(folder) == "PatternFlip") {
        EXPECT_EQ(back.values, read.level.values) << file;
      }
      // The cast is needed because isalnum is undefined for a negative char.
      for (char c : code)
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') << code;
    }
  }
}

TEST(BoardCode, RandomBoardsOfEveryKindComeBackExactly) {
  // The fixed seed repeats the same boards on each run with the same standard library, so a
  // failing index can be looked at again.
  std::mt19937 random(20270104);
  // Both ends are included: between(0, 1) gives 0 or 1.
  auto between = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  // Maps each code to the first board that produced it, to find two different boards sharing one
  // code.
  std::map<std::string, SharedBoard> codes;
  for (int i = 0; i < 200; ++i) {
    SharedBoard b;
    b.kind = BoardKind(i % 3);
    b.rows = between(1, boardcode::kCodeMaxSide);
    // A Normal board must be square, so its columns follow its rows; the other kinds draw both
    // sides freely.
    b.cols = b.kind == BoardKind::Normal ? b.rows : between(1, boardcode::kCodeMaxSide);
    const int colours = between(2, boardcode::kCodeMaxColour);
    auto table = [&](int low, int high) {
      Table t = Filled(b.rows, b.cols, 0);
      for (auto& row : t)
        for (int& v : row) v = between(low, high);
      return t;
    };
    if (b.kind == BoardKind::Picture) {
      b.cells = table(1, colours);
      // A picture's start is optional: odd rounds write one, even rounds leave it empty.
      if (i % 2) b.start = table(1, colours);
    }
    if (b.kind == BoardKind::LightOut) {
      b.cells = table(0, 1);
      // A random table can be all holes, half the time on a 1 x 1 board, and such a board has no
      // code. Forcing one tile at a random place keeps each light out valid.
      b.cells[size_t(between(0, b.rows - 1))][size_t(between(0, b.cols - 1))] = 1;
    }
    if (b.kind == BoardKind::Normal) {
      b.targetColour = between(1, colours);
      b.start = table(1, colours);
    } else if (i % 4 != 0) {
      // The limits are chosen to need every bit of a float. Quarters are exact, sevenths are not,
      // and star3 is the very next float above star2, so any rounding on the way through the code
      // would show. Every fourth round skips this and keeps the default limits.
      b.star1 = float(between(0, 600)) / 4;
      b.star2 = b.star1 + float(between(0, 10000)) / 7;
      b.star3 = std::nextafter(b.star2, 1e9f);
    }
    // Encode gives an empty text for a board with a problem, so a badly made random board must
    // stop here rather than look like a fault in the code.
    ASSERT_EQ(boardcode::BoardProblem(b), "") << i;
    const std::string code = boardcode::Encode(b);
    ASSERT_LE(code.size(), boardcode::LongestCode()) << i;
    const boardcode::DecodeResult decoded = boardcode::Decode(code);
    ASSERT_TRUE(decoded.board) << i << " " << code << ": " << decoded.detail;
    EXPECT_EQ(*decoded.board, b) << i << " " << code;
    // Encoding the decoded board again must give the same text, so a board has a single spelling.
    EXPECT_EQ(boardcode::Encode(*decoded.board), code) << "one board, one code";
    // emplace leaves an existing entry alone and returns it, so a repeated code is compared with
    // the board that had it first. Tiny boards may repeat; they only have to be equal.
    auto [seen, fresh] = codes.emplace(code, b);
    if (!fresh) {
      EXPECT_EQ(seen->second, b) << "two boards share the code " << code;
    }
  }
  // At most 9 of the 200 boards may repeat, or the comparison of codes would prove little.
  EXPECT_GT(codes.size(), 190u) << "the boards should mostly differ";
}

TEST(BoardCode, ASixBySixLightOutLevelIsShort) {
  const std::string code = boardcode::Encode(LightOut6());
  // 60 characters carry 45 bytes. One byte for each of the 36 cells and four for each of the three
  // limits would already be 48 bytes, or 64 characters, so the bound holds only if the cells are
  // packed.
  EXPECT_LE(code.size(), 60u) << code;
  // A picture is used because it can carry both cells and a start, while a light out may not have
  // a start and a Normal board is described by its start alone.
  SharedBoard largest;
  largest.kind = BoardKind::Picture;
  largest.rows = largest.cols = boardcode::kCodeMaxSide;
  largest.cells = largest.start = Filled(largest.rows, largest.cols, boardcode::kCodeMaxColour);
  largest.star1 = 1;
  EXPECT_EQ(boardcode::Encode(largest).size(), boardcode::LongestCode())
      << "the longest code is the largest board's";
}

TEST(BoardCode, BoardsTheGameCannotPlayHaveNoCode) {
  struct Case {
    const char* what;
    SharedBoard board;
  };
  std::vector<Case> cases;
  // The board is taken by value and changed in place, so each case begins from an undamaged board
  // and cannot affect the next one.
  auto add = [&cases](const char* what, auto change, SharedBoard b) {
    change(b);
    cases.push_back({what, b});
  };
  add(
      "no rows", [](SharedBoard& b) { b.rows = 0; }, LightOut6());
  add(
      "past the largest side", [](SharedBoard& b) { b.cols = 17; }, LightOut6());
  add(
      "a short row", [](SharedBoard& b) { b.cells[2].pop_back(); }, LightOut6());
  add(
      "only holes", [](SharedBoard& b) { b.cells = Filled(6, 6, 0); }, LightOut6());
  add(
      "a light out with a start", [](SharedBoard& b) { b.start = Filled(6, 6, 1); }, LightOut6());
  add(
      "a star limit not a time", [](SharedBoard& b) { b.star2 = NAN; }, LightOut6());
  add(
      "a negative star limit", [](SharedBoard& b) { b.star1 = -1; }, LightOut6());
  add(
      "a Normal board not square", [](SharedBoard& b) { b.rows = 3; }, Normal4());
  add(
      "a Normal board without a start", [](SharedBoard& b) { b.start.clear(); }, Normal4());
  add(
      "a Normal target of 0", [](SharedBoard& b) { b.targetColour = 0; }, Normal4());
  add(
      "a start colour past the table", [](SharedBoard& b) { b.start[0][0] = 8; }, Normal4());
  add(
      "a picture target of 0",
      [](SharedBoard& b) {
        // Turns the Normal board into a picture of the same 4 x 4 size. The start and the target
        // colour belong to the Normal kind and are cleared, so the zero cells are what is left to
        // refuse.
        b.cells = Filled(4, 4, 0);
        b.kind = BoardKind::Picture;
        b.start.clear();
        b.targetColour = 0;
      },
      Normal4());
  for (const Case& c : cases) {
    // The two must agree: a board with a stated problem gives an empty code, never a partial one.
    EXPECT_NE(boardcode::BoardProblem(c.board), "") << c.what;
    EXPECT_EQ(boardcode::Encode(c.board), "") << c.what;
  }
}

TEST(BoardCode, DamagedCodesAreRefusedWithTheirReason) {
  const std::string good = boardcode::Encode(LightOut6());
  const Bytes body = Body(good);
  // Replaces one byte of the good body and frames it with a fresh checksum, so the decoder cannot
  // stop at the checksum and has to refuse the value itself.
  auto withByte = [&body](size_t at, std::uint8_t value) {
    Bytes b = body;
    b[at] = value;
    return Framed(b);
  };
  std::string changed = good;
  // The replacement always differs from the old character and stays inside the alphabet, which
  // leaves the checksum to notice it.
  changed[10] = changed[10] == 'A' ? 'B' : 'A';
  std::string swapped = good;
  std::swap(swapped[12], swapped[13]);  // inside the star limits
  // Swapping two equal characters changes nothing, and the case would then hold a good code, so
  // another partner is tried.
  if (swapped == good) std::swap(swapped[12], swapped[15]);
  // The last character's lowest bits are padding, zero in every code the game writes.
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  // With a length divisible by 4 the last character has no padding bits, and flipping its lowest
  // bit would damage the checksum instead.
  ASSERT_NE(good.size() % 4, 0u);
  std::string strayBits = good;
  // Flips the lowest of the character's six bits, as 'A' (0) to 'B' (1). The bytes it stands for
  // stay the same, so only a check of the padding can refuse it.
  strayBits.back() = alphabet[alphabet.find(good.back()) ^ 1];
  Bytes extra = body;
  // Framed later with a checksum that covers this byte too, so the surplus length is the only
  // thing wrong.
  extra.push_back(0);
  // A 2 x 2 Normal board of colour 1 with its start written 4 bits wide, where 1 bit holds it.
  const Bytes wide = {1, 0x0A, 2, 2, 0x04, 1, 0x11, 0x11};
  Bytes noTile = body;
  // Clears the cells and leaves the bytes before them, so the size, kind and limits still read as
  // those of a good light out.
  for (size_t i = 17; i < noTile.size(); ++i) noTile[i] = 0;
  struct Case {
    const char* what;
    std::string code;
    CodeError error;
  };
  // Cases built with Framed or withByte have a matching checksum, apart from the one that
  // overwrites its end, and test the checks behind it. Cases cut from the good text test the
  // earlier ones: 9 characters leave one over after two groups of four, and a single character
  // cannot make a byte, while cuts to other lengths decode and must be reported as truncated, not
  // as a wrong checksum.
  const Case cases[] = {
      {"nothing", "", CodeError::Empty},
      {"far too long", std::string(boardcode::LongestCode() + 1, 'A'), CodeError::TooLong},
      {"a character outside the alphabet", good.substr(0, 8) + "$" + good.substr(9),
       CodeError::NotACode},
      {"standard base64's plus", good.substr(0, 8) + "+" + good.substr(9), CodeError::NotACode},
      {"a space inside", good.substr(0, 8) + " " + good.substr(9), CodeError::NotACode},
      {"padding", good + "==", CodeError::NotACode},
      {"a length base64 never gives", good.substr(0, 9), CodeError::NotACode},
      {"stray padding bits", strayBits, CodeError::BadBoard},
      {"the last bytes lost", good.substr(0, good.size() - 4), CodeError::Truncated},
      {"the last character lost", good.substr(0, good.size() - 1), CodeError::Truncated},
      {"only the start", good.substr(0, 8), CodeError::Truncated},
      {"one character changed", changed, CodeError::Checksum},
      {"two characters swapped", swapped, CodeError::Checksum},
      {"checksum changed", Framed(body).substr(0, good.size() - 2) + "AA", CodeError::Checksum},
      {"a newer form", withByte(0, 2), CodeError::UnknownVersion},
      {"form 0", withByte(0, 0), CodeError::UnknownVersion},
      {"an unknown flag", withByte(1, std::uint8_t(body[1] | 0x80)), CodeError::BadBoard},
      {"an unknown kind", withByte(1, std::uint8_t(body[1] | 0x03)), CodeError::BadBoard},
      {"no rows", withByte(2, 0), CodeError::BadBoard},
      {"a side past 16", withByte(3, 17), CodeError::BadBoard},
      {"a byte after the board", Framed(extra), CodeError::BadBoard},
      {"cells wider than written", withByte(4, 0x20), CodeError::BadBoard},
      {"cells wider than needed", Framed(wide), CodeError::BadBoard},
      {"a light out without a tile", Framed(noTile), CodeError::BadBoard},
  };
  for (const Case& c : cases) {
    const boardcode::DecodeResult result = boardcode::Decode(c.code);
    EXPECT_FALSE(result.board) << c.what << ": " << c.code;
    // One side is made a std::string so that the texts are compared, not pointers, and a failure
    // prints both names.
    EXPECT_EQ(boardcode::ErrorName(result.error), std::string(boardcode::ErrorName(c.error)))
        << c.what << ": " << c.code << " (" << result.detail << ")";
    EXPECT_NE(result.detail, "") << c.what;
  }
  // If the base code were itself refused, many of the cases above could pass for the wrong reason.
  EXPECT_TRUE(boardcode::Decode(good).board) << "the undamaged code still reads";
}

TEST(BoardCode, LinksAroundACodeComeOff) {
  const std::string code = boardcode::Encode(LightOut6());
  // Covers the bare code, surrounding white space, the scheme with and without slashes, and a web
  // address with the code after "#play=", also behind a port and a query.
  const std::string links[] = {code,
                               "  " + code + "\n",
                               "quiltra:" + code,
                               "quiltra://" + code,
                               "https://example.org/quiltra/#play=" + code,
                               "http://127.0.0.1:8080/index.html?x=1#play=" + code};
  for (const std::string& link : links) EXPECT_EQ(boardcode::StripLink(link), code) << link;
}

class LevelCodeCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folders.
    dir_ = fs::temp_directory_path() / ("quiltra-levelcode-" + std::to_string(::getpid()));
    // The command learns the game from the folder's name: Invert is one it knows, and Other stands
    // for one it does not.
    fs::create_directories(dir_ / "Invert");
    fs::create_directories(dir_ / "Other");
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path Write(const std::string& folder, int number, const std::string& text) {
    fs::path file = dir_ / folder / (std::to_string(number) + ".txt");
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before the command reads it. The folder must exist already, as a failed
    // open is not reported.
    std::ofstream(file) << text;
    return file;
  }
  fs::path dir_;
};

TEST_F(LevelCodeCommand, PrintsTheCodeOfALevelFileOrWhyThereIsNone) {
  std::ostringstream out, err;
  // The value 2 is there on purpose: in a light out every nonzero value is a tile, so the first
  // row 0,1,2 must come back as 0,1,1.
  const fs::path file = Write("Invert", 1, "ROWS 2\nCOLS 3\nSTARS 8/12/20\n0,1,2\n1,1,1\n");
  ASSERT_EQ(RunLevelCodeCommand(file.string(), out, err), 0) << err.str();
  // StripLink removes what the command prints around the code, such as a line end, before
  // decoding.
  const boardcode::DecodeResult decoded = boardcode::Decode(boardcode::StripLink(out.str()));
  ASSERT_TRUE(decoded.board) << out.str();
  EXPECT_EQ(decoded.board->kind, BoardKind::LightOut);
  EXPECT_EQ(decoded.board->cells, (Table{{0, 1, 1}, {1, 1, 1}}));
  EXPECT_EQ(decoded.board->star2, 12.f);

  struct Case {
    fs::path file;
    const char* says;
  };
  // Each case fails at a later stage: the folder names no game, the file was never written, the
  // text does not parse, and 20 rows are fine for a level file (up to 64) but too many for a code
  // (up to 16).
  const Case cases[] = {
      {Write("Other", 1, "ROWS 1\nCOLS 1\n1\n"), "game is unknown"},
      {dir_ / "Invert" / "9.txt", "does not exist"},
      {Write("Invert", 2, "ROWS 2\nCOLS 2\nx\n"), "malformed"},
      {Write("Invert", 3, "ROWS 20\nCOLS 2\n1,1\n"), "has no code"},
  };
  for (const Case& c : cases) {
    // Fresh streams for each case, so a message from an earlier one cannot satisfy the search.
    std::ostringstream o, e;
    EXPECT_EQ(RunLevelCodeCommand(c.file.string(), o, e), 1) << c.file;
    // A failed run prints nothing to the normal output, so a caller reading it never takes a
    // message for a code.
    EXPECT_EQ(o.str(), "") << c.file;
    EXPECT_NE(e.str().find(c.says), std::string::npos) << e.str();
  }
}

}  // namespace
