// Draws every root canvas of the active scene as the UI render pass: one atlas, one draw call.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/RenderPasses.h"
#include "engine/render/ShaderProgram.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Scene;

class UiRenderer final : public EngineService {
 public:
  explicit UiRenderer(Engine& engine);
  ~UiRenderer() override;

  /// The triangles of every root canvas of a scene, in drawing order (no GL needed).
  static void BuildSceneMesh(Scene& scene, UiMesh& mesh);

 private:
  void Draw(const ViewSize& view);
  bool EnsureGl();
  void UploadAtlas();

  Engine& engine_;
  int pass_ = 0;
  UiMesh mesh_;
  std::unique_ptr<ShaderProgram> program_;
  uint32_t vao_ = 0, vbo_ = 0, texture_ = 0;
  int viewSizeLocation_ = -1;
  bool atlasUploaded_ = false;
  size_t vboCapacity_ = 0;
};

}  // namespace engine
