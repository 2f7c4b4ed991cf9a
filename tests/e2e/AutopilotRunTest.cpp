// Headless runs played by the autopilot, read from their traces: a stage raced to the end, crashes
// and respawns of a clumsy player, the same run twice, and the playtest's one-stage runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct PlayedRun {
  int exitCode = -1;
  std::vector<nlohmann::json> trace;
  std::string log;
};

class AutopilotRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("thrustercup-autopilot-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A data folder per run name (fresh unless made beforehand), so a run starts at level 0 stage 0.
  PlayedRun Launch(const std::string& arguments, const std::string& name = "run") {
    const fs::path trace = dir_ / (name + ".jsonl"), log = dir_ / (name + ".log");
    const std::string command = std::string(THRUSTERCUP_BIN) + " --headless --data-dir " +
                                (dir_ / name).string() + " --trace " + trace.string() + " " + arguments +
                                " 2>" + log.string();
    PlayedRun run;
    run.exitCode = WEXITSTATUS(std::system(command.c_str()));
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) run.trace.push_back(nlohmann::json::parse(line));
    std::ifstream logIn(log);
    run.log.assign(std::istreambuf_iterator<char>(logIn), std::istreambuf_iterator<char>());
    return run;
  }
  static std::vector<nlohmann::json> Events(const PlayedRun& run, const std::string& name) {
    std::vector<nlohmann::json> found;
    for (const auto& line : run.trace)
      if (line["ev"] == name) found.push_back(line);
    return found;
  }

  fs::path dir_;
};

TEST_F(AutopilotRun, AStageIsRacedToTheEndAndTheFinishMenusButtonPressed) {
  const PlayedRun run = Launch("--autopilot --frames 2800 --seed 5");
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
      // A straight road of 600 at cruise speed, from the start of the race.
      EXPECT_GT(finished[i]["t"].get<double>(), 25);
      EXPECT_LT(finished[i]["t"].get<double>(), 45);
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
  EXPECT_EQ(Events(run, "stage_built").size(), 2u);
  EXPECT_TRUE(Events(run, "autopilot_end").empty());
}

TEST_F(AutopilotRun, AClumsyPlayerCrashesIntoWallsAndComesBackAtItsStart) {
  const PlayedRun run = Launch("--autopilot --autopilot-skill 0 --frames 1500 --seed 3");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  const auto crashes = Events(run, "crash");
  ASSERT_FALSE(crashes.empty());
  for (const auto& crash : crashes) {
    EXPECT_EQ(crash["name"], "Player");
    EXPECT_EQ(crash["bot"], false);
    EXPECT_TRUE(crash["color"].is_string());
    EXPECT_GT(std::abs(crash["x"].get<double>()), 3);  // against a side wall
    EXPECT_TRUE(crash["z"].is_number());
  }
  const auto respawns = Events(run, "respawn");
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

// On the straight where the player starts behind the field: stage 0 is won with the development
// key F (the player's racer to the finish); stage 1 is lost, and its finish menu holds the retry
// offer (and, at this moment of level 0, the rate-us popup).
TEST_F(AutopilotRun, ALostStagesRetryOfferIsWatchedOrDeclinedAsTold) {
  std::ofstream(dir_ / "win.jsonl") << "{\"frame\":700,\"key\":\"F\",\"action\":\"down\"}\n"
                                    << "{\"frame\":701,\"key\":\"F\",\"action\":\"up\"}\n";
  const struct {
    const char* retry;
    const char* pressed;
    int nextStage;  // watched: the same stage again; declined: the level from its start
  } cases[] = {{"watch", "RetryButton", 1}, {"decline", "NoThanks", 0}};
  for (const auto& c : cases) {
    const PlayedRun run =
        Launch(std::string("--forced-track Levels/Test/StraightLate --autopilot --autopilot-retry ") + c.retry +
                   " --dev --input-script " +
                   (dir_ / "win.jsonl").string() + " --frames 3200 --seed 2",
               c.retry);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const auto built = Events(run, "stage_built");
    ASSERT_EQ(built.size(), 3u) << c.retry;
    EXPECT_EQ(built[1]["stage"], 1);
    EXPECT_EQ(built[2]["stage"], c.nextStage) << c.retry;
    std::vector<std::string> pressed;
    for (const auto& tap : Events(run, "autopilot_tap")) pressed.push_back(tap["button"].get<std::string>());
    EXPECT_EQ(pressed.front(), "NextRaceButton");
    EXPECT_EQ(pressed.back(), c.pressed) << c.retry;
  }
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
  const PlayedRun run = Launch("--forced-track Levels/Test/Straight --autopilot --autopilot-guide " +
                               (dir_ / "guide.json").string() + " --autopilot-lane 1 --record-paths --paths-out " +
                               drive.string() + " --frames 6000 --seed 4");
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
  for (const auto& p : points)
    if (p[2].get<double>() > 40 && p[2].get<double>() < 230) EXPECT_NEAR(p[0].get<double>(), 3, 0.6) << p;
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
  EXPECT_EQ(Launch("--autopilot --frames 1 --autopilot-guide " + (dir_ / "missing.json").string(), "no-file").exitCode, 2);
  EXPECT_EQ(Launch("--frames 1" + guide, "guide-alone").exitCode, 2);
}

}  // namespace
