// The GL side of a frame: sky, instanced lit meshes, blob shadows and the overlay rectangles.
#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "StaticScenery.h"
#include "engine/core/Overlay.h"
#include "engine/render/Gl.h"
#include "engine/render/Mesh.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/RenderPasses.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

class BlobShadow;
class Camera;
class MeshRenderer;
class RenderSettings;

/// Lives as long as its context; every method needs that context current.
class ForwardPipeline {
 public:
  ForwardPipeline();
  ~ForwardPipeline();

  /// Binds the target the 3D view draws into and returns its size: the frame's own framebuffer
  /// when `scale` is 1, else a framebuffer of this pipeline's `scale` times the frame's size.
  ViewSize BeginScene(const ViewSize& frame, float scale);
  /// Draws the 3D view of Camera::main() with the active scene's settings and the current graphics
  /// tier into the bound framebuffer, fills `view` with the camera used, then leaves the state the
  /// passes expect.
  void DrawScene(const ViewSize& size, RenderView& view, RenderStats& stats);
  /// Scales a smaller 3D view up into the frame's framebuffer (bilinear, or by repeating pixels on
  /// a software rasteriser) and binds that again for the passes that draw at the frame's size.
  void EndScene(const ViewSize& frame);
  /// Draws the overlay rectangles on top of everything.
  void DrawOverlay(const ViewSize& size, const std::vector<OverlayRect>& rects);
  /// Sets the documented state for passes: blending on, depth and culling off, full viewport.
  static void ResetStateForPasses(const ViewSize& size);

 private:
  struct GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
    std::weak_ptr<const Mesh> source;
  };
  struct Instance {
    glm::mat4 model;
    glm::vec4 color;
  };
  struct Batch {
    GpuMesh* gpu = nullptr;
    std::vector<Instance> opaque;
    std::vector<float> opaqueDistance;  ///< of each opaque instance from the eye, to draw near ones first
    std::vector<Instance> transparent;
  };
  struct Placed {  // a renderer this frame, kept for the shadow probes
    const MeshRenderer* renderer;
    const Mesh* mesh;
    glm::mat4 model;
    Bounds bounds;
  };
  struct Blob {
    glm::vec4 centreRadius;
    glm::vec4 normalAlpha;
  };

  GpuMesh& Upload(const std::shared_ptr<const Mesh>& mesh);
  /// The mesh to draw for `mesh` when its bounding sphere is `pixels` in radius on screen and
  /// `distance` world units from the camera.
  const std::shared_ptr<const Mesh>& LowDetail(const std::shared_ptr<const Mesh>& mesh, float pixels,
                                               float distance);
  struct Range {
    GLuint vao;
    GLsizei indexCount;
    size_t start;  // first instance in the frame's instance buffer
    size_t count;
    float nearest;      // distance of the batch's nearest instance, opaque batches only
    bool vertexColors;  // merged scenery: the colour comes with each vertex
  };

  static void SetUpView(const Camera& camera, const ViewSize& size, RenderView& view);
  /// Sorts the visible renderers into one batch per mesh, culled by bounding sphere and fog.
  void GatherBatches(const RenderSettings& settings, const RenderView& view, RenderStats& stats);
  /// What a renderer is tested against this frame.
  struct Culling {
    glm::vec3 eye{0};
    std::array<glm::vec4, 6> planes{};
    float fogEnd = 1e30f;
    float pixelsPerUnitAtOne = 1;  ///< a sphere of radius r at distance d is about r * this / d pixels
    float sceneryDistance = 1e30f;
    float roundDetail = 1;
  };
  void Gather(const MeshRenderer& renderer, const Culling& culling, RenderStats& stats);
  /// Whether a renderer may be merged into the static scenery: opaque, and not a round mesh whose
  /// detail follows its size on screen.
  bool Mergeable(const MeshRenderer& renderer) const;
  void GatherScenery(const Culling& culling, RenderStats& stats);
  /// Lays the batches' instances out in drawing order and uploads them.
  void BuildRanges();
  void DrawOpaque(const RenderSettings& settings, const glm::mat4& viewProjection, const glm::vec3& eye,
                  RenderStats& stats);
  void DrawSky(const RenderSettings& settings, const glm::mat4& viewProjection, const glm::vec3& eye);
  void DrawTransparent(RenderStats& stats);
  void DrawRanges(const std::vector<Range>& ranges, RenderStats& stats);
  void PurgeUnusedMeshes();
  /// One blob under every active BlobShadow that stands over a mesh drawn this frame.
  void CollectBlobs(const RenderSettings& settings, const glm::vec3& eye);
  static Bounds CasterBounds(const BlobShadow& caster, const std::vector<MeshRenderer*>& parts);
  /// The nearest drawn mesh straight below `origin` (the casters' own parts skipped): its depth
  /// under `origin` and its surface normal.
  bool ProbeGround(const glm::vec3& origin, float& depth, glm::vec3& normal) const;
  void AddBlob(const RenderSettings& settings, const glm::vec3& eye, const BlobShadow& caster,
               const Bounds& bounds);
  void DrawBlobs(const glm::mat4& viewProjection);
  void SetLitUniforms(const RenderSettings& settings, const glm::mat4& viewProjection, const glm::vec3& eye);

  ShaderProgram lit_;
  ShaderProgram sky_;
  ShaderProgram blob_;
  GLuint emptyVao_ = 0;
  GLuint instanceBuffer_ = 0;
  GLuint blobVao_ = 0, blobQuad_ = 0, blobInstances_ = 0;
  std::unordered_map<uint64_t, GpuMesh> meshes_;
  std::unordered_map<uint64_t, Batch> batches_;
  std::vector<Instance> frameInstances_;
  std::vector<Range> opaqueRanges_, transparentRanges_;
  std::vector<std::pair<float, uint32_t>> drawOrder_;
  /// Round primitives with fewer sides, drawn in their place where they are a few pixels across.
  std::unordered_map<const Mesh*, std::array<std::shared_ptr<const Mesh>, 2>> lowDetail_;
  const Mesh* capsule_ = nullptr;  ///< the capsule primitive, whose detail also follows its distance
  std::vector<Placed> placed_;
  StaticScenery scenery_;
  std::vector<std::pair<const StaticScenery::Cell*, float>> visibleCells_;  // and their nearest distance
  std::unordered_set<const MeshRenderer*> casterParts_;
  std::vector<Blob> blobs_;
  QuadBatch overlay_;
  /// The smaller 3D view of a render scale under 1, and the frame's framebuffer it is scaled into.
  struct ScaledTarget {
    GLuint framebuffer = 0, color = 0, depth = 0;
    ViewSize size;
    GLint frameFramebuffer = 0;
    bool bound = false;
  } scaled_;
  void ResizeScaledTarget(const ViewSize& size);
  /// A software rasteriser scales the smaller view up by repeating pixels: filtering costs it per
  /// pixel about what the smaller view spares (a bilinear blit of 720x1280 takes 4.6 ms on one
  /// llvmpipe thread, a whole race frame 6.7 ms; a nearest one 2.8 ms).
  bool softwareRasteriser_ = false;
  int framesSincePurge_ = 0;
};

}  // namespace engine
