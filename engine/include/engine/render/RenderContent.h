// The render module's part of the content format: its components and its named assets.
#pragma once

namespace engine {

/// Registers MeshRenderer, Camera, BlobShadow and Environment, the primitive meshes ("Box",
/// "Cylinder", "Cone", "Sphere", "Capsule", "Wedge") and the material palette: every entry of
/// "shared/materials.json" under the content root, {"materials": {"road": [r, g, b, a], ...}}.
void RegisterRenderContent();

}  // namespace engine
