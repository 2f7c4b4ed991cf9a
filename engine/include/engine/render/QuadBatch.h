// Screen-space quads (coloured, optionally textured) batched into few draw calls, for passes.
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Texture;

/// Use inside a RenderPasses pass: Add quads in pixels from the top-left of the view, then Flush.
/// Consecutive quads with the same texture go out in one draw call. Blends straight alpha; leaves
/// its program, vertex array and buffer bound (the next pass binds its own).
class QuadBatch {
 public:
  QuadBatch();
  ~QuadBatch();
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;

  /// A quad at `position` (top-left, pixels) of `size` pixels, tinted by `color` (straight RGBA)
  /// times the texture sampled between `uvMin` and `uvMax` (0,0 is the texture's top-left).
  /// A null texture fills with the colour alone.
  void Add(const glm::vec2& position, const glm::vec2& size, const glm::vec4& color, const Texture* texture = nullptr,
           const glm::vec2& uvMin = {0, 0}, const glm::vec2& uvMax = {1, 1});
  /// Draws everything added since the last Flush into a view of `width`×`height` pixels.
  void Flush(int width, int height);
  /// Draw calls the last Flush made.
  int lastDrawCalls() const { return lastDrawCalls_; }

  struct Impl;

 private:
  Impl* impl_;
  int lastDrawCalls_ = 0;
};

}  // namespace engine
