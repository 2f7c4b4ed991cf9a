// The camera component: where the 3D view is seen from, its vertical field of view and clip planes.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

struct Ray {
  glm::vec3 origin{0};
  glm::vec3 direction{0, 0, 1};  ///< unit length
};

/// Looks along its object's forward axis (+z), with +y up and +x to the right of the picture. View
/// space is left-handed like the transforms: x right, y up, z into the screen.
class Camera final : public Behaviour<Camera> {
 public:
  void Describe(Fields& f) override;
  ~Camera() override;

  float fieldOfView = 60.0f;     ///< vertical, degrees; typical 40 to 80
  float nearClipPlane = 0.3f;    ///< world units, > 0
  float farClipPlane = 1000.0f;  ///< world units, > near

  /// The first enabled camera on an active object tagged "MainCamera", else the first enabled
  /// camera, else nullptr. "First" is in the order the cameras were enabled.
  static Camera* main();
  /// Every enabled camera on an active object, in the order they were enabled.
  static const std::vector<Camera*>& allCameras();

  /// World to view space (rotation and position of the object, scale ignored).
  glm::mat4 worldToCameraMatrix() const;
  /// View to clip space for a picture `aspect` = width / height wide; depth maps to [-1, 1].
  glm::mat4 ProjectionMatrix(float aspect) const;
  /// The same for the current screen size.
  glm::mat4 projectionMatrix() const;
  /// Width / height of the screen.
  static float aspect();

  /// Screen pixels from the top-left corner of the view (x, y) and the distance in front of the
  /// camera along its forward axis (z, world units; negative behind it).
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  /// The ray from the camera through a screen point (pixels from the top-left corner).
  Ray ScreenPointToRay(const glm::vec2& screen) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
