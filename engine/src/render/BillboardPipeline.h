// The GL side of DrawBillboards: one program and a streamed vertex buffer, owned by the context.
#pragma once

#include <vector>

#include "engine/render/Billboards.h"
#include "engine/render/Gl.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

/// Lives as long as its context; every method needs that context current.
class BillboardPipeline {
 public:
  BillboardPipeline();
  ~BillboardPipeline();
  BillboardPipeline(const BillboardPipeline&) = delete;
  BillboardPipeline& operator=(const BillboardPipeline&) = delete;

  void Draw(const std::vector<Billboard>& billboards, BillboardBlend blend, const RenderView& view);

 private:
  struct Vertex {
    glm::vec3 center;
    glm::vec2 corner;  // -1..1 across the quad
    float size;
    glm::vec4 color;
  };
  void EnsureIndices(size_t quads);

  ShaderProgram program_;
  GLint view_ = -1, projection_ = -1;
  GLuint vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
  size_t indexQuads_ = 0;
  std::vector<Vertex> vertices_;
};

}  // namespace engine
