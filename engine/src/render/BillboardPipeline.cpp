/*
 * Draws camera-facing round sprites as one indexed batch per call. DrawBillboards finds the active
 * context's pipeline and hands it the current view; Draw then expands each billboard to four
 * vertices, streams them and issues a single draw call. The index buffer only grows and is reused
 * between calls, since its pattern is the same for any set of quads. Blending must already be on
 * and depth writes off, as the passes' common state leaves them.
 */
#include "BillboardPipeline.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "RenderContext.h"

namespace engine {

namespace {

// The quad is spread in view space, so it faces the camera whatever the camera's roll.
const char* kBillboardVertex = R"(
layout(location = 0) in vec3 aCenter;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in float aSize;
layout(location = 3) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vCorner = aCorner;
  vColor = aColor;
  vec4 center = uView * vec4(aCenter, 1.0);
  gl_Position = uProjection * (center + vec4(aCorner * (0.5 * aSize), 0.0, 0.0));
}
)";

// The disc is solid out to 0.35 of its radius and fades to nothing at 1. The quad's corners lie at
// about 1.41, so they are discarded.
const char* kBillboardFragment = R"(
in vec2 vCorner;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
  float r = length(vCorner);
  float alpha = vColor.a * (1.0 - smoothstep(0.35, 1.0, r));
  if (alpha <= 0.002) discard;
  fragColor = vec4(vColor.rgb, alpha);
}
)";

}  // namespace

// The vertex array records the layout once, together with the buffer bound at each
// glVertexAttribPointer call. Draw can therefore refill vertexBuffer_ without describing the
// attributes again.
BillboardPipeline::BillboardPipeline() : program_("billboard", kBillboardVertex, kBillboardFragment) {
  view_ = program_.Uniform("uView");
  projection_ = program_.Uniform("uProjection");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  const auto offset = [](size_t bytes) { return reinterpret_cast<void*>(bytes); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, center)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, corner)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, size)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, color)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBindVertexArray(0);
}

BillboardPipeline::~BillboardPipeline() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteBuffers(1, &indexBuffer_);
}

// The element buffer belongs to the vertex array, so it must be bound with it.
void BillboardPipeline::EnsureIndices(size_t quads) {
  if (quads <= indexQuads_) return;
  // Growth at least doubles, so slowly rising counts do not rebuild the indices each time: with
  // room for 100 quads, a request for 101 makes room for 200.
  indexQuads_ = std::max(quads, indexQuads_ * 2);
  std::vector<uint32_t> indices;
  indices.reserve(indexQuads_ * 6);
  for (uint32_t q = 0; q < indexQuads_; ++q) {
    const uint32_t v = q * 4;
    // Two triangles share the diagonal from the first to the third corner; quad 1 gives 4, 5, 6
    // and 4, 6, 7.
    indices.insert(indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
  }
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
}

void BillboardPipeline::Draw(const std::vector<Billboard>& billboards, BillboardBlend blend,
                             const RenderView& view) {
  if (billboards.empty() || !program_.ok()) return;
  vertices_.clear();
  vertices_.reserve(billboards.size() * 4);
  for (const Billboard& b : billboards) {
    vertices_.push_back({b.position, {-1, -1}, b.size, b.color});
    vertices_.push_back({b.position, {1, -1}, b.size, b.color});
    vertices_.push_back({b.position, {1, 1}, b.size, b.color});
    vertices_.push_back({b.position, {-1, 1}, b.size, b.color});
  }
  program_.Use();
  glUniformMatrix4fv(view_, 1, GL_FALSE, &view.view[0][0]);
  glUniformMatrix4fv(projection_, 1, GL_FALSE, &view.projection[0][0]);
  glBindVertexArray(vao_);
  // This must follow the vertex array's binding, because the upload goes to the element buffer
  // attached to it.
  EnsureIndices(billboards.size());
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glEnable(GL_DEPTH_TEST);
  // Additive light adds to the colour but leaves the target's alpha as it was. The other mode uses
  // the blend function already set.
  if (blend == BillboardBlend::Additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  glDrawElements(GL_TRIANGLES, GLsizei(billboards.size() * 6), GL_UNSIGNED_INT, nullptr);
  // Back to the state every pass starts from.
  glDisable(GL_DEPTH_TEST);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(0);
}

void DrawBillboards(const std::vector<Billboard>& billboards, BillboardBlend blend) {
  RenderContext* context = RenderContext::Active();
  if (!context || billboards.empty()) return;
  context->billboards().Draw(billboards, blend, RenderSystem::CurrentView());
}

}  // namespace engine
