// On the root of every racer: its speed and the forward push, boosts and jumps, the fall-out test,
// crashes with a ragdoll, the respawn, and the finish with its parking spot.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioClip;
class Collider;
struct Collision;
}  // namespace engine

namespace game {

class Booster;
class Jumper;

/// Speeds are world units per second, angles degrees. The speed rules are steps per rendered frame
/// (not scaled by the frame's duration); the push runs every physics step.
class BodyMover final : public engine::Behaviour<BodyMover> {
 public:
  // Tuning, set on the racer template (one template serves the player and the bots).
  float defaultSpeed = 0;          ///< cruise speed; must be positive
  float maxSpeed = 0;              ///< ceiling of boosts and collectables
  float speedRestoreStrength = 0;  ///< step towards defaultSpeed per frame
  /// The racer's own start spot, set by the level generator; never changed afterwards.
  engine::Ref<engine::GameObject> spawnPoint;
  engine::Ref<engine::GameObject> rocket;      ///< the rocket model, a child
  engine::Ref<engine::GameObject> playerBody;  ///< the rider figure, a child
  float impactForce = 2;                       ///< cap and multiplier of the ragdoll's launch
  engine::Ref<engine::GameObject> extremeSpeedParticle;  ///< restarted on boosts and jumps
  float respawnTime = 0;                       ///< seconds between a crash and the respawn
  engine::TemplateRef hitWallEffect;           ///< placed where the racer crashed
  engine::TemplateRef playerRagdoll;           ///< thrown up on a crash
  engine::Ref<engine::GameObject> rocketEffectMoving;  ///< exhaust while moving
  engine::Ref<engine::GameObject> rocketEffectIdle;    ///< exhaust while standing
  std::shared_ptr<engine::AudioClip> hitWallSound;
  std::shared_ptr<engine::AudioClip> jumpSound;

  // State other components read and write.
  float speed = 0;       ///< current speed; defaultSpeed from the first frame
  bool moving = false;   ///< pushed forward; set by the race controller at the race start
  bool finished = false; ///< crossed the finish, or the player was declared beaten

  void Describe(engine::Fields& f) override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  /// The gain rule: adds below maxSpeed, then clamps to maxSpeed.
  void AddSpeed(float speedToAdd);
  void BoostSpeedInstantly(const Booster& booster);
  engine::RoutineHandle RestorePreviousSpeed(float waitTime);
  void PlayExtremeSpeedParticle();
  void Jump(const Jumper& jumper);
  /// Clears the motion state after a respawn.
  void ResetParams();
  void Stop();
  void CancelDoMove();
  void CancelTimer();

  void HitWall();
  void Die(float velocitySpeed);
  engine::RoutineHandle RespawnTimer(float waitTime);
  void Respawn();
  void DisablePlayerBody();
  /// Finishes through `finish` (the object tagged "Finish"), or with none when the player is
  /// declared beaten.
  void SetFinished(engine::GameObject* finish);
  /// The player's loss test: every bot finished and the player short of three quarters of the way.
  bool ShowYouLost() const;

  // Read by tests and the trace.
  bool isDead() const { return isDead_; }
  bool boosting() const { return boosting_; }
  bool resetSpeed() const { return resetSpeed_; }
  bool jumping() const { return jumping_; }
  bool respawning() const { return respawning_; }
  float rampForceDown() const { return rampForceDown_; }
  const std::string& audioGroup() const { return audioGroup_; }
  engine::GameObject* ragdollClone() const { return ragdollClone_.Get(); }

 private:
  void CompleteRespawn();
  bool IsBot() const;

  bool jumping_ = false;
  bool respawning_ = false;
  bool resetSpeed_ = false;
  engine::RoutineHandle timerRoutine_;
  engine::Ref<engine::GameObject> ragdollClone_;
  bool boosting_ = false;
  bool isDead_ = false;
  float permanentBoostStrength_ = 0.01f;
  std::string audioGroup_;
  int respawnPointOffsetY_ = 3;
  int respawnPointOffsetX_ = 6;
  float rampForceDown_ = 0;
};

}  // namespace game
