// The scene change's fade: covers the screen, has the scene loaded, uncovers it, then goes.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fresh.h"

namespace game {

/// Made by Var::ChangeScene on a new object named "Fader". Runs one fade step each time the engine
/// draws its overlay (once a frame), on scaled time, so the fade stands still at a time scale of 0.
class Fader final : public engine::Behaviour<Fader> {
 public:
  bool start = false;      ///< the fade runs only while true
  float fadeDamp = 0;      ///< speed factor of the fade
  std::string fadeScene;   ///< the scene to load
  float alpha = 0;         ///< current opacity of the overlay
  glm::vec4 fadeColor{0};  ///< the overlay colour
  bool isFadeIn = false;   ///< false while covering, true once the new scene has loaded

  void Describe(engine::Fields& f) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnOverlay() override;

 private:
  // The run of one instance; a copy starts without it.
  struct Live {
    int loadedListener = 0;
    bool loadRequested = false;
  };
  engine::Fresh<Live> live_;
};

}  // namespace game
