/*
 * Turns the active scene's canvases into triangles and draws them through a registered render
 * pass. Each Draw rebuilds the mesh on the CPU, makes sure the GL objects belong to the current
 * context, uploads changed atlas rows, queues the mesh run by run and flushes it. Pictures get
 * their own GL textures, cached by serial and stamped with a frame counter so idle ones can be
 * deleted. The context serial decides whether stored GL names may still be used or deleted.
 */
#include "ui/UiRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/render/Gl.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiTexture.h"

namespace engine {

UiRenderer::UiRenderer(Engine& engine) : engine_(engine) {
  // The callback holds this, so the destructor removes the pass before anything else.
  pass_ = RenderPasses::Add(kRenderUi, [this](const ViewSize& view) { Draw(view); });
}

UiRenderer::~UiRenderer() {
  RenderPasses::Remove(pass_);
  // GL names die with their context; delete them only while theirs is still there.
  if (!quads_) return;
  if (!OwnsLiveGl()) {
    quads_->Abandon();
  } else {
    glDeleteTextures(1, &texture_);
    for (auto& [serial, uploaded] : uploaded_) glDeleteTextures(1, &uploaded.name);
  }
}

bool UiRenderer::OwnsLiveGl() const {
  // A live context is not enough: GL names from an earlier context could match unrelated objects
  // in the new one, so the serial has to agree as well.
  return quads_ && RenderPasses::HasGraphics() && contextSerial_ == RenderPasses::ContextSerial();
}

void UiRenderer::ForgetGl() {
  if (quads_) quads_->Abandon();
  quads_.reset();
  texture_ = 0;
  uploaded_.clear();
  atlasUploaded_ = false;
}

void UiRenderer::BuildSceneMesh(Scene& scene, UiMesh& mesh) {
  // Runs before any frame is read, since the nodes gathered by Walk carry the rectangles that
  // Build draws into.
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
        // Opacity multiplies: a colour alpha of 0.5 in a node of alpha 0.5 is drawn at 0.25. A
        // result of 0 or less is skipped before Build.
        color.a *= node.alpha;
        if (color.a <= 0) continue;
        graphic->Build(mesh, node.frame, windowHeight, color);
      }
    }
  }
}

bool UiRenderer::EnsureGl() {
  // A context that took over from the one these were made in (a browser gave back a lost WebGL
  // context) has none of them; the atlas and the pictures are still here to upload again.
  if (quads_ && !OwnsLiveGl()) ForgetGl();
  if (quads_) return texture_ != 0;
  contextSerial_ = RenderPasses::ContextSerial();
  quads_ = std::make_unique<QuadBatch>();
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The new texture has no storage yet, so the next UploadAtlas must send the whole image, not
  // just dirty rows.
  atlasUploaded_ = false;
  return true;
}

void UiRenderer::UploadAtlas() {
  UiAtlas& atlas = UiAtlas::Shared();
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Rows are tightly packed single bytes; GL's default alignment of 4 would misread rows whose
  // length is not a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (!atlasUploaded_) {
    // The result is dropped on purpose: the full upload covers those rows, and leaving them marked
    // would send them again next time.
    atlas.TakeDirtyRows();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, UiAtlas::kSize, UiAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.pixels());
    atlasUploaded_ = true;
    return;
  }
  const glm::ivec2 rows = atlas.TakeDirtyRows();
  // The range is half-open: (10, 14) uploads the 4 rows 10 to 13, starting 10 * kSize bytes into
  // the pixels.
  if (rows.y > rows.x)
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rows.x, UiAtlas::kSize, rows.y - rows.x, GL_RED, GL_UNSIGNED_BYTE,
                    atlas.pixels() + size_t(rows.x) * UiAtlas::kSize);
}

unsigned UiRenderer::TextureFor(const UiTexture& texture) {
  // A serial seen for the first time gets a zeroed entry. Its name of 0 leads to a new texture,
  // and its size of 0 by 0 differs from the picture's, which leads to a full upload.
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
  // A changed size needs new storage through glTexImage2D; a changed revision at the same size
  // only overwrites the pixels in place.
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
    // A picture last used in frame 100 survives frame 160 and is deleted in frame 161. Frames
    // count only draws that got as far as the counter.
    if (frame_ - it->second.lastFrame <= 60) {
      ++it;
      continue;
    }
    glDeleteTextures(1, &it->second.name);
    it = uploaded_.erase(it);
  }
}

void UiRenderer::AddRuns() {
  size_t first = 0;
  const UiTexture* current = nullptr;
  // Queues the vertices from first up to end under the texture in force. With 18 vertices and runs
  // at 6 (a picture) and 12 (null), the atlas gets 0 to 5, the picture 6 to 11 and the atlas 12 to
  // 17. A null or empty picture falls back to the atlas.
  auto add = [&](size_t end) {
    if (end <= first) return;
    const bool rgba = current && !current->empty();
    quads_->AddTriangles(mesh_.vertices.data() + first, end - first, rgba ? TextureFor(*current) : texture_,
                         rgba ? QuadSampling::Rgba : QuadSampling::Coverage);
  };
  for (const UiTextureRun& run : mesh_.textureRuns) {
    add(run.firstVertex);
    first = run.firstVertex;
    current = run.texture;
  }
  add(mesh_.vertices.size());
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
  glDepthMask(GL_FALSE);

  glActiveTexture(GL_TEXTURE0);
  UploadAtlas();
  // Raised before AddRuns, so that TextureFor stamps the pictures of this draw with the number
  // DropUnusedTextures compares against.
  ++frame_;
  AddRuns();
  // Vertices are in the layout's window pixels; the pass maps them over whatever view it draws into.
  quads_->Flush(Screen::width(), Screen::height());
  DropUnusedTextures();

  glDepthMask(GL_TRUE);
  if (depth) glEnable(GL_DEPTH_TEST);
  if (cull) glEnable(GL_CULL_FACE);
  // Blending was switched on above, so it is the one switch that may need turning off again.
  if (!blend) glDisable(GL_BLEND);
  if (scissor) glEnable(GL_SCISSOR_TEST);
}

}  // namespace engine
