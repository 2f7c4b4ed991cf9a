/*
 * Packs small one-byte-per-pixel images into one shared square bitmap and records which rows
 * changed. Allocate hands out a place on the current shelf, Write copies pixels there and widens
 * the dirty range, and TakeDirtyRows gives that range to an uploader and empties it. The
 * constructor claims a solid block before any caller can.
 */
#include "engine/ui/UiAtlas.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
constexpr int kGutter = 1;  // keeps linear filtering from bleeding neighbours in
constexpr int kWhiteBlock = 4;
}  // namespace

UiAtlas& UiAtlas::Shared() {
  static UiAtlas atlas;
  return atlas;
}

UiAtlas::UiAtlas() : pixels_(size_t(kSize) * kSize, 0) {
  const std::vector<uint8_t> white(kWhiteBlock * kWhiteBlock, 255);
  const auto at = Allocate(kWhiteBlock, kWhiteBlock);
  Write(*at, kWhiteBlock, kWhiteBlock, white.data(), kWhiteBlock);
}

std::optional<glm::ivec2> UiAtlas::Allocate(int width, int height) {
  const int w = width + kGutter, h = height + kGutter;
  if (w > kSize || h > kSize) return std::nullopt;
  // A shelf is as tall as its tallest entry, gutter included. Space left on a closed shelf is not
  // used again.
  if (shelfX_ + w > kSize) {  // next shelf
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h > kSize) return std::nullopt;
  const glm::ivec2 at{shelfX_, shelfY_};
  shelfX_ += w;
  shelfHeight_ = std::max(shelfHeight_, h);
  return at;
}

void UiAtlas::Write(const glm::ivec2& at, int width, int height, const uint8_t* pixels, int stride) {
  for (int y = 0; y < height; ++y)
    std::memcpy(&pixels_[size_t(at.y + y) * kSize + size_t(at.x)], pixels + size_t(y) * size_t(stride),
                size_t(width));
  dirtyFirst_ = std::min(dirtyFirst_, at.y);
  dirtyLast_ = std::max(dirtyLast_, at.y + height);
  ++revision_;
}

glm::ivec2 UiAtlas::TakeDirtyRows() {
  const glm::ivec2 rows = dirtyFirst_ < dirtyLast_ ? glm::ivec2(dirtyFirst_, dirtyLast_) : glm::ivec2(0, 0);
  // kSize and 0 are the neutral starts for the min and max in Write, so an untouched atlas reports
  // the empty range (0, 0).
  dirtyFirst_ = kSize;
  dirtyLast_ = 0;
  return rows;
}

}  // namespace engine
