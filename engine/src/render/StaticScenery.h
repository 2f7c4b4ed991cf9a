// Meshes that have stood still for a while, merged into one mesh per cell of the world with their
// colours in the vertices: a track's scenery then costs a few draws and no work per piece a frame.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Gl.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer;

/// Lives with its pipeline and its GL context. Each frame: BeginFrame, Covers for every active
/// renderer, EndFrame; then the cells are drawn in place of the pieces they hold. A piece that
/// moves, changes colour or mesh, or is disabled leaves its cell at once (the cell is merged again
/// without it) and is never merged again, so hazards that pause now and then stay instanced.
class StaticScenery {
 public:
  /// Frames a renderer must keep its pose, colour and mesh before it is merged.
  static constexpr int kStillFrames = 30;
  /// Side of a cell in world units (x and z).
  static constexpr float kCellSize = 128.0f;

  /// A merged renderer, as the shadow probes need it.
  struct Piece {
    const MeshRenderer* renderer;
    std::shared_ptr<const Mesh> mesh;
    glm::mat4 model;
    Bounds bounds;
  };
  struct Cell {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
    Bounds bounds;
    int pieces = 0;
    bool small = false;  ///< holds only small meshes, which a tier's scenery distance drops
  };

  StaticScenery() = default;
  ~StaticScenery();
  StaticScenery(const StaticScenery&) = delete;
  StaticScenery& operator=(const StaticScenery&) = delete;

  void BeginFrame();
  /// True when `renderer` is drawn by its cell this frame, so it must not be drawn on its own.
  /// `mergeable`: whether its mesh may join a cell at all (opaque, and not a mesh whose detail
  /// the renderer picks by its size on screen).
  bool Covers(const MeshRenderer& renderer, bool mergeable);
  /// Forgets the renderers not seen since BeginFrame and merges the cells that changed again.
  void EndFrame();

  const std::map<uint64_t, Cell>& cells() const { return cells_; }
  const std::vector<Piece>& pieces() const { return pieces_; }

 private:
  struct Record {
    uint64_t serial = 0;
    uint64_t version = 0;
    glm::vec4 color{0};
    const Mesh* mesh = nullptr;
    int still = 0;
    bool moving = false;  ///< changed once merged, or larger than a cell: never merged (again)
    bool merged = false;
    uint64_t cellKey = 0;
    uint64_t seen = 0;
    Piece piece{};
  };

  void Merge(Record& record, const MeshRenderer& renderer);
  void Unmerge(Record& record);
  void RebuildCell(uint64_t key, std::vector<const Record*>& members);
  static void DeleteCell(Cell& cell);

  std::unordered_map<const MeshRenderer*, Record> records_;
  std::vector<std::pair<Record*, const MeshRenderer*>> joining_;
  std::map<uint64_t, Cell> cells_;  // ordered, so cells are drawn alike from run to run
  std::vector<uint64_t> dirty_;
  std::vector<Piece> pieces_;
  uint64_t frame_ = 0;
};

}  // namespace engine
