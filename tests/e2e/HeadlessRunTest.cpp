// Runs thrustercup --headless as a player or QA script would and reads what it traced.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

struct RunResult {
  int exitCode = -1;
  std::vector<nlohmann::json> trace;
  std::string rawTrace;
};

class HeadlessRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("thrustercup-e2e-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  RunResult Launch(const std::string& arguments, const std::string& traceName = "trace.jsonl") {
    const fs::path tracePath = dir_ / traceName;
    const std::string command = std::string(THRUSTERCUP_BIN) + " --headless --data-dir " + (dir_ / "data").string() +
                                " --trace " + tracePath.string() + " " + arguments + " 2>" +
                                (dir_ / "stderr.txt").string();
    RunResult run;
    run.exitCode = WEXITSTATUS(std::system(command.c_str()));
    std::ifstream in(tracePath);
    std::string line;
    while (std::getline(in, line)) {
      run.rawTrace += line + "\n";
      run.trace.push_back(nlohmann::json::parse(line));
    }
    return run;
  }

  static std::vector<nlohmann::json> Events(const RunResult& run, const std::string& name) {
    std::vector<nlohmann::json> found;
    for (const auto& line : run.trace)
      if (line["ev"] == name) found.push_back(line);
    return found;
  }

  fs::path dir_;
};

TEST_F(HeadlessRun, EveryLineCarriesFrameTimesAndEventFirst) {
  const RunResult run = Launch("--frames 120 --seed 3");
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_FALSE(run.trace.empty());
  std::istringstream lines(run.rawTrace);
  std::string line;
  while (std::getline(lines, line)) {
    const auto frame = line.find("{\"frame\":"), t = line.find(",\"t\":"), rt = line.find(",\"rt\":"),
               ev = line.find(",\"ev\":");
    EXPECT_TRUE(frame == 0 && frame < t && t < rt && rt < ev) << line;
  }
  EXPECT_FALSE(Events(run, "scene_loaded").empty());
  const auto end = Events(run, "run_end");
  ASSERT_EQ(end.size(), 1u);
  EXPECT_EQ(end[0]["frames"], 120);
}

TEST_F(HeadlessRun, SameSeedSameTrace) {
  const RunResult first = Launch("--frames 300 --seed 42", "first.jsonl");
  const RunResult second = Launch("--frames 300 --seed 42", "second.jsonl");
  ASSERT_EQ(first.exitCode, 0);
  EXPECT_EQ(first.rawTrace, second.rawTrace);
}

TEST_F(HeadlessRun, UnknownArgumentIsRefused) {
  const RunResult run = Launch("--frames 1 stray");
  EXPECT_EQ(run.exitCode, 2);
}

TEST_F(HeadlessRun, StateHashesRepeatForTheSameInputAndPartWhereTheInputDiffers) {
  // A press on the render demo's boost button at frames 40 to 42; the other run never touches it.
  const fs::path script = dir_ / "boost.jsonl";
  std::ofstream(script) << "{\"frame\":40,\"pointer\":\"down\",\"x\":270,\"y\":848}\n"
                           "{\"frame\":42,\"pointer\":\"up\",\"x\":270,\"y\":848}\n";
  const std::string common = "--scene RenderDemo --frames 120 --seed 9 --state-hash-every 30 ";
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
  ASSERT_EQ(first.size(), 4u);
  EXPECT_EQ(first[0].first, 30);
  EXPECT_EQ(second, first);
  ASSERT_EQ(untouched.size(), 4u);
  EXPECT_EQ(untouched[0], first[0]);  // before the press
  EXPECT_NE(untouched[1].second, first[1].second);

  EXPECT_TRUE(Events(Launch("--frames 60", "off.jsonl"), "state_hash").empty());
  EXPECT_EQ(Launch("--frames 1 --state-hash-every -3", "bad.jsonl").exitCode, 2);
}

}  // namespace

// The game's own start: the loading scene fades into the first stage of the saved level.
TEST_F(HeadlessRun, StartsInTheLoadingSceneAndBuildsTheFirstStageOfLevelZero) {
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
  for (int slot = 0; slot < 5; ++slot) {
    EXPECT_TRUE(racers[size_t(slot)]["bot"].get<bool>());
    EXPECT_EQ(racers[size_t(slot)]["slot"], slot);
  }
  EXPECT_FALSE(racers[5]["bot"].get<bool>());
}

TEST_F(HeadlessRun, ASavedLevelTwoStartsOnItsFirstTrackWithNewBots) {
  fs::create_directories(dir_ / "data");
  std::ofstream(dir_ / "data" / "settings.json") << R"({"level": 2})";
  const RunResult run = Launch("--frames 300 --seed 5");
  const auto built = Events(run, "stage_built");
  ASSERT_EQ(built.size(), 1u) << run.rawTrace;
  EXPECT_EQ(built[0]["level"], 2);
  EXPECT_EQ(built[0]["track"], "Levels/World1/World1_Level9");
}

TEST_F(HeadlessRun, DrivesRecordedInARunAreStoredInTheTracksTemplate) {
  // A copy of the content, so the stored paths land in a file of this test's own.
  fs::copy(fs::path(THRUSTERCUP_ASSETS), dir_ / "assets", fs::copy_options::recursive);
  const std::string assets = " --assets " + (dir_ / "assets").string();
  // Three drives: the content check wants at least three per track.
  std::ofstream(dir_ / "paths.json") << R"({"paths": [{"path": [[0, 0, 5], [1, 0, 40], [0, 0, 90]], "level": 0},
    {"path": [[0, 0, 5], [-1, 0, 40], [0, 0, 90]], "level": 0}, {"path": [[0, 0, 5], [0, 0, 90]], "level": 0}]})";
  const std::string store = std::string(THRUSTERCUP_BIN) + assets + " --store-paths " + (dir_ / "paths.json").string() +
                            " --track Levels/World1/World1_Level3 --replace-paths > " + (dir_ / "out.txt").string();
  ASSERT_EQ(WEXITSTATUS(std::system(store.c_str())), 0);
  std::ifstream in(dir_ / "assets" / "Levels" / "World1" / "World1_Level3.json");
  const nlohmann::json track = nlohmann::json::parse(in);
  nlohmann::json stored;
  for (const auto& component : track["objects"][0]["components"])
    if (component.contains("LevelPaths")) stored = component["LevelPaths"]["levelPaths"];
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0]["path"][1], nlohmann::json::parse("[1, 0, 40]"));
  EXPECT_EQ(stored[1]["path"][1], nlohmann::json::parse("[-1, 0, 40]"));
  const std::string check = std::string(THRUSTERCUP_BIN) + assets + " --check-content > /dev/null 2>&1";
  EXPECT_EQ(WEXITSTATUS(std::system(check.c_str())), 0);
}

// The demos are built in code; each dumps to the content format and reads back to the same dump.
TEST_F(HeadlessRun, EveryCodeBuiltDemoDumpsToContentThatReadsBackIdentically) {
  fs::copy(fs::path(THRUSTERCUP_ASSETS), dir_ / "assets", fs::copy_options::recursive);
  for (const std::string scene : {"RenderDemo", "PhysicsDemo", "SpriteGallery", "PromoDemo", "AdsDemo"}) {
    const fs::path first = dir_ / "assets" / "scenes" / (scene + "Copy.json");
    const std::string dump = std::string(THRUSTERCUP_BIN) + " --dump-scene " + scene + " > " + first.string() + " 2>/dev/null";
    ASSERT_EQ(WEXITSTATUS(std::system(dump.c_str())), 0) << scene;
    const fs::path second = dir_ / (scene + "Again.json");
    const std::string again = std::string(THRUSTERCUP_BIN) + " --assets " + (dir_ / "assets").string() + " --dump-scene " +
                              scene + "Copy > " + second.string() + " 2>/dev/null";
    ASSERT_EQ(WEXITSTATUS(std::system(again.c_str())), 0) << scene;
    std::ifstream a(first), b(second);
    const std::string textA((std::istreambuf_iterator<char>(a)), {}), textB((std::istreambuf_iterator<char>(b)), {});
    EXPECT_GT(textA.size(), 100u) << scene;
    EXPECT_EQ(textA, textB) << scene;
  }
}
