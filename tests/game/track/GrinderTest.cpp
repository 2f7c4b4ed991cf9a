// The grinder's release cycle, its walls' slide into the "Killer" zone, and the two ways a grinder
// could fill a stage: a cycle that cannot wait, and walls that never leave.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <vector>

#include "TrackFixture.h"
#include "engine/core/Time.h"
#include "track/Grinder.h"
#include "track/GrinderWall.h"

namespace game::testing {
namespace {

// The shipped grinder: walls leave the spawn point at x = -8.6 facing +x at 6 units a second; the
// "Killer" zone's near face is at x = 10, which a wall 3.2 long touches with its centre at 8.4.
constexpr float kSpawnX = -8.6f;
constexpr float kWallSpeed = 6;
constexpr float kKilledAtX = 8.4f;

class GrinderTest : public TrackFixture {
 protected:
  Grinder& PlaceGrinder(float interval) {
    Grinder& grinder = *Place("Hazards/Grinder").GetComponent<Grinder>();
    grinder.interval = interval;
    return grinder;
  }
  int Walls() { return CountWith<GrinderWall>(); }
  engine::GameObject* NewestWall() {
    engine::GameObject* newest = nullptr;
    for (const auto& object : scene().objects())
      if (object->GetComponent<GrinderWall>()) newest = object.get();
    return newest;
  }
  /// Runs until `seconds` after the grinder was placed.
  void RunUntil(double seconds) {
    const int target = int(std::lround(seconds * 60));
    Frames(target - frames_);
    frames_ = target;
  }

 private:
  int frames_ = 0;
};

struct ReleaseCase {
  float interval;
  int walls;  // released walls to watch for; all still in flight
};

void PrintTo(const ReleaseCase& c, std::ostream* out) { *out << "every " << c.interval << " s"; }

class GrinderRelease : public GrinderTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(GrinderRelease, FirstWallOneIntervalAfterStartThenOneEveryInterval) {
  const ReleaseCase c = GetParam();
  PlaceGrinder(c.interval);
  for (int k = 1; k <= c.walls; ++k) {
    RunUntil(k * c.interval - 2.0 / 60);
    EXPECT_EQ(Walls(), k - 1) << "just before wall " << k;
    RunUntil(k * c.interval + 2.0 / 60);
    EXPECT_EQ(Walls(), k) << "just after wall " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Intervals, GrinderRelease,
                         ::testing::Values(ReleaseCase{0.5f, 4}, ReleaseCase{1.25f, 2},
                                           ReleaseCase{2.0f, 2}));

TEST_F(GrinderTest, WallSlidesAlongItsForwardAsAChildAndDiesEnteringTheKillerZone) {
  Grinder& grinder = PlaceGrinder(1);
  RunUntil(1 + 2.0 / 60);
  ASSERT_EQ(Walls(), 1);
  engine::Ref<engine::GameObject> wall = NewestWall();
  EXPECT_EQ(wall->transform().parent(), &grinder.transform());
  EXPECT_TRUE(wall->CompareTag("Wall"));
  const glm::vec3 start = wall->transform().position();
  EXPECT_NEAR(start.x, kSpawnX, kWallSpeed * 3 / 60);

  Frames(30);
  const glm::vec3 half = wall->transform().position();
  EXPECT_NEAR(half.x - start.x, kWallSpeed * 0.5f, 0.05f);
  EXPECT_NEAR(half.y, start.y, 1e-4f);
  EXPECT_NEAR(half.z, start.z, 1e-4f);

  float lastX = half.x;
  int frames = 0;
  while (wall && frames < 5 * 60) {
    lastX = wall->transform().position().x;
    Frames(1);
    ++frames;
  }
  EXPECT_FALSE(wall) << "still sliding at x = " << lastX;
  EXPECT_NEAR(lastX, kKilledAtX, 2 * kWallSpeed / 60);
}

TEST_F(GrinderTest, SeveralWallsInFlightMoveIndependently) {
  PlaceGrinder(0.5f);
  RunUntil(1.6);
  std::vector<float> xs;
  for (const auto& object : scene().objects())
    if (object->GetComponent<GrinderWall>()) xs.push_back(object->transform().position().x);
  ASSERT_EQ(xs.size(), 3u);
  // Released half a second apart, so three units apart.
  EXPECT_NEAR(xs[0] - xs[1], kWallSpeed * 0.5f, 0.15f);
  EXPECT_NEAR(xs[1] - xs[2], kWallSpeed * 0.5f, 0.15f);
}

TEST_F(GrinderTest, TimeScaleZeroHoldsBothTheReleasesAndTheWalls) {
  PlaceGrinder(1);
  RunUntil(1.5);
  ASSERT_EQ(Walls(), 1);
  const float x = NewestWall()->transform().position().x;
  engine::Time::SetTimeScale(0);
  RunUntil(5);
  EXPECT_EQ(Walls(), 1);
  EXPECT_FLOAT_EQ(NewestWall()->transform().position().x, x);
}

TEST_F(GrinderTest, ChangingTheIntervalDoesNotShortenTheCurrentWait) {
  Grinder& grinder = PlaceGrinder(2);
  RunUntil(0.5);
  grinder.interval = 0.5f;
  RunUntil(1.9);
  EXPECT_EQ(Walls(), 0);
  RunUntil(2.05);
  EXPECT_EQ(Walls(), 1);
  RunUntil(2.55);
  EXPECT_EQ(Walls(), 2) << "the next wait reads the new interval";
}

struct BrokenGrinder {
  const char* name;
  std::function<void(Grinder&)> breakIt;
};

void PrintTo(const BrokenGrinder& b, std::ostream* out) { *out << b.name; }

class BrokenGrinderTest : public GrinderTest, public ::testing::WithParamInterface<BrokenGrinder> {};

// Such a grinder would otherwise wait no time at all and release a wall every frame.
TEST_P(BrokenGrinderTest, ReleasesNothing) {
  Grinder& grinder = PlaceGrinder(1);
  GetParam().breakIt(grinder);
  RunUntil(5);
  EXPECT_EQ(Walls(), 0);
  EXPECT_FALSE(grinder.CanRelease());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenGrinderTest,
    ::testing::Values(BrokenGrinder{"ZeroInterval", [](Grinder& g) { g.interval = 0; }},
                      BrokenGrinder{"NegativeInterval", [](Grinder& g) { g.interval = -1; }},
                      BrokenGrinder{"NoWallTemplate", [](Grinder& g) { g.wall = engine::TemplateRef(); }},
                      BrokenGrinder{"NoSpawnPoint", [](Grinder& g) { g.spawnPoint = nullptr; }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(GrinderTest, IntervalTunedToZeroEndsTheCycleAfterTheCurrentWait) {
  Grinder& grinder = PlaceGrinder(1);
  RunUntil(1.5);
  ASSERT_EQ(Walls(), 1);
  grinder.interval = 0;
  RunUntil(4);
  EXPECT_EQ(Walls(), 1);
}

int HierarchySize(const engine::Transform& root) {
  int size = 1;
  for (const engine::Transform* child : root.children()) size += HierarchySize(*child);
  return size;
}

struct LongRun {
  const char* name;
  bool killer;  // the "Killer" zone left in place
  float interval;
  int mostWalls;
};

void PrintTo(const LongRun& r, std::ostream* out) { *out << r.name; }

class GrinderLongRun : public GrinderTest, public ::testing::WithParamInterface<LongRun> {};

// Two minutes of a stage on the virtual clock: the stage's object count never passes what the
// walls in flight can make, whether or not the walls meet their "Killer" zone.
TEST_P(GrinderLongRun, KeepsTheObjectCountBounded) {
  const LongRun run = GetParam();
  Grinder& grinder = PlaceGrinder(run.interval);
  if (!run.killer) grinder.transform().Find("Killer")->gameObject().tag = "Untagged";
  const size_t before = scene().objects().size();
  const int perWall = HierarchySize(engine::LoadTemplate("Hazards/GrinderWall")->transform());
  int most = 0;
  for (int second = 1; second <= 120; ++second) {
    RunUntil(second);
    most = std::max(most, Walls());
    ASSERT_LE(scene().objects().size(), before + size_t(run.mostWalls * perWall)) << "at " << second << " s";
  }
  EXPECT_LE(most, run.mostWalls);
  EXPECT_EQ(grinder.wallsInFlight(), Walls());
}

INSTANTIATE_TEST_SUITE_P(Stages, GrinderLongRun,
                         ::testing::Values(LongRun{"KillerZoneRemovesWalls", true, 0.5f,
                                                   6},  // 2.83 s of flight: 6 at once
                                           LongRun{"NoKillerZoneStopsAtTheCap", false, 0.25f, 12}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace game::testing
