/*
 * Registers the VideoPlayer component with the component registry under its own name.
 */
#include "engine/video/VideoContent.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/video/VideoPlayer.h"

namespace engine {

void RegisterVideoContent() { ComponentRegistry::Register<VideoPlayer>("VideoPlayer"); }

}  // namespace engine
