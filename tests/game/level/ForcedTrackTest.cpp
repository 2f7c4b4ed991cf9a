// The forced track, and the track a composed level placed.
#include <gtest/gtest.h>

#include "StageFixture.h"
#include "core/TrackCatalogue.h"

namespace game::testing {
namespace {

// Checks how a track is looked up and which track a stage ends up with. A forced track set through
// `configure` before LoadStage replaces the level's own list, while a composed level draws its
// track and keeps the one it placed. The generator may draw again when asked, so the placed track
// is read from currentLevel.
class ForcedTrack : public StageFixture {};

TEST_F(ForcedTrack, IsNamedByNumberByNameOrByPath) {
  EXPECT_EQ(TrackCatalogue::FindTrack("7"), "Levels/World1/World1_Level7");
  EXPECT_EQ(TrackCatalogue::FindTrack("World1_Level12"), "Levels/World1/World1_Level12");
  EXPECT_EQ(TrackCatalogue::FindTrack("Levels/World1/World1_Level3"), "Levels/World1/World1_Level3");
  // Numbers run from 1 to 14; the last entry is too big for a 32-bit int and must also find
  // nothing.
  for (const char* none : {"0", "15", "World1_Level15", "", "99999999999"})
    EXPECT_EQ(TrackCatalogue::FindTrack(none), "") << none;
}

TEST_F(ForcedTrack, RacesOneTrackInEveryStageOfEveryLevel) {
  configure = [](LevelGenerator& g) { g.forcedLevel = engine::TemplateRef("Levels/World1/World1_Level6"); };
  LoadStage();
  engine::GameObject* forced = engine.templates().Load("Levels/World1/World1_Level6");
  // Levels 0 and 2 have fixed lists and 9 is composed, so the forced track must win over both
  // kinds.
  for (int level : {0, 2, 9}) {
    controller().currentLevel = level;
    const auto tracks = generator().GetCurrentLevelTracks();
    EXPECT_EQ(tracks, std::vector<engine::GameObject*>(4, forced));
  }
  EXPECT_EQ(generator().currentLevelPath(), "Levels/World1/World1_Level6");
}

TEST_F(ForcedTrack, AComposedLevelKeepsThePlacedTrackThoughLaterDrawsDiffer) {
  engine::Settings::SetInt("level", 5);
  LoadStage();
  engine::GameObject* placed = generator().currentLevel();
  ASSERT_NE(placed, nullptr);
  bool differs = false;
  // Each call draws anew; one different track in twenty is enough to show it.
  for (int i = 0; i < 20; ++i) differs |= generator().GetCurrentTrack() != placed;
  EXPECT_TRUE(differs);  // stage 0 draws from three tracks
  EXPECT_EQ(generator().currentLevel(), placed);
}

}  // namespace
}  // namespace game::testing
