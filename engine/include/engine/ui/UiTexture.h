// A picture of its own for an interface widget (a video frame, a generated image): RGBA pixels kept
// on the CPU and uploaded by the interface renderer whenever they change.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

/// Straight RGBA8 pixels, rows from the top. Main thread only: the renderer reads it while drawing.
class UiTexture {
 public:
  UiTexture();
  UiTexture(const UiTexture&) = delete;
  UiTexture& operator=(const UiTexture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ <= 0 || height_ <= 0; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }

  /// Takes `rgba` (width × height × 4 bytes) as the new picture without copying it; `rgba` gets the
  /// previous pixels back, so a producer can reuse that buffer for its next picture. A buffer of
  /// the wrong size leaves the texture as it was and returns false.
  bool Swap(int width, int height, std::vector<uint8_t>& rgba);
  /// Copies a picture in (tests, still images).
  bool Set(int width, int height, const std::vector<uint8_t>& rgba);
  /// The pixel at (x, y) from the top-left corner as 0xRRGGBBAA (tests).
  uint32_t At(int x, int y) const;

  /// Bumped by every change; the renderer uploads when it differs from what it uploaded.
  uint64_t revision() const { return revision_; }
  /// Unique for the life of the process: the renderer keys its GPU copy on it.
  uint64_t serial() const { return serial_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
  uint64_t revision_ = 0;
  uint64_t serial_;
};

}  // namespace engine
