// Headless runs played by the autopilot, read from their traces: a stage raced to the end, crashes
// and respawns of a clumsy player, the same run twice, and on the test straights (where the player
// starts ahead and wins, or behind and finishes last) a won stage, a lost one and a whole
// tournament through the menus, every press acted on once; and the playtest's one-stage runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "support/GameRun.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

using PlayedRun = tests::GameRun;

class AutopilotRun : public ::testing::Test {
 protected:
  // A data folder per run name (fresh unless made beforehand), so a run starts at level 0 stage 0.
  PlayedRun Launch(const std::string& arguments, const std::string& name = "run") {
    return tests::Launch({.arguments = tests::Words(arguments),
                          .folder = dir_.path(),
                          .dataDir = dir_ / name,
                          .trace = dir_ / (name + ".jsonl"),
                          .name = name});
  }
  static std::vector<nlohmann::json> Events(const PlayedRun& run, const std::string& name) {
    return run.Events(name);
  }

  // The events of the stage, the race and the menus, in order, as "ev:detail" words.
  static std::vector<std::string> Story(const PlayedRun& run) {
    std::vector<std::string> story;
    for (const auto& e : run.trace) {
      const std::string ev = e["ev"];
      if (ev == "menu" && e["name"] == "finish")
        story.push_back("finish:" + e["button"].get<std::string>());
      else if (ev == "menu" && e["name"] == "rate_us" && e["shown"] == true)
        story.push_back("rate_us");
      else if (ev == "button")
        story.push_back("button:" + e["name"].get<std::string>());
      else if (ev == "countdown")
        story.push_back("countdown:" + std::to_string(e["value"].get<int>()));
      else if (ev == "ad_request")
        story.push_back("ad:" + e["placement"].get<std::string>());
      else if (ev == "stage_built")
        story.push_back("stage:" + std::to_string(e["level"].get<int>()) + "/" +
                        std::to_string(e["stage"].get<int>()));
      else if (ev == "race_started" || ev == "stage_end" || ev == "eliminated" || ev == "scene_change")
        story.push_back(ev);
    }
    return story;
  }
  // The story from the first stage built up to the `stages`-th, included.
  static std::vector<std::string> StoryOfStages(const PlayedRun& run, int stages) {
    std::vector<std::string> story;
    for (const std::string& word : Story(run)) {
      const bool built = word.rfind("stage:", 0) == 0;
      if (story.empty() && !built) continue;
      if (built && stages-- == 0) break;
      story.push_back(word);
    }
    while (!story.empty() && story.back().rfind("stage:", 0) != 0) story.pop_back();
    return story;
  }
  static std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  }

  tests::TempFolder dir_{"autopilot"};
};

// One stage from its menu to its result button, as the story tells it.
std::vector<std::string> Stage(const std::string& at, const std::vector<std::string>& finish) {
  std::vector<std::string> story = {"stage:" + at, "countdown:3",  "countdown:2",
                                    "countdown:1", "race_started", "stage_end"};
  story.insert(story.end(), finish.begin(), finish.end());
  return story;
}

TEST_F(AutopilotRun, AStageIsRacedToTheEndAndTheFinishMenusButtonPressed) {
  // The straight test track: the flow of a stage, whatever the hazards of the shipped tracks do.
  const PlayedRun run = Launch("--autopilot --forced-track Levels/Test/Straight --frames 2800 --seed 5");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  // The tap started play through the menus: the countdown ran and started the race.
  ASSERT_FALSE(Events(run, "race_started").empty()) << run.log;
  EXPECT_FALSE(Events(run, "countdown").empty());
  const auto finished = Events(run, "racer_finished");
  ASSERT_GE(finished.size(), 6u) << run.log;
  std::set<std::string> colors;
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(finished[i]["place"], int(i + 1));
    colors.insert(finished[i]["color"].get<std::string>());
    if (finished[i]["bot"].get<bool>()) {
      // The test straight at cruise speed, from the start of the race.
      EXPECT_GT(finished[i]["t"].get<double>(), 8);
      EXPECT_LT(finished[i]["t"].get<double>(), 20);
    }
  }
  EXPECT_EQ(colors.size(), 6u);  // every racer once
  // Everyone who crossed the line parked in the next spot; a beaten player takes none.
  const auto spots = Events(run, "finish_spot");
  const size_t beaten = Events(run, "player_beaten").size();
  ASSERT_GE(spots.size() + beaten, 6u);
  for (size_t i = 0; i + beaten < 6; ++i) EXPECT_EQ(spots[i]["spot"], int(i));
  // The finish menu showed its one result button and the autopilot pressed it: a new stage.
  const auto end = Events(run, "stage_end");
  ASSERT_GE(end.size(), 1u);
  EXPECT_EQ(end[0]["standings"].size(), 6u);
  const auto taps = Events(run, "autopilot_tap");
  ASSERT_FALSE(taps.empty());
  EXPECT_GE(taps[0]["frame"].get<int>(), end[0]["frame"].get<int>());
  EXPECT_GE(Events(run, "stage_built").size(), 2u);
  EXPECT_TRUE(Events(run, "autopilot_end").empty());
}

TEST_F(AutopilotRun, AClumsyPlayerCrashesIntoWallsAndComesBackAtItsStart) {
  const PlayedRun run = Launch("--autopilot --autopilot-skill 0 --frames 1500 --seed 3");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  // The player's crashes (bots meet the track's hazards now and then too).
  std::vector<nlohmann::json> crashes;
  for (const auto& crash : Events(run, "crash"))
    if (crash["name"] == "Player") crashes.push_back(crash);
  ASSERT_FALSE(crashes.empty());
  for (const auto& crash : crashes) {
    EXPECT_EQ(crash["bot"], false);
    EXPECT_TRUE(crash["color"].is_string());
    EXPECT_GT(std::abs(crash["x"].get<double>()), 3);  // against a side wall
    EXPECT_TRUE(crash["z"].is_number());
  }
  std::vector<nlohmann::json> respawns;
  for (const auto& respawn : Events(run, "respawn"))
    if (respawn["name"] == "Player") respawns.push_back(respawn);
  ASSERT_FALSE(respawns.empty());
  EXPECT_EQ(respawns[0]["reason"], "crash");
  // Each crash costs the wait and the return: a few seconds before the next can happen.
  EXPECT_GT(respawns[0]["t"].get<double>() - crashes[0]["t"].get<double>(), 2);
  EXPECT_LT(respawns[0]["t"].get<double>() - crashes[0]["t"].get<double>(), 4);
}

TEST_F(AutopilotRun, TheSameSeedPlaysTheSameRun) {
  // The same data too: the services keep an installation id in the data folder.
  Launch("--frames 1", "data");
  fs::copy(dir_ / "data", dir_ / "first", fs::copy_options::recursive);
  fs::copy(dir_ / "data", dir_ / "second", fs::copy_options::recursive);
  const std::string arguments = "--autopilot --autopilot-skill 0.7 --frames 2400 --seed 11";
  const PlayedRun first = Launch(arguments, "first");
  const PlayedRun second = Launch(arguments, "second");
  ASSERT_EQ(first.exitCode, 0);
  ASSERT_EQ(first.trace.size(), second.trace.size());
  ASSERT_FALSE(Events(first, "racer_finished").empty());
  for (size_t i = 0; i < first.trace.size(); ++i) {
    nlohmann::json a = first.trace[i], b = second.trace[i];
    a.erase("rt"), b.erase("rt");  // real time is the only field allowed to differ
    EXPECT_EQ(a, b) << "line " << i;
  }
}

// On the late straight, stage 0 is won with the development key F (the player's racer to the
// finish); stage 1 is lost, and its finish menu holds the retry offer (and, at this moment of level
// 0, the rate-us popup).
TEST_F(AutopilotRun, ALostStagesRetryOfferIsWatchedOrDeclinedAsTold) {
  std::ofstream(dir_ / "win.jsonl") << "{\"frame\":700,\"key\":\"F\",\"action\":\"down\"}\n"
                                    << "{\"frame\":701,\"key\":\"F\",\"action\":\"up\"}\n";
  const struct {
    const char* name;
    const char* options;
    const char* pressed;
    int nextStage;  // watched: the same stage again; declined: the level from its start
  } cases[] = {{"watch", "--autopilot-retry watch --frames 2700", "RetryButton", 1},
               {"decline", "--autopilot-retry decline --frames 2700", "NoThanks", 0},
               // A show that fails answers at once, so the retry button works again: the next press
               // asks again and, with no new video loaded yet, the level restarts without one.
               {"failed show", "--autopilot-retry watch --ads-show-fail 1 --frames 3400", "RetryButton", 0}};
  for (const auto& c : cases) {
    const PlayedRun run =
        Launch(std::string("--autopilot --forced-track Levels/Test/StraightLate ") + c.options +
                   " --dev --input-script " + (dir_ / "win.jsonl").string() + " --seed 2",
               std::string(c.name) == "failed show" ? "failed" : c.name);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const auto built = Events(run, "stage_built");
    ASSERT_EQ(built.size(), 3u) << c.name;
    EXPECT_EQ(built[1]["stage"], 1);
    EXPECT_EQ(built[2]["stage"], c.nextStage) << c.name;
    std::vector<std::string> pressed;
    for (const auto& tap : Events(run, "autopilot_tap")) pressed.push_back(tap["button"].get<std::string>());
    EXPECT_EQ(pressed.front(), "NextRaceButton");
    EXPECT_EQ(pressed.back(), c.pressed) << c.name;
  }
}

// Asked for consent on the first launch, the autopilot ticks the box and confirms, as a person
// who agrees does, and the game goes on into its first race.
TEST_F(AutopilotRun, TheConsentPopupIsAnsweredAndPlayGoesOn) {
  const PlayedRun run =
      Launch("--autopilot --ads-consent yes --forced-track Levels/Test/Straight --frames 900 --seed 4");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  std::vector<std::string> pressed;
  for (const auto& tap : Events(run, "autopilot_tap")) pressed.push_back(tap["button"].get<std::string>());
  ASSERT_GE(pressed.size(), 2u);
  EXPECT_EQ(pressed[0], "Accept");
  EXPECT_EQ(pressed[1], "Ok");
  EXPECT_FALSE(Events(run, "race_started").empty()) << "the loading scene moved on into the race";
}

TEST_F(AutopilotRun, AWonStageGoesOnToTheNextWithoutItsLastRacer) {
  const PlayedRun run = Launch("--autopilot --forced-track Levels/Test/Straight --frames 1400 --seed 4");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  const std::vector<std::string> won = {"finish:nextRaceButton", "button:NextRaceButton",
                                        "ad:ad_interstitial_stage_completed", "eliminated", "scene_change"};
  EXPECT_EQ(StoryOfStages(run, 2), Joined({Stage("0/0", won), {"stage:0/1"}}));
  const auto finished = Events(run, "racer_finished");
  ASSERT_FALSE(finished.empty());
  EXPECT_EQ(finished[0]["name"], "Player");
  EXPECT_EQ(finished[0]["place"], 1);
  // The racer last when the button was pressed is the one eliminated, and is not raced again.
  const auto end = Events(run, "stage_end");
  ASSERT_EQ(end.size(), 1u);
  const auto eliminated = Events(run, "eliminated");
  ASSERT_EQ(eliminated.size(), 1u);
  EXPECT_EQ(eliminated[0]["name"], end[0]["standings"].back()["name"]);
  const auto built = Events(run, "stage_built");
  ASSERT_EQ(built.size(), 2u);
  EXPECT_EQ(built[1]["racers"].size(), 5u);
  for (const auto& racer : built[1]["racers"]) EXPECT_NE(racer["name"], eliminated[0]["name"]);
}

TEST_F(AutopilotRun, AStageFinishedLastOnTheFirstStageRestartsTheLevelWithoutAnAd) {
  const PlayedRun run = Launch("--autopilot --forced-track Levels/Test/StraightLate --frames 1400 --seed 4");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  const std::vector<std::string> lost = {"ad:ad_interstitial_stage_failed", "finish:retryButtonNoAd",
                                         "button:RetryNoAdButton", "scene_change"};
  EXPECT_EQ(StoryOfStages(run, 2), Joined({Stage("0/0", lost), {"stage:0/0"}}));
  const auto end = Events(run, "stage_end");
  ASSERT_EQ(end.size(), 1u);
  EXPECT_EQ(end[0]["standings"].back()["name"], "Player");
  // A new tournament: a full field of new bots.
  const auto built = Events(run, "stage_built");
  ASSERT_EQ(built.size(), 2u);
  EXPECT_EQ(built[1]["racers"].size(), 6u);
  EXPECT_NE(built[0]["racers"], built[1]["racers"]);
}

// Four won stages: a racer out after each of the first three, the rate-us popup on the second
// (closed, and no interstitial for leaving it), and the next tournament with a full new field.
TEST_F(AutopilotRun, AWonTournamentStartsTheNextWithAFullField) {
  const PlayedRun run = Launch("--autopilot --forced-track Levels/Test/Straight --frames 5300 --seed 4");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  const std::vector<std::string> next = {"finish:nextRaceButton", "button:NextRaceButton",
                                         "ad:ad_interstitial_stage_completed", "eliminated", "scene_change"};
  const std::vector<std::string> rateUs = {"finish:nextRaceButton", "rate_us",    "button:CloseButton",
                                           "button:NextRaceButton", "eliminated", "scene_change"};
  const std::vector<std::string> tournament = {"finish:nextTournamentButton", "button:NextTournamentButton",
                                               "ad:ad_interstitial_stage_completed", "scene_change"};
  EXPECT_EQ(StoryOfStages(run, 5), Joined({Stage("0/0", next),
                                           Stage("0/1", rateUs),
                                           Stage("0/2", next),
                                           Stage("0/3", tournament),
                                           {"stage:1/0"}}));
  const auto ends = Events(run, "stage_end");
  ASSERT_EQ(ends.size(), 4u);
  for (const auto& end : ends) EXPECT_EQ(end["standings"][0]["name"], "Player");
  const auto built = Events(run, "stage_built");
  ASSERT_EQ(built.size(), 5u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(built[i]["racers"].size(), 6 - i);
  EXPECT_EQ(built[4]["racers"].size(), 6u);
  const auto saved = Events(run, "level_saved");
  ASSERT_EQ(saved.size(), 4u);
  EXPECT_EQ(saved.back()["level"], 1);
  // Every racer eliminated was last of its stage.
  const auto eliminated = Events(run, "eliminated");
  ASSERT_EQ(eliminated.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(eliminated[i]["name"], ends[i]["standings"].back()["name"]);
}

// Without the autopilot: a tap starts play, the player wins the straight without steering, and a
// finger taps the next-race button three times, the later ones during the fade.
TEST_F(AutopilotRun, TapsOnAResultButtonDuringTheFadeActOnce) {
  std::ofstream script(dir_ / "taps.jsonl");
  script << "{\"frame\":200,\"pointer\":\"down\",\"x\":270,\"y\":400}\n"
         << "{\"frame\":201,\"pointer\":\"up\",\"x\":270,\"y\":400}\n";
  for (int frame : {1300, 1303, 1310})  // the menu is up from frame 1204
    script << "{\"frame\":" << frame << ",\"pointer\":\"down\",\"x\":270,\"y\":765}\n"
           << "{\"frame\":" << frame + 1 << ",\"pointer\":\"up\",\"x\":270,\"y\":765}\n";
  script.close();
  const PlayedRun run = Launch("--forced-track Levels/Test/Straight --input-script " +
                               (dir_ / "taps.jsonl").string() + " --frames 1500 --seed 4");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  ASSERT_EQ(Events(run, "stage_end").size(), 1u) << run.log;
  EXPECT_EQ(Events(run, "stage_end")[0]["standings"][0]["name"], "Player");
  EXPECT_GE(Events(run, "button").size(), 2u);  // the taps reached the button
  EXPECT_EQ(Events(run, "ad_request").size(), 1u);
  EXPECT_EQ(Events(run, "eliminated").size(), 1u);
  EXPECT_EQ(Events(run, "level_saved").size(), 1u);
  EXPECT_EQ(Events(run, "scene_change").size(), 2u);  // the loading scene's, then this one
  const auto built = Events(run, "stage_built");
  ASSERT_EQ(built.size(), 2u);
  EXPECT_EQ(built[1]["stage"], 1);
}

// An author's recording drive: the player's racer follows lane 1 of a guide file (x = 3 here)
// instead of a recorded path, the recorder lays the drive down, and the run ends at the finish.
TEST_F(AutopilotRun, AGuideIsDrivenAndRecordedAndTheRunEndsAtTheFinish) {
  nlohmann::json lanes = nlohmann::json::array({nlohmann::json::array(), nlohmann::json::array()});
  for (int z = 0; z <= 300; z += 4) {
    lanes[0].push_back({-3, 0, z});
    lanes[1].push_back({3, 0, z});
  }
  std::ofstream(dir_ / "guide.json") << nlohmann::json{{"lanes", lanes}};
  const fs::path drive = dir_ / "drive.json";
  const PlayedRun run = Launch(
      "--forced-track Levels/Test/Straight --autopilot --autopilot-guide " + (dir_ / "guide.json").string() +
      " --autopilot-lane 1 --record-paths --paths-out " + drive.string() + " --frames 6000 --seed 4");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  const auto end = Events(run, "autopilot_end");
  ASSERT_EQ(end.size(), 1u);
  EXPECT_EQ(end[0]["reason"], "guide driven");
  EXPECT_EQ(Events(run, "stage_built").size(), 1u);
  std::ifstream in(drive);
  const nlohmann::json paths = nlohmann::json::parse(in)["paths"];
  ASSERT_EQ(paths.size(), 1u);
  const auto& points = paths[0]["path"];
  ASSERT_GT(points.size(), 50u);
  // Past the first few metres, where it steers over from its spawn point, it keeps to the lane.
  for (const auto& p : points) {
    if (p[2].get<double>() > 40 && p[2].get<double>() < 230) {
      EXPECT_NEAR(p[0].get<double>(), 3, 0.6) << p;
    }
  }
}

// The playtest's runs: one stage, its start tap held back, and the run over once every bot is in.
TEST_F(AutopilotRun, AWaitHoldsTheStartTapAndTheRunEndsWithTheFieldIn) {
  const PlayedRun prompt = Launch("--autopilot --autopilot-stages 1 --frames 6000 --seed 4", "prompt");
  const PlayedRun held =
      Launch("--autopilot --autopilot-stages 1 --autopilot-wait 2.5 --frames 6000 --seed 4", "held");
  for (const PlayedRun* run : {&prompt, &held}) {
    ASSERT_EQ(run->exitCode, 0) << run->log;
    ASSERT_EQ(Events(*run, "race_started").size(), 1u) << run->log;
    EXPECT_EQ(Events(*run, "stage_built").size(), 1u);
    EXPECT_TRUE(Events(*run, "autopilot_tap").empty());  // the finish menu's button stays unpressed
    EXPECT_EQ(Events(*run, "racer_finished").size(), 6u);
    const auto end = Events(*run, "autopilot_end");
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0]["reason"], "stages played");
    EXPECT_GE(end[0]["frame"].get<int>(), Events(*run, "stage_end").at(0)["frame"].get<int>());
    EXPECT_EQ(run->trace.back()["ev"], "run_end");
    EXPECT_EQ(run->trace.back()["quit"], true);
  }
  const int startedPrompt = Events(prompt, "race_started")[0]["frame"];
  EXPECT_EQ(Events(held, "race_started")[0]["frame"].get<int>() - startedPrompt, 150);  // 2.5 s
}

TEST_F(AutopilotRun, UnusableSettingsAreRefused) {
  EXPECT_EQ(Launch("--autopilot --autopilot-skill 1.5 --frames 1", "skill").exitCode, 2);
  EXPECT_EQ(Launch("--autopilot --autopilot-retry maybe --frames 1", "retry").exitCode, 2);
  EXPECT_EQ(Launch("--autopilot --autopilot-wait -1 --frames 1", "wait").exitCode, 2);
  EXPECT_EQ(Launch("--autopilot --autopilot-stages -2 --frames 1", "stages").exitCode, 2);
  EXPECT_EQ(Launch("--autopilot-skill 0.5 --frames 1", "alone").exitCode, 2);
  EXPECT_EQ(Launch("--autopilot-wait 3 --frames 1", "wait-alone").exitCode, 2);
  std::ofstream(dir_ / "guide.json") << R"({"lanes": [[[0, 0, 0], [0, 0, 300]]]})";
  const std::string guide = " --autopilot-guide " + (dir_ / "guide.json").string();
  EXPECT_EQ(Launch("--autopilot --autopilot-lane 1 --frames 1" + guide, "no-lane").exitCode, 2);
  EXPECT_EQ(Launch("--autopilot --frames 1 --autopilot-guide " + (dir_ / "missing.json").string(), "no-file")
                .exitCode,
            2);
  EXPECT_EQ(Launch("--frames 1" + guide, "guide-alone").exitCode, 2);
}

}  // namespace
