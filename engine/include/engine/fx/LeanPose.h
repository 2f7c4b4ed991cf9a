// A procedural pose: rolls its object into a lean from the "Leaning" parameter and shakes it while
// "Speeding", through the pose hook of the Animator on this object or above it.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fresh.h"
#include "engine/core/Object.h"

namespace engine {

class Animator;

/// Put it on the object to pose (the rider's body, the rocket's hull) below the Animator. The pose
/// is applied on top of the object's local pose at the moment it was first enabled.
class LeanPose final : public Behaviour<LeanPose> {
 public:
  void Describe(Fields& f) override;
  LeanPose() = default;
  LeanPose(const LeanPose& other) = default;  // a copy binds to the copy's animator when enabled

  std::string leanParameter = "Leaning";    ///< in [-1, 1]: -1 full lean left, +1 full lean right
  std::string speedParameter = "Speeding";  ///< in [0, 1]: 0 calm, 1 full shake
  float maxLeanAngle = 25.0f;               ///< degrees of roll about the forward axis at a lean of ±1
  float leanResponse = 8.0f;                ///< per second: how fast the lean follows the parameter
  float shakeDistance = 0.03f;              ///< world units of jitter at full speed
  float shakeAngle = 1.5f;                  ///< degrees of jitter at full speed
  float shakeFrequency = 14.0f;             ///< Hz, roughly

  /// The lean now, degrees (positive rolls right).
  float currentLean() const { return live_.lean; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Pose(Animator& animator, float deltaTime);

  // The binding to the animator and the pose in progress; a copy starts with none of it.
  struct Live {
    Ref<Animator> animator;
    int hookId = 0;
    bool hasRest = false;
    glm::vec3 restPosition{0};
    glm::quat restRotation{1, 0, 0, 0};
    float lean = 0;
    float phase = 0;
  };
  Fresh<Live> live_;
};

}  // namespace engine
