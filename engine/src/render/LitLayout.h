// Vertex attribute locations of the lit shader, shared by the instanced meshes and the merged
// scenery that draw with it.
#pragma once

#include "engine/render/Gl.h"

namespace engine {

// Per-vertex position and normal; the per-instance model matrix (four columns) and colour, or for
// merged scenery a colour per vertex.
constexpr GLuint kPosition = 0, kNormal = 1, kModel = 2, kColor = 6;

}  // namespace engine
