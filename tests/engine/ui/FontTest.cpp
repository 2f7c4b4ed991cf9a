// The interface font: found through fontconfig, covers the game's scripts, and its glyphs land in
// the shared atlas; UTF-8 decoding of what the game writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/UiAtlas.h"

namespace engine {
namespace {

/// Sum of atlas coverage under a glyph's texture rectangle.
int CoverageOf(const Glyph& g) {
  // uvMin is a texel position divided by the atlas size, and multiplying back can come out
  // slightly low. Adding 0.5 before the truncation rounds it: 36.9999 becomes 37, not 36.
  const glm::ivec2 at = glm::ivec2(g.uvMin * float(UiAtlas::kSize) + 0.5f);
  int sum = 0;
  for (int y = 0; y < g.size.y; ++y)
    for (int x = 0; x < g.size.x; ++x) sum += UiAtlas::Shared().At(at.x + x, at.y + y);
  return sum;
}

TEST(FontTest, DefaultFontIsTheSansFaceFromFontconfig) {
  Font& font = Font::Default();
  ASSERT_TRUE(font.loaded()) << font.path();
  EXPECT_NE(font.path().find("DejaVuSans"), std::string::npos) << font.path();
}

TEST(FontTest, LatinCyrillicAndApostropheGlyphsArePackedIntoTheAtlas) {
  Font& font = Font::Default();
  ASSERT_TRUE(font.loaded());
  for (char32_t c : {U'A', U'g', U'Ж', U'я', U'Ё', U'ї', U'\u2019'}) {
    EXPECT_TRUE(font.HasGlyph(c)) << "U+" << std::hex << uint32_t(c);
    const Glyph& g = font.GetGlyph(c, 40);
    // Stops here if the glyph was not packed, since its texture rectangle is what CoverageOf reads
    // next.
    ASSERT_TRUE(g.inAtlas) << "U+" << std::hex << uint32_t(c);
    EXPECT_GT(g.advance, 0);
    EXPECT_GT(CoverageOf(g), 255 * 4) << "U+" << std::hex << uint32_t(c) << " has almost no ink";
  }
  EXPECT_FALSE(font.HasGlyph(U'\U0001F680')) << "a code point the face lacks reads as missing";
}

// Getting the same address back shows that the second request was served from the cache. The first
// reference is read again after a glyph of another size is added, so the cache has to keep its
// entries in place as it grows.
TEST(FontTest, GlyphsAreRasterisedOncePerSize) {
  Font& font = Font::Default();
  const Glyph& first = font.GetGlyph(U'Щ', 33);
  const size_t count = font.cachedGlyphCount();
  EXPECT_EQ(&font.GetGlyph(U'Щ', 33), &first);
  EXPECT_EQ(font.cachedGlyphCount(), count);
  const Glyph& bigger = font.GetGlyph(U'Щ', 66);
  EXPECT_GT(bigger.size.y, first.size.y);
  EXPECT_EQ(Font::ClampPixelSize(1), Font::kMinPixelSize);
  EXPECT_EQ(Font::ClampPixelSize(100000), Font::kMaxPixelSize);
}

// Without a face there is nothing to draw, yet the line height stays positive, so text layout
// still has a height to work with.
TEST(FontTest, MissingFontFileLeavesTextEmptyButLaidOut) {
  Font font("/nonexistent/font.ttf");
  EXPECT_FALSE(font.loaded());
  EXPECT_FALSE(font.GetGlyph(U'A', 20).inAtlas);
  EXPECT_GT(font.Metrics(20).lineHeight, 0);
}

struct Utf8Case {
  std::string bytes;
  std::u32string expected;
};

// Malformed input gives one U+FFFD per offending byte, and decoding resumes at the next byte: a
// three-byte surrogate gives three, and the b after 0xFF survives. That literal is split in two
// because b is a hex digit and would otherwise join the escape.
TEST(FontTest, DecodeUtf8) {
  const std::vector<Utf8Case> cases = {
      {"", U""},
      {"Cup", U"Cup"},
      {"\xD0\x9A\xD1\x83\xD0\xB1\xD0\xBE\xD0\xBA", U"Кубок"},
      {"it\xE2\x80\x99s", U"it\u2019s"},
      {"\xF0\x9F\x9A\x80", U"\U0001F680"},
      {"a\xE2\x80", U"a\uFFFD\uFFFD"},          // truncated at the end
      {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong '/'
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
      {"\xFF"
       "b",
       U"\uFFFD"
       "b"},
  };
  for (const Utf8Case& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.expected) << c.bytes;
}

}  // namespace
}  // namespace engine
