// A scene's or a track's light, sky and fog as data: applied to the scene's RenderSettings.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

/// When enabled, copies its values into the RenderSettings of its scene, so the last one enabled
/// wins (a track placed in a scene brings its own sky). Colours are linear RGB in [0, 1]; see
/// RenderSettings for what each value means.
class Environment final : public Behaviour<Environment> {
 public:
  void Describe(Fields& f) override;

  glm::vec3 lightDirection{-0.35f, -1.0f, 0.45f};
  glm::vec3 lightColor{1.0f, 0.96f, 0.88f};
  float lightIntensity = 0.75f;
  glm::vec3 ambientColor{0.42f, 0.46f, 0.55f};
  glm::vec3 skyTopColor{0.22f, 0.45f, 0.85f};
  glm::vec3 skyHorizonColor{0.78f, 0.87f, 0.96f};
  glm::vec3 skyGroundColor{0.55f, 0.6f, 0.66f};
  bool fog = true;
  glm::vec3 fogColor{0.78f, 0.87f, 0.96f};
  float fogStart = 60.0f;  ///< world units from the camera
  float fogEnd = 320.0f;

  /// Writes the values into the active scene's RenderSettings.
  void Apply() const;

  void OnEnable() override { Apply(); }
  void OnValidate() override { Apply(); }
};

}  // namespace engine
