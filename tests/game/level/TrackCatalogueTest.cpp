// Which tracks make up a level: the fixed lists, the pools of composed levels, the forced track.
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "StageFixture.h"
#include "core/TrackCatalogue.h"

namespace game::testing {
namespace {

// Checks which four tracks a level gets and how a built stage uses them. Levels 0 to 2 are
// compared with exact lists; other levels draw at random, so their draws are counted per stage and
// compared with that stage's pool. The ForcedTrack tests load a real stage to see that a forced
// track overrides both kinds of level, and that the placed track stays put when later draws
// differ.
struct FixedLevel {
  int level;
  std::vector<int> tracks;
};

class FixedLevels : public ::testing::TestWithParam<FixedLevel> {};

TEST_P(FixedLevels, AlwaysGiveTheSameFourTracksInStageOrder) {
  std::vector<std::string> expected;
  for (int track : GetParam().tracks) expected.push_back("Levels/World1/World1_Level" + std::to_string(track));
  // Reseeding before each call would expose a list that depended on the random state.
  for (uint64_t seed = 1; seed <= 3; ++seed) {
    engine::Random::InitState(seed);
    EXPECT_EQ(TrackCatalogue::LevelTrackPaths(GetParam().level), expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, FixedLevels,
                         ::testing::Values(FixedLevel{0, {1, 2, 3, 4}}, FixedLevel{1, {7, 10, 11, 8}},
                                           FixedLevel{2, {9, 6, 12, 5}}),
                         [](const auto& param) { return "Level" + std::to_string(param.param.level); });

class ComposedLevels : public ::testing::TestWithParam<int> {};

TEST_P(ComposedLevels, DrawEachStageFromItsPoolWithEveryTrackLikely) {
  const std::vector<std::set<int>> pools = {{7, 9, 10}, {11, 6}, {9, 8}, {5, 12, 13, 14}};
  std::vector<std::map<std::string, int>> seen(4);
  // A fixed seed repeats the same draws in every run, so the tolerance below cannot fail by
  // chance.
  engine::Random::InitState(42);
  constexpr int kDraws = 4000;
  for (int i = 0; i < kDraws; ++i) {
    const auto paths = TrackCatalogue::LevelTrackPaths(GetParam());
    ASSERT_EQ(paths.size(), 4u);
    for (size_t stage = 0; stage < 4; ++stage) ++seen[stage][paths[stage]];
  }
  for (size_t stage = 0; stage < 4; ++stage) {
    // Equal sizes, with every pool track found below, leave no room for a track from outside the
    // pool.
    ASSERT_EQ(seen[stage].size(), pools[stage].size()) << "stage " << stage;
    for (int track : pools[stage]) {
      const int count = seen[stage]["Levels/World1/World1_Level" + std::to_string(track)];
      // An even share: a pool of three expects about 1333 of 4000 draws, give or take 133.
      const double expected = double(kDraws) / double(pools[stage].size());
      EXPECT_NEAR(count, expected, expected * 0.1) << "stage " << stage << " track " << track;
    }
  }
}

// Level 3 is the first past the fixed lists. A minus sign is not valid in a test name, hence
// "Negative".
INSTANTIATE_TEST_SUITE_P(Catalogue, ComposedLevels, ::testing::Values(3, 4, 57, -1),
                         [](const auto& param) { return param.param < 0 ? std::string("Negative") : "Level" + std::to_string(param.param); });

class ForcedTrack : public StageFixture {};

TEST_F(ForcedTrack, RacesOneTrackInEveryStageOfEveryLevel) {
  configure = [](LevelGenerator& g) { g.forcedLevel = engine::TemplateRef("Levels/World1/World1_Level6"); };
  LoadStage();
  engine::GameObject* forced = engine.templates().Load("Levels/World1/World1_Level6");
  // Levels 0 and 2 have fixed lists and 9 is composed.
  for (int level : {0, 2, 9}) {
    controller().currentLevel = level;
    const auto tracks = generator().GetCurrentLevelTracks();
    EXPECT_EQ(tracks, std::vector<engine::GameObject*>(4, forced));
  }
  EXPECT_EQ(generator().currentLevelPath(), "Levels/World1/World1_Level6");
}

TEST_F(ForcedTrack, AComposedLevelKeepsThePlacedTrackThoughLaterDrawsDiffer) {
  // Set before the load, because the stage is built in its first frame. Level 5 lies past the
  // fixed lists, so its tracks are drawn.
  engine::Settings::SetInt("level", 5);
  LoadStage();
  engine::GameObject* placed = generator().currentLevel();
  ASSERT_NE(placed, nullptr);
  bool differs = false;
  // With three equally likely tracks, twenty draws all matching the placed one has a chance of
  // about 1 in 3.5 billion.
  for (int i = 0; i < 20; ++i) differs |= generator().GetCurrentTrack() != placed;
  EXPECT_TRUE(differs);  // stage 0 draws from three tracks
  EXPECT_EQ(generator().currentLevel(), placed);
}

}  // namespace
}  // namespace game::testing
