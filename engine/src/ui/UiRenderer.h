// Draws every root canvas of the active scene as the UI render pass: one atlas, one draw call, split
// only around widgets that show a picture of their own (RawImage).
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/RenderPasses.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Scene;
class UiTexture;

class UiRenderer final : public EngineService {
 public:
  explicit UiRenderer(Engine& engine);
  ~UiRenderer() override;

  /// The triangles of every root canvas of a scene, in drawing order (no GL needed).
  static void BuildSceneMesh(Scene& scene, UiMesh& mesh);

 private:
  void Draw(const ViewSize& view);
  bool EnsureGl();
  /// Drops the GL names of a context that is gone, without deleting them; the next draw makes
  /// them again and uploads the atlas and every picture in full.
  void ForgetGl();
  bool OwnsLiveGl() const;
  /// Hands the mesh to the quad batch run by run: the atlas, a widget's own picture, the atlas again...
  void AddRuns();
  void UploadAtlas();
  /// The GL name of a widget's picture, uploaded when it changed since the last draw.
  unsigned TextureFor(const UiTexture& texture);
  void DropUnusedTextures();

  struct Uploaded {
    unsigned name = 0;
    int width = 0, height = 0;
    uint64_t revision = 0;
    uint64_t lastFrame = 0;
  };

  Engine& engine_;
  int pass_ = 0;
  UiMesh mesh_;
  std::unique_ptr<QuadBatch> quads_;
  uint32_t texture_ = 0;                   // the atlas
  std::map<uint64_t, Uploaded> uploaded_;  // by UiTexture::serial
  uint64_t frame_ = 0;
  unsigned contextSerial_ = 0;  // RenderPasses::ContextSerial when quads_ and the textures were made
  bool atlasUploaded_ = false;
};

}  // namespace engine
