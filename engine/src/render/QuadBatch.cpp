/*
 * Collects coloured, textured triangles and draws them in the order they were added, with one draw
 * call per stretch that shares texture and sampling. Positions are pixels from the top left, y
 * down. Add turns a rectangle into two triangles for AddTriangles, which extends or starts a run;
 * Flush uploads the vertices, draws run by run and empties the batch. Textures must stay alive
 * until then, as only their GL names are stored.
 */
#include "engine/render/QuadBatch.h"

#include <memory>

#include "engine/render/Gl.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// Written once for both GL 3.3 core and GLES 3.0; ShaderProgram adds the version line.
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
  vec2 ndc = aPosition / uViewSize * 2.0 - 1.0;
  gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

const char* kQuadFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uCoverage;  // 1: the texel's red channel is coverage (the glyph atlas); 0: RGBA
out vec4 fragColor;
void main() {
  vec4 texel = texture(uTexture, vUv);
  vec4 color = uCoverage == 1 ? vec4(vColor.rgb, vColor.a * texel.r) : vColor * texel;
  fragColor = vec4(color.rgb * color.a, color.a);  // premultiplied
}
)";

// A run stores no end: it reaches to the next run's firstVertex, or to the last vertex.
struct Run {
  size_t firstVertex;
  unsigned texture;
  QuadSampling sampling;
};

}  // namespace

struct QuadBatch::Impl {
  ShaderProgram program{"quad", kQuadVertex, kQuadFragment};
  GLint viewSize = program.Uniform("uViewSize");
  GLint coverage = program.Uniform("uCoverage");
  GLuint vao = 0, vertexBuffer = 0;
  size_t bufferBytes = 0;
  Texture white{1, 1, std::vector<uint8_t>{255, 255, 255, 255}};
  std::vector<QuadVertex> vertices;
  std::vector<Run> runs;
  bool abandoned = false;

  // Needs a current GL context. Each attribute pointer records the buffer bound at that moment, so
  // vertexBuffer is bound first; Upload can later reallocate that same buffer without setting the
  // pointers again.
  Impl() {
    program.Use();
    glUniform1i(program.Uniform("uTexture"), 0);
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vertexBuffer);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    const auto stride = GLsizei(sizeof(QuadVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, color)));
    glBindVertexArray(0);
  }
  ~Impl() {
    if (abandoned) return;
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vertexBuffer);
  }

  // A run starts only where the texture or its sampling changes.
  void BeginRun(unsigned texture, QuadSampling sampling) {
    if (!runs.empty() && runs.back().texture == texture && runs.back().sampling == sampling) return;
    runs.push_back({vertices.size(), texture, sampling});
  }

  // The buffer grows to twice what a frame needed and is then refilled in place.
  void Upload() {
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    const size_t bytes = vertices.size() * sizeof(QuadVertex);
    // A frame of 3000 bytes against a 2000-byte buffer allocates 6000, and later frames of up to
    // 6000 bytes reuse it.
    if (bytes > bufferBytes) {
      bufferBytes = bytes * 2;
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bufferBytes), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices.data());
  }

  void Clear() {
    vertices.clear();
    runs.clear();
  }
};

QuadBatch::QuadBatch() : impl_(new Impl) {}
QuadBatch::~QuadBatch() { delete impl_; }

// After this the destructor leaves the vertex array and buffer undeleted. The program and the
// white texture are told as well, since they hold GL objects of their own.
void QuadBatch::Abandon() {
  impl_->abandoned = true;
  impl_->program.Abandon();
  impl_->white.Abandon();
}

void QuadBatch::Add(const glm::vec2& position, const glm::vec2& size, const glm::vec4& color,
                    const Texture* texture, const glm::vec2& uvMin, const glm::vec2& uvMax) {
  const glm::vec2 a = position, b = position + size;
  const QuadVertex topLeft{{a.x, a.y}, {uvMin.x, uvMin.y}, color},
      topRight{{b.x, a.y}, {uvMax.x, uvMin.y}, color}, bottomRight{{b.x, b.y}, {uvMax.x, uvMax.y}, color},
      bottomLeft{{a.x, b.y}, {uvMin.x, uvMax.y}, color};
  const QuadVertex corners[] = {topLeft, topRight, bottomRight, topLeft, bottomRight, bottomLeft};
  // Without a texture the quad samples the white texel, so the shader's product leaves its colour
  // unchanged.
  AddTriangles(corners, 6, (texture ? *texture : impl_->white).glName(), QuadSampling::Rgba);
}

void QuadBatch::AddTriangles(const QuadVertex* vertices, size_t count, unsigned glTexture,
                             QuadSampling sampling) {
  if (count == 0) return;
  impl_->BeginRun(glTexture, sampling);
  impl_->vertices.insert(impl_->vertices.end(), vertices, vertices + count);
}

void QuadBatch::Flush(int width, int height) {
  Impl& d = *impl_;
  lastDrawCalls_ = 0;
  if (d.vertices.empty() || width <= 0 || height <= 0 || !d.program.ok()) {
    // Vertices are dropped even when nothing can be drawn, or they would pile up and show in a
    // later flush.
    d.Clear();
    return;
  }
  d.program.Use();
  glUniform2f(d.viewSize, float(width), float(height));
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(d.vao);
  d.Upload();
  // The shader has already multiplied colour by alpha, so the source factor is GL_ONE: red at
  // alpha 0.5 arrives as (0.5, 0, 0, 0.5). GL_SRC_ALPHA would apply alpha twice.
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (size_t i = 0; i < d.runs.size(); ++i) {
    const Run& run = d.runs[i];
    // With runs starting at 0, 6 and 18 and 24 vertices in all, the draws cover 6, 12 and 6
    // vertices.
    const size_t end = i + 1 < d.runs.size() ? d.runs[i + 1].firstVertex : d.vertices.size();
    glBindTexture(GL_TEXTURE_2D, run.texture);
    glUniform1i(d.coverage, run.sampling == QuadSampling::Coverage ? 1 : 0);
    glDrawArrays(GL_TRIANGLES, GLint(run.firstVertex), GLsizei(end - run.firstVertex));
    ++lastDrawCalls_;
  }
  // Sets blending for colours that are not premultiplied, for whatever draws next.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(0);
  d.Clear();
}

}  // namespace engine
