// On the main camera: the wide menu view, the narrowing when play starts, the chase of the
// player's racer, the pull-back on boosts and jumps, the glide to the respawn spot and the flight
// through the finish.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fresh.h"

namespace game {

/// Distances are world units, angles and fields of view degrees. The chase and the pull-back run
/// every physics step; the finish flight's look-at after all frame updates.
class CameraFollow final : public engine::Behaviour<CameraFollow> {
 public:
  /// y: height above the followed object; z: distance behind it (camera z = object z - offset.z).
  glm::vec3 offset{0};
  bool followSideways = false;
  bool followVertically = false;
  float offsetBoostSpeed = 0;  ///< change of offset.y and offset.z per physics step in a pull-back
  float offsetMax = 0;         ///< how far offset.z may grow beyond its default
  /// The followed object: the player's racer, or its ragdoll during a crash.
  engine::Ref<engine::GameObject> player;
  float startFieldOfView = 0;  ///< the wide menu view
  bool follow = true;

  /// Seconds of the narrowing to the race view, the glide to a respawn, the finish flight and its
  /// final turn.
  float narrowSeconds = 0.75f;
  float glideSeconds = 1;
  float finishFlightSeconds = 2;
  float finalTurnSeconds = 0.5f;
  /// Per second: the chase's smoothing in height and distance, the look-at's turn rate.
  float chaseResponse = 8;
  float lookResponse = 12;
  /// How much StartPosition raises and pulls back the offsets, each call.
  float startHeightFactor = 1.5f;
  float startDistanceFactor = 1.7f;
  /// Samples per segment of the finish flight's path.
  int flightResolution = 10;
  /// How far the smoothed chase may fall behind its target distance, in shares of that distance:
  /// a racer boosted far ahead is never more than twice its distance from the camera.
  float mostLagShare = 1;

  /// The follow camera of the main camera, or nullptr.
  static CameraFollow* Main();

  void Describe(engine::Fields& f) override;
  /// Takes the offset, the rotation and the field of view it starts with as its defaults, and
  /// listens to the race: the main camera's follow camera takes the wide view when a stage starts
  /// up, the start view and the pull-backs of the player's racer, watches its ragdoll through a
  /// crash, glides back with its respawn and flies through the finish it crosses.
  void Awake() override;
  /// While `follow`: the pull-back rules, then the chase (not during the finish flight, nor when
  /// the followed object is a ragdoll or a finished racer).
  void FixedUpdate() override;
  /// The finish flight's look-at.
  void LateUpdate() override;

  /// Remembers the view behind `startingPos` at the current offsets; the camera does not move.
  void SetStartingPos(const glm::vec3& startingPos);
  /// Glides to the remembered view over 1 s (out-cubic) with the chase off, then chases again. The
  /// view moves on with the racer that respawned there (see RespawnStarted), so the glide ends
  /// where the chase would hold the camera, not behind a spot the racer has already left.
  void MoveToStartingPos();
  /// The wide menu view, at once.
  void SetStartFieldOfView();
  /// Back to the race view over 0.75 s (in-out-sine).
  void DecreaseFieldOfView();
  /// Stops the chase, raises and pulls back the offsets (compounding) and sits behind the player.
  void StartPosition();
  void StartFollowing();
  /// Starts a pull-back, or restarts it from the current distance.
  void BoostOffset();
  /// The 2 s flight through `cameraPoints` (at least one), watching the player, ending in the last
  /// point's orientation.
  void MoveTo(const std::vector<engine::Ref<engine::GameObject>>& cameraPoints);
  /// One frame of the finish flight's turn toward the player.
  void RotateToPlayer();

  // Read by tests.
  bool lookAtPlayer() const { return live_.lookAtPlayer; }
  bool offsetStart() const { return live_.offsetStart; }
  bool offsetReturn() const { return live_.offsetReturn; }
  glm::vec3 defaultOffset() const { return live_.defaultOffset; }
  float defaultFieldOfView() const { return live_.defaultFieldOfView; }
  glm::quat defaultRotation() const { return live_.defaultRotation; }
  glm::vec3 startingPosition() const { return live_.startingPosition; }

 private:
  void ListenToTheRace();
  /// The main camera's follow camera and the player's racer.
  bool Watches(const engine::GameObject& racer) const;
  void PullBack();
  void Chase();
  /// The glide's position at `progress` (0 to 1, eased).
  void GlideTo(float progress);

  // Taken at creation and changed as the stage runs; a copy starts without it.
  struct Live {
    bool offsetReturn = false;
    bool offsetStart = false;
    glm::vec3 defaultOffset{0};
    bool lookAtPlayer = false;
    glm::quat defaultRotation{1, 0, 0, 0};
    float defaultFieldOfView = 60;
    glm::vec3 startingPosition{0};
    // The respawn the glide is bound for: the racer and the spot it was put on.
    engine::Ref<engine::GameObject> glideRacer;
    glm::vec3 glideSpot{0};
    glm::vec3 glideFrom{0};
    float glide = 0;  // 0 to 1, eased
  };
  engine::Fresh<Live> live_;
};

}  // namespace game
