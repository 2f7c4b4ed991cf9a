#include "ui/UiRenderer.h"

#include "engine/render/Gl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiTexture.h"

namespace engine {

namespace {

// Written once for both GL 3.3 core and GLES 3.0; ShaderProgram adds the version line.
constexpr const char* kVertexShader = R"(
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

constexpr const char* kFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
uniform int uRgba;  // 1: a widget's own RGBA picture; 0: coverage from the atlas
out vec4 fragColor;
void main() {
  vec4 texel = texture(uAtlas, vUv);
  vec4 color = uRgba == 1 ? vColor * texel : vec4(vColor.rgb, vColor.a * texel.r);
  fragColor = vec4(color.rgb * color.a, color.a);  // premultiplied
}
)";

}  // namespace

UiRenderer::UiRenderer(Engine& engine) : engine_(engine) {
  pass_ = RenderPasses::Add(kRenderUi, [this](const ViewSize& view) { Draw(view); });
}

UiRenderer::~UiRenderer() {
  RenderPasses::Remove(pass_);
  // GL names die with their context; delete them only while one is still there.
  if (!program_) return;
  if (!RenderPasses::HasGraphics()) {
    program_->Abandon();
  } else {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteTextures(1, &texture_);
    for (auto& [serial, uploaded] : uploaded_) glDeleteTextures(1, &uploaded.name);
  }
}

void UiRenderer::BuildSceneMesh(Scene& scene, UiMesh& mesh) {
  UiLayout::Rebuild(scene);  // tweens, routines and LateUpdate may have moved things since the dispatch
  const int windowHeight = Screen::height();
  std::vector<UiNode> nodes;
  for (Canvas* canvas : Canvas::RootsOf(scene)) {
    nodes.clear();
    canvas->Walk(nodes);
    for (const UiNode& node : nodes) {
      if (node.alpha <= 0) continue;
      for (const auto* graphic : node.object->GetComponents<Graphic>()) {
        if (!graphic->enabled()) continue;
        glm::vec4 color = graphic->color * graphic->stateTint;
        color.a *= node.alpha;
        if (color.a <= 0) continue;
        graphic->Build(mesh, node.frame, windowHeight, color);
      }
    }
  }
}

bool UiRenderer::EnsureGl() {
  if (program_) return program_->ok();
  program_ = std::make_unique<ShaderProgram>("ui", kVertexShader, kFragmentShader);
  if (!program_->ok()) return false;  // logged; the interface stays undrawn
  viewSizeLocation_ = program_->Uniform("uViewSize");
  rgbaLocation_ = program_->Uniform("uRgba");
  program_->Use();
  glUniform1i(program_->Uniform("uAtlas"), 0);
  glUniform1i(rgbaLocation_, 0);

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto stride = GLsizei(sizeof(UiVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glBindVertexArray(0);

  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  atlasUploaded_ = false;
  return true;
}

void UiRenderer::UploadAtlas() {
  UiAtlas& atlas = UiAtlas::Shared();
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (!atlasUploaded_) {
    atlas.TakeDirtyRows();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, UiAtlas::kSize, UiAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE, atlas.pixels());
    atlasUploaded_ = true;
    return;
  }
  const glm::ivec2 rows = atlas.TakeDirtyRows();
  if (rows.y > rows.x)
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rows.x, UiAtlas::kSize, rows.y - rows.x, GL_RED, GL_UNSIGNED_BYTE,
                    atlas.pixels() + size_t(rows.x) * UiAtlas::kSize);
}

unsigned UiRenderer::TextureFor(const UiTexture& texture) {
  Uploaded& uploaded = uploaded_[texture.serial()];
  uploaded.lastFrame = frame_;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (uploaded.name == 0) {
    glGenTextures(1, &uploaded.name);
    glBindTexture(GL_TEXTURE_2D, uploaded.name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  } else {
    glBindTexture(GL_TEXTURE_2D, uploaded.name);
  }
  if (uploaded.width != texture.width() || uploaded.height != texture.height()) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.pixels().data());
    uploaded.width = texture.width();
    uploaded.height = texture.height();
    uploaded.revision = texture.revision();
  } else if (uploaded.revision != texture.revision()) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.width(), texture.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                    texture.pixels().data());
    uploaded.revision = texture.revision();
  }
  return uploaded.name;
}

void UiRenderer::DropUnusedTextures() {
  // A picture nobody drew for a second is gone or hidden; its GPU copy is made again if it returns.
  for (auto it = uploaded_.begin(); it != uploaded_.end();) {
    if (frame_ - it->second.lastFrame <= 60) {
      ++it;
      continue;
    }
    glDeleteTextures(1, &it->second.name);
    it = uploaded_.erase(it);
  }
}

void UiRenderer::Draw(const ViewSize& view) {
  if (!RenderPasses::HasGraphics() || view.width <= 0 || view.height <= 0) return;
  mesh_.Clear();
  BuildSceneMesh(engine_.scene(), mesh_);  // glyphs join the atlas here, before the upload
  if (mesh_.vertices.empty() || !EnsureGl()) return;

  const GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE),
                  blend = glIsEnabled(GL_BLEND), scissor = glIsEnabled(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);

  glActiveTexture(GL_TEXTURE0);
  UploadAtlas();
  program_->Use();
  // Vertices are in the layout's window pixels; the pass maps them over whatever view it draws into.
  glUniform2f(viewSizeLocation_, float(Screen::width()), float(Screen::height()));
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const size_t bytes = mesh_.vertices.size() * sizeof(UiVertex);
  if (bytes > vboCapacity_) {
    vboCapacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vboCapacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), mesh_.vertices.data());
  ++frame_;
  if (mesh_.textureRuns.empty()) {
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(mesh_.vertices.size()));
  } else {
    // Runs in drawing order: the atlas, then a widget's own picture, then the atlas again, ...
    size_t first = 0;
    const UiTexture* current = nullptr;
    auto flush = [&](size_t end) {
      if (end <= first) return;
      const bool rgba = current && !current->empty();
      glBindTexture(GL_TEXTURE_2D, rgba ? TextureFor(*current) : texture_);
      glUniform1i(rgbaLocation_, rgba ? 1 : 0);
      glDrawArrays(GL_TRIANGLES, GLint(first), GLsizei(end - first));
    };
    for (const UiTextureRun& run : mesh_.textureRuns) {
      flush(run.firstVertex);
      first = run.firstVertex;
      current = run.texture;
    }
    flush(mesh_.vertices.size());
    glBindTexture(GL_TEXTURE_2D, texture_);
    glUniform1i(rgbaLocation_, 0);
  }
  DropUnusedTextures();
  glBindVertexArray(0);

  glDepthMask(GL_TRUE);
  if (depth) glEnable(GL_DEPTH_TEST);
  if (cull) glEnable(GL_CULL_FACE);
  if (!blend) glDisable(GL_BLEND);
  if (scissor) glEnable(GL_SCISSOR_TEST);
}

}  // namespace engine
