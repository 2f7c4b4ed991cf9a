/*
 * Holds a scene's light, sky and fog as described fields and copies them into that scene's
 * RenderSettings when Apply is called. The copy goes one way, so a later change to a field needs
 * another Apply to show.
 */
#include "engine/render/Environment.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderSettings.h"

namespace engine {

// A new setting needs an entry here and an assignment in Apply.
void Environment::Describe(Fields& f) {
  f("lightDirection", lightDirection)("lightColor", lightColor)("lightIntensity", lightIntensity);
  f("ambientColor", ambientColor)("skyTopColor", skyTopColor)("skyHorizonColor", skyHorizonColor);
  f("skyGroundColor", skyGroundColor)("fog", fog)("fogColor", fogColor)("fogStart", fogStart)("fogEnd",
                                                                                              fogEnd);
}

void Environment::Apply() const {
  Scene* scene = gameObject().scene();
  // An object outside a scene has no settings to write to, so nothing happens.
  if (!scene) return;
  RenderSettings& settings = scene->Extension<RenderSettings>();
  settings.lightDirection = lightDirection;
  settings.lightColor = lightColor;
  settings.lightIntensity = lightIntensity;
  settings.ambientColor = ambientColor;
  settings.skyTopColor = skyTopColor;
  settings.skyHorizonColor = skyHorizonColor;
  settings.skyGroundColor = skyGroundColor;
  settings.fog = fog;
  settings.fogColor = fogColor;
  settings.fogStart = fogStart;
  settings.fogEnd = fogEnd;
}

}  // namespace engine
