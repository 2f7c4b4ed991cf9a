// Placeholder behaviour: the fields are final; the chase and the flights are filled in later.
#include "camera/CameraFollow.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace game {

CameraFollow* CameraFollow::Main() {
  engine::Camera* camera = engine::Camera::main();
  return camera ? camera->GetComponent<CameraFollow>() : nullptr;
}

void CameraFollow::Describe(engine::Fields& f) {
  f("offset", offset)("followSideways", followSideways)("followVertically", followVertically);
  f("offsetBoostSpeed", offsetBoostSpeed)("offsetMax", offsetMax)("player", player)("startFieldOfView", startFieldOfView);
  f("follow", follow);
}

void CameraFollow::Awake() {
  defaultOffset_ = offset;
  defaultRotation_ = transform().rotation();
  if (auto* camera = GetComponent<engine::Camera>()) defaultFieldOfView_ = camera->fieldOfView;
}

void CameraFollow::SetStartFieldOfView() {
  if (auto* camera = GetComponent<engine::Camera>()) camera->fieldOfView = startFieldOfView;
}

void CameraFollow::FixedUpdate() {}
void CameraFollow::LateUpdate() {}
void CameraFollow::SetStartingPos(const glm::vec3& startingPos) {
  startingPosition_ = {startingPos.x, startingPos.y + offset.y, startingPos.z - offset.z};
}
void CameraFollow::MoveToStartingPos() {}
void CameraFollow::DecreaseFieldOfView() {}
void CameraFollow::StartPosition() {}
void CameraFollow::StartFollowing() {}
void CameraFollow::BoostOffset() {}
void CameraFollow::MoveTo(const std::vector<engine::Ref<engine::GameObject>>&) {}
void CameraFollow::RotateToPlayer() {}

}  // namespace game
