// The interface font: one face covering Latin, Cyrillic and typographic punctuation, rasterised on
// demand into the shared atlas at the pixel sizes the interface asks for.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace engine {

struct Glyph {
  glm::vec2 uvMin{0}, uvMax{0};  ///< atlas texture coordinates, uvMin top-left
  glm::ivec2 size{0};            ///< bitmap pixels
  glm::ivec2 bearing{0};  ///< left edge and top edge relative to the pen on the baseline, pixels (y up)
  float advance = 0;      ///< pen advance, pixels
  bool inAtlas = false;   ///< false for empty glyphs (space) and when the atlas is full
};

struct FontMetrics {
  float ascender = 0;    ///< pixels above the baseline
  float descender = 0;   ///< pixels below the baseline (positive)
  float lineHeight = 0;  ///< baseline to baseline, pixels
};

/// Loaded with FreeType from the file fontconfig gives for "DejaVu Sans". Without a font file every
/// call answers empty glyphs, so layout still runs and draws nothing.
class Font {
 public:
  static constexpr int kMinPixelSize = 6;
  static constexpr int kMaxPixelSize = 256;

  /// The interface font (opened on first use).
  static Font& Default();
  /// Its bold face, for titles and buttons (fontconfig's "DejaVu Sans:bold"; opened on first use).
  static Font& Bold();
  /// The font file for a fontconfig-style family ("DejaVu Sans", "DejaVu Sans:bold"), or empty: what
  /// fontconfig matches on the desktop, one of the fonts packed with the page on the web.
  static std::string FindFontFile(const std::string& family);

  explicit Font(const std::string& path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool loaded() const;
  const std::string& path() const { return path_; }
  /// True when the face has its own glyph for the code point (not the missing-glyph box).
  bool HasGlyph(char32_t codePoint) const;
  /// The glyph at a pixel size (clamped to kMinPixelSize..kMaxPixelSize), rasterised and packed on first use.
  const Glyph& GetGlyph(char32_t codePoint, int pixelSize);
  FontMetrics Metrics(int pixelSize);
  /// Number of glyphs rasterised so far.
  size_t cachedGlyphCount() const;

  static int ClampPixelSize(int pixelSize);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string path_;
};

/// Decodes UTF-8; invalid or truncated sequences give U+FFFD each.
std::u32string DecodeUtf8(const std::string& text);

}  // namespace engine
