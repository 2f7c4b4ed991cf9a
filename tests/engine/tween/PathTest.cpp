/*
 * Moves an object along waypoints and checks which indices OnWaypoint reports, in what order and
 * in which frame. The callbacks collect the indices in a vector, which is compared after the clock
 * has been stepped. The object's start position matters: it becomes an extra waypoint 0 unless it
 * already lies on the first point given.
 */
#include <utility>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Time.h"

namespace engine::testing {
namespace {

using Paths = TweenFixture;

TEST_F(Paths, StartOffThePathBecomesWaypointZero) {
  Transform& t = MakeObject().transform();
  std::vector<int> reports;
  Tweens::Path(t, {{0, 0, 1}, {0, 0, 2}, {0, 2, 2}}, 1.0f).SetEase(Ease::Linear).OnWaypoint([&](int i) {
    reports.push_back(i);
  });
  Seconds(0.5);  // half of the length 4 is past the second waypoint
  // The legs measure 1, 1 and 2, so half the time is 2 units along: exactly the second point
  // given, which has index 2.
  EXPECT_NEAR(glm::distance(t.position(), glm::vec3(0, 0, 2)), 0.0f, kNear);
  EXPECT_EQ(reports, (std::vector<int>{0, 1, 2}));
  Seconds(0.5);
  EXPECT_NEAR(glm::distance(t.position(), glm::vec3(0, 2, 2)), 0.0f, kNear);
  EXPECT_EQ(reports, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(Paths, StartOnTheFirstWaypointKeepsTheIndices) {
  Transform& t = MakeObject().transform();
  t.SetPosition({1, 0, 0});
  std::vector<int> reports;
  Tweens::Path(t, {{1, 0, 0}, {2, 0, 0}}, 1.0f).OnWaypoint([&](int i) { reports.push_back(i); });
  Seconds(1);
  EXPECT_EQ(reports, (std::vector<int>{0, 1}));
}

TEST_F(Paths, OneStepPassingSeveralWaypointsReportsEachInOrder) {
  Transform& t = MakeObject().transform();
  std::vector<std::pair<int64_t, int>> reports;  // frame, index
  // The first point is the object's start, so indices and positions in `points` agree.
  std::vector<glm::vec3> points{{0, 0, 0}};
  for (int i = 1; i <= 5; ++i) points.push_back({0, 0, 0.02f * float(i)});
  points.push_back({0, 0, 10});
  Tweens::Path(t, points, 1.0f).SetEase(Ease::Linear).SetPathResolution(10).OnWaypoint([&](int i) {
    reports.push_back({Time::frameCount(), i});
  });
  Seconds(1);
  // Has to stop the test on failure, because the checks below index into the reports.
  ASSERT_EQ(reports.size(), points.size());
  for (size_t i = 0; i < reports.size(); ++i) EXPECT_EQ(reports[i].second, int(i));
  EXPECT_EQ(reports[5].first, 1);  // the first frame covers 1/6 of a unit: the first six points
  EXPECT_EQ(reports.back().first, 60);
}

TEST_F(Paths, RestartLoopsReportEveryIndexAgain) {
  Transform& t = MakeObject().transform();
  std::vector<int> reports;
  Tweens::Path(t, {{0, 0, 1}, {0, 0, 2}}, 0.5f).SetLoops(2).OnWaypoint([&](int i) { reports.push_back(i); });
  Seconds(1);
  // Two points plus the start make three waypoints per loop; the jump back reports 0 again.
  EXPECT_EQ(reports, (std::vector<int>{0, 1, 2, 0, 1, 2}));
}

TEST_F(Paths, YoyoReportsTheWayBack) {
  Transform& t = MakeObject().transform();
  std::vector<int> reports;
  Tweens::Path(t, {{0, 0, 1}, {0, 0, 2}}, 0.5f).SetLoops(2, LoopType::Yoyo).OnWaypoint([&](int i) {
    reports.push_back(i);
  });
  Seconds(1);
  // The far end is reported once at the turn, not once for each direction.
  EXPECT_EQ(reports, (std::vector<int>{0, 1, 2, 1, 0}));
  EXPECT_NEAR(glm::length(t.position()), 0.0f, kNear);
}

TEST_F(Paths, KillingFromTheWaypointCallbackStopsAtOnce) {
  Transform& t = MakeObject().transform();
  std::vector<int> reports;
  // Declared ahead so that the callback can capture it; the callback first runs in Seconds, after
  // the assignment.
  Tween path;
  bool completed = false;
  path = Tweens::Path(t, {{0, 0, 0.01f}, {0, 0, 0.02f}, {0, 0, 5}}, 1.0f)
             .OnWaypoint([&](int i) {
               reports.push_back(i);
               if (i == 1) path.Kill();
             })
             .OnComplete([&] { completed = true; });
  Seconds(1);
  // With the default out-quad the first frame covers about 5 * 0.033 = 0.165 units, past waypoint
  // 2 at 0.02 as well. The kill at 1 must therefore cut off the reports within that same step.
  EXPECT_EQ(reports, (std::vector<int>{0, 1}));
  EXPECT_FALSE(completed);
  EXPECT_LT(t.position().z, 1.0f);
}

}  // namespace
}  // namespace engine::testing
