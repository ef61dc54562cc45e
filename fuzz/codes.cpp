// libFuzzer target for the board-code decoder: no text may crash it, a refusal says why, and what
// it accepts is a board the game can play whose code is the text read. Each input is tried twice:
// as a code text, and as the bytes of a code with its checksum added, so the fuzzer reaches the
// board behind the checksum as well.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "src/board/rules/BoardCode.h"

namespace {

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "board code invariant broken: %s\n", what);
  std::abort();
}

void TryCode(std::string_view code) {
  const boardcode::DecodeResult result = boardcode::Decode(code);
  if (!result.board) {
    Check(result.error != boardcode::CodeError::None, "a refusal names its reason");
    Check(!result.detail.empty(), "a refusal says what is wrong");
    return;
  }
  Check(result.error == boardcode::CodeError::None, "an accepted code has no error");
  Check(boardcode::BoardProblem(*result.board).empty(), "an accepted board can be played");
  Check(boardcode::Encode(*result.board) == code, "an accepted code is the board's one code");
  Check(code.size() <= boardcode::LongestCode(), "no accepted code is longer than the longest");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TryCode(std::string_view(reinterpret_cast<const char*>(data), size));
  std::vector<std::uint8_t> bytes(data, data + size);
  const std::uint32_t crc = boardcode::Crc32(bytes.data(), bytes.size());
  for (int i = 0; i < 4; ++i) bytes.push_back(std::uint8_t(crc >> (8 * i)));
  TryCode(boardcode::Base64Url(bytes));
  return 0;
}
