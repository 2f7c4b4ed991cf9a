#include "core/TrackCatalogue.h"

#include "engine/core/Engine.h"
#include "engine/platform/Random.h"

namespace game {

namespace {

// Track numbers by level and stage for the first three levels.
constexpr int kFixed[3][TrackCatalogue::kStages] = {{1, 2, 3, 4}, {7, 10, 11, 8}, {9, 6, 12, 5}};

const std::vector<int> kPools[TrackCatalogue::kStages] = {{7, 9, 10}, {11, 6}, {9, 8}, {5, 12, 13, 14}};

}  // namespace

std::string TrackCatalogue::TrackPath(int number) { return "Levels/World1/World1_Level" + std::to_string(number); }

const std::vector<int>& TrackCatalogue::Pool(int stage) { return kPools[stage]; }

std::vector<std::string> TrackCatalogue::LevelTrackPaths(int level) {
  std::vector<std::string> paths;
  if (level >= 0 && level <= 2) {
    for (int number : kFixed[level]) paths.push_back(TrackPath(number));
    return paths;
  }
  // One independent draw per stage pool, stage 0 first.
  for (const std::vector<int>& pool : kPools) paths.push_back(TrackPath(pool[size_t(engine::Random::Range(0, int(pool.size())))]));
  return paths;
}

std::vector<engine::GameObject*> TrackCatalogue::LevelTracks(int level) {
  std::vector<engine::GameObject*> tracks;
  for (const std::string& path : LevelTrackPaths(level)) tracks.push_back(engine::LoadTemplate(path));
  return tracks;
}

}  // namespace game
