#include "engine/render/RenderPasses.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace engine {

namespace {
struct Pass {
  int id;
  int order;
  std::function<void(const ViewSize&)> draw;
};
struct Registry {
  std::vector<Pass> passes;  // sorted by order, then by when they were added
  int nextId = 1;
  bool hasGraphics = false;
  unsigned contextSerial = 0;
};
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}
}  // namespace

int RenderPasses::Add(int order, std::function<void(const ViewSize&)> draw) {
  auto& passes = TheRegistry().passes;
  const int id = TheRegistry().nextId++;
  auto at =
      std::upper_bound(passes.begin(), passes.end(), order, [](int o, const Pass& p) { return o < p.order; });
  passes.insert(at, Pass{id, order, std::move(draw)});
  return id;
}

void RenderPasses::Remove(int id) {
  std::erase_if(TheRegistry().passes, [id](const Pass& p) { return p.id == id; });
}

void RenderPasses::RunAll(const ViewSize& view) { RunRange(view, INT_MIN, INT_MAX); }

void RenderPasses::RunRange(const ViewSize& view, int fromOrder, int toOrder) {
  // A pass may add or remove passes; walk by id so that never invalidates the walk.
  std::vector<int> ids;
  for (const Pass& p : TheRegistry().passes)
    if (p.order >= fromOrder && p.order < toOrder) ids.push_back(p.id);
  for (int id : ids) {
    auto& passes = TheRegistry().passes;
    auto it = std::find_if(passes.begin(), passes.end(), [id](const Pass& p) { return p.id == id; });
    if (it == passes.end()) continue;
    auto draw = it->draw;  // the pass may remove itself while it runs
    draw(view);
  }
}

bool RenderPasses::HasGraphics() { return TheRegistry().hasGraphics; }
void RenderPasses::SetHasGraphics(bool hasGraphics) {
  TheRegistry().hasGraphics = hasGraphics;
  if (hasGraphics) ++TheRegistry().contextSerial;
}
unsigned RenderPasses::ContextSerial() { return TheRegistry().contextSerial; }

}  // namespace engine
