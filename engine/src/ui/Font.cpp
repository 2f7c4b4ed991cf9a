/*
 * Rasterises glyphs with FreeType into the shared interface atlas, and decodes UTF-8 into the code
 * points that text layout works on. GetGlyph and Metrics clamp the requested size, look in the
 * font's caches and, on a miss, switch the face to that size and fill the entry. The two shared
 * fonts have separate faces and caches but draw from the same UiAtlas. If FreeType or the file
 * cannot be opened the font stays usable: glyphs come back empty and metrics are estimated.
 */
#include "engine/ui/Font.h"

#include <ft2build.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include FT_FREETYPE_H

#include "engine/core/Log.h"
#include "engine/ui/UiAtlas.h"

namespace engine {

struct Font::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  int currentPixelSize = 0;
  std::unordered_map<uint64_t, Glyph> glyphs;
  std::unordered_map<int, FontMetrics> metrics;
  bool atlasFullLogged = false;

  // The face holds one size at a time, so this must run before reading its metrics or loading a
  // glyph. It needs a non-null face, which both callers check.
  void SetPixelSize(int pixelSize) {
    if (currentPixelSize == pixelSize) return;
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize));
    currentPixelSize = pixelSize;
  }
};

Font& Font::Default() {
  static Font font(FindFontFile("DejaVu Sans"));
  return font;
}

Font& Font::Bold() {
  static Font font(FindFontFile("DejaVu Sans:bold"));
  return font;
}

Font::Font(const std::string& path) : impl_(std::make_unique<Impl>()), path_(path) {
  if (FT_Init_FreeType(&impl_->library) != 0) {
    LogError("Font: FreeType did not start; text is not drawn");
    return;
  }
  // FindFontFile returns an empty path when nothing matches, and that ends here too.
  if (path.empty() || FT_New_Face(impl_->library, path.c_str(), 0, &impl_->face) != 0) {
    LogError("Font: cannot open the interface font \"", path, "\"; text is not drawn");
    impl_->face = nullptr;
    return;
  }
  FT_Select_Charmap(impl_->face, FT_ENCODING_UNICODE);
}

Font::~Font() {
  // The face goes first, because FT_Done_FreeType also frees the faces that belong to the library.
  if (impl_->face) FT_Done_Face(impl_->face);
  if (impl_->library) FT_Done_FreeType(impl_->library);
}

bool Font::loaded() const { return impl_->face != nullptr; }

bool Font::HasGlyph(char32_t codePoint) const {
  return impl_->face && FT_Get_Char_Index(impl_->face, FT_ULong(codePoint)) != 0;
}

int Font::ClampPixelSize(int pixelSize) { return std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize); }

size_t Font::cachedGlyphCount() const { return impl_->glyphs.size(); }

FontMetrics Font::Metrics(int pixelSize) {
  pixelSize = ClampPixelSize(pixelSize);
  if (auto it = impl_->metrics.find(pixelSize); it != impl_->metrics.end()) return it->second;
  FontMetrics m;
  if (impl_->face) {
    impl_->SetPixelSize(pixelSize);
    const FT_Size_Metrics& sm = impl_->face->size->metrics;
    m.ascender = float(sm.ascender) / 64.0f;
    // FreeType counts in 1/64 pixel and puts the descender below zero; the sign is flipped so that
    // ascender + descender is a height.
    m.descender = -float(sm.descender) / 64.0f;
    m.lineHeight = float(sm.height) / 64.0f;
  } else {
    m = {float(pixelSize) * 0.8f, float(pixelSize) * 0.2f, float(pixelSize) * 1.2f};
  }
  impl_->metrics.emplace(pixelSize, m);
  return m;
}

const Glyph& Font::GetGlyph(char32_t codePoint, int pixelSize) {
  pixelSize = ClampPixelSize(pixelSize);
  // The size takes the low 16 bits and the code point the bits above: 'A' (65) at 32 pixels gives
  // 65 * 65536 + 32 = 4259872.
  const uint64_t key = (uint64_t(codePoint) << 16) | uint64_t(pixelSize);
  if (auto it = impl_->glyphs.find(key); it != impl_->glyphs.end()) return it->second;
  Glyph glyph;
  if (impl_->face) {
    impl_->SetPixelSize(pixelSize);
    if (FT_Load_Char(impl_->face, FT_ULong(codePoint), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) == 0) {
      const FT_GlyphSlot slot = impl_->face->glyph;
      const FT_Bitmap& bitmap = slot->bitmap;
      glyph.advance = float(slot->advance.x) / 64.0f;
      glyph.bearing = {slot->bitmap_left, slot->bitmap_top};
      glyph.size = {int(bitmap.width), int(bitmap.rows)};
      // A space has no bitmap and stays out of the atlas, but its advance is already set, so it
      // still moves the pen.
      if (bitmap.width > 0 && bitmap.rows > 0 && bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        UiAtlas& atlas = UiAtlas::Shared();
        if (const auto at = atlas.Allocate(glyph.size.x, glyph.size.y)) {
          atlas.Write(*at, glyph.size.x, glyph.size.y, bitmap.buffer, bitmap.pitch);
          glyph.uvMin = UiAtlas::Uv(glm::vec2(*at));
          glyph.uvMax = UiAtlas::Uv(glm::vec2(*at + glyph.size));
          glyph.inAtlas = true;
        } else if (!impl_->atlasFullLogged) {
          impl_->atlasFullLogged = true;
          LogError("Font: the interface atlas is full; further glyphs are not drawn");
        }
      }
    }
  }
  // Failures are cached as well, so a glyph that found no room is not tried again. References into
  // an unordered_map survive rehashing, so the returned one stays good as more glyphs are added.
  return impl_->glyphs.emplace(key, glyph).first->second;
}

std::u32string DecodeUtf8(const std::string& text) {
  std::u32string out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char c = s[i];
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    bool valid = true;
    for (int k = 1; valid && k <= extra; ++k) {
      if (i + size_t(k) >= n || (s[i + size_t(k)] & 0xC0) != 0x80)
        valid = false;
      else
        cp = (cp << 6) | (s[i + size_t(k)] & 0x3F);
    }
    // Overlong forms and surrogates are not characters either.
    static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    // The bytes C0 80 decode to 0, below the two-byte minimum of 0x80, and are refused.
    if (valid && (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) valid = false;
    if (!valid) {
      out.push_back(0xFFFD);
      // Skips just the lead byte, so the rest is examined afresh: E2 82 followed by 'A' gives two
      // replacement characters and then 'A'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += size_t(extra) + 1;
  }
  return out;
}

}  // namespace engine
