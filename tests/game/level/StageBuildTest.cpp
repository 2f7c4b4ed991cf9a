// Building a stage: the bots of the roster and the player on their spawn points, with their colours
// and names; the stage's end; the two restarts.
#include <gtest/gtest.h>

#include "StageFixture.h"
#include "core/Player.h"
#include "core/TrackCatalogue.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "racer/BodyMover.h"
#include "racer/PlayerControls.h"
#include "track/Level.h"

namespace game::testing {
namespace {

// Builds stages from the roster and checks who stands where, when the stage ends and what the two
// restarts keep. LoadStage may run several times in a test: the scene is new each time, while the
// roster carries over and decides which bots return. The racers are read from the controller's
// unfinished list, bots in slot order and the player last, so tests address them by index. Delays
// are counted in frames, 60 to the second.
class StageBuild : public StageFixture {
 protected:
  // Reads the list afresh on each call, so racers that finished are gone from it and pointers from
  // an earlier stage are not reused.
  std::vector<engine::GameObject*> Racers() {
    std::vector<engine::GameObject*> racers;
    for (const auto& ref : controller().unfinishedList) racers.push_back(ref.Get());
    return racers;
  }
  // Where a racer was placed; gravity has had one physics step to settle it since.
  static void ExpectSameSpot(const glm::vec3& at, const glm::vec3& spot) {
    // Gravity acts on the height alone, so x and z must match to float precision while y may be
    // off by 0.05.
    EXPECT_FLOAT_EQ(at.x, spot.x);
    EXPECT_FLOAT_EQ(at.z, spot.z);
    EXPECT_NEAR(at.y, spot.y, 0.05f);
  }
  static glm::vec4 BodyColor(engine::GameObject& racer) {
    auto* body = racer.GetComponent<PlayerControls>()->playerBody.Get();
    return body->GetComponentInChildren<engine::Renderer>(true)->drawColor();
  }
};

TEST_F(StageBuild, AFirstStageSpawnsOneNewBotPerSlotThenThePlayer) {
  LoadStage();
  const auto racers = Racers();
  const Level& level = *generator().currentLevel()->GetComponent<Level>();
  ASSERT_EQ(racers.size(), level.botSpawnPoints.size() + 1);
  ASSERT_EQ(roster().botList.size(), level.botSpawnPoints.size());
  // The bound leaves out the last racer, the player, who has no slot or roster entry.
  for (size_t slot = 0; slot + 1 < racers.size(); ++slot) {
    engine::GameObject& bot = *racers[slot];
    EXPECT_TRUE(bot.GetComponent<PlayerControls>()->isBot);
    EXPECT_EQ(bot.GetComponent<Player>()->color, generator().botColorNames[slot]);
    EXPECT_EQ(BodyColor(bot), generator().botColors[slot]);
    ExpectSameSpot(bot.transform().position(), level.botSpawnPoints[slot]->transform().position());
    EXPECT_EQ(bot.GetComponent<BodyMover>()->spawnPoint, level.botSpawnPoints[slot]);
    EXPECT_FALSE(bot.GetComponent<engine::AudioSource>()->enabled());  // only the player's racer sounds
    const GlobalParams::BotParams& entry = roster().botList[slot];
    EXPECT_EQ(entry.botNumber, int(slot));
    EXPECT_EQ(entry.botColor, generator().botColorNames[slot]);
    EXPECT_EQ(entry.botName, bot.GetComponent<Player>()->playerName);
    EXPECT_FALSE(entry.isTerminated);
  }
  engine::GameObject& player = *racers.back();
  EXPECT_FALSE(player.GetComponent<PlayerControls>()->isBot);
  EXPECT_EQ(generator().playerObject.Get(), &player);
  EXPECT_EQ(CameraFollow::Main()->player.Get(), &player);
  EXPECT_EQ(BodyColor(player), generator().playerColor);
  // Three units back along world z, facing as its spawn point does.
  const auto& spawn = level.playerSpawnPoint->transform();
  ExpectSameSpot(player.transform().position(), spawn.position() + glm::vec3(0, 0, -3));
  EXPECT_EQ(controller().currentGameState, GameStates::ReadyToPlay);
  const auto built = engine::trace::CapturedEvents("stage_built");
  ASSERT_EQ(built.size(), 1u);
  EXPECT_EQ(built[0]["track"], "Levels/World1/World1_Level1");
  EXPECT_EQ(built[0]["racers"].size(), racers.size());
}

TEST_F(StageBuild, ALaterStageBringsBackOnlyTheSurvivorsOnTheirOwnSlots) {
  LoadStage();
  std::vector<std::string> names;
  for (const auto& entry : roster().botList) names.push_back(entry.botName);
  // A copy is marked and then written back over entry 2, so the roster itself holds the
  // elimination when the next stage is built.
  GlobalParams::BotParams eliminated = roster().botList[2];
  eliminated.isTerminated = true;
  roster().botList[2] = eliminated;
  LoadStage();
  const auto racers = Racers();
  // Five entries less one eliminated bot, plus the player, make five again.
  ASSERT_EQ(racers.size(), names.size());  // four bots and the player
  // Slot 2 is skipped and the racers close up in the list, yet keep their slots: racers[2] must
  // carry the name and colour of slot 3.
  const std::vector<size_t> slots = {0, 1, 3, 4};
  for (size_t i = 0; i < slots.size(); ++i) {
    EXPECT_EQ(racers[i]->GetComponent<Player>()->playerName, names[slots[i]]);
    EXPECT_EQ(racers[i]->GetComponent<Player>()->color, generator().botColorNames[slots[i]]);
  }
  EXPECT_EQ(roster().botList.size(), names.size());  // spawning appends nothing
}

TEST_F(StageBuild, WithoutBotsThePlayerRacesAlone) {
  // Set before LoadStage so that the stage is already built without bots.
  configure = [](LevelGenerator& g) { g.addBots = false; };
  LoadStage();
  ASSERT_EQ(Racers().size(), 1u);
  EXPECT_FALSE(Racers()[0]->GetComponent<PlayerControls>()->isBot);
  EXPECT_TRUE(roster().botList.empty());
}

TEST_F(StageBuild, FinishingAtOnceEndsTheStageNowAndHidesTheLineASecondLater) {
  LoadStage();
  engine::GameObject* finish = engine::FindWithTag("Finish");
  ASSERT_NE(finish, nullptr);
  EXPECT_TRUE(finish->GetComponent<engine::MeshRenderer>()->enabled());
  generator().Finish(0);
  engine.RunFrames(1);
  EXPECT_EQ(engine::trace::CapturedEvents("stage_end").size(), 1u);
  EXPECT_TRUE(finish->GetComponent<engine::MeshRenderer>()->enabled());
  // Sixty more frames are the second for which the line stays visible after the stage's end.
  engine.RunFrames(60);
  EXPECT_FALSE(finish->GetComponent<engine::MeshRenderer>()->enabled());
}

TEST_F(StageBuild, FinishingAfterADelayWaitsRealTimeEvenWhenTheGameIsFrozen) {
  LoadStage();
  engine.time().timeScale = 0;
  generator().Finish(2);
  // Two seconds are 120 frames: nothing may come by frame 119, and the end must have come by frame
  // 121. With the time scale at 0, a wait on game time would never end.
  engine.RunFrames(119);
  EXPECT_TRUE(engine::trace::CapturedEvents("stage_end").empty());
  engine.RunFrames(2);
  EXPECT_EQ(engine::trace::CapturedEvents("stage_end").size(), 1u);
}

// The player's racer ends the stage: through the gates 2 s later (the camera's flight), beaten at
// once; a bot's finish ends nothing.
TEST_F(StageBuild, ThePlayersFinishEndsTheStageAfterTheMenuDelay) {
  const struct {
    const char* name;
    bool throughTheGates;
    int framesBefore;  // frames without a stage end, then it comes within two more
  } cases[] = {{"ThroughTheGates", true, 119}, {"Beaten", false, 0}};
  for (const auto& c : cases) {
    LoadStage();
    // Events add up over both cases, so each one compares with the count at its own start.
    const size_t ends = Count("stage_end");
    engine::GameObject* finish = engine::FindWithTag("Finish");
    // The bot finishes first. In the gates case, the 119 frames without a stage end also show that
    // its finish started nothing.
    Racers()[0]->GetComponent<BodyMover>()->SetFinished(finish);
    // A null finish stands for a player beaten before the gates. Racers() no longer holds the
    // finished bot, but the player is still at its back.
    Racers().back()->GetComponent<BodyMover>()->SetFinished(c.throughTheGates ? finish : nullptr);
    engine.RunFrames(c.framesBefore);
    EXPECT_EQ(Count("stage_end"), ends) << c.name;
    engine.RunFrames(2);
    EXPECT_EQ(Count("stage_end"), ends + 1) << c.name;
  }
}

TEST_F(StageBuild, TheNextStageSeatsTheSurvivorsAndTheNextLevelANewFieldOnItsFirstTrack) {
  LoadStage();
  controller().AddToFinished(*Racers().back());  // the player first: the last is a bot
  controller().NextStage();
  FadeToNextStage();
  // Four surviving bots and the player; the roster still has five entries, one of them marked.
  EXPECT_EQ(Racers().size(), 5u);  // one bot eliminated
  roster().currentStage = 3;
  controller().NextLevel();
  FadeToNextStage();
  EXPECT_EQ(controller().currentLevel, 1);
  // Level 1 has a fixed list, so asking again gives the same first track; a composed level could
  // draw another.
  EXPECT_EQ(generator().currentLevelPath(), TrackCatalogue::LevelTrackPaths(1).front());
  // Five entries are bots alone, a full field again after the elimination above.
  EXPECT_EQ(roster().botList.size(), 5u);
  for (const auto& entry : roster().botList) EXPECT_FALSE(entry.isTerminated);
}

TEST_F(StageBuild, RestartingTheStageKeepsTheRosterAndRestartingTheLevelDrawsANewField) {
  // Any stage but 0 will do, so that keeping it and going back to 0 can be told apart.
  roster().currentStage = 2;
  LoadStage();
  GlobalParams::BotParams out = roster().botList[0];
  out.isTerminated = true;
  roster().botList[0] = out;
  const auto before = roster().botList.size();
  generator().RestartStage();
  FadeToNextStage();
  EXPECT_EQ(roster().currentStage, 2);
  EXPECT_EQ(roster().botList.size(), before);
  // With five entries, four bots and the player race, which equals the roster's size by count
  // only.
  EXPECT_EQ(Racers().size(), before);  // the eliminated bot stays out
  generator().RestartLevel();
  FadeToNextStage();
  EXPECT_EQ(roster().currentStage, 0);
  EXPECT_EQ(roster().botList.size(), before);  // a full new field
  for (const auto& entry : roster().botList) EXPECT_FALSE(entry.isTerminated);
  // Nobody is marked now, so the five new bots and the player make six.
  EXPECT_EQ(Racers().size(), before + 1);
}

}  // namespace
}  // namespace game::testing
