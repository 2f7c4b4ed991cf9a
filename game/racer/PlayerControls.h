// On the root of every racer: turns it. The player's racer by the joystick's steering input
// within fixed yaw limits, banking the rocket; a bot toward the points of one recorded path.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

class FloatingJoystick;

class PlayerControls final : public engine::Behaviour<PlayerControls> {
 public:
  float sideMoveMultiplier = 0;   ///< degrees of yaw per physics step per unit of input
  float maxRotationAngle = 0;     ///< yaw limit either side of straight ahead; must be positive
  float playerMaxZRotation = 0;   ///< bank limit of the rocket either side
  engine::Ref<engine::GameObject> rocket;
  engine::Ref<engine::GameObject> playerBody;
  bool isBot = false;
  std::vector<glm::vec3> defaultPath;
  engine::Ref<FloatingJoystick> joystick;
  float rotationSmoothVelocity = 0;
  float botSideMovementSpeed = 0;  ///< a bot's turn rate (factor of the per-step slerp)

  void Describe(engine::Fields& f) override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  void ResetParams();
  void OnRespawn();
  std::vector<glm::vec3> GetBotPath() const;
  void UpdateBotRotation();
  /// Folds an angle in [0, 360) into (-180, 180].
  static float GetNotAbsoluteRotation(float rotation);

  // Read by tests, the autopilot and the trace.
  const std::vector<glm::vec3>& botPath() const { return botPath_; }
  int currentPointIndex() const { return currentPointIndex_; }
  float newRotationY() const { return newRotationY_; }

 private:
  void SteerPlayer(float h);
  float newRotationY_ = 0;
  float newRotationZ_ = 0;
  float playerMaxLeftRotation_ = 0;
  float playerMaxRightRotation_ = 0;
  std::vector<glm::vec3> botPath_;
  glm::vec3 currentPoint_{0};
  int currentPointIndex_ = 0;
  float speedingOld_ = 1;
};

}  // namespace game
