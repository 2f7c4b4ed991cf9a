// The pass registry: order, removal (also from inside a pass) and the graphics flag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/RenderPasses.h"

namespace engine {
namespace {

// The passes are added out of order on purpose. "p0" sorts first because its order is one below
// kRenderParticles, while "p2" and "p3" share an order and so keep the sequence in which they were
// added.
TEST(RenderPasses, RunInAscendingOrderThenInOrderAdded) {
  std::vector<std::string> ran;
  const int ui = RenderPasses::Add(kRenderUi, [&](const ViewSize&) { ran.push_back("ui"); });
  const int late = RenderPasses::Add(kRenderParticles, [&](const ViewSize&) { ran.push_back("p2"); });
  const int early = RenderPasses::Add(kRenderParticles - 1, [&](const ViewSize&) { ran.push_back("p0"); });
  const int same = RenderPasses::Add(kRenderParticles, [&](const ViewSize& view) {
    ran.push_back("p3:" + std::to_string(view.width) + "x" + std::to_string(view.height));
  });
  RenderPasses::RunAll({4, 5});
  EXPECT_EQ(ran, (std::vector<std::string>{"p0", "p2", "p3:4x5", "ui"}));
  // The registry is static and outlives the test, and the passes capture `ran` by reference, so
  // they must be gone before this function returns.
  for (int id : {ui, late, early, same}) RenderPasses::Remove(id);
  ran.clear();
  RenderPasses::RunAll({1, 1});
  EXPECT_TRUE(ran.empty());
}

TEST(RenderPasses, PassMayRemoveItselfOrALaterPassWhileRunning) {
  std::vector<int> ran;
  // Both ids are captured by reference because Add returns them only after the lambda is made; by
  // the time RunAll calls the first pass they hold the real values.
  int second = 0;
  int first = 0;
  first = RenderPasses::Add(1, [&](const ViewSize&) {
    ran.push_back(1);
    RenderPasses::Remove(first);
    RenderPasses::Remove(second);
  });
  second = RenderPasses::Add(2, [&](const ViewSize&) { ran.push_back(2); });
  const int third = RenderPasses::Add(3, [&](const ViewSize&) { ran.push_back(3); });
  RenderPasses::RunAll({1, 1});
  RenderPasses::RunAll({1, 1});
  // In the first run, pass 1 drops itself and pass 2 before pass 2 has had its turn, leaving 1, 3;
  // the second run adds only 3.
  EXPECT_EQ(ran, (std::vector<int>{1, 3, 3}));
  RenderPasses::Remove(third);
  RenderPasses::Remove(12345);  // unknown ids are ignored
}

TEST(RenderPasses, GraphicsFlag) {
  const bool before = RenderPasses::HasGraphics();
  RenderPasses::SetHasGraphics(true);
  EXPECT_TRUE(RenderPasses::HasGraphics());
  RenderPasses::SetHasGraphics(false);
  EXPECT_FALSE(RenderPasses::HasGraphics());
  RenderPasses::SetHasGraphics(before);
}

}  // namespace
}  // namespace engine
