// Andika text without a window: decoding, measuring, wrapping and the glyph quads the renderer draws.
#include "platform/Harness.hpp"
#include "platform/render/Font.hpp"

#include <gtest/gtest.h>

namespace sb {
namespace {

using text::DecodeUtf8;

// Follows text from bytes to glyph quads without drawing any: DecodeUtf8 gives code points,
// Measure and WrapLines size and split them, and LayOut returns the quads and a line count. The
// FontTest cases get their font from Font::Default(), and the last one lays out many sizes before
// trimming the atlas. Apart from line counts, most layout checks use loose limits or a measured
// word instead of exact pixels.
TEST(Utf8Test, DecodesTheGamesLettersAndReplacesMalformedBytes) {
  // Malformed input gives one U+FFFD per rejected byte, not one per sequence: ED A0 80 would form
  // a surrogate, so its three bytes become three replacements and the x after them survives.
  struct Case {
    const char* in;
    std::u32string out;
  } cases[] = {
      {"Hyvää", U"Hyvää"},
      {"¿Año? ¡Sí! åöüé", U"¿Año? ¡Sí! åöüé"},
      {"\xE2\x98\x85", U"\u2605"},              // a star, three bytes
      {"a\xFFz", U"a\uFFFDz"},                  // a byte that starts nothing
      {"\xC3", U"\uFFFD"},                      // cut short at the end
      {"\xC0\xAF", U"\uFFFD\uFFFD"},            // an over-long slash
      {"\xED\xA0\x80x", U"\uFFFD\uFFFD\uFFFDx"},  // a surrogate half
      {"", U""},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeUtf8(c.in), c.out) << c.in;
}

class FontTest : public ::testing::Test {
 protected:
  Harness h;
  text::Font* font = text::Font::Default();
  // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may use font
  // without checking it.
  void SetUp() override { ASSERT_NE(font, nullptr) << "the build copies Andika into the data folder"; }
};

TEST_F(FontTest, EveryFinnishAndSpanishLetterHasAGlyph) {
  TextStyle st;
  st.fontSizePx = 40;
  st.wrap = false;
  const std::string letters = "äöåéñ¿¡üÄÖÅÉÑÜ";
  text::Layout l = font->LayOut(letters, {0, 0, 1000, 100}, st);
  // Compared with the decoded length because each of these 14 letters takes two bytes in UTF-8;
  // letters.size() would be 28.
  EXPECT_EQ(l.quads.size(), DecodeUtf8(letters).size());
  for (const auto& q : l.quads) {
    EXPECT_GT(q.rect.width, 3);
    EXPECT_GT(q.rect.height, 3);
  }
}

TEST_F(FontTest, MeasuredTextFitsItsOwnWidthWithoutWrapping) {
  TextStyle st;
  st.fontSizePx = 32;
  const std::string s = "Hello! Hyvää päivää! ¡Hola, niños!";
  Vector2 size = font->Measure(s, st);
  EXPECT_GT(size.x, 300);
  EXPECT_GT(size.y, 30);
  // The box is exactly as wide as Measure reported, so wrapping must not judge the line wider than
  // measuring did.
  text::Layout l = font->LayOut(s, {0, 0, size.x, size.y}, st);
  EXPECT_EQ(l.lineCount, 1);
}

TEST_F(FontTest, WrapsAtSpacesAndBreaksAWordTooLongForTheBox) {
  TextStyle st;
  st.fontSizePx = 24;
  float oneWord = font->Measure("päivää", st).x;
  // One and a half words of room holds one word but never two, so three words need three lines.
  // The space at a break is dropped, as the first line shows.
  auto lines = font->WrapLines(DecodeUtf8("päivää päivää päivää"), 24, false, oneWord * 1.5f);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], U"päivää");
  // There is no space to break at, so the word itself has to be split until each piece fits.
  lines = font->WrapLines(DecodeUtf8("Lentokonesuihkuturbiinimoottoriapumekaanikko"), 24, false, oneWord);
  EXPECT_GT(lines.size(), 2u);
  for (const auto& line : lines) {
    float w = 0;
    for (char32_t c : line) w += font->Advance(c, 24);
    EXPECT_LE(w, oneWord + 0.5f);
  }
  // No wrapping when asked not to, and hard line breaks always count.
  st.wrap = false;
  EXPECT_EQ(font->LayOut("päivää päivää päivää", {0, 0, oneWord, 100}, st).lineCount, 1);
  // The final newline opens an empty third line after yksi and kaksi.
  EXPECT_EQ(font->LayOut("yksi\nkaksi\n", {0, 0, 500, 100}, st).lineCount, 3);
}

TEST_F(FontTest, AlignmentPlacesTheGlyphsInTheRectangle) {
  TextStyle st;
  st.fontSizePx = 30;
  st.wrap = false;
  const Rect box{100, 100, 400, 200};
  struct Case {
    TextAnchor a;
    bool left, right, top, bottom;  // which edge the text hugs
  } cases[] = {{TextAnchor::UpperLeft, true, false, true, false},
               {TextAnchor::MiddleCenter, false, false, false, false},
               {TextAnchor::LowerRight, false, true, false, true}};
  for (const auto& c : cases) {
    st.alignment = c.a;
    text::Layout l = font->LayOut("Kip", box, st);
    // Without quads the starting extremes below would stay in place and the edge checks would mean
    // nothing.
    ASSERT_FALSE(l.quads.empty());
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const auto& q : l.quads) {
      x0 = std::min(x0, q.rect.x), x1 = std::max(x1, q.rect.xMax());
      y0 = std::min(y0, q.rect.y), y1 = std::max(y1, q.rect.yMax());
    }
    EXPECT_GE(x0, box.x - 2);
    EXPECT_LE(x1, box.xMax() + 2);
    EXPECT_GE(y0, box.y - 2);
    EXPECT_LE(y1, box.yMax() + 2);
    // Equality tests both answers: the box runs from 100 to 500, so left-aligned text must start
    // before 110 and the other two anchors must not.
    EXPECT_EQ(c.left, x0 < box.x + 10) << static_cast<int>(c.a);
    EXPECT_EQ(c.right, x1 > box.xMax() - 10) << static_cast<int>(c.a);
    // The upper edge is yMax, as y grows upwards here: with the box ending at 300, only
    // upper-aligned text may reach past 279.
    EXPECT_EQ(c.top, y1 > box.yMax() - 21) << static_cast<int>(c.a);  // room above the capitals for accents
    EXPECT_EQ(c.bottom, y0 < box.y + 15) << static_cast<int>(c.a);
  }
}

TEST_F(FontTest, SizesOutsideTheUsefulRangeDrawNothingRatherThanFail) {
  TextStyle st;
  st.fontSizePx = 0;
  EXPECT_EQ(font->Measure("abc", st), Vector2(0, 0));
  st.fontSizePx = -5;
  EXPECT_TRUE(font->LayOut("abc", {0, 0, 100, 100}, st).quads.empty());
  // Back to a valid size, so only the empty string can account for the zero; not even a line
  // height is reported.
  st.fontSizePx = 20;
  EXPECT_EQ(font->Measure("", st), Vector2(0, 0));
}

TEST_F(FontTest, AFullAtlasStartsAfreshBetweenFrames) {
  TextStyle st;
  st.wrap = false;
  // Runs through 64 sizes, from 10 to 199, to load the atlas with far more glyphs than one size
  // needs.
  for (int px = 10; px < 200; px += 3) {
    st.fontSizePx = px;
    font->LayOut("Hyvää päivää ¡Hola!", {0, 0, 0, 0}, st);
  }
  // Read before the trim, since the check below needs the old number to see that it changed.
  uint32_t gen = font->atlasGeneration();
  font->TrimAtlas(1);
  EXPECT_LE(font->pages().size(), 1u);
  EXPECT_NE(font->atlasGeneration(), gen);
  st.fontSizePx = 30;
  // The rectangle has no size, but with wrapping off the glyphs are still laid out, so an empty
  // result would mean they were lost in the trim.
  EXPECT_FALSE(font->LayOut("Kip", {0, 0, 0, 0}, st).quads.empty()) << "glyphs come back on the next use";
}

}  // namespace
}  // namespace sb
