/*
 * Fetches the render settings from the current engine's scene on each call.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Engine.h"

namespace engine {

RenderSettings& RenderSettings::Current() { return Engine::Get().scene().Extension<RenderSettings>(); }

}  // namespace engine
