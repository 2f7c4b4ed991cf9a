// Recorded bot paths: stored on every track, recorded by the player's racer while recording is on,
// and collected on the roster's object across reloads.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fresh.h"

namespace game {

class LevelPaths final : public engine::Behaviour<LevelPaths> {
 public:
  /// One recorded drive: world positions in the order driven.
  struct LevelPathList {
    std::vector<glm::vec3> path;
    int level = 0;  ///< written as 0 by the recorder; the lookup ignores it
    void Describe(engine::Fields& f);
  };

  /// Forward distance (world z) the recording racer covers beyond the last point before the next.
  float step = 0;
  /// Recording is on (development runs: keys A freeze the game, W store the drive).
  bool record = false;
  std::vector<LevelPathList> levelPaths;

  void Describe(engine::Fields& f) override;
  void Start() override;
  void Update() override;

  /// The points recorded so far by this racer.
  const std::vector<glm::vec3>& positionList() const { return live_.positionList; }

 private:
  // The run of one instance; a copy starts without it.
  struct Live {
    std::vector<glm::vec3> positionList;
    glm::vec3 previousPosition{0};
  };
  engine::Fresh<Live> live_;
};

}  // namespace game
