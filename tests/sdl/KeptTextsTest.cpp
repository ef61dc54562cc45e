// Kept texts: the file reads back what was written and refuses a damaged one with its reason; a
// start draws the texts an earlier one kept without opening a font, pixel for pixel as drawn from
// the faces, and draws anew whatever it can no longer trust.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/sdl/KeptTexts.h"
#include "engine/sdl/SdlRender.h"
#include "tests/sdl/SdlFixture.h"

namespace {

using engine::KeptFace;
using engine::KeptText;
using engine::KeptTexts;
using namespace sdltest;
namespace fs = std::filesystem;

KeptTexts Sample() {
  KeptTexts kept;
  kept.drawnBy = "quiltra 123 456 SDL_ttf 2.20.1";
  kept.faces = {{"en/bold", "/fonts/Sans-Bold.ttf", 0, 1234567890123LL},
                {"zh-CHS/regular", "/fonts/Cjk.ttc", 2, -5}};
  // One colour with its coverage (kept a byte a pixel), and two colours (kept whole).
  KeptText plain{
      "en\x1f"
      "40,0,0,100,1\x1fPlay",
      3,
      2,
      40,
      {}};
  plain.pixels = {0x00102030, 0x80102030, 0xFF102030, 0x01102030, 0x00102030, 0x7F102030};
  KeptText mixed{
      "ru\x1f"
      "20\x1f\xD0\x98",
      2,
      2,
      18,
      {0x00000000, 0xFFFFFFFF, 0x80FF0000, 0x12345678}};
  kept.texts = {plain, mixed};
  return kept;
}

bool Same(const KeptTexts& a, const KeptTexts& b) {
  if (a.drawnBy != b.drawnBy || a.faces != b.faces || a.texts.size() != b.texts.size()) {
    return false;
  }
  for (size_t i = 0; i < a.texts.size(); ++i) {
    const KeptText &x = a.texts[i], &y = b.texts[i];
    if (x.key != y.key || x.width != y.width || x.height != y.height || x.px != y.px ||
        x.pixels != y.pixels) {
      return false;
    }
  }
  return true;
}

TEST(KeptTextsFile, ReadsBackWhatWasWrittenAndRefusesADamagedFileWithItsReason) {
  TempFolder folder("kepttexts");
  const std::string file = folder.File("texts.cache");
  std::string error;
  EXPECT_FALSE(KeptTexts::Read(file, error));
  EXPECT_EQ(error, "") << "no file is no fault";

  const KeptTexts sample = Sample();
  ASSERT_TRUE(sample.Write(file));
  std::optional<KeptTexts> back = KeptTexts::Read(file, error);
  ASSERT_TRUE(back) << error;
  EXPECT_TRUE(Same(*back, sample));
  EXPECT_TRUE(folder.NamesStartingWith("texts.cache").empty()) << "no temporary file is left";

  const std::string whole = testsupport::ReadBytes(file);
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string otherFormat = whole, hugeText = whole, strangeKind = whole;
  otherFormat[4] = 9;
  // The first text's width, after the header, the faces and the text's key.
  const size_t firstText = whole.find("Play") + 4;
  hugeText.replace(firstText, 4, std::string("\x00\x00\x01\x00", 4));
  strangeKind[firstText + 12] = 7;
  std::vector<Case> cases = {
      {"empty", ""},
      {"not ours", "\x89PNG\r\n\x1a\n" + whole.substr(8)},
      {"another format", otherFormat},
      {"a text 65536 pixels wide", hugeText},
      {"pixels of an unknown kind", strangeKind},
      {"a byte too many", whole + "x"},
  };
  // Cut anywhere: in the header, a face, a key, the pixels.
  for (size_t cut = 1; cut < whole.size(); cut += 7) {
    cases.push_back({"cut", whole.substr(0, cut)});
  }
  for (const Case& c : cases) {
    testsupport::WriteBytes(file, c.bytes);
    error.clear();
    EXPECT_FALSE(KeptTexts::Read(file, error)) << c.name << " at " << c.bytes.size();
    EXPECT_NE(error, "") << c.name << " at " << c.bytes.size();
  }
}

TEST(KeptTextsFile, AWriteThatFailsSaysSoAndLeavesNoPartOfItsFile) {
  TempFolder folder("kepttexts");
  const std::string file = folder.File("texts.cache");
  // Many pixels of two colours: kept four bytes a pixel, far more than the limit below.
  KeptTexts large = Sample();
  KeptText big{
      "en\x1f"
      "big",
      512, 512, 40, std::vector<uint32_t>(512 * 512, 0xFF000000)};
  big.pixels[7] = 0x80FFFFFF;
  large.texts.push_back(big);

  struct Case {
    const char* name;
    std::function<void()> before, after;
  };
  const std::string old = folder.File("old.cache");
  ASSERT_TRUE(Sample().Write(old));
  const std::string oldBytes = testsupport::ReadBytes(old);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  void (*savedSignal)(int) = SIG_DFL;
  const std::vector<Case> cases = {
      // The disk fills half way through: the file is cut short.
      {"a file cut short by the disk",
       [&] {
         fs::copy_file(old, file, fs::copy_options::overwrite_existing);
         savedSignal = std::signal(SIGXFSZ, SIG_IGN);
         rlimit small = saved;
         small.rlim_cur = 64 * 1024;
         setrlimit(RLIMIT_FSIZE, &small);
       },
       [&] {
         setrlimit(RLIMIT_FSIZE, &saved);
         std::signal(SIGXFSZ, savedSignal);
       }},
      // Something else stands at the file's name: the whole file cannot take its place.
      {"a folder at the file's name",
       [&] {
         fs::remove(file);
         fs::create_directories(file + "/inside");
       },
       [&] {}},
  };
  for (const Case& c : cases) {
    c.before();
    const bool written = large.Write(file);
    c.after();
    EXPECT_FALSE(written) << c.name;
    EXPECT_FALSE(fs::exists(file + ".new")) << c.name << ": a part of the file is left";
    if (fs::is_regular_file(file)) {
      EXPECT_EQ(testsupport::ReadBytes(file), oldBytes) << c.name << ": the old file is lost";
    }
  }
}

TEST(KeptTextsFile, TextsTheFileCannotHoldAreLeftOutNotTheWholeFileRefused) {
  TempFolder folder("kepttexts");
  const std::string file = folder.File("texts.cache");
  KeptTexts kept = Sample();
  KeptTexts withOdd = kept;
  withOdd.texts.push_back({"en\x1fwide", 5000, 1, 40, std::vector<uint32_t>(5000, 0xFF000000)});
  withOdd.texts.push_back(
      {"en\x1f"
       "empty",
       0,
       0,
       40,
       {}});
  withOdd.texts.push_back({"en\x1fshort", 4, 4, 40, {0xFF000000}});
  ASSERT_TRUE(withOdd.Write(file));
  std::string error;
  std::optional<KeptTexts> back = KeptTexts::Read(file, error);
  ASSERT_TRUE(back) << error;
  EXPECT_TRUE(Same(*back, kept));
}

// The texts of one start's first frame: plain, wrapped and shrunk, in two scripts.
struct Shown {
  const char* language;
  std::string text;
  engine::Rect box;
  bool wrap;
};

const std::vector<Shown> kFirstFrame = {
    {"en", "Play", {60, 60, 300, 90}, true},
    {"en",
     "Tap a tile to flip it and its neighbours to the next colour.",
     {60, 200, 300, 200},
     true},
    {"en", "A caption far too long for its narrow button", {60, 450, 160, 40}, false},
    {"ru", "Настройки", {60, 550, 300, 80}, true},
};

class KeptTextsTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::ClearRecent(); }

  struct Start {
    std::string frame;
    size_t fontsOpened = 0;
  };

  // One start: its first frame draws `texts`, then the second frame one text more.
  Start Draw(const std::vector<Shown>& texts, bool keep = true) {
    engine::SdlRenderOptions options = Headless();
    options.faceCacheFile = folder_.File("fonts.cache");
    if (keep) options.keptTextsFile = file_;
    engine::SdlRender render(options);
    EXPECT_TRUE(render.ok());
    Start start;
    start.frame = folder_.File("frame" + std::to_string(++starts_) + ".png");
    render.BeginFrame(kLinen);
    engine::TextStyle style;
    style.color = kInk;
    for (const Shown& s : texts) {
      style.wrap = s.wrap;
      render.SetTextLanguage(s.language);
      render.DrawText(s.text, style, s.box, 1);
    }
    render.EndFrame();
    EXPECT_TRUE(render.SaveFrame(start.frame));
    start.fontsOpened = render.fontsOpened();
    // Drawn after the first frame: not kept for the next start.
    render.BeginFrame(kLinen);
    render.SetTextLanguage("en");
    render.DrawText("Later", style, {60, 700, 300, 80}, 1);
    render.EndFrame();
    return start;
  }

  static int Differing(const std::string& a, const std::string& b) {
    Frame x(a), y(b);
    EXPECT_TRUE(x.loaded() && y.loaded());
    if (!x.loaded() || !y.loaded() || x.width() != y.width() || x.height() != y.height()) {
      return -1;
    }
    int differing = 0;
    for (int row = 0; row < x.height(); ++row) {
      for (int col = 0; col < x.width(); ++col) differing += !(x.At(col, row) == y.At(col, row));
    }
    return differing;
  }

  std::vector<std::string> KeptKeys() {
    std::string error;
    std::optional<KeptTexts> kept = KeptTexts::Read(file_, error);
    EXPECT_TRUE(kept) << error;
    std::vector<std::string> keys;
    if (kept) {
      for (const KeptText& t : kept->texts) keys.push_back(t.key);
    }
    return keys;
  }

  TempFolder folder_{"kepttexts"};
  std::string file_ = folder_.File("texts.cache");
  int starts_ = 0;
};

TEST_F(KeptTextsTest, TheNextStartDrawsTheFirstFramesTextsWithoutAFontAndPixelForPixel) {
  const Start fromFaces = Draw(kFirstFrame, false);
  ASSERT_GT(fromFaces.fontsOpened, 0u);
  EXPECT_FALSE(fs::exists(file_));

  const Start first = Draw(kFirstFrame);
  ASSERT_TRUE(fs::exists(file_));
  EXPECT_EQ(KeptKeys().size(), kFirstFrame.size()) << "the first frame's texts, not the later one";
  const std::string written = testsupport::ReadBytes(file_);

  const Start warm = Draw(kFirstFrame);
  EXPECT_EQ(warm.fontsOpened, 0u);
  EXPECT_EQ(Differing(warm.frame, fromFaces.frame), 0);
  EXPECT_EQ(Differing(first.frame, fromFaces.frame), 0);
  EXPECT_EQ(testsupport::ReadBytes(file_), written) << "nothing new: the file is left as it is";

  // A first frame with a text the file does not have: that one is drawn anew, and kept with the
  // others for the start after.
  std::vector<Shown> more = kFirstFrame;
  more.push_back({"en", "Daily gift", {400, 60, 250, 80}, true});
  const Start grown = Draw(more);
  EXPECT_GT(grown.fontsOpened, 0u);
  EXPECT_EQ(KeptKeys().size(), more.size());
  EXPECT_EQ(Draw(more).fontsOpened, 0u);
}

TEST_F(KeptTextsTest, TextsAreDrawnAnewWhenTheyCannotBeTrusted) {
  // The faces come from a folder of the test's own, so one can be changed.
  const std::string fonts = folder_.File("fonts.cache");
  Draw(kFirstFrame, false);
  std::string cache = testsupport::ReadBytes(fonts);
  std::vector<std::string> copied;
  for (const std::string key : {"en/regular", "ru/regular"}) {
    size_t at = cache.find(key + "\t");
    ASSERT_NE(at, std::string::npos) << cache;
    size_t from = at + key.size() + 1, to = cache.find('\t', from);
    const std::string original = cache.substr(from, to - from);
    const std::string copy =
        folder_.File(key.substr(0, 2) + "-" + fs::path(original).filename().string());
    fs::copy_file(original, copy, fs::copy_options::overwrite_existing);
    copied.push_back(copy);
    cache.replace(from, to - from, copy);
    // The stamp is the line's last field: the copy's.
    size_t end = cache.find('\n', from), stamp = cache.rfind('\t', end) + 1;
    cache.replace(stamp, end - stamp,
                  std::to_string((long long)fs::last_write_time(copy).time_since_epoch().count()));
  }
  testsupport::WriteBytes(fonts, cache);
  const Start fromFaces = Draw(kFirstFrame);
  ASSERT_EQ(Draw(kFirstFrame).fontsOpened, 0u);

  struct Case {
    const char* name;
    std::function<void()> change;
    const char* logged;
  };
  std::vector<Case> cases = {
      {"a face file changed",
       [&] {
         fs::last_write_time(copied[1], fs::last_write_time(copied[1]) + std::chrono::hours(1));
       },
       "drawn anew"},
      {"drawn by another build",
       [&] {
         std::string error;
         std::optional<KeptTexts> kept = KeptTexts::Read(file_, error);
         ASSERT_TRUE(kept) << error;
         kept->drawnBy += " (older)";
         ASSERT_TRUE(kept->Write(file_));
       },
       "drawn anew"},
      {"the file is cut short",
       [&] {
         const std::string bytes = testsupport::ReadBytes(file_);
         testsupport::WriteBytes(file_, bytes.substr(0, bytes.size() / 2));
       },
       "cut short"},
      {"the file is not ours", [&] { testsupport::WriteBytes(file_, "not kept texts"); },
       "not a kept texts file"},
  };
  for (const Case& c : cases) {
    c.change();
    engine::Log::ClearRecent();
    const Start anew = Draw(kFirstFrame);
    EXPECT_GT(anew.fontsOpened, 0u) << c.name;
    EXPECT_TRUE(engine::Log::Contains(c.logged)) << c.name;
    EXPECT_EQ(Differing(anew.frame, fromFaces.frame), 0) << c.name;
    // What was drawn anew is kept again, and serves the next start.
    EXPECT_EQ(Draw(kFirstFrame).fontsOpened, 0u) << c.name;
  }
}

}  // namespace
