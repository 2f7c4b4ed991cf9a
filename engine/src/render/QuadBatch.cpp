#include "engine/render/QuadBatch.h"

#include <memory>

#include "engine/render/Gl.h"

#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

const char* kQuadVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uViewSize;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uViewSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uViewSize.y * 2.0, 0.0, 1.0);
}
)";

const char* kQuadFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

struct QuadVertex {
  glm::vec2 position;
  glm::vec2 uv;
  glm::vec4 color;
};

}  // namespace

struct QuadBatch::Impl {
  ShaderProgram program{"quad", kQuadVertex, kQuadFragment};
  GLint viewSize = program.Uniform("uViewSize");
  GLint sampler = program.Uniform("uTexture");
  GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
  size_t indexQuads = 0;
  std::unique_ptr<Texture> white;
  std::vector<QuadVertex> vertices;
  std::vector<const Texture*> textures;  // one per quad

  Impl() {
    white = std::make_unique<Texture>(1, 1, std::vector<uint8_t>{255, 255, 255, 255});
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, color)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBindVertexArray(0);
  }
  ~Impl() {
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteBuffers(1, &indexBuffer);
  }
  // The element buffer belongs to the vertex array, so it is bound with it.
  void EnsureIndices(size_t quads) {
    if (quads <= indexQuads) return;
    indexQuads = std::max(quads, indexQuads * 2);
    std::vector<uint32_t> indices;
    indices.reserve(indexQuads * 6);
    for (uint32_t q = 0; q < indexQuads; ++q) {
      const uint32_t v = q * 4;
      indices.insert(indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(), GL_STATIC_DRAW);
  }
};

QuadBatch::QuadBatch() : impl_(new Impl) {}
QuadBatch::~QuadBatch() { delete impl_; }

void QuadBatch::Add(const glm::vec2& position, const glm::vec2& size, const glm::vec4& color, const Texture* texture,
                    const glm::vec2& uvMin, const glm::vec2& uvMax) {
  const glm::vec2 a = position, b = position + size;
  impl_->vertices.push_back({{a.x, a.y}, {uvMin.x, uvMin.y}, color});
  impl_->vertices.push_back({{b.x, a.y}, {uvMax.x, uvMin.y}, color});
  impl_->vertices.push_back({{b.x, b.y}, {uvMax.x, uvMax.y}, color});
  impl_->vertices.push_back({{a.x, b.y}, {uvMin.x, uvMax.y}, color});
  impl_->textures.push_back(texture ? texture : impl_->white.get());
}

void QuadBatch::Flush(int width, int height) {
  Impl& d = *impl_;
  lastDrawCalls_ = 0;
  const size_t quads = d.textures.size();
  if (quads == 0 || width <= 0 || height <= 0) {
    d.vertices.clear();
    d.textures.clear();
    return;
  }
  d.program.Use();
  glUniform2f(d.viewSize, float(width), float(height));
  glUniform1i(d.sampler, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(d.vao);
  d.EnsureIndices(quads);
  glBindBuffer(GL_ARRAY_BUFFER, d.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(d.vertices.size() * sizeof(QuadVertex)), d.vertices.data(), GL_STREAM_DRAW);
  size_t start = 0;
  while (start < quads) {
    size_t end = start + 1;
    while (end < quads && d.textures[end] == d.textures[start]) ++end;
    glBindTexture(GL_TEXTURE_2D, d.textures[start]->glName());
    glDrawElements(GL_TRIANGLES, GLsizei((end - start) * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(start * 6 * sizeof(uint32_t)));
    ++lastDrawCalls_;
    start = end;
  }
  glBindVertexArray(0);
  d.vertices.clear();
  d.textures.clear();
}

}  // namespace engine
