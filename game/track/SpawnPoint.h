// A start spot on a track: visible while authoring, hidden once the stage runs.
#pragma once

#include "engine/core/Component.h"

namespace game {

class SpawnPoint final : public engine::Behaviour<SpawnPoint> {
 public:
  bool taken = false;  ///< nothing reads or writes it

  void Describe(engine::Fields& f) override;
  /// Hides the marker's own mesh renderer.
  void Start() override;
};

}  // namespace game
