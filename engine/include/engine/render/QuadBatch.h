// The one screen-space pipeline: coloured, textured triangles in pixels, batched into few draw
// calls. The interface and the overlay rectangles both draw through it.
#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Texture;

/// A corner of a screen-space triangle.
struct QuadVertex {
  glm::vec2 position;  ///< pixels from the top-left of the view, y down
  glm::vec2 uv;        ///< texture coordinates, 0,0 the texture's top-left
  glm::vec4 color;     ///< straight RGBA
};

/// How the triangles of a run read their texture.
enum class QuadSampling {
  Rgba,      ///< colour times the texel
  Coverage,  ///< the texel's red channel scales the colour's alpha (a glyph atlas)
};

/// Use inside a RenderPasses pass: Add quads or triangles, then Flush. Consecutive runs with the same
/// texture and sampling go out in one draw call. Blends premultiplied (the shader multiplies the
/// straight colour by its alpha) and puts the passes' straight-alpha blend function back after;
/// leaves its program and vertex array bound (the next pass binds its own).
class QuadBatch {
 public:
  QuadBatch();
  ~QuadBatch();
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;

  /// A quad at `position` (top-left, pixels) of `size` pixels, tinted by `color` (straight RGBA)
  /// times the texture sampled between `uvMin` and `uvMax`. A null texture fills with the colour alone.
  void Add(const glm::vec2& position, const glm::vec2& size, const glm::vec4& color,
           const Texture* texture = nullptr, const glm::vec2& uvMin = {0, 0},
           const glm::vec2& uvMax = {1, 1});
  /// `count` vertices, three a triangle, sampling the GL texture `glTexture` (which must stay alive
  /// until Flush).
  void AddTriangles(const QuadVertex* vertices, size_t count, unsigned glTexture, QuadSampling sampling);
  /// Draws everything added since the last Flush, mapping `width`×`height` pixels over the viewport.
  void Flush(int width, int height);
  /// Draw calls the last Flush made.
  int lastDrawCalls() const { return lastDrawCalls_; }

  /// For an owner that outlives its GL context: the names died with it, so the destructor must not
  /// delete them.
  void Abandon();

  struct Impl;

 private:
  Impl* impl_;
  int lastDrawCalls_ = 0;
};

}  // namespace engine
