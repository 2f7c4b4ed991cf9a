// The game's limits on its content, each broken in a copy of the shipped files: --check-content
// names the file and what is wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "GameContent.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "support/TempFolder.h"

namespace game::testing {
namespace {

namespace fs = std::filesystem;
using engine::Json;

// One case: a file to damage, the damage, and the text the check must then report. The strings are
// bare pointers, so they need to outlive the test run, as string literals do.
struct Breakage {
  // Becomes the last part of the test's name, so it has to be letters, digits or underscores and
  // unique within its instantiation.
  const char* name;
  const char* file;                    // relative to the content folder
  std::function<void(Json&)> breakIt;  // nullptr: delete the file
  // Matched as a substring of the reported problems, so it can be the telling part of a line and
  // need not be the whole of it.
  const char* problem;
};

// Returns a reference into the parsed document, so an edit through it lands in what gets written
// back. The first component with that key wins. A missing one throws, so a case whose target has
// left the shipped file fails there instead of editing nothing.
Json& Component(Json& object, const std::string& type) {
  for (Json& component : object["components"])
    if (component.contains(type)) return component[type];
  throw std::runtime_error("no " + type);
}

// Searches direct children only, not grandchildren. A child without a name reads as "" and is
// passed over.
Json& Child(Json& object, const std::string& name) {
  for (Json& child : object["children"])
    if (child.value("name", "") == name) return child;
  throw std::runtime_error("no child " + name);
}

// The same search over a scene's top-level objects. The template cases need no search at that
// level and take objects[0].
Json& SceneObject(Json& scene, const std::string& name) {
  for (Json& object : scene["objects"])
    if (object.value("name", "") == name) return object;
  throw std::runtime_error("no object " + name);
}

// Gives each case its own copy of the shipped content, so a case can damage or delete files
// without touching the sources or the next case.
class BrokenGameContent : public ::testing::TestWithParam<Breakage> {
 protected:
  // The copy has to be complete before the content root points at it. root_ is a member, so its
  // folder is ready before this body runs.
  BrokenGameContent() {
    fs::copy(THRUSTERCUP_ASSETS, root_.path(), fs::copy_options::recursive);
    engine::content::SetRoot(root_.path().string());
    RegisterGameContent();
  }
  // The root is set outside the fixture and would outlast it, still naming this case's folder.
  // This body runs before root_ is destroyed, so the root is changed while the folder's object is
  // still alive.
  ~BrokenGameContent() override { engine::content::SetRoot(""); }
  tests::TempFolder root_{"game-checks"};
};

// Damages the file first and only then builds the engine and runs the checks, so both see the
// broken copy. Other problems may be reported alongside; the case asks only that the expected text
// is among them.
TEST_P(BrokenGameContent, IsReportedWithTheFileAndTheLimit) {
  const Breakage& breakage = GetParam();
  const fs::path file = root_ / breakage.file;
  // An entry made with nullptr holds an empty function, which tests false and leads to the
  // deletion below.
  if (breakage.breakIt) {
    Json json = engine::content::ParseFile(file.string());
    breakage.breakIt(json);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the checks read the file.
    std::ofstream(file) << engine::content::Format(json);
  } else {
    // Removing a path that does not exist is no error here, so a mistyped file name shows up only
    // when the expected text is not found.
    fs::remove(file);
  }
  engine::Engine engine;
  const std::vector<std::string> problems = engine::content::CheckAll();
  std::string all;
  for (const std::string& problem : problems) all += problem + "\n";
  EXPECT_NE(all.find(breakage.problem), std::string::npos) << all;
}

// GoogleTest finds this by argument lookup, so it must stay in the namespace of Breakage. Without
// it a failing parameter is printed as raw bytes.
void PrintTo(const Breakage& b, std::ostream* out) { *out << b.name; }

// A template that tracks place (a grinder, its wall, the confetti) is named by its own line, not
// again for every track that places it unchanged; a track that sets the broken field itself is fine.
using BrokenSharedTemplate = BrokenGameContent;

// The alias gives this test a suite name of its own, so it runs with the "Placed" cases only.
// breakIt is called unchecked: an entry with nullptr would throw here.
TEST_P(BrokenSharedTemplate, IsNamedInOneLine) {
  const Breakage& breakage = GetParam();
  Json json = engine::content::ParseFile((root_ / breakage.file).string());
  breakage.breakIt(json);
  std::ofstream(root_ / breakage.file) << engine::content::Format(json);
  engine::Engine engine;
  const std::vector<std::string> problems = engine::content::CheckAll();
  std::string all;
  for (const std::string& problem : problems) all += problem + "\n";
  // Counts problem lines, not occurrences: a line that holds the text twice still counts once.
  const auto lines = std::count_if(problems.begin(), problems.end(), [&](const std::string& problem) {
    return problem.find(breakage.problem) != std::string::npos;
  });
  // Zero means the fault went unnoticed; two or more means it was repeated, for instance under a
  // track that places the template.
  EXPECT_EQ(lines, 1) << all;
}

// The expected texts leave out the "template ..." prefix, so a repeat reported under another
// file's name would match too and raise the count.
INSTANTIATE_TEST_SUITE_P(
    Placed, BrokenSharedTemplate,
    ::testing::Values(Breakage{"GrinderWithoutSpawnPoint", "Hazards/Grinder.json",
                               [](Json& j) { Component(j["objects"][0], "Grinder").erase("spawnPoint"); },
                               "Grinder.spawnPoint: is not set"},
                      Breakage{"GrinderWallThatNeverMoves", "Hazards/GrinderWall.json",
                               [](Json& j) { Component(j["objects"][0], "GrinderWall")["speed"] = 0; },
                               "has GrinderWall.speed 0"},
                      Breakage{"ConfettiShortOfThreePairs", "Props/FinishConfetti.json",
                               [](Json& j) {
                                 // Index 5 is the sixth item, so five remain, one short of three
                                 // pairs.
                                 Component(j["objects"][0], "FinishConfetti")["particle_objects"].erase(5);
                               },
                               "has 5 items; its three pairs need 6"}),
    [](const auto& param) { return std::string(param.param.name); });

// The file named in the expected text is not always the damaged one: a deleted track is reported
// by the catalogue that lists it, and a motionless wall by the grinder that releases it.
INSTANTIATE_TEST_SUITE_P(
    Limits, BrokenGameContent,
    ::testing::Values(
        Breakage{"ColourNamesShortOfTheSlots", "scenes/Main.json",
                 [](Json& j) {
                   // Drops the fifth name, leaving four where five are needed.
                   Component(SceneObject(j, "LevelGenerator"), "LevelGenerator")["botColorNames"].erase(4);
                 },
                 "scene Main: LevelGenerator.botColors and botColorNames need 5 entries"},
        Breakage{"NoFinish", "Levels/World1/World1_Level3.json",
                 [](Json& j) { Child(j["objects"][0], "Finish").erase("tag"); },
                 "template Levels/World1/World1_Level3: no active object tagged \"Finish\""},
        Breakage{"TooFewFinishSpots", "Levels/World1/World1_Level5.json",
                 [](Json& j) {
                   Json& spots = Component(Child(j["objects"][0], "Finish"), "FinishGates")["finishSpots"];
                   // Keeps the first four spots, two short of the six racers.
                   spots.erase(spots.begin() + 4, spots.end());
                 },
                 "template Levels/World1/World1_Level5: FinishGates has 4 finish spots for 6 racers"},
        Breakage{"NoBotPaths", "Levels/World1/World1_Level7.json",
                 [](Json& j) { Component(j["objects"][0], "LevelPaths")["levelPaths"] = Json::array(); },
                 "template Levels/World1/World1_Level7: a track needs at least 3 recorded bot paths "
                 "(LevelPaths has 0)"},
        Breakage{"TooFewBotPaths", "Levels/World1/World1_Level8.json",
                 [](Json& j) {
                   // Trims from the end down to two paths, one below the minimum of 3, where the
                   // case above covers none at all.
                   Json& paths = Component(j["objects"][0], "LevelPaths")["levelPaths"];
                   while (paths.size() > 2) paths.erase(paths.size() - 1);
                 },
                 "template Levels/World1/World1_Level8: a track needs at least 3 recorded bot paths "
                 "(LevelPaths has 2)"},
        Breakage{"TooFewBotSpawnPoints", "Levels/World1/World1_Level2.json",
                 [](Json& j) { Component(j["objects"][0], "Level")["botSpawnPoints"].erase(4); },
                 "template Levels/World1/World1_Level2: Level has 4 bot spawn points; a stage seats 5 bots"},
        Breakage{"PlayerOnABotsSpot", "Levels/World1/World1_Level4.json",
                 [](Json& j) {
                   Json& level = Component(j["objects"][0], "Level");
                   // Copies the third bot's spot and leaves the list of bots at full length, so
                   // the overlap is broken and the count is not.
                   level["playerSpawnPoint"] = level["botSpawnPoints"][2];
                 },
                 "template Levels/World1/World1_Level4: Level.playerSpawnPoint is a spot another racer "
                 "already starts on"},
        Breakage{"FinishInactive", "Levels/World1/World1_Level6.json",
                 [](Json& j) { Child(j["objects"][0], "Finish")["active"] = false; },
                 "template Levels/World1/World1_Level6: no active object tagged \"Finish\""},
        Breakage{
            "MissingPlacedTemplate", "Levels/World1/World1_Level9.json",
            [](Json& j) {
              // The braces hold one key and value, so this appends an object that places a
              // template by path.
              j["objects"][0]["children"].push_back({{"template", "Props/NoSuchProp"}});
            },
            "World1_Level9.json: Track: placing \"Props/NoSuchProp\": no template at \"Props/NoSuchProp\""},
        Breakage{"RacerWithoutBodyMover", "Racers/Racer.json",
                 [](Json& j) {
                   // Component() reaches only the value under the key, so removing the whole entry
                   // means going through the array itself.
                   Json& components = j["objects"][0]["components"];
                   for (size_t i = 0; i < components.size(); ++i)
                     if (components[i].contains("BodyMover")) components.erase(i);
                 },
                 "the racer template needs a BodyMover"},
        Breakage{"RacerSteersBeforeTheStart", "Racers/Racer.json",
                 [](Json& j) { Component(j["objects"][0], "PlayerControls").erase("enabled"); },
                 "its PlayerControls disabled until the race starts"},
        Breakage{"MissingTrack", "Levels/World1/World1_Level14.json", nullptr,
                 "Levels/TrackCatalogue.json: TrackCatalogue: TrackCatalogue.tracks: no template at "
                 "\"Levels/World1/World1_Level14\""},
        Breakage{"NoCatalogue", "Levels/TrackCatalogue.json", nullptr,
                 "scene Main: no track catalogue at \"Levels/TrackCatalogue\""},
        Breakage{"ACatalogueLevelOfThreeStages", "Levels/TrackCatalogue.json",
                 [](Json& j) {
                   // Takes the first track from the third level, leaving 3 for 4 stages; the
                   // message uses the same zero-based index, 2.
                   Component(j["objects"][0], "TrackCatalogue")["fixedLevels"][2]["tracks"].erase(0);
                 },
                 "template Levels/TrackCatalogue: TrackCatalogue.fixedLevels[2]: has 3 tracks for 4 stages"},
        // A grinder that could not wait between walls would release one every frame.
        Breakage{"GrinderWithoutInterval", "Hazards/Grinder.json",
                 [](Json& j) { Component(j["objects"][0], "Grinder")["interval"] = 0; },
                 "template Hazards/Grinder: Grinder: Grinder.interval: must be above 0 seconds (it is 0)"},
        Breakage{"GrinderWithNegativeInterval", "Hazards/Grinder.json",
                 [](Json& j) { Component(j["objects"][0], "Grinder")["interval"] = -1.5; },
                 "template Hazards/Grinder: Grinder: Grinder.interval: must be above 0 seconds (it is -1.5)"},
        Breakage{"GrinderWithoutWallTemplate", "Hazards/Grinder.json",
                 [](Json& j) { Component(j["objects"][0], "Grinder").erase("wall"); },
                 "template Hazards/Grinder: Grinder: Grinder.wall: names no wall template"},
        Breakage{"GrinderWallThatNeverMoves", "Hazards/GrinderWall.json",
                 [](Json& j) { Component(j["objects"][0], "GrinderWall")["speed"] = 0; },
                 "template Hazards/Grinder: Grinder: Grinder.wall: the template \"Hazards/GrinderWall\" has "
                 "GrinderWall.speed 0"},
        Breakage{"ConfettiShortOfThreePairs", "Props/FinishConfetti.json",
                 [](Json& j) { Component(j["objects"][0], "FinishConfetti")["particle_objects"].erase(5); },
                 "template Props/FinishConfetti: FinishConfetti: FinishConfetti.particle_objects: has 5 "
                 "items; its "
                 "three pairs need 6"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace game::testing
