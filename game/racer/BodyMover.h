// On the root of every racer: its speed and the forward push, boosts and jumps, the fall-out test,
// crashes with a ragdoll, the respawn, and the finish with its parking spot.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Fresh.h"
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
  engine::Ref<engine::GameObject> rocket;                ///< the rocket model, a child
  engine::Ref<engine::GameObject> playerBody;            ///< the rider figure, a child
  float impactForce = 2;                                 ///< cap and multiplier of the ragdoll's launch
  engine::Ref<engine::GameObject> extremeSpeedParticle;  ///< restarted on boosts and jumps
  float respawnTime = 0;                                 ///< seconds between a crash and the respawn
  engine::TemplateRef hitWallEffect;                     ///< placed where the racer crashed
  engine::TemplateRef playerRagdoll;                     ///< thrown up on a crash
  engine::Ref<engine::GameObject> rocketEffectMoving;    ///< exhaust while moving
  engine::Ref<engine::GameObject> rocketEffectIdle;      ///< exhaust while standing
  std::shared_ptr<engine::AudioClip> hitWallSound;
  std::shared_ptr<engine::AudioClip> jumpSound;
  std::shared_ptr<engine::AudioClip> boostSound;     ///< on entering any booster
  std::shared_ptr<engine::AudioClip> pickupSound;    ///< PlayPickupSound, when a collectable is taken
  std::shared_ptr<engine::AudioClip> confettiSound;  ///< the finish celebration's pops, at its effect

  // The feel of a racer's moves, in world units, degrees and seconds.
  float fallOutHeight = -4.5f;  ///< below this height a racer that has not finished has fallen off
  float rampRollLimit = 10;     ///< roll of a touched object beyond which the push tilts down
  float rampTilt = 8;           ///< how far the push tilts down after touching such an object
  float jumpFlipPitch = 45;     ///< the rocket's nose-up of a jump, and back, each over jumpFlipSeconds
  float jumpFlipSeconds = 1;
  glm::vec3 crashHop{0, 0, -1};  ///< a crashed racer's hop: where to (from where it crashed), how high
  float crashHopHeight = 0.5f;   ///< and how long
  float crashHopSeconds = 0.5f;
  float crashTumble = 1.2f;             ///< the ragdoll's spin about the racer's right, per unit of launch
  float respawnCompletionDelay = 0.6f;  ///< real seconds from the start of a respawn to the racer's return
  float respawnSpeed = 4;               ///< speed along world +z a respawned racer starts with
  float finishSlideSeconds = 1;         ///< the glide into the finish spot
  float finishMenuDelay = 2;  ///< real seconds from the player's finish to the menu (the camera's flight)
  float lossShare = 0.25f;    ///< the player alone and short of (1 - lossShare) of the finish's z is beaten
  float botEngineVolumeShare = 0.35f;  ///< a bot's engine hum against the player's

  // State other components read and write (not content: a template's racer stands at cruise speed).
  float speed = 0;        ///< current speed; defaultSpeed from the first frame
  bool moving = false;    ///< pushed forward; set at the race start (RacerReleased)
  bool finished = false;  ///< crossed the finish, or the player was declared beaten

  void Describe(engine::Fields& f) override;
  /// Listens for its release at the race start and for the pickups it touches.
  void Awake() override;
  void Start() override;
  /// The speed rules, the exhaust, the player's engine pitch and loss test, the X development key.
  void Update() override;
  /// The forward push along the racer's facing (tilted down after a rolled ramp), the fall-out test.
  void FixedUpdate() override;
  /// The ramp tilt: rampTilt degrees down after touching an object rolled more than rampRollLimit
  /// degrees, else 0.
  void OnCollisionEnter(const engine::Collision& collision) override;
  /// Walls, boosters, jump ramps, the finish celebration and the finish, in that order; ignored
  /// while crashed.
  void OnTriggerEnter(engine::Collider& other) override;
  /// Leaving a booster starts the return to cruise speed; leaving a jump ramp frees the jump latch.
  void OnTriggerExit(engine::Collider& other) override;

  /// The gain rule: adds below maxSpeed, then clamps to maxSpeed.
  void AddSpeed(float speedToAdd);
  void BoostSpeedInstantly(const Booster& booster);
  /// Waits `waitTime` seconds of game time, then starts the return to cruise speed.
  engine::RoutineHandle RestorePreviousSpeed(float waitTime);
  void PlayExtremeSpeedParticle();
  void Jump(const Jumper& jumper);
  /// The pickup one-shot at the racer, through the racer's group: a collectable calls it on the
  /// racer that takes it.
  void PlayPickupSound();
  /// Clears the motion state after a respawn.
  void ResetParams();
  void Stop();
  void CancelDoMove();
  void CancelTimer();

  void HitWall();
  void Die(float velocitySpeed);
  /// Waits `waitTime` seconds of game time, then respawns unless the racer has finished.
  engine::RoutineHandle RespawnTimer(float waitTime);
  /// Removes the ragdoll and brings the racer back to its respawn spot respawnCompletionDelay real
  /// seconds later.
  void Respawn();
  void DisablePlayerBody();
  /// Finishes through `finish` (the object tagged "Finish"), or with none when the player is
  /// declared beaten.
  void SetFinished(engine::GameObject* finish);
  /// The player's loss test, once the race has started: every bot finished and the player short of
  /// (1 - lossShare) of the way.
  bool ShowYouLost() const;

  /// 3 units above and 6 behind the start spot.
  glm::vec3 RespawnPosition() const;

  // Read by tests and the trace.
  bool isDead() const { return live_.isDead; }
  bool boosting() const { return live_.boosting; }
  bool resetSpeed() const { return live_.resetSpeed; }
  bool jumping() const { return live_.jumping; }
  bool respawning() const { return live_.respawning; }
  float rampForceDown() const { return live_.rampForceDown; }
  float permanentBoostStrength() const { return live_.permanentBoostStrength; }
  const std::string& audioGroup() const { return live_.audioGroup; }
  engine::GameObject* ragdollClone() const { return live_.ragdollClone.Get(); }
  const engine::RoutineHandle& timerRoutine() const { return live_.timerRoutine; }

 private:
  void BeginRespawn(const char* reason);
  void CompleteRespawn(const std::string& reason);
  /// Collider on or off; while it is off the body holds still (kinematic) instead of sinking
  /// through the road it no longer touches, and tweens alone move the racer.
  void SetColliderEnabled(bool enabled);
  bool IsBot() const;
  /// The racer's engine hum goes through the racer's group, and a bot's is held under the player's.
  void RouteEngineHum();
  void PlaySound(const std::shared_ptr<engine::AudioClip>& clip, const glm::vec3& position,
                 const std::string& group);
  engine::Routine WaitThenRestoreSpeed(float waitTime);
  engine::Routine WaitThenRespawn(float waitTime);

  // The run of one racer; a copy of the template starts without it.
  struct Live {
    bool jumping = false;
    bool respawning = false;
    bool resetSpeed = false;
    engine::RoutineHandle timerRoutine;
    engine::Ref<engine::GameObject> ragdollClone;
    bool boosting = false;
    bool isDead = false;
    float permanentBoostStrength = 0.01f;
    std::string audioGroup;
    float rampForceDown = 0;
    bool released = false;  // the race has started for this racer
  };
  engine::Fresh<Live> live_;
  int respawnPointOffsetY_ = 3;
  int respawnPointOffsetX_ = 6;
};

}  // namespace game
