/*
 * Holds an RGBA picture with a serial unique within the process and a revision that rises with
 * each accepted change. The renderer finds its GPU copy by the serial and refreshes it when the
 * revision differs.
 */
#include "engine/ui/UiTexture.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> nextSerial{1};
}

UiTexture::UiTexture() : serial_(nextSerial++) {}

bool UiTexture::Swap(int width, int height, std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) return false;
  width_ = width;
  height_ = height;
  // The caller gets the previous pixels back in its vector.
  pixels_.swap(rgba);
  ++revision_;
  return true;
}

bool UiTexture::Set(int width, int height, const std::vector<uint8_t>& rgba) {
  std::vector<uint8_t> copy = rgba;
  return Swap(width, height, copy);
}

uint32_t UiTexture::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
  // Red lands in the top byte: 255, 128, 0, 255 gives 0xFF8000FF.
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

}  // namespace engine
