// On every track template: where the racers start.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace game {

class Level final : public engine::Behaviour<Level> {
 public:
  /// One spawn point per bot slot; slot k is entry k.
  std::vector<engine::Ref<engine::GameObject>> botSpawnPoints;
  /// The player's spawn point (the racer is placed 3 units behind it).
  engine::Ref<engine::GameObject> playerSpawnPoint;

  void Describe(engine::Fields& f) override;
};

}  // namespace game
