// Test-only stand-in for the render module's pass list while that module is absent from the build.
#include <algorithm>
#include <vector>

#include "engine/render/RenderPasses.h"

namespace engine {

namespace {
// Keeps draw callbacks in one process-wide list sorted by order, which registration and removal
// edit by id and RunAll walks from front to back.
struct Pass {
  int id;
  int order;
  std::function<void(const ViewSize&)> draw;
};
struct Passes {
  std::vector<Pass> list;
  int nextId = 1;
  bool hasGraphics = false;
};
Passes& ThePasses() {
  static Passes passes;
  return passes;
}
}  // namespace

int RenderPasses::Add(int order, std::function<void(const ViewSize&)> draw) {
  auto& passes = ThePasses();
  // Finds the first pass with a larger order, so equal orders run as added: 10 goes into {5, 10,
  // 20} at index 2.
  const auto at = std::upper_bound(passes.list.begin(), passes.list.end(), order,
                                   [](int o, const Pass& pass) { return o < pass.order; });
  passes.list.insert(at, Pass{passes.nextId, order, std::move(draw)});
  return passes.nextId++;
}

void RenderPasses::Remove(int id) {
  std::erase_if(ThePasses().list, [id](const Pass& pass) { return pass.id == id; });
}

void RenderPasses::RunAll(const ViewSize& view) {
  // Iterates over a copy, so a callback may add or remove passes without invalidating the loop.
  const auto list = ThePasses().list;
  for (const auto& pass : list) pass.draw(view);
}

bool RenderPasses::HasGraphics() { return ThePasses().hasGraphics; }
void RenderPasses::SetHasGraphics(bool hasGraphics) { ThePasses().hasGraphics = hasGraphics; }

}  // namespace engine
