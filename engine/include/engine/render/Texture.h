// A 2D RGBA texture on the GPU, for passes that draw images (UI sprites, glyph atlases).
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

/// Needs the GL context current (make and use it inside a pass, or while a target exists).
/// Linear filtering, clamped edges; pixels are straight RGBA8, rows from the top.
class Texture {
 public:
  Texture(int width, int height, const std::vector<uint8_t>& rgba);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  /// Replaces a region (x, y from the top-left) with `rgba` of w×h pixels.
  void Update(int x, int y, int w, int h, const uint8_t* rgba);

  int width() const { return width_; }
  int height() const { return height_; }
  /// The GL texture name.
  unsigned glName() const { return name_; }

  /// For an owner that outlives its GL context: the name died with it, so the destructor must not
  /// delete it.
  void Abandon() { name_ = 0; }

 private:
  unsigned name_ = 0;
  int width_;
  int height_;
};

}  // namespace engine
