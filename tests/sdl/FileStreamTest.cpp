// The face files' stream against the file's own bytes: every seek and read of a table of them,
// across the buffer's edges, past the end and before the start.
#include "engine/sdl/FileStream.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/sdl/SdlFixture.h"

namespace {

TEST(FileStreamTest, SeeksAndReadsGiveTheFilesOwnBytes) {
  sdltest::TempFolder temp("stream");
  std::string file = temp.File("face.bin");
  std::vector<unsigned char> bytes(50000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 7 + i / 251);
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

  SDL_RWops* rw = engine::OpenFileStream(file);
  ASSERT_NE(rw, nullptr);
  EXPECT_EQ(SDL_RWsize(rw), Sint64(bytes.size()));
  struct Step {
    Sint64 offset;
    int whence;
    size_t size;   // bytes asked for
    Sint64 where;  // where the read starts
    size_t got;    // bytes that exist there
  };
  const Step steps[] = {
      {0, RW_SEEK_SET, 12, 0, 12},                // the start
      {100, RW_SEEK_CUR, 40, 112, 40},            // forward from where the last read ended
      {8180, RW_SEEK_SET, 30, 8180, 30},          // across the buffer's edge
      {-20, RW_SEEK_CUR, 10, 8190, 10},           // back into what is buffered
      {20000, RW_SEEK_SET, 20000, 20000, 20000},  // larger than the buffer
      {-10, RW_SEEK_END, 64, 49990, 10},          // past the end: only what is there
      {0, RW_SEEK_END, 5, 50000, 0},              // at the end
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.where);
    ASSERT_EQ(SDL_RWseek(rw, s.offset, s.whence), s.where);
    std::vector<unsigned char> got(s.size, 0xEE);
    ASSERT_EQ(SDL_RWread(rw, got.data(), 1, s.size), s.got);
    for (size_t i = 0; i < s.got; ++i) {
      ASSERT_EQ(got[i], bytes[size_t(s.where) + i]) << "byte " << i;
    }
    EXPECT_EQ(SDL_RWtell(rw), s.where + Sint64(s.got));
  }
  EXPECT_LT(SDL_RWseek(rw, -1, RW_SEEK_SET), 0);  // before the start
  // Whole objects only: 10 bytes left are one 8-byte object.
  ASSERT_EQ(SDL_RWseek(rw, -10, RW_SEEK_END), 49990);
  unsigned char two[16];
  EXPECT_EQ(SDL_RWread(rw, two, 8, 2), 1u);
  SDL_RWclose(rw);

  EXPECT_EQ(engine::OpenFileStream(temp.File("missing.bin")), nullptr);
  EXPECT_EQ(engine::OpenFileStream(temp.Path().string()), nullptr);  // a folder
}

}  // namespace
