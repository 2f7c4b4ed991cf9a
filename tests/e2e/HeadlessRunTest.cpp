// Runs thrustercup --headless as a player or QA script would and reads what it traced.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameRun.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

using RunResult = tests::GameRun;

class HeadlessRun : public ::testing::Test {
 protected:
  RunResult Launch(const std::string& arguments, const std::string& traceName = "trace.jsonl") {
    return tests::Launch({.arguments = tests::Words(arguments),
                          .folder = dir_.path(),
                          .dataDir = dir_ / "data",
                          .trace = dir_ / traceName});
  }
  // A content command of the executable (no --headless); its exit code.
  int Command(const std::string& arguments) {
    return tests::Launch({.arguments = tests::Words(arguments), .folder = dir_.path(), .headless = false})
        .exitCode;
  }

  static std::vector<nlohmann::json> Events(const RunResult& run, const std::string& name) {
    return run.Events(name);
  }

  tests::TempFolder dir_{"e2e"};
};

TEST_F(HeadlessRun, EveryLineCarriesFrameTimesAndEventFirst) {
  const RunResult run = Launch("--frames 120 --seed 3");
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_FALSE(run.trace.empty());
  std::istringstream lines(run.rawTrace);
  std::string line;
  while (std::getline(lines, line)) {
    // The order is checked on the raw text by comparing positions. A missing t or rt gives npos,
    // the largest value, which breaks the chain of comparisons.
    const auto frame = line.find("{\"frame\":"), t = line.find(",\"t\":"), rt = line.find(",\"rt\":"),
               ev = line.find(",\"ev\":");
    EXPECT_TRUE(frame == 0 && frame < t && t < rt && rt < ev) << line;
  }
  EXPECT_FALSE(Events(run, "scene_loaded").empty());
  const auto end = Events(run, "run_end");
  // Asserted, not expected, because the next line reads the first element.
  ASSERT_EQ(end.size(), 1u);
  EXPECT_EQ(end[0]["frames"], 120);
}

TEST_F(HeadlessRun, SameSeedSameTrace) {
  const RunResult first = Launch("--frames 300 --seed 42", "first.jsonl");
  const RunResult second = Launch("--frames 300 --seed 42", "second.jsonl");
  ASSERT_EQ(first.exitCode, 0);
  // Compares the whole text, so the order of lines and keys and the form of numbers must match
  // too.
  EXPECT_EQ(first.rawTrace, second.rawTrace);
}

TEST_F(HeadlessRun, UnknownArgumentIsRefused) {
  const RunResult run = Launch("--frames 1 stray");
  // Exit code 2 stands for refused arguments, as with the bad hash interval further down.
  EXPECT_EQ(run.exitCode, 2);
}

// Content that cannot be held (a number past a double's range) and a data folder that cannot be
// made: each is one line and a refusal, never an abort.
TEST_F(HeadlessRun, ContentANumberCannotHoldAndAFileForTheDataFolderAreOneLineEach) {
  fs::copy(fs::path(THRUSTERCUP_ASSETS), dir_ / "assets", fs::copy_options::recursive);
  const fs::path racer = dir_ / "assets" / "Racers" / "Racer.json";
  std::string text = tests::ReadFile(racer);
  text.replace(text.find("\"defaultSpeed\": 20"), 18, "\"defaultSpeed\": 1e400");
  std::ofstream(racer) << text;
  const auto errors = [](const tests::GameRun& run) {
    std::vector<std::string> lines;
    std::istringstream log(run.log);
    for (std::string line; std::getline(log, line);)
      if (line.find("[info]") == std::string::npos) lines.push_back(line);
    return lines;
  };
  const tests::GameRun check =
      tests::Launch({.arguments = tests::Words("--assets " + (dir_ / "assets").string() + " --check-content"),
                     .folder = dir_.path(),
                     .headless = false});
  EXPECT_EQ(check.exitCode, 1) << check.log;
  EXPECT_NE(check.log.find("Racer.json: Racer: BodyMover.defaultSpeed: 1e400 is out of range"),
            std::string::npos)
      << check.log;

  const RunResult tuned = Launch("--frames 1 --tune Racers/Racer:Racer:BodyMover.defaultSpeed=1e400");
  EXPECT_EQ(tuned.exitCode, 2);
  EXPECT_EQ(errors(tuned),
            std::vector<std::string>{"[error] --tune: Racers/Racer:Racer: BodyMover.defaultSpeed: 1e400 is "
                                     "out of range: a float lies within ±3.4e38"});

  std::ofstream(dir_ / "plain") << "a file, not a folder";
  const RunResult file = tests::Launch({.arguments = tests::Words("--frames 60"),
                                        .folder = dir_.path(),
                                        .dataDir = dir_ / "plain",
                                        .trace = dir_ / "t.jsonl"});
  EXPECT_EQ(file.exitCode, 2);
  EXPECT_EQ(errors(file).size(), 1u) << file.log;
}

TEST_F(HeadlessRun, StateHashesRepeatForTheSameInputAndPartWhereTheInputDiffers) {
  // A press on the render demo's boost button at frames 40 to 42; the other run never touches it.
  const fs::path script = dir_ / "boost.jsonl";
  std::ofstream(script) << "{\"frame\":40,\"pointer\":\"down\",\"x\":270,\"y\":848}\n"
                           "{\"frame\":42,\"pointer\":\"up\",\"x\":270,\"y\":848}\n";
  const std::string common = "--scene RenderDemo --frames 120 --seed 9 --state-hash-every 30 ";
  // Pairs each hash with its frame, so comparing two lists also catches hashes taken at different
  // frames.
  const auto hashes = [](const RunResult& run) {
    std::vector<std::pair<int, std::string>> found;
    for (const auto& line : Events(run, "state_hash")) {
      EXPECT_EQ(line["hash"].get<std::string>().size(), 16u);
      EXPECT_GE(line["bodies"].get<int>(), 1);
      found.emplace_back(line["frame"].get<int>(), line["hash"].get<std::string>());
    }
    return found;
  };
  const auto first = hashes(Launch(common + "--input-script " + script.string(), "first.jsonl"));
  const auto second = hashes(Launch(common + "--input-script " + script.string(), "second.jsonl"));
  const auto untouched = hashes(Launch(common, "untouched.jsonl"));
  // One hash every 30 frames over 120 frames gives 120 / 30 = 4, the first at frame 30.
  ASSERT_EQ(first.size(), 4u);
  EXPECT_EQ(first[0].first, 30);
  EXPECT_EQ(second, first);
  ASSERT_EQ(untouched.size(), 4u);
  EXPECT_EQ(untouched[0], first[0]);  // before the press
  // The second hash comes after the press at frames 40 to 42. Only the hash is compared, since a
  // differing frame number would also make the pairs unequal.
  EXPECT_NE(untouched[1].second, first[1].second);

  // Without the option no hashes are traced, and a negative interval is refused.
  EXPECT_TRUE(Events(Launch("--frames 60", "off.jsonl"), "state_hash").empty());
  EXPECT_EQ(Launch("--frames 1 --state-hash-every -3", "bad.jsonl").exitCode, 2);
}

}  // namespace

// The game's own start: the loading scene fades into the first stage of the saved level.
TEST_F(HeadlessRun, StartsInTheLoadingSceneAndBuildsTheFirstStageOfLevelZero) {
  // The 300 frames must cover the loading scene, the change of scene and the building of the
  // stage.
  const RunResult run = Launch("--frames 300 --seed 5");
  ASSERT_EQ(run.exitCode, 0);
  const auto loads = Events(run, "scene_loaded");
  ASSERT_EQ(loads.size(), 2u) << run.rawTrace;
  EXPECT_EQ(loads[0]["scene"], "Loading");
  EXPECT_EQ(loads[1]["scene"], "Main");
  const auto changes = Events(run, "scene_change");
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_GE(changes[0]["t"].get<double>(), 2.25);  // not before the bar has filled
  const auto built = Events(run, "stage_built");
  ASSERT_EQ(built.size(), 1u);
  EXPECT_EQ(built[0]["level"], 0);
  EXPECT_EQ(built[0]["stage"], 0);
  EXPECT_EQ(built[0]["track"], "Levels/World1/World1_Level1");
  const auto& racers = built[0]["racers"];
  ASSERT_EQ(racers.size(), 6u);
  // Slots 0 to 4 hold the bots in order, and the sixth racer is the player.
  for (int slot = 0; slot < 5; ++slot) {
    EXPECT_TRUE(racers[size_t(slot)]["bot"].get<bool>());
    EXPECT_EQ(racers[size_t(slot)]["slot"], slot);
  }
  EXPECT_FALSE(racers[5]["bot"].get<bool>());
}

// --trace-poses N: every racer of the stage, by its name, every N frames once the stage is built.
TEST_F(HeadlessRun, PosesNameEveryRacerOfTheStageEveryNFrames) {
  const RunResult run = Launch("--frames 400 --seed 5 --trace-poses 100");
  ASSERT_EQ(run.exitCode, 0);
  const auto built = Events(run, "stage_built");
  ASSERT_EQ(built.size(), 1u);
  std::multiset<std::string> racers;
  for (const auto& racer : built[0]["racers"])
    racers.insert(racer["bot"].get<bool>() ? racer["name"].get<std::string>() : "Player");
  std::map<int, std::multiset<std::string>> byFrame;
  for (const auto& pose : Events(run, "pose")) {
    EXPECT_TRUE(pose["x"].is_number() && pose["z"].is_number()) << pose;
    byFrame[pose["frame"].get<int>()].insert(pose["name"].get<std::string>());
  }
  ASSERT_EQ(byFrame.size(), 3u);  // frames 200, 300 and 400; at frame 100 the loading scene is on
  for (const auto& [frame, names] : byFrame) {
    EXPECT_EQ(frame % 100, 0);
    EXPECT_EQ(names, racers) << frame;
  }
  EXPECT_EQ(Launch("--frames 1 --trace-poses -2", "bad.jsonl").exitCode, 2);
}

// Levels and stages are counted from 0 in the game and from 1 wherever they are reported.
TEST_F(HeadlessRun, TheFirstRaceOfLevelZeroReportsLevelOne) {
  const RunResult run = Launch("--autopilot --frames 700 --seed 5");
  const auto started = Events(run, "race_started");
  ASSERT_EQ(started.size(), 1u) << run.rawTrace;
  EXPECT_EQ(started[0]["level"], 0);
  std::vector<nlohmann::json> reported;
  for (const auto& record : Events(run, "analytics"))
    if (record["event"] == "level_started" || record["event"] == "stage_started") reported.push_back(record);
  ASSERT_EQ(reported.size(), 2u) << run.rawTrace;
  EXPECT_EQ(reported[0]["event"], "level_started");
  EXPECT_EQ(reported[0]["level"], 1);
  EXPECT_EQ(reported[1]["event"], "stage_started");
  EXPECT_EQ(reported[1]["param1"], 1);
}

// The content check's limits hold for the stage a run builds: a track without a finish is refused
// with the check's line and the run ends with an error instead of going on without a race.
TEST_F(HeadlessRun, AStageTheRaceCannotRunIsRefusedWithTheChecksLine) {
  fs::copy(fs::path(THRUSTERCUP_ASSETS), dir_ / "assets", fs::copy_options::recursive);
  const fs::path track = dir_ / "assets" / "Levels" / "World1" / "World1_Level1.json";
  std::string text = tests::ReadFile(track);
  ASSERT_NE(text.find("\"tag\": \"Finish\""), std::string::npos);
  text.replace(text.find("\"tag\": \"Finish\""), 15, "\"tag\": \"Fenced\"");
  std::ofstream(track) << text;
  const RunResult run =
      Launch("--assets " + (dir_ / "assets").string() + " --autopilot --frames 900 --seed 5");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(
      run.log.find("the stage is refused: template Levels/World1/World1_Level1: no active object tagged "
                   "\"Finish\""),
      std::string::npos)
      << run.log;
  EXPECT_EQ(Events(run, "stage_refused").size(), 1u);
  EXPECT_TRUE(Events(run, "race_started").empty());
}

TEST_F(HeadlessRun, ASavedLevelTwoStartsOnItsFirstTrackWithNewBots) {
  // SetUp makes only the test's folder, so the data folder must be made here before the settings
  // can be written into it.
  fs::create_directories(dir_ / "data");
  std::ofstream(dir_ / "data" / "settings.json") << R"({"level": 2})";
  const RunResult run = Launch("--frames 300 --seed 5");
  const auto built = Events(run, "stage_built");
  ASSERT_EQ(built.size(), 1u) << run.rawTrace;
  EXPECT_EQ(built[0]["level"], 2);
  // Level 0 opens on World1_Level1, so this other track shows that the saved level was read.
  EXPECT_EQ(built[0]["track"], "Levels/World1/World1_Level9");
}

TEST_F(HeadlessRun, DrivesRecordedInARunAreStoredInTheTracksTemplate) {
  // A copy of the content, so the stored paths land in a file of this test's own.
  fs::copy(fs::path(THRUSTERCUP_ASSETS), dir_ / "assets", fs::copy_options::recursive);
  const std::string assets = "--assets " + (dir_ / "assets").string() + " ";
  // Three drives: the content check wants at least three per track.
  std::ofstream(dir_ / "paths.json")
      << R"({"paths": [{"path": [[0, 0, 5], [1, 0, 40], [0, 0, 90]], "level": 0},
    {"path": [[0, 0, 5], [-1, 0, 40], [0, 0, 90]], "level": 0}, {"path": [[0, 0, 5], [0, 0, 90]], "level": 0}]})";
  ASSERT_EQ(Command(assets + "--store-paths " + (dir_ / "paths.json").string() +
                    " --track Levels/World1/World1_Level3 --replace-paths"),
            0);
  std::ifstream in(dir_ / "assets" / "Levels" / "World1" / "World1_Level3.json");
  const nlohmann::json track = nlohmann::json::parse(in);
  nlohmann::json stored;
  for (const auto& component : track["objects"][0]["components"])
    if (component.contains("LevelPaths")) stored = component["LevelPaths"]["levelPaths"];
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0]["path"][1], nlohmann::json::parse("[1, 0, 40]"));
  EXPECT_EQ(stored[1]["path"][1], nlohmann::json::parse("[-1, 0, 40]"));
  EXPECT_EQ(Command(assets + "--check-content"), 0);
}

// The demos are built in code; each dumps to the content format and reads back to the same dump.
TEST_F(HeadlessRun, EveryCodeBuiltDemoDumpsToContentThatReadsBackIdentically) {
  fs::copy(fs::path(THRUSTERCUP_ASSETS), dir_ / "assets", fs::copy_options::recursive);
  const auto dump = [this](const std::string& arguments) {
    return tests::Launch({.arguments = tests::Words(arguments), .folder = dir_.path(), .headless = false});
  };
  for (const std::string scene : {"RenderDemo", "PhysicsDemo", "SpriteGallery", "PromoDemo", "AdsDemo"}) {
    const tests::GameRun first = dump("--dump-scene " + scene);
    ASSERT_EQ(first.exitCode, 0) << scene;
    std::ofstream(dir_ / "assets" / "scenes" / (scene + "Copy.json")) << first.output;
    const tests::GameRun second =
        dump("--assets " + (dir_ / "assets").string() + " --dump-scene " + scene + "Copy");
    ASSERT_EQ(second.exitCode, 0) << scene;
    EXPECT_GT(first.output.size(), 100u) << scene;
    EXPECT_EQ(first.output, second.output) << scene;
  }
}

// The desktop keys on the real interface: Space starts play like a tap, Escape in the race pauses
// (game time stands still, the game state stays Playing) and Escape again resumes; a script taps
// the pause button by name; Escape in the main menu quits.
TEST_F(HeadlessRun, SpaceStartsEscapePausesAndResumesAndEscapeInTheMenuQuits) {
  const fs::path script = dir_ / "keys.jsonl";
  std::ofstream(script) << R"({"frame":330,"key":"Space","action":"down"}
{"frame":332,"key":"Space","action":"up"}
{"frame":700,"key":"Escape","action":"down"}
{"frame":702,"key":"Escape","action":"up"}
{"frame":800,"key":"Escape","action":"down"}
{"frame":802,"key":"Escape","action":"up"}
{"frame":860,"tap":"PauseButton"}
)";
  const RunResult run =
      Launch("--frames 900 --seed 4 --state-hash-every 20 --input-script " + script.string());
  ASSERT_EQ(run.exitCode, 0);
  for (const auto& state : Events(run, "state")) EXPECT_NE(state["state"], "Paused") << state;
  std::vector<int> pauses;
  for (const auto& menu : Events(run, "menu"))
    if (menu["name"] == "pause")
      pauses.push_back(menu["frame"].get<int>() * (menu["shown"].get<bool>() ? 1 : -1));
  EXPECT_EQ(pauses, (std::vector<int>{700, -800, 861})) << run.rawTrace;
  ASSERT_FALSE(Events(run, "race_started").empty());
  EXPECT_LT(Events(run, "race_started")[0]["frame"].get<int>(), 700);
  // While paused the bodies stand still and game time does not move.
  std::vector<nlohmann::json> held;
  for (const auto& hash : Events(run, "state_hash"))
    if (hash["frame"] > 700 && hash["frame"] < 800) held.push_back(hash);
  ASSERT_GE(held.size(), 3u);
  for (const auto& hash : held) {
    EXPECT_EQ(hash["hash"], held[0]["hash"]);
    EXPECT_EQ(hash["t"], held[0]["t"]);
  }

  std::ofstream(script) << R"({"frame":330,"key":"Escape","action":"down"})"
                        << "\n";
  const RunResult quit = Launch("--frames 900 --input-script " + script.string(), "quit.jsonl");
  ASSERT_EQ(quit.exitCode, 0);
  const auto end = Events(quit, "run_end");
  ASSERT_EQ(end.size(), 1u);
  EXPECT_TRUE(end[0]["quit"].get<bool>());
  EXPECT_LE(end[0]["frames"].get<int>(), 332);
}

// "Main" without the loading scene has no roster and so no bots: the player races alone, and the
// stage is built once, not again every time a lone racer was beaten before its race.
TEST_F(HeadlessRun, AStageWithoutBotsIsBuiltOnceAndRacedAlone) {
  const RunResult run = Launch("--scene Main --frames 600 --seed 3 --autopilot");
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(Events(run, "stage_built").size(), 1u) << run.rawTrace;
  EXPECT_TRUE(Events(run, "player_beaten").empty());
  EXPECT_EQ(Events(run, "race_started").size(), 1u);
}

// The key printed "Enter" and the name "Return" both start play in an input script, as in a window.
TEST_F(HeadlessRun, EnterAndReturnStartPlayLikeSpace) {
  for (const std::string name : {"Enter", "Return", "enter"}) {
    const fs::path script = dir_ / (name + ".jsonl");
    std::ofstream(script) << R"({"frame":330,"key":")" << name << R"(","action":"down"})"
                          << "\n"
                          << R"({"frame":332,"key":")" << name << R"(","action":"up"})"
                          << "\n";
    const RunResult run =
        Launch("--frames 400 --seed 4 --input-script " + script.string(), name + "-trace.jsonl");
    ASSERT_EQ(run.exitCode, 0) << name;
    bool playing = false;
    for (const auto& state : Events(run, "state"))
      playing = playing || (state["state"] == "Playing" && state["frame"] >= 330);
    EXPECT_TRUE(playing) << name << " did not start play";
  }
}
