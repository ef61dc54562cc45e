// Text: faces per language, line breaking, shrink-then-wrap fitting, measuring that agrees with
// drawing, steady digits, the bounded cache, and text drawn inside its box in four languages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/sdl/SdlRender.h"
#include "engine/sdl/SdlText.h"
#include "engine/sdl/firstframe/FirstFrame.h"
#include "tests/sdl/SdlFixture.h"

namespace {

using engine::Color;
using engine::FaceInfo;
using engine::HAlign;
using engine::Rect;
using engine::SdlRender;
using engine::TextLayout;
using engine::TextRenderer;
using engine::TextRequest;
using engine::TextStyle;
using engine::VAlign;
using namespace sdltest;

// --- line breaking with a stand-in measure: 10 pixels a code point ----------------------------

int TenPerCodePoint(std::string_view s) {
  int n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n * 10;
}

TEST(BreakLines, BreaksAtSpacesBetweenCjkAndInsideOverlongWordsOnly) {
  struct Case {
    const char* name;
    std::string text;
    int width;
    std::vector<std::string> lines;
  };
  const std::string e = "e\xCC\xA3\xCC\x82";  // e, dot below, circumflex: one letter of Vietnamese
  std::vector<Case> cases = {
      {"fits", "one two", 70, {"one two"}},
      {"at spaces", "one two three", 70, {"one two", "three"}},
      {"spaces dropped at the break", "a   b", 10, {"a", "b"}},
      {"long word split", "abcdefghij", 40, {"abcd", "efgh", "ij"}},
      {"long word after a short one", "ab cdefghij", 40, {"ab", "cdef", "ghij"}},
      {"line feeds", "a\nb", 0, {"a", "b"}},
      {"empty line kept", "a\n\nb", 100, {"a", "", "b"}},
      {"between ideographs",
       "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97\xE4\xBD\x93",
       20,
       {"\xE4\xB8\xAD\xE6\x96\x87", "\xE5\xAD\x97\xE4\xBD\x93"}},
      // No line starts with the comma: it takes the character before it along.
      {"no comma first",
       "\xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C\xE4\xB8\x96\xE7\x95\x8C",
       20,
       {"\xE4\xBD\xA0", "\xE5\xA5\xBD\xEF\xBC\x8C", "\xE4\xB8\x96\xE7\x95\x8C"}},
      {"marks stay with their letter", e + e, 20, {e, e}},
      // Words marked with zero-width spaces stay whole: 整列 (a whole column) / 都会 / 变成.
      {"marked words kept whole",
       "\xE6\x95\xB4\xE5\x88\x97\xE2\x80\x8B\xE9\x83\xBD\xE4\xBC\x9A\xE2\x80\x8B"
       "\xE5\x8F\x98\xE6\x88\x90",
       30,
       {"\xE6\x95\xB4\xE5\x88\x97", "\xE9\x83\xBD\xE4\xBC\x9A", "\xE5\x8F\x98\xE6\x88\x90"}},
      // Two marked words fit on a line together; the marks are not drawn.
      {"marked words share a line",
       "\xE6\x95\xB4\xE5\x88\x97\xE2\x80\x8B\xE9\x83\xBD\xE4\xBC\x9A\xE2\x80\x8B"
       "\xE5\x8F\x98\xE6\x88\x90",
       40,
       {"\xE6\x95\xB4\xE5\x88\x97\xE9\x83\xBD\xE4\xBC\x9A", "\xE5\x8F\x98\xE6\x88\x90"}},
      // Where words are marked, a line may still end after a comma inside a phrase.
      {"marked text breaks after its comma",
       "\xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C\xE4\xB8\x96\xE7\x95\x8C\xE2\x80\x8B",
       30,
       {"\xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C", "\xE4\xB8\x96\xE7\x95\x8C"}},
      // A marked word wider than the line is split between its characters all the same; what is
      // left of it joins the next word where they fit.
      {"overlong marked word",
       "\xE6\x95\xB4\xE5\x88\x97\xE9\x83\xBD\xE2\x80\x8B\xE4\xBC\x9A",
       20,
       {"\xE6\x95\xB4\xE5\x88\x97", "\xE9\x83\xBD\xE4\xBC\x9A"}},
      // Unmarked text still breaks between any two ideographs.
      {"unmarked text breaks anywhere",
       "\xE6\x95\xB4\xE5\x88\x97\xE9\x83\xBD",
       20,
       {"\xE6\x95\xB4\xE5\x88\x97", "\xE9\x83\xBD"}},
      // A word joiner holds two ideographs together in unmarked text.
      {"word joiner",
       "\xE6\x95\xB4\xE2\x81\xA0\xE5\x88\x97\xE9\x83\xBD",
       20,
       {"\xE6\x95\xB4\xE5\x88\x97", "\xE9\x83\xBD"}},
      {"stray bytes", "\xFF\xFE", 10, {"\xFF", "\xFE"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::BreakLines(c.text, c.width, TenPerCodePoint), c.lines) << c.name;
  }
}

// The estimate only says where to look for a line's end: the lines are the same however wrong it
// is, and with a good one a long paragraph is measured about twice a line, not at every break.
TEST(BreakLines, AnEstimateFindsTheSameLinesWithAFewMeasurementsALine) {
  const std::string paragraph =
      "Tap a tile to turn it to the next colour; after the last colour it starts again from the "
      "first. Every board can be solved, so it is a race against the clock!";
  // 整列 / 都会 / 变成, words marked with zero-width spaces.
  const std::string marked =
      "\xE6\x95\xB4\xE5\x88\x97\xE2\x80\x8B\xE9\x83\xBD\xE4\xBC\x9A\xE2\x80\x8B"
      "\xE5\x8F\x98\xE6\x88\x90";
  struct Text {
    std::string text;
    int width;
  };
  const std::vector<Text> texts = {
      {paragraph, 300},        {paragraph, 90},       {paragraph + "\n\n" + paragraph, 450},
      {"ab cdefghij klm", 40}, {marked + marked, 30}, {"a   b", 10},
  };
  struct Guess {
    const char* name;
    double scale;
    int perPiece;
  };
  const Guess guesses[] = {{"exact", 1, 0},
                           {"half", 0.5, 0},
                           {"double", 2, 0},
                           {"a word too wide", 1, 50},
                           {"none", 0, 0}};
  for (const Text& t : texts) {
    const std::vector<std::string> plain = engine::BreakLines(t.text, t.width, TenPerCodePoint);
    for (const Guess& g : guesses) {
      int measured = 0;
      auto width = [&](std::string_view s) {
        ++measured;
        return TenPerCodePoint(s);
      };
      auto estimate = [&](std::string_view s) {
        return (long long)std::lround(TenPerCodePoint(s) * g.scale) + g.perPiece;
      };
      EXPECT_EQ(engine::BreakLines(t.text, t.width, width, estimate), plain)
          << g.name << " at " << t.width << ": " << t.text;
      if (std::string_view(g.name) == "exact" && t.text == paragraph) {
        EXPECT_LE(measured, int(2 * plain.size() + 1)) << t.width;
      }
    }
  }
}

// --- with the real fonts ------------------------------------------------------------------------

class TextTest : public ::testing::Test {
 protected:
  TextTest() : render_(Headless()) {}
  void SetUp() override { ASSERT_TRUE(render_.ok()); }

  SdlRender render_;
};

TEST_F(TextTest, EachLanguageGetsAFaceThatCoversIt) {
  struct Case {
    const char* language;
    bool bold;
    const char* family;
  };
  for (const Case& c : {Case{"en", false, "Noto Sans"}, Case{"ru", false, "Noto Sans"},
                        Case{"vi", true, "Noto Sans"}, Case{"zh-CHS", false, "Noto Sans CJK SC"},
                        Case{"zh-CHS", true, "Noto Sans CJK SC"}}) {
    render_.SetTextLanguage(c.language);
    const FaceInfo& face = render_.TextFace(c.bold);
    EXPECT_EQ(face.family, c.family) << c.language;
    EXPECT_TRUE(face.covers) << c.language;
    EXPECT_EQ(face.bold, c.bold) << c.language << ": a real bold face, not a synthesised one";
  }
  // The collection's first face is the Japanese one; Chinese must not take Japanese shapes.
  render_.SetTextLanguage("zh-CHS");
  const FaceInfo& zh = render_.TextFace(false);
  EXPECT_NE(zh.file.find(".ttc"), std::string::npos);
  EXPECT_NE(zh.index, 0);
  EXPECT_EQ(engine::FindFace("zh-CHS", false).index, zh.index);
}

// A start tries the faces where the font packages put them before it starts fontconfig: it must
// come to the very face fontconfig names, for every language and weight. With the first-frame
// shortcuts off, it finds none (fontconfig is asked).
TEST_F(TextTest, AFaceFoundAtItsUsualPlaceIsTheOneFontconfigNames) {
  int found = 0;
  for (const char* language : {"en", "ru", "vi", "zh-CHS", "zh-CHT"}) {
    for (bool bold : {false, true}) {
      const FaceInfo usual = engine::firstframe::UsualFace(language, bold);
      setenv("QUILTRA_FIRST_FRAME", "off", 1);
      EXPECT_FALSE(engine::firstframe::UsualFace(language, bold).Found()) << language;
      unsetenv("QUILTRA_FIRST_FRAME");
      if (!usual.Found()) continue;
      ++found;
      const FaceInfo named = engine::FindFace(language, bold);
      EXPECT_EQ(usual.file, named.file) << language << (bold ? " bold" : "");
      EXPECT_EQ(usual.index, named.index) << language << (bold ? " bold" : "");
      EXPECT_EQ(usual.family, named.family) << language;
      EXPECT_EQ(usual.bold, named.bold) << language;
      EXPECT_TRUE(usual.covers) << language;
    }
  }
  // The machines that build the game install the fonts from their distribution's packages.
  EXPECT_EQ(found, 10) << "fonts-noto-core and fonts-noto-cjk are not where Debian puts them";
}

// fontconfig is let go after the first frame; a language chosen later still finds its face, and
// the faces already found stay as they were.
TEST_F(TextTest, AFaceLookedUpAfterTheLookupsWereReleasedIsFoundAgain) {
  TextRenderer text(render_.renderer());
  const FaceInfo latin = text.Face(false);
  ASSERT_TRUE(latin.covers);
  for (int round = 0; round < 2; ++round) {
    text.ReleaseFaceLookup();
    text.SetLanguage(round == 0 ? "zh-CHS" : "zh-CHT");
    const FaceInfo& cjk = text.Face(true);
    EXPECT_TRUE(cjk.covers) << round;
    EXPECT_NE(cjk.family.find("CJK"), std::string::npos) << cjk.family;
  }
  text.ReleaseFaceLookup();
  text.SetLanguage("en");
  EXPECT_EQ(text.Face(false).file, latin.file);
  TextLayout l;
  EXPECT_TRUE(text.Layout("Weiter", 30, false, 0, l));
  EXPECT_GT(l.width, 0);
}

TEST_F(TextTest, FittingShrinksFirstThenWrapsAndNeverOverflows) {
  TextRenderer text(render_.renderer());
  TextLayout natural;
  const std::string label = "Continue playing";
  ASSERT_TRUE(text.Layout(label, 40, false, 0, natural));
  const std::string paragraph =
      "Tap a tile to change its colour and the colours of its neighbours. Make the whole board "
      "match the picture before the time runs out.";

  struct Case {
    const char* name;
    std::string text;
    int boxWidth, boxHeight;
    bool wrap;
    size_t minLines, maxLines;
    double minScale, maxScale;  // of the 40 px asked for
  };
  std::vector<Case> cases = {
      {"fits as it is", label, natural.width, natural.height, true, 1, 1, 1, 1},
      {"a little too wide: shrinks", label, natural.width * 9 / 10, 200, true, 1, 1, 0.8, 0.95},
      {"far too wide: wraps at full size", label, natural.width / 2 + 20, 200, true, 2, 2, 1, 1},
      {"no wrapping: shrinks on", label, natural.width / 2, 200, false, 1, 1, 0.3, 0.55},
      {"too long to wrap at full size", paragraph, 600, 150, true, 2, 6, 0.3, 0.8},
      {"too short a box: shrinks", label, 2000, natural.height / 2, true, 1, 1, 0.3, 0.55},
      {"too low for two lines: one line shrunk", label, natural.width / 2 + 20, natural.height + 2,
       true, 1, 1, 0.3, 0.65},
      {"a long text in a low box", paragraph, 600, 70, true, 2, 3, 0.2, 0.6},
  };
  for (const Case& c : cases) {
    TextRequest r;
    r.text = c.text;
    r.px = 40;
    r.boxWidth = c.boxWidth;
    r.boxHeight = c.boxHeight;
    r.wrap = c.wrap;
    TextLayout l;
    ASSERT_TRUE(text.Fit(r, l)) << c.name;
    EXPECT_LE(l.width, c.boxWidth) << c.name;
    EXPECT_LE(l.height, c.boxHeight) << c.name;
    EXPECT_GE(l.lines.size(), c.minLines) << c.name;
    EXPECT_LE(l.lines.size(), c.maxLines) << c.name;
    EXPECT_GE(l.px, int(40 * c.minScale)) << c.name;
    EXPECT_LE(l.px, int(40 * c.maxScale + 0.5)) << c.name;
    // Shrunk: the largest size that fits, on one line or wrapped as it came out, not merely one
    // that does.
    if (l.px < 40) {
      TextLayout bigger;
      int wrapAt = l.lines.size() > 1 ? c.boxWidth : 0;
      ASSERT_TRUE(text.Layout(c.text, l.px + 1, false, wrapAt, bigger)) << c.name;
      EXPECT_TRUE(bigger.width > c.boxWidth || bigger.height > c.boxHeight) << c.name;
    }
  }
}

// A paragraph far too long for one line is wrapped at its own size without being tried on one line
// a fifth smaller first: the face is opened at the one size it is drawn at.
TEST_F(TextTest, AParagraphThatWrapsAtItsSizeOpensOneSize) {
  TextRenderer text(render_.renderer());
  TextRequest r;
  r.text =
      "Tap a tile to turn it to the next colour. Turn every tile of the board to one colour "
      "before the time runs out.";
  r.px = 22;
  r.boxWidth = 400;
  r.boxHeight = 120;
  r.wrap = true;
  TextLayout l;
  ASSERT_TRUE(text.Fit(r, l));
  EXPECT_EQ(l.px, 22);
  EXPECT_GE(l.lines.size(), 2u);
  EXPECT_LE(l.width, r.boxWidth);
  EXPECT_EQ(text.fontsOpened(), 1u);
}

TEST_F(TextTest, AnOverlongTextIsCutOnACharacterBeforeItIsLaidOut) {
  TextRenderer text(render_.renderer());
  std::string huge;
  for (int i = 0; i < 10000; ++i) huge += "\xD0\x96 ";  // "Ж ": three bytes each
  TextRequest r;
  r.text = huge;
  r.px = 40;
  r.boxWidth = 600;
  r.boxHeight = 400;
  engine::Log::ClearRecent();
  TextLayout l;
  ASSERT_TRUE(text.Fit(r, l));
  EXPECT_TRUE(engine::Log::Contains("a text of 30000 bytes is cut to 3999 to be laid out"));
  size_t laidOut = 0;
  for (const std::string& line : l.lines) laidOut += line.size();
  EXPECT_LE(laidOut, 4000u);
  EXPECT_GT(laidOut, 2000u);
}

TEST_F(TextTest, MeasuredSizeHoldsTheTextUnshrunk) {
  TextRenderer text(render_.renderer());
  for (const char* language : {"en", "ru", "vi", "zh-CHS"}) {
    render_.SetTextLanguage(language);
    text.SetLanguage(language);
    for (const char* s : {"Level 12", "Уровень пройден", "Tiếng Việt: ệ ở ữ",
                          "\xE5\x85\xB3\xE5\x8D\xA1\xE5\xAE\x8C\xE6\x88\x90"}) {
      engine::Vec2 m = render_.MeasureText(s, 34, true, 0);
      TextRequest r;
      r.text = s;
      r.px = 34;
      r.bold = true;
      r.boxWidth = int(m.x);
      r.boxHeight = int(m.y);
      TextLayout l;
      ASSERT_TRUE(text.Fit(r, l));
      EXPECT_EQ(l.px, 34) << language << ": " << s;
      EXPECT_EQ(l.lines.size(), 1u) << language << ": " << s;
    }
  }
  render_.SetTextLanguage("en");
  engine::Vec2 wrapped = render_.MeasureText("one two three four five six", 28, false, 150);
  engine::Vec2 line = render_.MeasureText("one", 28, false, 0);
  EXPECT_LE(wrapped.x, 150);
  EXPECT_GE(wrapped.y, 2.5f * line.y);
}

// Each font holds its own copy of the face's tables: a face keeps only a few sizes open, and a size
// that takes over another's font measures as one opened for it.
TEST_F(TextTest, AFaceKeepsAFewSizesOpenAndMeasuresEverySizeAlike) {
  render_.SetTextLanguage("en");
  const size_t before = render_.fontsOpened();
  std::vector<float> widths;
  for (int px = 12; px <= 40; px += 4)
    widths.push_back(render_.MeasureText("Level 12", px, true, 0).x);
  EXPECT_LE(render_.fontsOpened() - before, TextRenderer::kSizesPerFace);
  for (size_t i = 1; i < widths.size(); ++i) EXPECT_GT(widths[i], widths[i - 1]) << i;
  for (int px = 40; px >= 12; px -= 4) {
    EXPECT_EQ(render_.MeasureText("Level 12", px, true, 0).x, widths[size_t(px - 12) / 4]) << px;
  }
  EXPECT_LE(render_.fontsOpened() - before, TextRenderer::kSizesPerFace);
}

TEST_F(TextTest, DigitsHaveOneAdvanceSoTimersDoNotJitter) {
  for (const char* language : {"en", "zh-CHS"}) {
    render_.SetTextLanguage(language);
    float zeros = render_.MeasureText("00:00", 44, true, 0).x;
    for (const char* s : {"11:11", "47:38", "59:59", "12:07"}) {
      EXPECT_EQ(render_.MeasureText(s, 44, true, 0).x, zeros) << language << " " << s;
    }
  }
}

TEST_F(TextTest, ChineseTextWithoutChineseCharactersTakesTheLatinFace) {
  // Counts, times and board sizes read as in every other language, with a Latin times sign
  // rather than the CJK face's full-width one.
  for (const char* s : {"10 \xC3\x97 10", "00 : 42", "250",
                        "\xC3\x97"
                        "2"}) {
    render_.SetTextLanguage("en");
    engine::Vec2 latin = render_.MeasureText(s, 44, true, 0);
    render_.SetTextLanguage("zh-CHS");
    EXPECT_EQ(render_.MeasureText(s, 44, true, 0).x, latin.x) << s;
  }
  // Text with Chinese characters keeps the Chinese face, Latin parts and all.
  const char* level = "\xE7\xAC\xAC 1 \xE5\x85\xB3";  // 第 1 关
  render_.SetTextLanguage("zh-CHS");
  float chinese = render_.MeasureText(level, 40, false, 0).x;
  EXPECT_GE(chinese, 80);  // two ideographs of one em each, and the digit and spaces
}

TEST_F(TextTest, MarkedChineseWordsAreMeasuredAndDrawnWithoutTheirMarks) {
  const char* plain = "\xE6\x95\xB4\xE5\x88\x97\xE9\x83\xBD\xE4\xBC\x9A";
  const char* marked = "\xE6\x95\xB4\xE5\x88\x97\xE2\x80\x8B\xE9\x83\xBD\xE4\xBC\x9A";
  render_.SetTextLanguage("zh-CHS");
  EXPECT_EQ(render_.MeasureText(marked, 40, false, 0).x,
            render_.MeasureText(plain, 40, false, 0).x);
  // Wrapped at three characters: the marked text breaks at its mark, the plain one after three.
  engine::Vec2 wrapped = render_.MeasureText(marked, 40, false, 120);
  EXPECT_EQ(wrapped.x, 80);
}

TEST_F(TextTest, TextFromAnotherScriptBorrowsAFaceThatHasIt) {
  // The language list shows each language in its own script whatever the current language.
  const char* chinese = "\xE4\xB8\xAD\xE6\x96\x87";
  render_.SetTextLanguage("zh-CHS");
  engine::Vec2 own = render_.MeasureText(chinese, 40, false, 0);
  render_.SetTextLanguage("en");
  engine::Vec2 borrowed = render_.MeasureText(chinese, 40, false, 0);
  EXPECT_EQ(borrowed.x, own.x);
  EXPECT_EQ(borrowed.x, 80);  // two ideographs of one em each, not two missing-glyph boxes
}

TEST_F(TextTest, TheCacheStaysBoundedWhileALabelChanges) {
  TextStyle style;
  for (int second = 0; second < 700; ++second) {
    render_.BeginFrame(kLinen);
    std::string timer = std::to_string(second / 60) + ":" + std::to_string(second % 60);
    render_.DrawText(timer, style, {300, 600, 120, 50}, 1);
    render_.DrawText("Time", style, {300, 500, 120, 50}, 1);
    render_.EndFrame();
  }
  EXPECT_EQ(render_.cachedTexts(), TextRenderer::kCacheEntries);
}

// Dark pixels: text in ink on linen.
struct Ink {
  int count = 0;
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

Ink InkIn(const Frame& f, int x0, int y0, int x1, int y1) {
  Ink ink;
  for (int y = std::max(y0, 0); y < std::min(y1, f.height()); ++y) {
    for (int x = std::max(x0, 0); x < std::min(x1, f.width()); ++x) {
      if (Distance(f.At(x, y), kLinen) < 60) continue;
      ++ink.count;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
    }
  }
  return ink;
}

TEST_F(TextTest, LabelsInFourLanguagesAreDrawnInsideTheirBoxes) {
  struct Case {
    const char* language;
    std::string text;
    Rect box;
    TextStyle style;
  };
  TextStyle title;
  title.size = 72;
  title.bold = true;
  title.color = kInk;
  TextStyle body;
  body.color = kInk;
  body.halign = HAlign::Left;
  body.valign = VAlign::Top;
  TextStyle narrow = title;
  narrow.wrap = false;
  std::vector<Case> cases = {
      {"en", "Quiltra", {60, 40, 600, 100}, title},
      {"en",
       "Tap a tile to flip it and its neighbours to the next colour.",
       {60, 160, 600, 110},
       body},
      {"ru", "Уровень пройден! Собери все звёзды.", {60, 300, 300, 160}, body},
      {"ru", "Настройки", {400, 300, 260, 90}, narrow},
      {"vi", "Tiếng Việt: Chạm vào ô để đổi màu. Người chơi giỏi nhất!", {60, 500, 600, 120}, body},
      {"vi", "Ti\xE1\xBA\xBFng Vi\x65\xCC\xA3\xCC\x82t", {60, 650, 600, 100}, title},
      {"zh-CHS", "\xE5\x85\xB3\xE5\x8D\xA1\xE5\xAE\x8C\xE6\x88\x90", {60, 800, 600, 100}, title},
      {"zh-CHS",
       "\xE7\x82\xB9\xE5\x87\xBB\xE6\x96\xB9\xE5\x9D\x97\xEF\xBC\x8C\xE6\x94\xB9\xE5\x8F\x98\xE5"
       "\xAE\x83\xE5\x92\x8C\xE7\x9B\xB8\xE9\x82\xBB\xE6\x96\xB9\xE5\x9D\x97\xE7\x9A\x84\xE9\xA2"
       "\x9C\xE8\x89\xB2\xE3\x80\x82",
       {60, 950, 260, 160},
       body},
  };
  render_.BeginFrame(kLinen);
  for (const Case& c : cases) {
    render_.SetTextLanguage(c.language);
    render_.DrawText(c.text, c.style, c.box, 1);
  }
  render_.EndFrame();
  std::string file = OutputFile("text.png");
  ASSERT_TRUE(render_.SaveFrame(file));
  Frame f(file);
  ASSERT_TRUE(f.loaded());
  Ink all = InkIn(f, 0, 0, f.width(), f.height());
  int inside = 0;
  for (const Case& c : cases) {
    int x0 = int(c.box.x), y0 = int(c.box.y), x1 = int(c.box.x + c.box.w),
        y1 = int(c.box.y + c.box.h);
    Ink ink = InkIn(f, x0, y0, x1, y1);
    inside += ink.count;
    EXPECT_GT(ink.count, 200) << c.language << ": " << c.text;
    // Wrapped body text fills its box's width; short labels sit centred.
    if (c.style.halign == HAlign::Left) {
      EXPECT_LT(ink.left - x0, 8) << c.text;
    } else {
      EXPECT_NEAR((ink.left + ink.right) / 2, (x0 + x1) / 2, 6) << c.text;
    }
  }
  EXPECT_EQ(all.count, inside) << "ink outside the boxes: text spilled";
}

}  // namespace
