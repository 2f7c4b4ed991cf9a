// On the root of every racer: turns it. The player's racer by the joystick's steering input
// within fixed yaw limits, banking the rocket; a bot toward the points of one recorded path.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fresh.h"

namespace game {

class FloatingJoystick;

/// Angles are degrees. Steering runs every physics step, by fixed steps per step (not scaled by the
/// step's duration); the development keys every frame. Disabled on the template: the race start
/// enables it, so its set-up (and a bot's first path) happens then.
class PlayerControls final : public engine::Behaviour<PlayerControls> {
 public:
  float sideMoveMultiplier = 0;  ///< degrees of yaw per physics step per unit of input
  float maxRotationAngle = 0;    ///< yaw limit either side of straight ahead; must be positive
  float playerMaxZRotation = 0;  ///< bank limit of the rocket either side
  engine::Ref<engine::GameObject> rocket;
  engine::Ref<engine::GameObject> playerBody;
  bool isBot = false;
  std::vector<glm::vec3> defaultPath;
  engine::Ref<FloatingJoystick> joystick;
  float rotationSmoothVelocity = 0;
  float botSideMovementSpeed = 0;  ///< a bot's turn rate (factor of the per-step slerp)
  /// Seconds the rocket's bank takes to follow the steering (critically damped).
  float bankSmoothTime = 0.2f;
  /// The bank is this many times the yaw change, the other way.
  float bankPerYaw = -5;
  /// Per second: how fast the animators' speed ratio follows the racer's.
  float speedingResponse = 1.5f;
  /// Where the development keys F and G put racers, from the finish.
  glm::vec3 finishApproach{0, 0, -2};

  void Describe(engine::Fields& f) override;
  void Start() override;
  /// The development keys F (the player to the finish) and G (every bot to the finish).
  void Update() override;
  /// The speed ratio for the animators; the player's steering or a bot's path following.
  void FixedUpdate() override;

  /// A bot draws a path and starts it from its first point; the player's racer does nothing.
  void ResetParams();
  void OnRespawn();
  /// One of the placed track's recorded paths at random (the racer's own when the track has
  /// none), or defaultPath when there is none at all.
  std::vector<glm::vec3> GetBotPath() const;
  /// One physics step of a bot: stand facing the start spot, or advance along the path and turn
  /// toward its current point. A path of fewer than two points is not followed: the bot holds its
  /// heading.
  void UpdateBotRotation();
  /// Folds an angle in [0, 360) into (-180, 180].
  static float GetNotAbsoluteRotation(float rotation);

  // Read by tests, the autopilot and the trace.
  const std::vector<glm::vec3>& botPath() const { return live_.botPath; }
  int currentPointIndex() const { return live_.currentPointIndex; }
  glm::vec3 currentPoint() const { return live_.currentPoint; }
  float newRotationY() const { return live_.newRotationY; }
  float newRotationZ() const { return live_.newRotationZ; }
  float speedingOld() const { return live_.speedingOld; }

 private:
  void SteerPlayer(float h);

  // The run of one racer; a copy of the template starts without it.
  struct Live {
    float newRotationY = 0;
    float newRotationZ = 0;
    float playerMaxLeftRotation = 0;
    float playerMaxRightRotation = 0;
    std::vector<glm::vec3> botPath;
    glm::vec3 currentPoint{0};
    int currentPointIndex = 0;
    float speedingOld = 1;
  };
  engine::Fresh<Live> live_;
};

}  // namespace game
