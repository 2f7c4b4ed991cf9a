// The tournament roster: the stage being played and the bots of the running tournament, kept in
// memory across every reload of "Main" for the life of the application.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class GlobalParams final : public engine::Behaviour<GlobalParams> {
 public:
  /// One bot of the roster. Copied on read; a change is written back as a modified copy.
  struct BotParams {
    std::string botName;
    std::string botColor;  ///< a colour name of the level generator; also the key of elimination
    bool isTerminated = false;
    int botNumber = 0;  ///< spawn slot: index into the track's bot spawn points and the colour lists
  };

  /// The first instance ever created, or nullptr before the loading scene made it.
  static GlobalParams* globalParams();

  std::vector<BotParams> botList;
  /// The 0-based stage within the level. The scene object gives the value every run starts with.
  int currentStage = 3;

  void Describe(engine::Fields& f) override;
  void Awake() override;
};

}  // namespace game
