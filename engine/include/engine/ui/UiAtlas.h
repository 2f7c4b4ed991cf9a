// The one single-channel texture every interface quad samples: generated sprites and font glyphs,
// packed on the CPU; the renderer uploads the rows that changed.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

namespace engine {

/// Coverage (0..255) in one 8-bit channel; colour comes from the vertices. Pixel (0, 0) starts a
/// fully covered block used by untextured quads.
class UiAtlas {
 public:
  static constexpr int kSize = 2048;  ///< pixels along each side

  /// The atlas shared by sprites and fonts (made on first use, kept for the program's run).
  static UiAtlas& Shared();

  UiAtlas();

  /// Room for a w×h block (plus a 1-pixel gutter), top-left pixel; nullopt when the atlas is full.
  std::optional<glm::ivec2> Allocate(int width, int height);
  /// Copies a block of coverage rows into the atlas at `at` (stride in bytes).
  void Write(const glm::ivec2& at, int width, int height, const uint8_t* pixels, int stride);

  uint8_t At(int x, int y) const { return pixels_[size_t(y) * kSize + size_t(x)]; }
  const uint8_t* pixels() const { return pixels_.data(); }
  /// A texture coordinate in the middle of the fully covered block.
  glm::vec2 WhiteUv() const { return glm::vec2(1.5f) / float(kSize); }
  /// Pixel to texture coordinate.
  static glm::vec2 Uv(const glm::vec2& pixel) { return pixel / float(kSize); }

  /// Rows changed since the last TakeDirtyRows, as [first, last) (empty when first == last).
  glm::ivec2 TakeDirtyRows();
  /// Counts every Write, so a renderer can tell that it has to upload.
  uint64_t revision() const { return revision_; }

 private:
  std::vector<uint8_t> pixels_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  int dirtyFirst_ = kSize, dirtyLast_ = 0;
  uint64_t revision_ = 0;
};

}  // namespace engine
