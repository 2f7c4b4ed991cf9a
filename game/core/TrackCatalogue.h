// Which four tracks make up a level: fixed lists for the first three levels, random draws from a
// pool per stage for every other level.
#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class TrackCatalogue {
 public:
  static constexpr int kStages = 4;
  /// "Levels/World1/World1_Level" + n.
  static std::string TrackPath(int number);
  /// The resource paths of the level's tracks, stage 0 first. Levels 0 to 2 have fixed lists; any
  /// other number (3 and above, or negative) draws one track per stage pool from the shared random
  /// numbers, stage 0 first, afresh on every call.
  static std::vector<std::string> LevelTrackPaths(int level);
  /// The templates at those paths, stage 0 first; an entry is null for a path that holds none.
  static std::vector<engine::GameObject*> LevelTracks(int level);
  /// The pool of one stage of a composed level, in order.
  static const std::vector<int>& Pool(int stage);
};

}  // namespace game
