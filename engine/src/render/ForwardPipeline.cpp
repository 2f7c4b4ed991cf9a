/*
 * Draws the meshes, sky and blob shadows of a frame with instanced forward rendering. DrawScene
 * sorts active renderers into merged scenery cells or per-mesh batches, packs the visible
 * instances into one buffer, then draws opaque ranges, sky, shadows and transparent ranges in that
 * order. BeginScene and EndScene bracket it to draw at a reduced size and stretch the result, so
 * DrawScene takes the size BeginScene returned. The steps share per-frame lists and GL state left
 * by earlier ones, so their order matters. The GL context must be current from constructor to
 * destructor.
 */
#include "ForwardPipeline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>

#include "LitLayout.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsTier.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace engine {

namespace {

// Lighting and fog are worked out per vertex: the software rasteriser then only interpolates one
// colour per pixel. Faces are flat (each face has its own vertices), so a box looks the same as
// with per-pixel lighting; round meshes have enough sides for the difference not to show.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec3 uFogRange;
out vec4 vColor;
void main() {
  vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
  // The normal matrix up to a scale (normalised below): the cofactors of the model's 3x3 part,
  // far cheaper per vertex than inverting it.
  vec3 a = aModel0.xyz, b = aModel1.xyz, c = aModel2.xyz;
  mat3 cofactors = mat3(cross(b, c), cross(c, a), cross(a, b));
  vec3 n = normalize(cofactors * aNormal) * sign(dot(a, cross(b, c)));
  float diffuse = max(dot(n, -uLightDirection), 0.0);
  // A touch of sky light from above keeps faces turned from the sun apart from each other.
  float hemi = 0.5 + 0.5 * n.y;
  vec3 lit = aColor.rgb * (uAmbient * (0.8 + 0.2 * hemi) + uLightColor * diffuse);
  float fog = clamp((distance(world.xyz, uEye) - uFogRange.x) * uFogRange.y, 0.0, 1.0) * uFogRange.z;
  vColor = vec4(mix(lit, uFogColor, fog), aColor.a);
  gl_Position = uViewProjection * world;
}
)";

const char* kLitFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The sky is a grid over the screen whose vertices carry the gradient: the software rasteriser
// then only interpolates a colour per pixel, and it is drawn after the opaque meshes at the far
// plane, so the pixels they cover are never shaded.
constexpr int kSkyColumns = 8, kSkyRows = 48;
// Six vertices a cell, 2304 in all. The shader below repeats the grid's size as kColumns and
// kRows, so the two must change together.
constexpr int kSkyVertices = kSkyColumns * kSkyRows * 6;

// Positions come from gl_VertexID alone, without a vertex buffer: vertex 50 is corner 2 of cell 8,
// the first cell of row 1, and lands on grid point (1, 2). Each point is unprojected to the far
// plane to get its view direction, whose height picks the colour. Below the horizon the ground
// colour is reached at a height of -1/6. Writing z equal to w puts the sky at depth 1 exactly.
const char* kSkyVertex = R"(
const int kColumns = 8;
const int kRows = 48;
uniform mat4 uInverseViewProjection;
uniform vec3 uEye;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec3 vColor;
void main() {
  int cell = gl_VertexID / 6;
  int corner = gl_VertexID - cell * 6;
  // Two triangles a cell: (0,0) (1,0) (1,1) and (0,0) (1,1) (0,1).
  ivec2 offset = ivec2(corner == 1 || corner == 2 || corner == 4 ? 1 : 0,
                       corner == 2 || corner == 4 || corner == 5 ? 1 : 0);
  ivec2 at = ivec2(cell - (cell / kColumns) * kColumns, cell / kColumns) + offset;
  vec2 ndc = vec2(at) / vec2(kColumns, kRows) * 2.0 - 1.0;
  vec4 far = uInverseViewProjection * vec4(ndc, 1.0, 1.0);
  vec3 direction = normalize(far.xyz / far.w - uEye);
  float e = direction.y;
  vColor = e >= 0.0 ? mix(uHorizon, uTop, pow(e, 0.6)) : mix(uHorizon, uGround, min(-e * 6.0, 1.0));
  gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(
in vec3 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

const char* kBlobVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreRadius;
layout(location = 2) in vec4 aNormalAlpha;
uniform mat4 uViewProjection;
out vec2 vCorner;
out float vAlpha;
void main() {
  vec3 n = normalize(aNormalAlpha.xyz);
  vec3 t = normalize(cross(n, abs(n.z) < 0.99 ? vec3(0.0, 0.0, 1.0) : vec3(1.0, 0.0, 0.0)));
  vec3 b = cross(n, t);
  vec3 world = aCentreRadius.xyz + n * 0.02 + (t * aCorner.x + b * aCorner.y) * aCentreRadius.w;
  vCorner = aCorner;
  vAlpha = aNormalAlpha.w;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Black at varying alpha, so blending can only darken: full strength out to 0.35 of the radius,
// nothing from the rim outwards.
const char* kBlobFragment = R"(
in vec2 vCorner;
in float vAlpha;
layout(location = 0) out vec4 fragColor;
void main() {
  float d = length(vCorner);
  float a = vAlpha * (1.0 - smoothstep(0.35, 1.0, d));
  fragColor = vec4(0.0, 0.0, 0.0, a);
}
)";

// Round primitives whose bounding sphere is under this many pixels in radius are drawn with fewer
// sides: the silhouette then strays from the round one by about a pixel at most.
constexpr float kLowDetailPixels = 12.0f, kMidDetailPixels = 32.0f;
// The constructor also passes half the sides as the second count for spheres and capsules, so
// these stay even.
constexpr int kLowDetailSides = 8, kMidDetailSides = 12;
// The racers' capsules (bodies, arms, legs) are most of a race's triangles. Past these distances
// from the camera (world units) they drop to 12 and then 8 sides whatever their size on screen:
// there only the player's own racer is near enough for the facets to show.
constexpr float kCapsuleMidDistance = 9.0f, kCapsuleLowDistance = 22.0f;

// Frustum planes (xyz inward normal, w offset) of a clip matrix whose depth range is [-1, 1].
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
  // glm stores columns first, so each row is gathered across the four columns. A point is inside
  // when -w <= x <= w, and likewise for y and z, which makes the planes the sums and differences
  // of the last row with the others. Dividing by the normal's length turns plane values into world
  // distances, which SphereVisible compares with a radius.
  const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  std::array<glm::vec4, 6> planes{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (auto& p : planes) p /= glm::length(glm::vec3(p));
  return planes;
}

// Only a sphere wholly behind one plane is rejected. One just outside a corner of the frustum may
// still pass, which costs a draw but never loses a visible mesh.
bool SphereVisible(const std::array<glm::vec4, 6>& planes, const glm::vec3& centre, float radius) {
  for (const auto& p : planes)
    if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
  return true;
}

// The new box encloses the turned one without transforming eight corners: each axis adds the
// absolute reach of the model's columns. A unit cube turned 45 degrees about y gets a half width
// of 0.707 * 0.5 + 0.707 * 0.5 = 0.707 in x and z.
Bounds TransformBounds(const Bounds& local, const glm::mat4& model) {
  const glm::vec3 centre = glm::vec3(model * glm::vec4(local.center(), 1.0f));
  const glm::vec3 half = local.size() * 0.5f;
  const glm::mat3 m(model);
  const glm::vec3 extent = glm::abs(m[0]) * half.x + glm::abs(m[1]) * half.y + glm::abs(m[2]) * half.z;
  return {centre - extent, centre + extent};
}

// The first hit of a downward ray with a mesh's convex solid (its box cut by its clip planes).
// Returns false on a miss or when the ray starts inside; `t` is in world units along the ray.
bool ProbeSolid(const glm::vec3& origin, const glm::vec3& direction, const glm::mat4& model, const Mesh& mesh,
                float& t, glm::vec3& worldNormal) {
  const glm::mat4 inverse = glm::inverse(model);
  const glm::vec3 o = glm::vec3(inverse * glm::vec4(origin, 1.0f));
  const glm::vec3 d = glm::mat3(inverse) * direction;  // not normalised, so t is the same in both spaces
  float tNear = -1e30f, tFar = 1e30f;
  glm::vec3 normal(0, 1, 0);
  const Bounds& box = mesh.bounds();
  for (int axis = 0; axis < 3; ++axis) {
    // A ray parallel to this pair of faces either misses outright or is not limited by them.
    // Testing it apart avoids dividing by zero.
    if (std::abs(d[axis]) < 1e-12f) {
      if (o[axis] < box.min[axis] || o[axis] > box.max[axis]) return false;
      continue;
    }
    // With the ray starting at y = 5 and pointing down on a box from y = 0 to 1, t0 is 5 and t1 is
    // 4. The swap makes 4 the entry, and the normal becomes +y, the top face.
    float t0 = (box.min[axis] - o[axis]) / d[axis];
    float t1 = (box.max[axis] - o[axis]) / d[axis];
    glm::vec3 n(0);
    n[axis] = -1;
    if (t0 > t1) {
      std::swap(t0, t1);
      n[axis] = 1;
    }
    if (t0 > tNear) {
      tNear = t0;
      normal = n;
    }
    tFar = std::min(tFar, t1);
  }
  // The solid lies where dot(n, p) <= w. A ray going against a plane's normal enters there and can
  // raise tNear; one going along it leaves there and can lower tFar.
  for (const glm::vec4& plane : mesh.clipPlanes()) {
    const glm::vec3 n(plane);
    const float along = glm::dot(n, d);
    const float offset = plane.w - glm::dot(n, o);
    if (std::abs(along) < 1e-12f) {
      if (offset < 0) return false;
      continue;
    }
    const float at = offset / along;
    if (along < 0) {
      if (at > tNear) {
        tNear = at;
        normal = n;
      }
    } else {
      tFar = std::min(tFar, at);
    }
  }
  // An entry after the exit means the ray passes beside the solid, and a negative entry means it
  // starts inside or beyond it.
  if (tNear > tFar || tNear < 0) return false;
  t = tNear;
  // Normals go through the inverse transpose, which keeps them perpendicular to the surface under
  // uneven scale.
  worldNormal = glm::normalize(glm::transpose(glm::mat3(inverse)) * normal);
  return true;
}

}  // namespace

ForwardPipeline::ForwardPipeline()
    : lit_("lit", kLitVertex, kLitFragment),
      sky_("sky", kSkyVertex, kSkyFragment),
      blob_("blob", kBlobVertex, kBlobFragment) {
  // glGetString may return null, and the empty name then counts as a hardware renderer.
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string name = renderer ? renderer : "";
  capsule_ = Mesh::Primitive(PrimitiveType::Capsule).get();
  softwareRasteriser_ = name.find("llvmpipe") != std::string::npos ||
                        name.find("softpipe") != std::string::npos ||
                        name.find("SwiftShader") != std::string::npos;
  // The sky needs no attributes, but a core profile context refuses to draw without a vertex array
  // bound.
  glGenVertexArrays(1, &emptyVao_);
  glGenBuffers(1, &instanceBuffer_);
  // Level 0 has 8 sides and level 1 has 12. Both are keyed by the address of the full primitive,
  // so a renderer must use that shared mesh to get the cheaper versions.
  for (const auto& [sides, level] : {std::pair{kLowDetailSides, 0}, std::pair{kMidDetailSides, 1}}) {
    lowDetail_[Mesh::Primitive(PrimitiveType::Sphere).get()][level] = Mesh::MakeSphere(sides, sides / 2);
    lowDetail_[Mesh::Primitive(PrimitiveType::Cylinder).get()][level] = Mesh::MakeCylinder(sides);
    lowDetail_[Mesh::Primitive(PrimitiveType::Cone).get()][level] = Mesh::MakeCone(sides);
    lowDetail_[Mesh::Primitive(PrimitiveType::Capsule).get()][level] = Mesh::MakeCapsule(sides, sides / 2);
  }

  const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  glGenVertexArrays(1, &blobVao_);
  glGenBuffers(1, &blobQuad_);
  glGenBuffers(1, &blobInstances_);
  glBindVertexArray(blobVao_);
  glBindBuffer(GL_ARRAY_BUFFER, blobQuad_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, blobInstances_);
  // The two vec4s of a Blob feed locations 1 and 2. The divisor of 1 advances them once per
  // shadow, while the six corners advance per vertex.
  for (GLuint i = 0; i < 2; ++i) {
    glEnableVertexAttribArray(1 + i);
    glVertexAttribPointer(1 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Blob),
                          reinterpret_cast<void*>(i * sizeof(glm::vec4)));
    glVertexAttribDivisor(1 + i, 1);
  }
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

const std::shared_ptr<const Mesh>& ForwardPipeline::LowDetail(const std::shared_ptr<const Mesh>& mesh,
                                                              float pixels, float distance) {
  // Distance can lower a capsule's detail but not raise it. A capsule 50 pixels in radius at 10
  // units is capped to 31 and gets 12 sides; at 25 units it is capped to 11 and gets 8.
  if (mesh.get() == capsule_) {
    if (distance > kCapsuleLowDistance)
      pixels = std::min(pixels, kLowDetailPixels - 1.0f);
    else if (distance > kCapsuleMidDistance)
      pixels = std::min(pixels, kMidDetailPixels - 1.0f);
  }
  if (pixels >= kMidDetailPixels) return mesh;
  // Meshes without reduced versions come back unchanged at any size.
  auto found = lowDetail_.find(mesh.get());
  return found != lowDetail_.end() ? found->second[pixels < kLowDetailPixels ? 0 : 1] : mesh;
}

ForwardPipeline::~ForwardPipeline() {
  for (auto& [id, gpu] : meshes_) {
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vertices);
    glDeleteBuffers(1, &gpu.indices);
  }
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteVertexArrays(1, &blobVao_);
  glDeleteBuffers(1, &blobQuad_);
  glDeleteBuffers(1, &blobInstances_);
  ResizeScaledTarget({});
}

// Each mesh is uploaded once and found again by its id. The entry does not keep the mesh alive,
// which lets PurgeUnusedMeshes see when it has expired.
ForwardPipeline::GpuMesh& ForwardPipeline::Upload(const std::shared_ptr<const Mesh>& mesh) {
  auto found = meshes_.find(mesh->id());
  if (found != meshes_.end()) return found->second;
  GpuMesh& gpu = meshes_[mesh->id()];
  gpu.source = mesh;
  gpu.indexCount = GLsizei(mesh->indices().size());
  glGenVertexArrays(1, &gpu.vao);
  glGenBuffers(1, &gpu.vertices);
  glGenBuffers(1, &gpu.indices);
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh->vertices().size() * sizeof(Mesh::Vertex)),
               mesh->vertices().data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Mesh::Vertex),
                        reinterpret_cast<void*>(offsetof(Mesh::Vertex, position)));
  glEnableVertexAttribArray(kNormal);
  glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(Mesh::Vertex),
                        reinterpret_cast<void*>(offsetof(Mesh::Vertex, normal)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices().size() * sizeof(uint32_t)),
               mesh->indices().data(), GL_STATIC_DRAW);
  // These five are the model matrix's four columns and the colour, advanced once per instance.
  // Their pointers are left unset here because they depend on where a range starts; DrawRanges
  // sets them before each draw.
  for (GLuint i = 0; i < 5; ++i) {
    glEnableVertexAttribArray(kModel + i);
    glVertexAttribDivisor(kModel + i, 1);
  }
  glBindVertexArray(0);
  return gpu;
}

// The common state for passes after the scene: depth, culling and scissor off, ordinary alpha
// blending on, nothing bound. DrawScene, EndScene and DrawOverlay call it so that later drawing
// need not know what ran before.
void ForwardPipeline::ResetStateForPasses(const ViewSize& size) {
  glViewport(0, 0, size.width, size.height);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(0);
  glUseProgram(0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, 0);
}

// Returns the size to draw the scene at. A 1280 by 720 frame at scale 0.75 gives 960 by 540 and
// redirects drawing to the scaled target; a scale of 1 or more, or an empty frame, draws straight
// into the frame and makes EndScene do nothing.
ViewSize ForwardPipeline::BeginScene(const ViewSize& frame, float scale) {
  scaled_.bound = false;
  if (scale >= 1.0f || frame.width <= 0 || frame.height <= 0) return frame;
  const ViewSize size{std::max(1, int(std::lround(float(frame.width) * scale))),
                      std::max(1, int(std::lround(float(frame.height) * scale)))};
  // The frame's framebuffer need not be 0, so the current binding is kept for EndScene. It must be
  // read before ResizeScaledTarget, which binds its own.
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &scaled_.frameFramebuffer);
  if (size.width != scaled_.size.width || size.height != scaled_.size.height) ResizeScaledTarget(size);
  glBindFramebuffer(GL_FRAMEBUFFER, scaled_.framebuffer);
  scaled_.bound = true;
  return size;
}

void ForwardPipeline::EndScene(const ViewSize& frame) {
  if (!scaled_.bound) return;
  scaled_.bound = false;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, scaled_.framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(scaled_.frameFramebuffer));
  // Only colour is carried over, so depth from the scene is not available in the frame afterwards.
  // Nearest sampling spares a software rasteriser the cost of filtering.
  glBlitFramebuffer(0, 0, scaled_.size.width, scaled_.size.height, 0, 0, frame.width, frame.height,
                    GL_COLOR_BUFFER_BIT, softwareRasteriser_ ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(scaled_.frameFramebuffer));
  ResetStateForPasses(frame);
}

void ForwardPipeline::ResizeScaledTarget(const ViewSize& size) {
  if (scaled_.framebuffer) {
    glDeleteFramebuffers(1, &scaled_.framebuffer);
    glDeleteRenderbuffers(1, &scaled_.color);
    glDeleteRenderbuffers(1, &scaled_.depth);
    // Zeroed names mark the target as gone, so a later call does not delete them again.
    scaled_.framebuffer = scaled_.color = scaled_.depth = 0;
  }
  scaled_.size = size;
  if (size.width <= 0 || size.height <= 0) return;
  glGenRenderbuffers(1, &scaled_.color);
  glBindRenderbuffer(GL_RENDERBUFFER, scaled_.color);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.width, size.height);
  glGenRenderbuffers(1, &scaled_.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, scaled_.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.width, size.height);
  glGenFramebuffers(1, &scaled_.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, scaled_.framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, scaled_.color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scaled_.depth);
}

void ForwardPipeline::DrawScene(const ViewSize& size, RenderView& view, RenderStats& stats) {
  stats = {};
  view = {};
  view.width = size.width;
  view.height = size.height;
  const RenderSettings& settings = RenderSettings::Current();
  glViewport(0, 0, size.width, size.height);
  // A depth clear obeys the write mask, and ResetStateForPasses leaves that off, so it must be on
  // before either glClear below.
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);

  Camera* camera = Camera::main();
  // Without a camera or any pixels the target is only cleared to the horizon colour, and the view
  // keeps its default matrices.
  if (!camera || size.width <= 0 || size.height <= 0) {
    glClearColor(settings.skyHorizonColor.r, settings.skyHorizonColor.g, settings.skyHorizonColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ResetStateForPasses(size);
    return;
  }
  SetUpView(*camera, size, view);
  const glm::mat4 viewProjection = view.projection * view.view;
  const glm::vec3 eye = view.cameraPosition;
  // Colour is not cleared here: the opaque meshes and the sky between them cover every pixel.
  glClear(GL_DEPTH_BUFFER_BIT);

  // Gathering comes first because it fills the batches for BuildRanges and also the placed meshes
  // that CollectBlobs later probes for ground. Shadows follow the opaque meshes and the sky, since
  // they blend over the colour and test against the depth already there.
  GatherBatches(settings, view, stats);
  BuildRanges();
  DrawOpaque(settings, viewProjection, eye, stats);
  DrawSky(settings, viewProjection, eye);
  CollectBlobs(settings, eye);
  stats.blobShadows = int(blobs_.size());
  DrawBlobs(viewProjection);
  DrawTransparent(stats);
  ResetStateForPasses(size);
  PurgeUnusedMeshes();
}

void ForwardPipeline::SetUpView(const Camera& camera, const ViewSize& size, RenderView& view) {
  const float aspect = float(size.width) / float(size.height);
  view.view = camera.worldToCameraMatrix();
  view.projection = camera.ProjectionMatrix(aspect);
  view.cameraPosition = camera.transform().position();
}

void ForwardPipeline::GatherBatches(const RenderSettings& settings, const RenderView& view,
                                    RenderStats& stats) {
  // Batches are emptied but kept, so their vectors' memory and their mesh uploads serve the next
  // frame.
  for (auto& [id, batch] : batches_) {
    batch.opaque.clear();
    batch.opaqueDistance.clear();
    batch.transparent.clear();
  }
  placed_.clear();
  Culling culling;
  culling.eye = view.cameraPosition;
  culling.planes = FrustumPlanes(view.projection * view.view);
  culling.fogEnd = settings.fog ? std::max(settings.fogEnd, settings.fogStart) : 1e30f;
  // The projection's [1][1] is 1 / tan(fov / 2), so this is how many pixels a unit covers at
  // distance 1. At 60 degrees and 720 pixels high it is about 1.732 * 360 = 624, which makes a
  // radius of 0.5 at distance 20 about 15.6 pixels before roundDetail scales it.
  culling.pixelsPerUnitAtOne = view.projection[1][1] * 0.5f * float(view.height);
  const TierSettings& tier = GraphicsTiers::Settings();
  culling.sceneryDistance = tier.sceneryDistance;
  culling.roundDetail = tier.roundDetail;
  scenery_.BeginFrame();
  for (const MeshRenderer* renderer : MeshRenderer::Active()) {
    const auto& mesh = renderer->mesh();
    if (!mesh || mesh->indices().empty()) continue;
    // A renderer the scenery covers is drawn with its cell and skips Gather; the rest are placed
    // one by one. Covers is asked between BeginFrame and EndFrame.
    if (!scenery_.Covers(*renderer, Mergeable(*renderer))) Gather(*renderer, culling, stats);
  }
  scenery_.EndFrame();
  GatherScenery(culling, stats);
}

// Round primitives stay out because LowDetail picks their version afresh by size and distance,
// which a merged buffer cannot do. Meshes that are not fully opaque stay out because they belong
// in the transparent pass.
bool ForwardPipeline::Mergeable(const MeshRenderer& renderer) const {
  return renderer.drawColor().a >= 1.0f && !lowDetail_.count(renderer.mesh().get());
}

void ForwardPipeline::GatherScenery(const Culling& culling, RenderStats& stats) {
  visibleCells_.clear();
  for (const auto& [key, cell] : scenery_.cells()) {
    // A cell is kept or culled as a whole by the sphere around its box, and the counts go up by
    // all its pieces. Cells marked small also end at the tier's scenery distance.
    const float radius = glm::length(cell.bounds.size()) * 0.5f;
    const float distance = glm::distance(cell.bounds.center(), culling.eye);
    const float farEnd = cell.small ? std::min(culling.fogEnd, culling.sceneryDistance) : culling.fogEnd;
    if (distance - radius > farEnd || !SphereVisible(culling.planes, cell.bounds.center(), radius)) {
      stats.culledRenderers += cell.pieces;
      continue;
    }
    // Drawn by the distance to the nearest point of the cell's box, nearest first like the batches.
    const glm::vec3 nearest = glm::clamp(culling.eye, cell.bounds.min, cell.bounds.max);
    visibleCells_.emplace_back(&cell, glm::distance(nearest, culling.eye));
    stats.drawnRenderers += cell.pieces;
    stats.mergedRenderers += cell.pieces;
  }
}

void ForwardPipeline::Gather(const MeshRenderer& renderer, const Culling& culling, RenderStats& stats) {
  const auto& mesh = renderer.mesh();
  const glm::mat4 model = renderer.transform().localToWorldMatrix();
  const Bounds bounds = TransformBounds(mesh->bounds(), model);
  // Recorded before any culling, because a mesh outside the view, or one that is invisible, can
  // still be the ground a visible shadow falls on.
  placed_.push_back({&renderer, mesh.get(), model, bounds});
  const glm::vec4 color = renderer.drawColor();
  if (color.a <= 0.0f) return;
  const float radius = glm::length(bounds.size()) * 0.5f;
  const float distance = glm::distance(bounds.center(), culling.eye);
  // A mesh wholly past the fog's end would be drawn in the fog's colour, which is what the sky
  // shows at the horizon it stands on.
  const float farEnd =
      radius < kSceneryRadius ? std::min(culling.fogEnd, culling.sceneryDistance) : culling.fogEnd;
  if (distance - radius > farEnd || !SphereVisible(culling.planes, bounds.center(), radius)) {
    ++stats.culledRenderers;
    return;
  }
  // The floor on the distance avoids dividing by zero when the camera sits at the mesh's centre. A
  // roundDetail below 1 makes meshes count as smaller and so drop sides sooner.
  const float pixels = radius * culling.pixelsPerUnitAtOne / std::max(distance, 1e-3f) * culling.roundDetail;
  const std::shared_ptr<const Mesh>& drawn = LowDetail(mesh, pixels, distance);
  Batch& batch = batches_[drawn->id()];
  if (!batch.gpu) batch.gpu = &Upload(drawn);
  if (color.a < 1.0f) {
    batch.transparent.push_back({model, color});
  } else {
    batch.opaque.push_back({model, color});
    batch.opaqueDistance.push_back(distance);
  }
  ++stats.drawnRenderers;
}

// Lays all instances out in one buffer: the opaque batches, one identity instance for the cells,
// then the transparent batches. With opaque batches of 3 and 2 and some visible cells, the ranges
// start at 0 and 3, the cells share slot 5, and transparent instances begin at 6.
void ForwardPipeline::BuildRanges() {
  frameInstances_.clear();
  opaqueRanges_.clear();
  transparentRanges_.clear();
  // Near to far inside each batch: the depth test then spares the rasteriser the hidden pixels.
  for (auto& [id, batch] : batches_)
    if (!batch.opaque.empty()) {
      opaqueRanges_.push_back(
          {batch.gpu->vao, batch.gpu->indexCount, frameInstances_.size(), batch.opaque.size(), 0.0f, false});
      drawOrder_.clear();
      // Distances are sorted with their indices, so the matrices are copied once, in final order,
      // not shuffled by the sort.
      for (size_t i = 0; i < batch.opaque.size(); ++i)
        drawOrder_.emplace_back(batch.opaqueDistance[i], uint32_t(i));
      std::sort(drawOrder_.begin(), drawOrder_.end());
      for (const auto& [distance, index] : drawOrder_) frameInstances_.push_back(batch.opaque[index]);
      opaqueRanges_.back().nearest = drawOrder_.front().first;
    }
  if (!visibleCells_.empty()) {
    // Cells need no placing of their own, so they all share one identity matrix, and their colour
    // comes from their vertices instead of the instance.
    const size_t identity = frameInstances_.size();
    frameInstances_.push_back({glm::mat4(1.0f), glm::vec4(1.0f)});
    for (const auto& [cell, nearest] : visibleCells_)
      opaqueRanges_.push_back({cell->vao, cell->indexCount, identity, 1, nearest, true});
  }
  // And the batches by their nearest mesh, so what stands close to the camera (the racers chased by
  // it) covers the road before the road behind it is shaded.
  std::stable_sort(opaqueRanges_.begin(), opaqueRanges_.end(),
                   [](const Range& a, const Range& b) { return a.nearest < b.nearest; });
  for (auto& [id, batch] : batches_)
    if (!batch.transparent.empty()) {
      transparentRanges_.push_back({batch.gpu->vao, batch.gpu->indexCount, frameInstances_.size(),
                                    batch.transparent.size(), 0.0f, false});
      frameInstances_.insert(frameInstances_.end(), batch.transparent.begin(), batch.transparent.end());
    }
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(frameInstances_.size() * sizeof(Instance)), frameInstances_.data(),
               GL_STREAM_DRAW);
}

// Sets the depth, culling and lit uniforms that later steps build on. Blending is off because
// these instances all have an alpha of 1 or more.
void ForwardPipeline::DrawOpaque(const RenderSettings& settings, const glm::mat4& viewProjection,
                                 const glm::vec3& eye, RenderStats& stats) {
  SetLitUniforms(settings, viewProjection, eye);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Faces are wound counter-clockwise seen from outside in our left-handed world, which is
  // clockwise on the screen.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  DrawRanges(opaqueRanges_, stats);
}

void ForwardPipeline::DrawTransparent(RenderStats& stats) {
  if (transparentRanges_.empty()) return;
  // The uniforms DrawOpaque set stay with the program, so selecting it again is enough.
  lit_.Use();
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Transparent meshes are still tested against the depth but do not write it, so one does not cut
  // out another behind it.
  glDepthMask(GL_FALSE);
  DrawRanges(transparentRanges_, stats);
  glDepthMask(GL_TRUE);
}

void ForwardPipeline::PurgeUnusedMeshes() {
  // Meshes nobody holds any more give their GPU buffers back now and then.
  if (++framesSincePurge_ < 300) return;
  framesSincePurge_ = 0;
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (!it->second.source.expired()) {
      ++it;
      continue;
    }
    // The batch goes first because its gpu pointer refers to the entry erased below. Left in
    // place, it would dangle and skip the next upload under that id.
    batches_.erase(it->first);
    glDeleteVertexArrays(1, &it->second.vao);
    glDeleteBuffers(1, &it->second.vertices);
    glDeleteBuffers(1, &it->second.indices);
    it = meshes_.erase(it);
  }
}

void ForwardPipeline::DrawSky(const RenderSettings& settings, const glm::mat4& viewProjection,
                              const glm::vec3& eye) {
  // At the far plane, where the depth buffer still holds its cleared value.
  glEnable(GL_DEPTH_TEST);
  // The sky's depth equals the cleared value exactly, so GL_LESS would reject all of it.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  sky_.Use();
  const glm::mat4 inverse = glm::inverse(viewProjection);
  glUniformMatrix4fv(sky_.Uniform("uInverseViewProjection"), 1, GL_FALSE, &inverse[0][0]);
  glUniform3fv(sky_.Uniform("uEye"), 1, &eye[0]);
  glUniform3fv(sky_.Uniform("uTop"), 1, &settings.skyTopColor[0]);
  glUniform3fv(sky_.Uniform("uHorizon"), 1, &settings.skyHorizonColor[0]);
  glUniform3fv(sky_.Uniform("uGround"), 1, &settings.skyGroundColor[0]);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, kSkyVertices);
  // Shadows and transparent meshes are drawn next and rely on the usual depth test.
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

void ForwardPipeline::SetLitUniforms(const RenderSettings& settings, const glm::mat4& viewProjection,
                                     const glm::vec3& eye) {
  lit_.Use();
  glUniformMatrix4fv(lit_.Uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
  // Normalising a zero vector would give NaN and spoil the lighting, so light then falls straight
  // down.
  const glm::vec3 light = glm::length(settings.lightDirection) > 0 ? glm::normalize(settings.lightDirection)
                                                                   : glm::vec3(0, -1, 0);
  glUniform3fv(lit_.Uniform("uLightDirection"), 1, &light[0]);
  const glm::vec3 lightColor = settings.lightColor * settings.lightIntensity;
  glUniform3fv(lit_.Uniform("uLightColor"), 1, &lightColor[0]);
  glUniform3fv(lit_.Uniform("uAmbient"), 1, &settings.ambientColor[0]);
  glUniform3fv(lit_.Uniform("uEye"), 1, &eye[0]);
  glUniform3fv(lit_.Uniform("uFogColor"), 1, &settings.fogColor[0]);
  // The range holds the start, the inverse of the span and an on/off factor. Fog from 50 to 250 is
  // (100 - 50) / 200 = 0.25 thick at distance 100. The minimum span keeps the inverse finite when
  // start and end coincide.
  const float span = std::max(settings.fogEnd - settings.fogStart, 1e-3f);
  glUniform3f(lit_.Uniform("uFogRange"), settings.fogStart, 1.0f / span, settings.fog ? 1.0f : 0.0f);
}

void ForwardPipeline::DrawRanges(const std::vector<Range>& ranges, RenderStats& stats) {
  for (const Range& range : ranges) {
    glBindVertexArray(range.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // The draw call has no argument for a first instance, so the instance attributes are pointed
    // at the range's first byte instead. That changes the vertex array itself, hence it is redone
    // for each range.
    const size_t base = range.start * sizeof(Instance);
    for (GLuint i = 0; i < 4; ++i)
      glVertexAttribPointer(kModel + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(base + i * sizeof(glm::vec4)));
    // A range with vertex colours keeps the colour pointer its own vertex array already has.
    if (!range.vertexColors)
      glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(base + offsetof(Instance, color)));
    glDrawElementsInstanced(GL_TRIANGLES, range.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(range.count));
    ++stats.drawCalls;
    stats.triangles += (long long)(range.indexCount / 3) * (long long)range.count;
  }
  glBindVertexArray(0);
}

void ForwardPipeline::CollectBlobs(const RenderSettings& settings, const glm::vec3& eye) {
  blobs_.clear();
  const auto& casters = BlobShadow::Active();
  if (casters.empty()) return;
  casterParts_.clear();
  std::vector<std::pair<const BlobShadow*, std::vector<MeshRenderer*>>> parts;
  for (const BlobShadow* caster : casters) {
    parts.emplace_back(caster, caster->gameObject().GetComponentsInChildren<MeshRenderer>());
    // Parts of all casters are collected before the limit is applied, so one that loses its shadow
    // still does not count as ground for the others.
    for (MeshRenderer* part : parts.back().second) casterParts_.insert(part);
  }
  // A negative setting counts as no shadows.
  const size_t limit = size_t(std::max(GraphicsTiers::Settings().maxBlobShadows, 0));
  if (parts.size() > limit) {
    // The shadows nearest the camera are the ones a player reads (the own racer's above all).
    std::stable_sort(parts.begin(), parts.end(), [&](const auto& a, const auto& b) {
      return glm::distance(a.first->transform().position(), eye) <
             glm::distance(b.first->transform().position(), eye);
    });
    parts.resize(limit);
  }
  for (const auto& [caster, renderers] : parts)
    AddBlob(settings, eye, *caster, CasterBounds(*caster, renderers));
}

Bounds ForwardPipeline::CasterBounds(const BlobShadow& caster, const std::vector<MeshRenderer*>& parts) {
  Bounds bounds;
  bool any = false;
  for (const MeshRenderer* part : parts) {
    if (!part->isActiveAndEnabled() || !part->mesh()) continue;
    const Bounds b = part->worldBounds();
    // The first box replaces the default one; merging with that would pull its own extent into the
    // result.
    if (!any)
      bounds = b;
    else
      bounds.Encapsulate(b);
    any = true;
  }
  if (any) return bounds;
  // A caster with no usable mesh gets an empty box at its position, so its automatic radius falls
  // to the minimum in AddBlob.
  const glm::vec3 p = caster.transform().position();
  return {p, p};
}

// Finds the nearest surface straight below the origin among the placed meshes and the merged
// scenery's pieces, which Gather did not see. The normal is written only on a hit, so the caller's
// default survives a miss.
bool ForwardPipeline::ProbeGround(const glm::vec3& origin, float& depth, glm::vec3& normal) const {
  const glm::vec3 down(0, -1, 0);
  depth = 1e30f;
  const auto probe = [&](const MeshRenderer* renderer, const Mesh& mesh, const glm::mat4& model,
                         const Bounds& gb) {
    if (casterParts_.count(renderer)) return;
    // The cheap box test drops meshes that are not under the point, or lie wholly above it, before
    // ProbeSolid inverts a matrix.
    if (origin.x < gb.min.x || origin.x > gb.max.x || origin.z < gb.min.z || origin.z > gb.max.z ||
        gb.min.y > origin.y)
      return;
    float t;
    glm::vec3 hitNormal;
    if (ProbeSolid(origin, down, model, mesh, t, hitNormal) && t < depth) {
      depth = t;
      normal = hitNormal;
    }
  };
  for (const Placed& ground : placed_) probe(ground.renderer, *ground.mesh, ground.model, ground.bounds);
  for (const StaticScenery::Piece& piece : scenery_.pieces())
    probe(piece.renderer, *piece.mesh, piece.model, piece.bounds);
  return depth < 1e30f;
}

void ForwardPipeline::AddBlob(const RenderSettings& settings, const glm::vec3& eye, const BlobShadow& caster,
                              const Bounds& bounds) {
  // The probe starts from the centre because a caster's lowest point may be sunk into the ground,
  // and a ray that starts inside a solid reports no hit.
  const glm::vec3 origin = bounds.center();
  float depth;
  glm::vec3 normal(0, 1, 0);
  // Surfaces close to vertical, or facing down, take no shadow.
  if (!ProbeGround(origin, depth, normal) || normal.y <= 0.1f) return;
  const glm::vec3 hit = origin - glm::vec3(0, depth, 0);
  const float height = std::max(bounds.min.y - hit.y, 0.0f);
  // The shadow weakens with the gap between the caster's underside and the ground. With a
  // maxDistance of 4 and a gap of 1, fade is 0.75, so an opacity of 0.6 becomes 0.45; from a gap
  // of 4 on there is no shadow.
  const float fade = 1.0f - height / std::max(caster.maxDistance, 1e-3f);
  if (fade <= 0) return;
  float alpha = caster.opacity * fade;
  // The blob shader knows nothing of fog, so the same ramp as the lit shader's thins the shadow
  // here.
  const float fogSpan = std::max(settings.fogEnd - settings.fogStart, 1e-3f);
  if (settings.fog)
    alpha *= 1.0f - std::clamp((glm::distance(hit, eye) - settings.fogStart) / fogSpan, 0.0f, 1.0f);
  float radius = caster.radius > 0 ? caster.radius : 0.55f * std::max(bounds.size().x, bounds.size().z);
  // The shadow spreads as the caster rises, up to 35 percent: a fade of 0.75 widens it by 1.0875.
  radius = std::max(radius, 0.05f) * (1.0f + 0.35f * (1.0f - fade));
  blobs_.push_back({glm::vec4(hit, radius), glm::vec4(normal, alpha)});
}

void ForwardPipeline::DrawBlobs(const glm::mat4& viewProjection) {
  if (blobs_.empty()) return;
  blob_.Use();
  glUniformMatrix4fv(blob_.Uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
  glBindBuffer(GL_ARRAY_BUFFER, blobInstances_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(blobs_.size() * sizeof(Blob)), blobs_.data(), GL_STREAM_DRAW);
  glEnable(GL_BLEND);
  // The target's alpha is left untouched, so a shadow does not make the picture itself more
  // transparent.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  // The negative offset pulls the quads towards the camera in depth, which together with the small
  // lift in the shader keeps them in front of the ground they lie on.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -4.0f);
  glBindVertexArray(blobVao_);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(blobs_.size()));
  glBindVertexArray(0);
  // The offset, depth writes and culling go back to what DrawTransparent expects.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glDisable(GL_BLEND);
}

void ForwardPipeline::DrawOverlay(const ViewSize& size, const std::vector<OverlayRect>& rects) {
  if (rects.empty()) return;
  // The state is reset to the full size first, so the rectangles do not depend on what the
  // previous pass left behind.
  ResetStateForPasses(size);
  for (const OverlayRect& rect : rects) overlay_.Add(rect.position, rect.size, rect.color);
  overlay_.Flush(size.width, size.height);
}

}  // namespace engine
