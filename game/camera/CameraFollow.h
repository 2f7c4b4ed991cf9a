// On the main camera: the wide menu view, the narrowing when play starts, the chase of the
// player's racer, the pull-back on boosts and jumps, the glide to the respawn spot and the flight
// through the finish.
#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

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

  /// The follow camera of the main camera, or nullptr.
  static CameraFollow* Main();

  void Describe(engine::Fields& f) override;
  void Awake() override;
  void FixedUpdate() override;
  void LateUpdate() override;

  void SetStartingPos(const glm::vec3& startingPos);
  void MoveToStartingPos();
  void SetStartFieldOfView();
  void DecreaseFieldOfView();
  void StartPosition();
  void StartFollowing();
  void BoostOffset();
  void MoveTo(const std::vector<engine::Ref<engine::GameObject>>& cameraPoints);
  void RotateToPlayer();

  // Read by tests.
  bool lookAtPlayer() const { return lookAtPlayer_; }
  glm::vec3 defaultOffset() const { return defaultOffset_; }
  float defaultFieldOfView() const { return defaultFieldOfView_; }
  glm::vec3 startingPosition() const { return startingPosition_; }

 private:
  bool offsetReturn_ = false;
  bool offsetStart_ = false;
  glm::vec3 defaultOffset_{0};
  bool lookAtPlayer_ = false;
  glm::quat defaultRotation_{1, 0, 0, 0};
  float defaultFieldOfView_ = 60;
  glm::vec3 startingPosition_{0};
};

}  // namespace game
