// The null backends: PNG sizes from the file header, text sizes from a rough average glyph width.
#include "engine/core/NullBackend.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace engine {
namespace {

// Picture loading reads a fixed number of leading bytes and decodes no pixels; text measuring is
// arithmetic on the byte count and needs no font. Sound loading tests that the file exists, and
// playing appends to a list or overwrites the current track's name and volume. Each loader takes
// its id from its backend's own counter and leaves the output untouched when it fails.
uint32_t BigEndian(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

}  // namespace

bool NullRenderBackend::LoadPicture(const std::string& file, Picture& out) {
  std::ifstream in(file, std::ios::binary);
  unsigned char header[24] = {};
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(kSignature, kSignature + 8, header)) return false;
  out.id = next_++;
  // A PNG starts with an 8-byte signature, then the first chunk's 4-byte length and 4-byte type,
  // so width sits at byte 16 and height at byte 20.
  out.width = int(BigEndian(header + 16));
  out.height = int(BigEndian(header + 20));
  return true;
}

Vec2 NullRenderBackend::MeasureText(std::string_view text, float size, bool, float wrapWidth) {
  float width = 0.55f * size * float(text.size());
  float lines = 1;
  if (wrapWidth > 0 && width > wrapWidth) {
    // For 10 bytes at size 20 the width is 110; with wrapWidth 50 that makes ceil(2.2) = 3 lines,
    // 50 wide and 78 high.
    lines = std::ceil(width / wrapWidth);
    width = wrapWidth;
  }
  return {width, lines * size * 1.3f};
}

bool NullAudioBackend::LoadSound(const std::string& file, bool music, Sound& out) {
  if (!std::filesystem::exists(file)) return false;
  out.id = next_++;
  out.music = music;
  return true;
}

void NullAudioBackend::PlayOneShot(const Sound& sound, float volume) {
  played.push_back({sound.name, volume});
}

void NullAudioBackend::PlayMusic(const Sound& sound, bool, float volume) {
  music = sound.name;
  musicVolume = volume;
}

}  // namespace engine
