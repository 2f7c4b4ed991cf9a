// The referee's rules: standings with ties, elimination by colour, the race start's announcements,
// moving on to the next stage or level, the roster across reloads, the scene fade and the saved
// level.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include "CoreFixture.h"
#include "Heard.h"
#include "core/BotNames.h"
#include "core/Fader.h"
#include "core/RaceEvents.h"
#include "engine/core/Log.h"

namespace game::testing {
namespace {

// Runs the referee, the bot roster, the scene fade and the saved level and checks the state and
// trace events they leave. Where a race is needed, a test loads a stage, places or finishes racers
// and then calls the controller. The roster outlives scene loads, so a test may set its stage
// before loading. Checks made before FadeToNextStage see what the press itself did, and those
// after it see what the new scene picked up. The two BotNamePool tests need no scene and look only
// at the nicknames.
class RaceRules : public CoreFixture {};

TEST_F(RaceRules, StandingsPutFinishersFirstThenTheFurthestWithTiesInListOrder) {
  LoadStage();
  auto racers = Racers();  // five bots, then the player
  ASSERT_EQ(racers.size(), 6u);
  PlaceAt(*racers[0], 50);
  PlaceAt(*racers[1], 80);
  PlaceAt(*racers[2], 50);
  PlaceAt(*racers[3], 10);
  PlaceAt(*racers[4], 90);
  PlaceAt(*racers[5], 50);
  // Racer 3 sits at 10, the lowest distance, so only its place in the finished list can put it
  // first. The unfinished follow as 90, 80 and then the three at 50 in list order: 0, 2, 5.
  controller().AddToFinished(*racers[3]);  // finished, although behind everyone now
  const auto standings = controller().GetPlayersByPosition();
  const std::vector<engine::GameObject*> expected = {racers[3], racers[4], racers[1],
                                                     racers[0], racers[2], racers[5]};
  EXPECT_EQ(standings, expected);
  EXPECT_EQ(controller().GetFirstPlayer(), racers[3]);
  EXPECT_EQ(controller().GetLastPlayer(), racers[5]);
  // Racer 3 is left out because it has already finished; with these five the finished list holds
  // six. Racer 5 is added last, so it is last by order of crossing and no longer by distance.
  for (engine::GameObject* racer : {racers[0], racers[1], racers[2], racers[4], racers[5]})
    controller().AddToFinished(*racer);
  EXPECT_EQ(controller().GetLastPlayer(), racers[5]);  // all finished: the last to cross
  EXPECT_TRUE(controller().unfinishedList.empty());
  EXPECT_EQ(controller().finishedList.size(), 6u);
}

// The interface hears of the start before the racers go, and the racers go in the list's order
// (bots in slot order, then the player); a racer that already finished stays where it is.
TEST_F(RaceRules, TheRaceStartAnnouncesItselfThenReleasesTheRacersStillRacingInOrder) {
  LoadStage();
  controller().AddToFinished(*Racers()[2]);
  // The ear belongs to the running scene, so it is made after LoadStage and before StartRace,
  // whose announcements it must hear.
  Ear& ear = MakeEar();
  ear.Hear<RaceStarting>("RaceStarting");
  ear.Hear<RacerReleased>("RacerReleased", [](const RacerReleased& e) { return &e.racer; });
  controller().StartRace();
  const std::vector<std::string> expected = {"RaceStarting",       "RacerReleased Bot0",
                                             "RacerReleased Bot1", "RacerReleased Bot3",
                                             "RacerReleased Bot4", "RacerReleased Player"};
  EXPECT_EQ(ear.heard, expected);
  const auto started = engine::trace::CapturedEvents("race_started");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0]["stage"], 0);
}

TEST_F(RaceRules, NextStageEliminatesWhoeverIsLastAtThePress) {
  LoadStage();
  auto racers = Racers();
  // Distances run from 100 to 105, so racer 0 is last at the moment the player finishes. Moving
  // racer 1 to 20 afterwards makes it the one to go, which tells a ranking taken at the press from
  // one taken at the finish.
  for (size_t i = 0; i < racers.size(); ++i) PlaceAt(*racers[i], 100.0f + float(i));
  controller().AddToFinished(*racers[5]);  // the player finished first
  PlaceAt(*racers[1], 20);                 // last now, though it was not when the player finished
  const std::string color = racers[1]->GetComponent<Player>()->color;
  controller().NextStage();
  EXPECT_EQ(roster().currentStage, 1);
  // Each entry is checked both ways: the last racer's colour must be marked and the other colours
  // must not.
  for (const auto& entry : roster().botList)
    EXPECT_EQ(entry.isTerminated, entry.botColor == color) << entry.botColor;
  EXPECT_EQ(engine::trace::CapturedEvents("eliminated").size(), 1u);
  // The default of -1 would show that nothing was stored, so 0 here is a level really written.
  EXPECT_EQ(engine::Settings::GetInt("level", -1), 0);
  EXPECT_TRUE(controller().unfinishedList.empty());
  FadeToNextStage();
  EXPECT_EQ(controller().currentLevel, 0);
  EXPECT_EQ(roster().currentStage, 1);
}

TEST_F(RaceRules, NextStageOnTheLastStageEliminatesNobodyAndRacesItAgain) {
  // Stages count from 0, so 3 is the last of the four. It is set before loading, and the roster
  // carries it into the stage.
  roster().currentStage = 3;
  LoadStage();
  controller().NextStage();
  EXPECT_EQ(roster().currentStage, 3);
  for (const auto& entry : roster().botList) EXPECT_FALSE(entry.isTerminated);
  EXPECT_TRUE(engine::trace::CapturedEvents("eliminated").empty());
}

TEST_F(RaceRules, EliminationMarksEveryEntryOfTheColourAndAnUnknownColourNobody) {
  LoadStage();
  // The twin is a copy with the colour of entry 0 but another number, so marking both entries
  // shows that the colour decides and not the number or the index.
  GlobalParams::BotParams twin = roster().botList[0];
  twin.botNumber = 9;
  roster().botList.push_back(twin);
  controller().DestroyLastBot(*Racers()[0]);
  EXPECT_TRUE(roster().botList[0].isTerminated);
  EXPECT_TRUE(roster().botList.back().isTerminated);
  EXPECT_FALSE(roster().botList[1].isTerminated);
  // The racer keeps its place in the race but its colour now matches no entry, so even its own
  // entry must stay unmarked.
  Racers()[1]->GetComponent<Player>()->color = "silver";
  controller().DestroyLastBot(*Racers()[1]);
  EXPECT_FALSE(roster().botList[1].isTerminated);
}

TEST_F(RaceRules, NextLevelSavesTheLevelAndStartsATournamentOfNewBots) {
  roster().currentStage = 3;
  LoadStage();
  controller().NextLevel();
  EXPECT_EQ(engine::Settings::GetInt("level", -1), 1);
  EXPECT_EQ(roster().currentStage, 0);
  // The roster is emptied by the press itself, before the new scene loads, which leaves no old
  // bots to carry over.
  EXPECT_TRUE(roster().botList.empty());
  FadeToNextStage();
  EXPECT_EQ(controller().currentLevel, 1);
}

// Called on a copy that did not register (its object goes at the end of the frame), the next level
// is still the stage's: the registered controller's level goes up, and that is the level saved.
TEST_F(RaceRules, NextLevelSavesTheLevelItRaised) {
  LoadStage();
  controller().currentLevel = 4;
  MainController& copy = engine::CreateObject("Copy").AddComponent<MainController>();
  // If the copy had taken over as the registered controller, the checks below would prove nothing.
  ASSERT_NE(&copy, &controller());
  copy.NextLevel();
  // The registered controller goes from 4 to 5. The copy's own level was never set to 4, so a save
  // taken from the copy would not be expected to give 5.
  EXPECT_EQ(controller().currentLevel, 5);
  EXPECT_EQ(engine::Settings::GetInt("level", -1), 5);
  const auto saved = engine::trace::CapturedEvents("level_saved");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0]["level"], 5);
}

TEST_F(RaceRules, TheRosterOutlivesReloadsAndItsCopiesNeverTakePart) {
  GlobalParams* first = GlobalParams::globalParams();
  engine.scenes().Load("Boot");  // a scene that carries another roster
  // Load only asks for the scene and ApplyPendingLoad makes the change; the frame after it lets a
  // surplus roster's object go before the count below.
  engine.scenes().ApplyPendingLoad();
  engine.RunFrames(1);
  engine.scenes().Load("Boot");
  engine.scenes().ApplyPendingLoad();
  engine.RunFrames(1);
  // The same address means that the first roster survived both loads, rather than being replaced
  // by an equal one.
  EXPECT_EQ(GlobalParams::globalParams(), first);
  int rosters = 0;
  for (const auto& object : engine.scene().objects())
    rosters += object->GetComponent<GlobalParams>() != nullptr;
  EXPECT_EQ(rosters, 1);
}

TEST_F(RaceRules, ASecondSceneChangeDuringAFadeLoadsNothingMore) {
  LoadStage();
  Var::ChangeScene("Main", Var::kFadeColor, Var::kFadeDamp);
  Var::ChangeScene("Main", Var::kFadeColor, Var::kFadeDamp);
  // Far more than the 44 steps that cover the screen, so a second queued load would have had time
  // to show up in the counts.
  engine.RunFrames(200);
  EXPECT_EQ(engine::trace::CapturedEvents("scene_change").size(), 1u);
  EXPECT_EQ(engine::trace::CapturedEvents("scene_loaded").size(), 3u);  // Boot, the first Main, one more
  EXPECT_EQ(engine.scene().Find("Fader"), nullptr);  // gone once the new scene is uncovered
  EXPECT_FALSE(Var::IsChangingScene());
}

TEST_F(RaceRules, AFadeStandsStillWhileTheGameIsFrozen) {
  LoadStage();
  engine.time().timeScale = 0;
  Var::ChangeScene("Main", Var::kFadeColor, Var::kFadeDamp);
  // At normal speed 44 steps would have covered the screen and loaded the scene, so 120 frames
  // with alpha still 0 show that the fade follows game time.
  engine.RunFrames(120);
  const auto* fader = engine.scene().Find("Fader")->GetComponent<Fader>();
  EXPECT_EQ(fader->alpha, 0);
  EXPECT_EQ(engine::trace::CapturedEvents("scene_loaded").size(), 2u);
  engine.time().timeScale = 1;
  engine.RunFrames(44);
  EXPECT_EQ(engine::trace::CapturedEvents("scene_loaded").size(), 3u);  // 44 steps cover the screen
}

TEST_F(RaceRules, TheSavedLevelDefaultsToZeroAndSurvivesARestart) {
  EXPECT_EQ(Var::GetCurrentLevel(), 0);
  Var::SetCurrentLevel(4);
  // Reload stands in for the restart: the 4 read afterwards has to come from what was stored.
  engine::Settings::Reload();
  EXPECT_EQ(Var::GetCurrentLevel(), 4);
}

TEST_F(RaceRules, AnUnreadableSettingsFileGivesLevelZeroWithOneLogLine) {
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // Reload.
  std::ofstream(engine::Settings::FilePath()) << "{ not json";
  engine::Settings::Reload();
  engine::BeginLogCapture();
  EXPECT_EQ(Var::GetCurrentLevel(), 0);
  // The second read must give 0 again without adding a line to the log; the capture spans both
  // reads.
  EXPECT_EQ(Var::GetCurrentLevel(), 0);
  const std::string log = engine::EndLogCapture();
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
}

TEST(BotNamePool, HoldsDistinctNicknamesWithTheLettersTheStandingsMustDraw) {
  const auto& names = BotNames::All();
  // The set compares the text of the views, so a repeated nickname would bring the size below 169.
  std::set<std::string_view> distinct(names.begin(), names.end());
  EXPECT_EQ(distinct.size(), 169u);
  int cyrillicEs = 0, apostrophes = 0;
  for (std::string_view name : names) {
    // Names are UTF-8, so they are decoded to code points first; the limits of 2 to 20 then count
    // letters and not bytes.
    const std::u32string letters = [&] {
      std::u32string out;
      for (size_t i = 0; i < name.size();) {
        // Plain char may be signed, and a byte above 0x7F would then be negative and pass for
        // ASCII in the comparison below.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // The lead byte keeps its payload bits and each following byte adds six. For U+2019, bytes
        // E2 80 99, the length is 3, E2 & 0x0F gives 2, then 0x80, then 0x2019. This relies on
        // well-formed UTF-8.
        char32_t code = length == 1 ? c : c & (0xFF >> (length + 1));
        for (int k = 1; k < length; ++k)
          code = (code << 6) | (static_cast<unsigned char>(name[i + size_t(k)]) & 0x3F);
        out.push_back(code);
        i += size_t(length);
      }
      return out;
    }();
    EXPECT_GE(letters.size(), 2u) << name;
    EXPECT_LE(letters.size(), 20u) << name;
    // The Cyrillic Es is counted only as a first letter, while the apostrophe below counts once a
    // name wherever it stands.
    cyrillicEs += letters.front() == U'\u0421';
    apostrophes += letters.find(U'\u2019') != std::u32string::npos;
  }
  EXPECT_EQ(cyrillicEs, 2);
  EXPECT_EQ(apostrophes, 3);
}

TEST(BotNamePool, EveryNameComesUpWithEqualChance) {
  engine::Random::InitState(3);
  std::map<std::string, int> counts;
  // An average of 400 draws a name. The spread of such a count is about 20, so the tolerance of
  // 100 is some five times that, and the fixed seed makes the run repeatable.
  constexpr int kDraws = 169 * 400;
  for (int i = 0; i < kDraws; ++i) ++counts[Var::GetRandomName()];
  EXPECT_EQ(counts.size(), 169u);
  for (const auto& [name, count] : counts) EXPECT_NEAR(count, 400, 100) << name;
}

}  // namespace
}  // namespace game::testing
