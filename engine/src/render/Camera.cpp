/*
 * Keeps the enabled cameras in a shared list and turns a camera's pose and lens into matrices,
 * screen points and picking rays. World space is left-handed with the view looking along +z, and
 * clip depth runs from -1 to 1. Screen points have their origin at the top left, so both
 * conversions flip y.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "ActiveList.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"

namespace engine {

namespace {
ActiveList<Camera>& List() {
  static ActiveList<Camera> list;
  return list;
}
}  // namespace

Camera::~Camera() { List().Remove(this); }
void Camera::OnEnable() { List().Add(this); }
void Camera::OnDisable() { List().Remove(this); }

const std::vector<Camera*>& Camera::allCameras() { return List().items(); }

// The first enabled camera with the tag wins; without one it is the first enabled camera, and null
// when none is enabled.
Camera* Camera::main() {
  const auto& cameras = List().items();
  for (Camera* camera : cameras)
    if (camera->gameObject().CompareTag("MainCamera")) return camera;
  return cameras.empty() ? nullptr : cameras.front();
}

glm::mat4 Camera::worldToCameraMatrix() const {
  const glm::vec3 position = transform().position();
  const glm::quat rotation = transform().rotation();
  // The inverse of the camera's rigid pose: rotate back, then move back.
  glm::mat4 view = glm::mat4_cast(glm::conjugate(rotation));
  return glm::translate(view, -position);
}

glm::mat4 Camera::ProjectionMatrix(float aspectRatio) const {
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspectRatio, nearClipPlane, farClipPlane);
}

float Camera::aspect() {
  return Screen::height() > 0 ? float(Screen::width()) / float(Screen::height()) : 1.0f;
}

glm::mat4 Camera::projectionMatrix() const { return ProjectionMatrix(aspect()); }

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::vec4 viewPoint = worldToCameraMatrix() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = projectionMatrix() * viewPoint;
  const float w = clip.w != 0.0f ? clip.w : 1e-6f;
  const glm::vec2 ndc = glm::vec2(clip) / w;
  // The centre of a 1280 by 720 screen comes out as (640, 360). The third value is the view depth
  // in world units, negative behind the camera.
  return {(ndc.x * 0.5f + 0.5f) * float(Screen::width()), (0.5f - ndc.y * 0.5f) * float(Screen::height()),
          viewPoint.z};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  const glm::vec2 ndc(screen.x / float(Screen::width()) * 2.0f - 1.0f,
                      1.0f - screen.y / float(Screen::height()) * 2.0f);
  // The pixel is unprojected at both ends of the depth range, so the ray starts on the near plane,
  // not at the camera.
  const glm::mat4 inverse = glm::inverse(projectionMatrix() * worldToCameraMatrix());
  glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
  nearPoint /= nearPoint.w;
  farPoint /= farPoint.w;
  return {glm::vec3(nearPoint), glm::normalize(glm::vec3(farPoint - nearPoint))};
}

void Camera::Describe(Fields& f) {
  f("fieldOfView", fieldOfView)("nearClipPlane", nearClipPlane)("farClipPlane", farClipPlane);
}

}  // namespace engine
