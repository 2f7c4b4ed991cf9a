// Which tracks make up a level, as the shipped catalogue lists them: the fixed lists, the pools of
// composed levels, and the catalogue's own limits.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "CoreFixture.h"
#include "core/TrackCatalogue.h"
#include "engine/core/Engine.h"

namespace game::testing {
namespace {

// Checks the catalogue in three parameterised suites: fixed levels give one known list whatever
// the seed, composed levels draw each stage from its own pool, and a damaged catalogue is reported
// in one line. Tracks are written as numbers here and turned into template paths before comparing.
// The random generator is seeded inside the tests, so their draws repeat from run to run.
struct FixedLevel {
  int level;
  std::vector<int> tracks;
};

class FixedLevels : public CoreFixture, public ::testing::WithParamInterface<FixedLevel> {};

TEST_P(FixedLevels, AlwaysGiveTheSameFourTracksInStageOrder) {
  std::vector<std::string> expected;
  for (int track : GetParam().tracks)
    expected.push_back("Levels/World1/World1_Level" + std::to_string(track));
  // Three seeds give three different random sequences, so a list that depended on a draw would be
  // likely to differ in one of them.
  for (uint64_t seed = 1; seed <= 3; ++seed) {
    engine::Random::InitState(seed);
    EXPECT_EQ(TrackCatalogue::LevelTrackPaths(GetParam().level), expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, FixedLevels,
                         ::testing::Values(FixedLevel{0, {1, 2, 3, 4}}, FixedLevel{1, {7, 10, 11, 8}},
                                           FixedLevel{2, {9, 6, 12, 5}}),
                         [](const auto& param) { return "Level" + std::to_string(param.param.level); });

class ComposedLevels : public CoreFixture, public ::testing::WithParamInterface<int> {};

TEST_P(ComposedLevels, DrawEachStageFromItsPoolWithEveryTrackLikely) {
  // One pool a stage, in stage order. A track may stand in two pools, as 9 does for stages 0 and
  // 2, so the counts are kept by stage.
  const std::vector<std::set<int>> pools = {{7, 9, 10}, {11, 6}, {9, 8}, {5, 12, 13, 14}};
  std::vector<std::map<std::string, int>> seen(4);
  engine::Random::InitState(42);
  constexpr int kDraws = 4000;
  for (int i = 0; i < kDraws; ++i) {
    const auto paths = TrackCatalogue::LevelTrackPaths(GetParam());
    // Stops the test before the loop below indexes four paths.
    ASSERT_EQ(paths.size(), 4u);
    for (size_t stage = 0; stage < 4; ++stage) ++seen[stage][paths[stage]];
  }
  for (size_t stage = 0; stage < 4; ++stage) {
    // Equal sizes here, together with a count near its share for each pool member below, leave no
    // room for a track from outside the pool. The size is taken first because the lookup below
    // would add a missing key.
    ASSERT_EQ(seen[stage].size(), pools[stage].size()) << "stage " << stage;
    for (int track : pools[stage]) {
      const int count = seen[stage]["Levels/World1/World1_Level" + std::to_string(track)];
      // Even shares of 4000 draws: about 1333 for a pool of three, 2000 for two and 1000 for four,
      // each within a tenth.
      const double expected = double(kDraws) / double(pools[stage].size());
      EXPECT_NEAR(count, expected, expected * 0.1) << "stage " << stage << " track " << track;
    }
  }
}

// Levels past the fixed ones and a negative level are composed by the same pools. The negative one
// gets a word because a test name cannot hold a minus sign.
INSTANTIATE_TEST_SUITE_P(Catalogue, ComposedLevels, ::testing::Values(3, 4, 57, -1), [](const auto& param) {
  return param.param < 0 ? std::string("Negative") : "Level" + std::to_string(param.param);
});

struct CatalogueFault {
  const char* name;
  std::function<void(TrackCatalogue&)> breakIt;
  const char* problem;
};

class BrokenCatalogue : public CoreFixture, public ::testing::WithParamInterface<CatalogueFault> {};

TEST_P(BrokenCatalogue, IsNamedInOneLine) {
  // A copy, so the fault does not reach the shared catalogue that other tests read.
  TrackCatalogue catalogue = *TrackCatalogue::Get();
  std::vector<std::string> problems;
  catalogue.Check("template Levels/TrackCatalogue", problems);
  EXPECT_TRUE(problems.empty()) << problems.front();
  GetParam().breakIt(catalogue);
  // The same list is passed again; it was empty after the first check, so the single entry comes
  // from the fault.
  catalogue.Check("template Levels/TrackCatalogue", problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], std::string("template Levels/TrackCatalogue: TrackCatalogue.") + GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenCatalogue,
    ::testing::Values(CatalogueFault{"AShortFixedLevel",
                                     [](TrackCatalogue& c) { c.fixedLevels[1].tracks.pop_back(); },
                                     "fixedLevels[1]: has 3 tracks for 4 stages"},
                      CatalogueFault{"AnEmptyPool", [](TrackCatalogue& c) { c.stagePools[2].tracks.clear(); },
                                     "stagePools[2]: is empty"},
                      CatalogueFault{"ATrackOfNoList",
                                     [](TrackCatalogue& c) {
                                       // The test straight is a usable track path but not in the
                                       // catalogue's own track list, which is what a pool entry is
                                       // checked against.
                                       c.stagePools[0].tracks.push_back(
                                           engine::TemplateRef("Levels/Test/Straight"));
                                     },
                                     "stagePools[0]: \"Levels/Test/Straight\" is not one of its tracks"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace game::testing
