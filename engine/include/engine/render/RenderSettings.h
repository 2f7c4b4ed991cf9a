// The scene's lighting and atmosphere: one directional light, ambient light, sky gradient and fog.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Scene.h"

namespace engine {

/// Per scene (a scene load starts from these defaults). Colours are linear RGB in [0, 1].
/// Get it with `scene.Extension<RenderSettings>()` or `RenderSettings::Current()`.
class RenderSettings final : public SceneExtension {
 public:
  explicit RenderSettings(Scene&) {}
  /// The active scene's settings.
  static RenderSettings& Current();

  /// Direction the light travels (from the light towards the scene), normalised when drawn.
  glm::vec3 lightDirection{-0.35f, -1.0f, 0.45f};
  glm::vec3 lightColor{1.0f, 0.96f, 0.88f};
  float lightIntensity = 0.75f;
  glm::vec3 ambientColor{0.42f, 0.46f, 0.55f};

  /// Sky gradient by view elevation: zenith at the top, horizon at eye level, ground colour below.
  glm::vec3 skyTopColor{0.22f, 0.45f, 0.85f};
  glm::vec3 skyHorizonColor{0.78f, 0.87f, 0.96f};
  glm::vec3 skyGroundColor{0.55f, 0.6f, 0.66f};

  /// Linear distance fog towards `fogColor` between the two distances (world units from the camera).
  bool fog = true;
  glm::vec3 fogColor{0.78f, 0.87f, 0.96f};
  float fogStart = 60.0f;
  float fogEnd = 320.0f;
};

}  // namespace engine
