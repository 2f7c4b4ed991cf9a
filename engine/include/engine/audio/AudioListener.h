// Marks the object whose position and facing sounds are heard from (the game puts it on the camera).
#pragma once

#include "engine/core/Component.h"

namespace engine {

/// The most recently enabled listener that is still enabled is the one in use; with none, sounds
/// are heard from the world origin facing +z.
class AudioListener : public Behaviour<AudioListener> {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
